/*
 * Runs the import of an owner's control-price file into a bid through its dialog form, and checks
 * the limiting rates it writes to the BQ items. ControlPrices builds the bid, writes a small XML
 * tender beside it and drives the form: the file choice is queued in the prompt, the choose button
 * takes it, and accept does the import. The tests then read the messages and the records. They
 * cover how items and sections are matched, which files are refused, what a refusal leaves
 * untouched, and who is offered the command.
 */
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/ZKRUIService.h"
#include "Source/Import/ControlPrice/KPFDorvaImportKZJEBidingForm.h"
#include "Tests/Support/TestProject.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace {

/// A bidder's bid of one building and one unit project, and the owner's control-price file for it.
struct ControlPrices : TestProject
{
    ControlPrices() : TestProject(Options(NormDB::Building2018).with(ProductRole::Bidder))
    {
        // The three items prepare one case each: site has a blank inside its features, wall keeps
        // its WB apart from the code, and kept already has a limiting rate that a price of 0 must
        // not overwrite.
        site = add.bqItem("010101001001", 10, "平整场地", "m2");
        site.setAsString(pfnSpec, "1.土壤 类别");
        wall = add.bqItem("010401001002", 30, "砖墙", "m3");
        wall.setAsString(pfnAddiCode, "WB");
        kept = add.bqItem("010401001003", 5, "砖柱", "m3");
        kept.setAsFloat(pfnLimitingRate, 99);
        // The extension is taken from the first "*.xxx" of the file filter, so the test files keep
        // passing the form's check of the kind when the bid's filter is a different one.
        const QString filter = KPFDorvaUtils::getZBPriceFileExt(bid.get());
        path = folder.filePath("招标控制价." + QRegularExpression(R"(\*\.(\w+))").match(filter).captured(1));
    }

    /// The file's sections are named as the bid's, unless the test says otherwise.
    void writeTender(const QString& items, QString building = {}, const QString& singleTag = "Dxgcxx")
    {
        // Null means that no name was given. A name that is empty but not null is written as it
        // is.
        if (building.isNull())
            building = "单项工程";
        // One call fills all the places, so a percent sign in the items is left alone. The tag
        // goes in twice, to open and to close the section.
        writeFile(path, QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<JingJiBiao Xmmc="测试项目"><ZhaoBiaoXx/><%1 Dxgcmc="%2"><Dwgcxx Dwgcmc="单位工程"><Qdxm><QdBt Mc="土方">%3</QdBt>
</Qdxm></Dwgcxx></%1></JingJiBiao>)")
                            .arg(singleTag, building, items)
                            .toUtf8());
    }

    /// Chooses the file in the dialog and presses OK; what the user was told.
    QStringList import()
    {
        IKPFBidUIService ui(*bid);
        KPFDorvaImportKZJEBidingForm form(nullptr, &ui);
        prompt.willChooseFile(path);
        form.onBtnExportClicked();
        form.accept();
        // Read after accept, so that a test can tell whether the form still shows the file it has
        // just refused.
        shownPath = form.findChild<QLineEdit*>()->text();
        return prompt.takeMessages();
    }

    double limit(const WLXRecord& item) const
    {
        // -1 stands for a rate that was never written, which keeps it apart from a written 0.
        return item.isNull(pfnLimitingRate) ? -1 : item.asFloat(pfnLimitingRate);
    }

    // The records read the model's present values, so the tests can ask them again after an import
    // or an undo.
    WLXRecord site, wall, kept;
    QTemporaryDir folder;
    QString path;
    QString shownPath;
};

// The first two rows share one key once the blank in the name is dropped, so 3.456 must win over
// 7. The third lies in a nested section and writes WB and the code as one, to be matched with
// wall's two fields. The last has a price of 0.
constexpr char kItems[] = R"(
<Qdmx Qdbm="010101001001" Mc="平整 场地" Dw="m2" Xmtz="1.土壤 类别" Sl="10" Zhdj="3.456"/>
<Qdmx Qdbm="010101001001" Mc="平整场地" Dw="m2" Xmtz="1.土壤 类别" Sl="10" Zhdj="7"/>
<QdBt><Qdmx Qdbm="WB010401001002" Mc="砖墙" Dw="m3" Xmtz="" Sl="30" Zhdj="455.004"/></QdBt>
<Qdmx Qdbm="010401001003" Mc="砖柱" Dw="m3" Xmtz="" Sl="5" Zhdj="0"/>)";

} // namespace

TEST(ControlPriceFile, GivesEachMatchingItemTheFilesFirstCompositeUnitPrice)
{
    ControlPrices p;
    p.writeTender(kItems);
    p.bid->keepHistory();
    EXPECT_THAT(p.import(), testing::ElementsAre("导入成功！"));
    EXPECT_EQ(p.limit(p.site), 3.46) << "blanks in the name do not count, the first item of a key wins";
    EXPECT_EQ(p.limit(p.wall), 455) << "the additional code leads the code";
    EXPECT_EQ(p.limit(p.kept), 99) << "a price of 0 gives nothing";
    EXPECT_FALSE(p.prompt.isProgressOpen());
    p.bid->history().undo();
    EXPECT_EQ(p.limit(p.site), -1) << "one step of the history";
}

TEST(ControlPriceFile, FeaturesQuantitiesAndSectionsMustAgreeAsWritten)
{
    const struct
    {
        const char* items;
        QString building;
        const char* singleTag;
        const char* message;
    } cases[] = {
        // Blanks inside the features count, and quantities are compared as text.
        {R"(<Qdmx Qdbm="010101001001" Mc="平整场地" Dw="m2" Xmtz="1.土壤类别" Sl="10" Zhdj="3"/>)",
         {},
         "Dxgcxx",
         "导入成功！"},
        {R"(<Qdmx Qdbm="010101001001" Mc="平整场地" Dw="m2" Xmtz="1.土壤 类别" Sl="10.0" Zhdj="3"/>)",
         {},
         "Dxgcxx",
         "导入成功！"},
        {kItems, "单项工程二", "Dxgcxx", "投标书和招标书标段结构不一致，请重新导入！"},
        {kItems, "单项工程", "DXGCXX", "您选择的不是有效的标书，数据无法导入，请重新选择！"},
    };
    // The first two files have sections that fit but an item that does not, so the import reports
    // success and still writes no price. The last two are refused as a whole.
    for (const auto& tender : cases) {
        ControlPrices p;
        p.writeTender(tender.items, tender.building, tender.singleTag);
        // Both models are compared, the bid's and the unit project's, because a refused file must
        // leave no trace in either.
        const std::string bidBefore = snapshot(p.bid->model()), unitBefore = snapshot(p.job.model());
        EXPECT_THAT(p.import(), testing::ElementsAre(tender.message)) << tender.items;
        EXPECT_EQ(p.limit(p.site), -1);
        if (QString(tender.message) != "导入成功！") {
            EXPECT_EQ(snapshot(p.bid->model()), bidBefore) << tender.message;
            EXPECT_EQ(snapshot(p.job.model()), unitBefore) << tender.message;
        }
        EXPECT_EQ(p.shownPath, p.path) << "a refused file stays chosen";
    }
}

TEST(ControlPriceFile, AFileOfTheWrongKindOrAMissingOneIsNamedAndStaysChosen)
{
    ControlPrices p;
    p.writeTender(kItems);
    const QString tender = p.path;
    p.path = p.folder.filePath("控制价清单.xlsx");
    // The content is a good tender, so the refusal can come from the extension alone.
    writeFile(p.path, readFile(tender));
    EXPECT_THAT(p.import(),
                testing::ElementsAre(testing::AllOf(Mentions("“控制价清单.xlsx”不是电子招标控制价文件"),
                                                    Mentions(KPFDorvaUtils::getZBPriceFileExt(p.bid.get())))));
    EXPECT_EQ(p.shownPath, p.path);

    // The name ends in the right extension, so the file passes the check of its kind and fails
    // because it does not exist.
    p.path = tender + ".gone." + QFileInfo(tender).suffix();
    EXPECT_THAT(p.import(), testing::ElementsAre(Mentions("找不到文件")));
    EXPECT_EQ(p.shownPath, p.path);
    EXPECT_EQ(p.limit(p.site), -1);
}

TEST(ControlPriceFile, ACancelledChoiceKeepsTheFileChosenBefore)
{
    ControlPrices p;
    p.writeTender(kItems);
    IKPFBidUIService ui(*p.bid);
    KPFDorvaImportKZJEBidingForm form(nullptr, &ui);
    p.prompt.willChooseFile(p.path);
    form.onBtnExportClicked();
    // An empty path is the answer of a cancelled file dialog. The accept below must still import
    // the first file.
    p.prompt.willChooseFile({});
    form.onBtnExportClicked();
    form.accept();
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre("导入成功！"));
    EXPECT_EQ(p.limit(p.site), 3.46);
}

TEST(ControlPriceFile, AUnitOutsideTheFilesSectionsGetsNoPrices)
{
    ControlPrices p;
    // This unit hangs directly below the root, outside the building that the file names. Its item
    // agrees with site in every field set here, so its place in the tree is what keeps the price
    // away, and the import still succeeds for the other unit.
    IKPFJobService& loose = p.bid->addUnitProject(
        p.bid->rootNode(), "车库", KPFProjectFactory::newJobModel(p.application, Options(NormDB::Building2018)));
    const WLXRecord looseSite = KPFJobBuilder(loose).bqItem("010101001001", 10, "平整场地", "m2");
    looseSite.setAsString(pfnSpec, "1.土壤 类别");
    p.writeTender(kItems);
    EXPECT_THAT(p.import(), testing::ElementsAre("导入成功！"));
    EXPECT_EQ(p.limit(p.site), 3.46);
    EXPECT_TRUE(looseSite.isNull(pfnLimitingRate));
}

TEST(ControlPriceFile, TheOwnersExportComesBackRoundedToTwoDecimals)
{
    TestProject owner(Options(NormDB::Building2018).with(ProductRole::ControlPrice));
    owner.add.bqItem("010101001001", 10, "平整场地", "m2");
    owner.add.customNormItem("B-1");
    owner.add.resource("R1", CostType::Labor, 12.3456);
    owner.add.detail("R1", 1);
    const WLXRecord item = owner.job.model().table(ptnFBFXBQItem).locate(pfnCode, "010101001001");
    // Taken before the round trip. The item's own rate is built on 12.3456 and may have more than
    // two decimals, while the limiting rate that comes back is rounded to two.
    const double price = item.asFloat(pfnRate);
    KPFEBiddingGenerateExecutor executor(*owner.bid);
    QTemporaryDir folder;
    const QString filter = KPFDorvaUtils::getZBPriceFileExt(owner.bid.get());
    const QString path = folder.filePath("控制价." + QRegularExpression(R"(\*\.(\w+))").match(filter).captured(1));
    writeFile(path, executor.generate(executor.convert(), KPFBidType::ControlPrice).value());

    IKPFBidUIService ui(*owner.bid);
    KPFDorvaImportKZJEBidingForm form(nullptr, &ui);
    owner.prompt.willChooseFile(path);
    form.onBtnExportClicked();
    form.accept();
    EXPECT_THAT(owner.prompt.takeMessages(), testing::ElementsAre("导入成功！"));
    EXPECT_EQ(item.asFloat(pfnLimitingRate), fRound(price, 2));
}

TEST(ControlPriceFile, OutsideABidsWindowTheFileNeverMatches)
{
    ControlPrices p;
    // Only a file without an extension gets past the filter of a window that is not a bid's.
    p.path = p.folder.filePath("招标控制价");
    p.writeTender(kItems);
    // A service made for the unit project instead of the bid, as a window that is not the bid's
    // would pass to the form.
    IZKRUIService ui(p.job);
    KPFDorvaImportKZJEBidingForm form(nullptr, &ui);
    p.prompt.willChooseFile(p.path);
    form.onBtnExportClicked();
    form.accept();
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre("投标书和招标书标段结构不一致，请重新导入！"));
    EXPECT_EQ(p.limit(p.site), -1);
    EXPECT_FALSE(p.prompt.isProgressOpen());
}

TEST(ControlPriceFile, OnlyTheBiddersWorkspaceOffersItsImportOnTheRibbon)
{
    // The action exists in the toolbar for both roles; what differs is whether its group holds it.
    // The lambda returns a value, so it can't use ASSERT_TRUE and leaves by hand when the frame is
    // null.
    const auto offered = [](TestProject& project) {
        KPFBidWindow window{*project.bid, project.application.uiFacade()};
        ZKRFrame* frame = window.getFrameByURL(KPFBidFrameURLUtils::unifiedNavWorkSpaceFrameURL());
        EXPECT_TRUE(frame);
        if (!frame)
            return false;
        const ZKRAction* action = frame->getToolBar()->getActionContainer()->find("ImportKZJEbiding");
        EXPECT_TRUE(action && action->text() == "导入控制价");
        return frame->getToolBar()->hasActionInGroup("VDQ_KZJ", "ImportKZJEbiding");
    };
    ControlPrices bidder;
    EXPECT_TRUE(offered(bidder));
    TestProject owner(Options(NormDB::Building2018).with(ProductRole::ControlPrice));
    EXPECT_FALSE(offered(owner));
}
