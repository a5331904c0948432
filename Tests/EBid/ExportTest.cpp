/*
 * Runs small bids through the e-bid export with scripted answers to its dialogs, then checks the
 * written files, the messages and the converted interface data. Export builds a bid that passes
 * the checks, and a test usually spoils one value of it. Answers are queued in prompt before the
 * export starts and must stand in the order in which the dialogs appear. Some tests go around the
 * dialogs: they call the generate or transfer plugins directly, or go through the bid window to
 * see the compliance check's form. Where an export is stopped, the tests look at the folder as
 * well as the message.
 */
#include "Host/Features/EBid/KPFAccordanceCheck.h"
#include "Host/Features/EBid/KPFBidInformation.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/Bid/KPFEBiddingExport.h"
#include "Host/UI/Grid/WLXTableView.h"
#include "Tests/Support/TestProject.h"
#include "Workbench/Kit/KPFDrivers.h"

#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QXmlStreamReader>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A small bid, and a user who takes it through the export.
struct Export : TestProject
{
    // The defaults give the building norm database of 2018 and the build tree's installation. A
    // test passes another installation path when it needs region files of its own.
    explicit Export(ProductRole role, const QString& standard = "Dorva18清单计价规范",
                    const QString& installation = KPFBuildTree::installationPath())
        : TestProject(Options(NormDB::Building2018).with(role).underStandard(standard), installation)
    {
        // Coded, so that the compliance check finds nothing to ask about.
        title = add.title("土方");
        title.setAsString(pfnCode, "1");
        item = add.bqItem("010101001001", 10, "平整场地");
        normItem = add.customNormItem("B-1");
        add.resource("R1", CostType::Labor, 120);
        add.detail("R1", 2);
        // Fills the whole project information and bidder terms with a value that passes, so the
        // export has no rows to ask for. Tests that need a bad or special value overwrite a single
        // row afterwards.
        for (const char* name : {ptnProjectInfo, ptnBidderCostView}) {
            for (const WLXRecord& row : bid->model().table(name).records())
                row.setAsString(pfnContent, "1");
        }
    }

    // Queues one pass through the export dialog and must be called before run(). An empty city
    // matches none of the region buttons, so the region the dialog preselects is kept.
    void willConfirm(const QString& city = {})
    {
        // Queued ahead of the dialog because pressing "..." inside it opens the file chooser,
        // which takes its answer from here. The value of target at this moment counts, so a test
        // that changes target does so before calling.
        prompt.willChooseFile(target);
        prompt.willRun([city](QDialog& dialog) {
            ::press(dialog, "...");
            for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
                if (button->text() == city)
                    button->click();
            }
            ::press(dialog, "确定");
        });
    }
    // Queues the answer to a message box that comes after the export dialog, or before it if
    // queued first. The text is copied to boxText before the button is pressed, while the box
    // still exists.
    void willCloseBox(const QString& button)
    {
        prompt.willRun([this, button](QDialog& box) {
            boxText = box.findChild<QLabel*>("tipLabel")->text();
            ::press(box, button);
        });
    }
    /// The files that are in the folder afterwards.
    QStringList run()
    {
        // The callback gets the rows whose values the export wants filled in; returning false
        // declines.
        executor.exportEBiddingFile(nullptr, nullptr, [](const WLXRecordList&) { return false; });
        QStringList files;
        // Hidden files and subfolders are included so that a leftover temporary file shows up as
        // well. Empty folders are not listed, so an empty result speaks of files alone.
        for (QDirIterator entries(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             entries.hasNext();)
            files << QDir(folder.path()).relativeFilePath(entries.next());
        // The iterator promises no order, while the tests compare and index by position. For an
        // owner the tender comes first, since 书 sorts before 控 in the folder names.
        files.sort();
        return files;
    }
    void rename(const QString& name) { bid->rootNode().setAsString(pfnNodeName, name); }

    WLXRecord title, item, normItem;
    // folder must stay declared before target, whose initial value is taken from it. run() lists
    // folder, not target, so a test may point target elsewhere and still see what was left behind.
    QTemporaryDir folder;
    QString target = folder.path();
    QString boxText;
    KPFEBiddingGenerateExecutor executor{*bid};
};

// Reads the first element of that name. A missing attribute gives an empty string, whereas a
// missing element or XML that breaks off before it gives the text at the end, so the two cases
// cannot be confused.
QString attributeOf(const QString& file, const QString& element, const QString& attribute)
{
    for (QXmlStreamReader reader(readFile(file)); !reader.atEnd();) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            return reader.attributes().value(attribute).toString();
    }
    return "no such element";
}

} // namespace

TEST(EBidExport, WritesAnOwnersFilesForTheChosenCity)
{
    Export p(ProductRole::Owner);
    // The slash must become an underscore in folder and file names, giving ".._楼"; otherwise the
    // name would lead out of the chosen folder.
    p.rename("../楼");
    // Covers the characters that XML reserves and a line break. A raw line break in an attribute
    // is read back as a space, so the comparison below holds only if it was written as a character
    // reference.
    const QString name = "<墙> & \"柱\"\n'梁'";
    p.item.setAsString(pfnDescription, name);
    p.willConfirm("黄山市");

    const QStringList files = p.run();
    ASSERT_THAT(files, ElementsAre(".._楼_标书/电子招标书/.._楼.HSZB", ".._楼_标书/电子招标控制价/.._楼.HSKZJ"));
    EXPECT_EQ(attributeOf(p.folder.filePath(files[0]), "Qdmx", "Mc"), name);
    // The tender carries no price for the item; the total is looked for in the second file, the
    // control price.
    EXPECT_EQ(attributeOf(p.folder.filePath(files[0]), "Qdmx", "Zhdj"), "");
    EXPECT_EQ(attributeOf(p.folder.filePath(files[1]), "JingJiBiao", "Je").toDouble(), p.bid->total());
    EXPECT_EQ(KPFDorvaUtils::getCityName(p.bid.get()), "黄山市新(hs)");
    EXPECT_EQ(p.bid->context().settings().value("ExportRegio", "ExportRegioID").toInt(), 7);
}

TEST(EBidExport, ABiddersBidOfACityIsExportedForItsCityAndTheChoiceIsRemembered)
{
    // Opens the dialog just to read which region is preselected, then rejects it so that nothing
    // is exported. The messages are cleared so the same project can be run again.
    const auto checkedRegion = [](Export& p) {
        QString checked;
        p.prompt.willRun([&](QDialog& dialog) {
            for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
                if (button->isChecked())
                    checked = button->text();
            }
            dialog.reject();
        });
        p.run();
        p.prompt.takeMessages();
        return checked;
    };
    Export huangshan(ProductRole::Bidder);
    huangshan.bid->bidOption().setAsString(pfnCityName, "黄山市");
    EXPECT_EQ(checkedRegion(huangshan), "黄山市");

    Export province(ProductRole::Bidder);
    EXPECT_EQ(checkedRegion(province), "Dorva省");
    // A completed export stores its region. The next dialog falls back on it, because 滨湖新区 is not
    // among the buttons.
    province.willConfirm("合肥市");
    province.run();
    province.prompt.takeMessages();
    province.bid->bidOption().setAsString(pfnCityName, "滨湖新区");
    EXPECT_EQ(checkedRegion(province), "合肥市") << "the last choice stands for a place that the list lacks";
}

TEST(EBidExport, ASchemaErrorRefusesAnOwnerAndAsksABidder)
{
    for (const ProductRole role : {ProductRole::Owner, ProductRole::ControlPrice, ProductRole::Bidder}) {
        Export p(role);
        // A missing unit breaks the schema, not the compliance check, so the first box to appear
        // is the one about the schema.
        p.item.setIsNull(pfnUnit);
        // Taken after the unit is cleared, so the later comparison shows that a stopped export
        // leaves the bid's model exactly as it was.
        const std::string before = snapshot(p.bid->model());
        p.willConfirm("合肥市");
        p.willCloseBox(role == ProductRole::Bidder ? "否" : "确定");

        EXPECT_THAT(p.run(), IsEmpty());
        EXPECT_THAT(p.boxText, Mentions(role == ProductRole::Bidder ? "是否继续导出" : "请修改后重新导出"));
        EXPECT_THAT(p.boxText,
                    Mentions(R"(详细信息：\总项目\单项工程信息\单位工程信息\分部分项清单计价表\分部分项标题\)"));
        // The schema error has to be translated back to the user's terms: unit project, code, name
        // and the field to fill in.
        EXPECT_THAT(p.boxText, Mentions("位置：单位工程“单位工程”，编码 010101001001，名称 平整场地。"
                                        "请填写这一项的“单位”后再导出。"))
            << p.boxText.toStdString();
        EXPECT_EQ(snapshot(p.bid->model()), before);
        // The same faulty bid again: a bidder who answers yes gets the file in spite of the error.
        // No city is given, so the preselected region is used.
        if (role == ProductRole::Bidder) {
            p.willConfirm();
            p.willCloseBox("是");
            EXPECT_EQ(p.run().size(), 1);
        }
    }
}

TEST(EBidExport, ACityThatIsNoneOfTheConfigurationsGetsTheProvincesSchema)
{
    // A schema that takes anything, where a city name of the bid file could lead the check.
    const QByteArray anything = R"(<?xml version="1.0"?><xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
        <xs:element name="JingJiBiao"><xs:complexType><xs:sequence>
          <xs:any processContents="skip" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
          <xs:anyAttribute processContents="skip"/></xs:complexType></xs:element></xs:schema>)";
    const TestInstallation installation;
    const QString folder = "Regions/Dorva/InterfaceStandardFile/";
    QDir(installation.path()).mkpath(folder + "宽松");
    // Places the lenient schema wherever a path built from the city name might end up, both in a
    // subfolder and beside it.
    for (const char* name : {"宽松/Dorva省2018计价接口.xsd", "宽松2018计价接口.xsd", "宽松/宽松2018计价接口.xsd"})
        installation.write(folder + name, anything);
    // The names try to climb with a slash, with a backslash and through the standard's own folder;
    // the last is a plain unknown name.
    for (const char* city : {"../宽松", "..\\宽松", "Dorva18清单计价规范/../宽松", "宽松"}) {
        Export p(ProductRole::Bidder, "Dorva18清单计价规范", installation.path());
        const QString file = p.folder.filePath("bid.xml");
        // The undeclared attribute tells the schemas apart: the lenient one accepts it, the
        // province's does not. A box asking whether to continue therefore proves that the
        // province's schema was used.
        writeFile(file, p.executor.generate(p.executor.convert(), KPFBidType::Bidder)
                            .value()
                            .replace("<JingJiBiao ", "<JingJiBiao Undeclared=\"1\" "));
        p.bid->bidOption().setAsString(pfnCityName, city);
        // ok is an in-out argument: it starts true and the plugin clears it when the user declines
        // to continue.
        bool ok = true;
        p.willCloseBox("否");
        p.bid->plugin<IKPFEBiddingFileGenerateServicePlugin>().call(&IKPFAfterGenerateEBiddingFilePlugin::afterGenerate,
                                                                    KPFBidType::Bidder, file, ok);
        EXPECT_FALSE(ok) << city;
        EXPECT_THAT(p.boxText, Mentions("是否继续导出")) << city;
    }
}

TEST(EBidExport, OnlyAnOwnersTitlesMustDiffer)
{
    Export owner(ProductRole::Owner);
    // Has the same name as the title the fixture already added, which makes the pair a duplicate.
    owner.add.title("土方");
    owner.willConfirm();
    owner.willCloseBox("确定");
    EXPECT_THAT(owner.run(), IsEmpty());
    EXPECT_THAT(owner.boxText, Mentions("分部分项标题的属性名称的值不合法"));

    Export bidder(ProductRole::Bidder);
    // Here the second title gets a code different from the fixture's "1", so the compliance check
    // stays quiet and only the equal names are put to the test.
    bidder.add.title("土方").setAsString(pfnCode, "2");
    bidder.willConfirm();
    EXPECT_EQ(bidder.run().size(), 1);
}

TEST(EBidExport, ReportsWhatCannotBeWritten)
{
    Export p(ProductRole::Bidder);
    // XML 1.0 cannot hold the character U+0001, not even as a reference, so the export must fail
    // rather than write a broken file. The folder has to stay empty too.
    p.item.setAsString(pfnDescription, "墙\x01");
    p.willConfirm();
    EXPECT_THAT(failureOf([&] { p.run(); }), Mentions("字符"));
    EXPECT_TRUE(QDir(p.target).isEmpty());

    p.item.setAsString(pfnDescription, "墙");
    // Moves target onto an existing file, so the export cannot create its folder there. The
    // assignment must come before willConfirm(), which queues the path.
    writeFile(p.target = p.folder.filePath("file"), "x");
    p.willConfirm();
    EXPECT_THAT(failureOf([&] { p.run(); }),
                testing::AllOf(Mentions("无法建立文件夹"), Mentions("“" + p.target + "”是一个文件，不是文件夹。"),
                               Mentions("请选择其他导出位置")));
}

TEST(EBidExport, ATenderIsNotLeftWithoutItsControlPrice)
{
    Export p(ProductRole::Owner);
    p.rename("甲");
    QDir().mkpath(p.target + "/甲_标书");
    // A plain file takes the place of the control price folder, so the second half of the export
    // fails. The tender must not remain on its own; the last check holds whether its folder is
    // empty or absent.
    writeFile(p.target + "/甲_标书/" + kControlPriceFolder, "in the way");
    p.willConfirm();
    EXPECT_THAT(failureOf([&] { p.run(); }), Mentions("无法建立文件夹"));
    EXPECT_TRUE(QDir(p.target + "/甲_标书/" + kTenderFolder).isEmpty());
}

TEST(EBidExport, ALongNameAndAZeroDepositStopOnlyANormalExport)
{
    Export p(ProductRole::Bidder);
    const WLXRecord name = p.bid->model().table(ptnProjectInfo).locate(pfnCode, CBidNameID);
    p.bid->model().table(ptnBidderCostView).locate(pfnCode, "BidderDeposit").setAsString(pfnContent, "0.0");
    // 255 characters is still allowed, so this run gets as far as the question about the zero
    // deposit, which is answered with no. With 256 the run stops at the name and the deposit
    // question is not reached, hence one queued answer and two messages.
    name.setAsString(pfnContent, QString(255, 'x'));
    p.prompt.willAnswer(kAnswerNo);
    EXPECT_THAT(p.run(), IsEmpty());
    name.setAsString(pfnContent, QString(256, 'x'));
    EXPECT_THAT(p.run(), IsEmpty());
    EXPECT_THAT(p.prompt.takeMessages(),
                ElementsAre("当前投标保证金为0，请确认是否继续导出！", "项目名称不能超过255字符，请输入后重新生成！"));

    // The long name and the zero deposit are still in place, yet this kind of export raises
    // neither. It asks for a folder directly, so a file choice is queued and no dialog.
    KPFDorvaUtils::setIsBAEbidding(p.bid.get(), true);
    p.rename("a/b");
    p.prompt.willChooseFile(p.target);
    EXPECT_THAT(p.run(),
                ElementsAre(testing::Truly([](const QString& file) { return file.startsWith("a_b_备案接口/a_b."); })));
}

TEST(EBidInformation, EachValueIsCheckedAsTheFileNeedsIt)
{
    Export p(ProductRole::Bidder);
    const WLXTable terms = p.bid->model().table(ptnBidderCostView);
    const WLXRecord owner = p.bid->model().table(ptnProjectInfo).locate(pfnCode, "Owner");
    const WLXRecord duration = terms.locate(pfnCode, CBidderDurationID);
    const WLXRecord deposit = terms.locate(pfnCode, CBidderDepositID);
    const WLXRecord promise = terms.locate(pfnCode, "BidderQualityPromise");
    // The rule follows from the row: a duration is a whole number from 1 to 36500 and loses
    // leading zeros, so "0180" is stored as "180"; a deposit may be 0 and keeps its decimals as
    // typed, so "50000.50" stays. Full-width digits become plain ones in both.
    const struct
    {
        WLXRecord row;
        const char* typed;
        const char* stored; // null when refused
        const char* refusal;
    } cases[] = {
        {owner, " 水务局 ", "水务局", ""},
        {owner, "  ", nullptr, "请填写“招标人”。"},
        {duration, "180", "180", ""},
        {duration, "0180", "180", ""},
        {duration, "１８０", "180", ""}, // typed in full-width mode
        {duration, "36500", "36500", ""},
        {duration, "36501", nullptr, "大于 0 的整天数"},
        {duration, "三个月", nullptr, "“工期(日历天)”应填写大于 0 的整天数，如 180；“三个月”不是天数。"},
        {duration, "0", nullptr, "大于 0 的整天数"},
        {duration, "90.5", nullptr, "大于 0 的整天数"},
        {duration, "-30", nullptr, "大于 0 的整天数"},
        {duration, "", nullptr, "请填写“工期(日历天)”。"},
        {deposit, "0", "0", ""},
        {deposit, "50000.50", "50000.50", ""},
        {deposit, "５００００。５", "50000.5", ""},
        {deposit, "50,000", nullptr, "不是这样的金额"},
        {deposit, "-500", nullptr,
         "“投标保证金(元)”应填写不小于 0、最多两位小数的金额（元），如 50000；“-500”不是这样的金额。"},
        {deposit, "五万", nullptr, "不是这样的金额"},
        {deposit, "1e3", nullptr, "不是这样的金额"},
        {deposit, "50000.005", nullptr, "不是这样的金额"},
        {deposit, "10000000000000", nullptr, "不是这样的金额"},
        {promise, "", "", ""},
    };
    for (const auto& c : cases) {
        // A refusal is thrown, so the inner comparison is reached only for accepted values.
        // failureOf() then gives "(no failure)", which the next line expects when stored is set.
        const QString failure = failureOf([&] { EXPECT_EQ(checkedInfoContent(c.row, c.typed), c.stored) << c.typed; });
        EXPECT_THAT(failure, c.stored ? Mentions("(no failure)") : Mentions(c.refusal)) << c.typed;
    }
}

TEST(EBidInformation, AStoredValueThatTheFileCannotTakeIsAskedForAgain)
{
    Export p(ProductRole::Bidder);
    // Written straight to the table, past the check on typing, as an older value might stand
    // there. The export must check stored values again and hand the row to the callback.
    p.bid->model().table(ptnBidderCostView).locate(pfnCode, CBidderDurationID).setAsString(pfnContent, "三个月");
    QStringList asked;
    p.executor.exportEBiddingFile(nullptr, nullptr, [&](const WLXRecordList& rows) {
        asked = valuesOf(rows, pfnCode);
        return false;
    });
    EXPECT_THAT(asked, testing::Contains(CBidderDurationID));
}

TEST(EBidExport, TheChecksLoadNoExternalEntity)
{
    Export p(ProductRole::Bidder);
    QByteArray content = p.executor.generate(p.executor.convert(), KPFBidType::Bidder).value();
    const QString entity = p.folder.filePath("entity.xml");
    const QString file = p.folder.filePath("bid.xml");
    // The entity holds a single space, which would be harmless content if it were loaded. The file
    // would then pass, so the box asking whether to continue shows that the entity was left alone.
    writeFile(entity, " ");
    content.replace("<JingJiBiao", "<!DOCTYPE JingJiBiao [<!ENTITY e SYSTEM \"" + entity.toUtf8() + "\">]><JingJiBiao");
    writeFile(file, content.replace("</JingJiBiao>", "&e;</JingJiBiao>"));

    bool ok = true;
    p.willCloseBox("否");
    p.bid->plugin<IKPFEBiddingFileGenerateServicePlugin>().call(&IKPFAfterGenerateEBiddingFilePlugin::afterGenerate,
                                                                KPFBidType::Bidder, file, ok);
    EXPECT_FALSE(ok);
}

TEST(EBidData, GetsTheProvincesCategoriesRatiosAndCodes)
{
    Export p(ProductRole::Bidder);
    p.bid->context().settings().setValue("HardwareKey", "Serial", "K-1");
    p.bid->bidOption().setAsString(pfnOwnerDocumentDefaultExt, "HFZB");
    const WLXRecord machine = p.add.resource("J1", CostType::Machine, 500);
    // Adds a resource and links it to the machine as one of its components.
    const auto component = [&](const char* name, CostType type) {
        const WLXRecord resource = p.add.resource(name, type, 1);
        resource.setAsString(pfnDescription, name);
        p.table(ptnMixResLMMDetail).appendNew({{pfnMasterResID, machine.id()}, {pfnResID, resource.id()}});
    };
    component("司机", CostType::Labor);
    component("柴油", CostType::Material);
    component("折旧费", CostType::Material);
    p.add.resource("S1", CostType::Equipment, 1);
    p.add.resource("Z1", CostType::PrimaryMaterial, 1);
    // Changes all templates, so the result does not depend on which one the norm item uses.
    // Further down, the overhead ratio of 0 comes out as 100, while the profit ratio of 8.5 is
    // kept.
    for (const WLXRecord& feeTemplate : p.table(ptnGrossRateTempletDict).records()) {
        const WLXTable lines = feeTemplate.asTable(pfnTempletDetail);
        lines.locate(pfnGrossRateTypeID, GrossRateType::Overhead).setAsFloat(pfnCostRatio, 0);
        lines.locate(pfnGrossRateTypeID, GrossRateType::Profit).setAsFloat(pfnCostRatio, 8.5);
    }

    const KPFBDSData data = p.executor.convert();
    const WLXModel unit = data.units.begin()->second;
    // The categories stand in the order the resources were added: R1 gives 1, J1 gives 3, its
    // components 4, 5 and 6, then S1 3 and Z1 2. 柴油 and 折旧费 share the cost type Material but get
    // different categories.
    EXPECT_THAT(valuesOf(unit.table(ptnResource).records(), "RCJLBMX"), ElementsAre("1", "3", "4", "5", "6", "3", "2"));
    EXPECT_EQ(unit.table(ptnFBFXNormItem).first().asFloat(pfnOverheadRatio), 100);
    EXPECT_EQ(unit.table(ptnFBFXNormItem).first().asFloat(pfnProfitRatio), 8.5);
    EXPECT_EQ(unit.table(ptnSummary).locate(pfnGrossRateTypeID, 802).asString(pfnCostCode), "JF-05");
    EXPECT_EQ(data.bid.table(ptnBidOption).first().asString(pfnDogSer), "K-1");
    EXPECT_NE(data.bid.table(ptnBidNode).findByID(p.job.bidNode().id()).asString("softNum"), "");
}

TEST(EBidData, RewordsTheBasesOfFeesTermByTerm)
{
    Export p(ProductRole::Bidder);
    const WLXModel unit = p.executor.convert().units.begin()->second;
    const WLXTable lines = unit.table("GrossRateTempletDetail");
    lines.clear();
    // Both lines have the same base and differ in the remark. The first remark has two terms, like
    // the base, and the base is shortened while its prefix "X-" stays. The second has one term
    // against two, and the base is left as it was.
    for (const char* remark : {"甲-分部分项定额人工费+定额机械费", "定额人工费"})
        lines.appendNew({{pfnBaseAmount, "X-分部分项定额人工费+分部分项定额机械费"}, {pfnBaseAmountRemark, remark}});
    p.bid->plugin<IKPFBDSTransferServicePlugin>().call(&IKPFAfterKPF2BDSTransferPlugin::afterKPF2BDSTransfer, unit,
                                                       p.job.model(), p.bid->model(), 0);

    EXPECT_THAT(valuesOf(lines.records(), pfnBaseAmount),
                ElementsAre("X-定额人工费+定额机械费", "X-分部分项定额人工费+分部分项定额机械费"));
}

TEST(EBidExport, AsksAnOwnerAboutBorrowedBQItems)
{
    Export p(ProductRole::Owner);
    // An item counts as borrowed when its list database differs from that of its unit project,
    // here 2 against 1.
    p.job.option().setAsInteger(pfnBQDBID, 1);
    p.item.setAsInteger(pfnBQDBID, 2);
    p.willCloseBox("否");
    EXPECT_THAT(p.run(), IsEmpty());
    EXPECT_THAT(p.boxText, Mentions("标书借用了其他清单"));

    // The question about borrowed items comes before the export dialog, so its answer is queued
    // first. Two files follow, since an owner gets both the tender and the control price.
    p.willCloseBox("是");
    p.willConfirm();
    EXPECT_EQ(p.run().size(), 2);
}

TEST(EBidExport, ARegionThatCannotWriteTheBidsFileStopsTheExportWithItsReason)
{
    TestProject p(Options(NormDB::Prefabricated2018).underStandard("Dorva18清单计价规范"));
    KPFBidWindow window{*p.bid, p.application.uiFacade()};
    // No dialog is queued, as the export has to stop with its message before it asks for a region
    // or folder.
    exportEBiddingFile(window, nullptr);
    EXPECT_THAT(p.prompt.takeMessages(),
                testing::ElementsAre("当前项目含有装配式工程、修缮工程或者轨道工程，暂不支持电子标接口导出！"));
    EXPECT_TRUE(p.prompt.isUsedUp());
}

TEST(EBidExport, TheComplianceCheckAsksAndAStoppedExportShowsWhatItFoundTableByTable)
{
    Export p(ProductRole::Bidder, "Dorva18清单计价规范-建标[2021]42号新接口");
    // Unlike the fixture's title this one has no code, which gives the first finding.
    p.add.title("砌筑");
    // The fee summary is checked in the interface data, the evaluated materials in the project as it stands.
    p.table(ptnSummary).first().setAsString(pfnDescription, "");
    p.job.model().table(ptnPartyEvaluationMaterial).appendNew({{pfnCode, "C0002"}});
    KPFBidWindow window{*p.bid, p.application.uiFacade()};

    // Order matters: the export dialog, then the question, and after the refusal the form with the
    // findings. Tab 0 lists the problems, tab 1 the fee summary.
    p.willConfirm();
    p.prompt.willAnswer(kAnswerNo);
    QStringList pages;
    QStringList summaryColumns;
    p.prompt.willRun([&](QDialog& form) {
        const auto* tabs = form.findChild<QTabWidget*>();
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->tabText(i);
        summaryColumns = KPFGridDriver(*tabs->widget(1)->findChild<WLXTableView*>()).captions();
        press(form, "关闭");
    });
    exportEBiddingFile(window, nullptr);
    // Each finding is named by its unit project, code and name, with what to correct.
    EXPECT_THAT(p.prompt.takeMessages(),
                ElementsAre("标书不符合接口规范，是否继续导出？\r\n\r\n详细信息："
                            "检查分部编码是否为空：1处（请给这些分部编上编码，或在符合性检查中点“点此统一调整”）\r\n"
                            "    单位工程“单位工程”：（无编码） 砌筑\r\n"
                            "检查接口数据的编码和名称是否为空：2处（请补上这些行的编码和名称）\r\n"
                            "    单位工程“单位工程”的单位工程费用汇总：A （无名称）\r\n"
                            "    单位工程“单位工程”的评标材料：（无编码） （无名称）"));
    EXPECT_TRUE(QDir(p.folder.path()).isEmpty());
    EXPECT_THAT(pages, ElementsAre("检查出的问题", "接口数据：单位工程费用汇总", "接口数据：评标材料"));
    // The region lays out the findings in the fee summary of this standard as its own screens show the summary.
    EXPECT_THAT(summaryColumns, ElementsAre("序号", "单位工程", "费用代号", "费用名称"));
    // The results outlast the stopped export and can still be read from the service. The
    // material's code is found in the field for Party A's code.
    const WLXRecord material = p.bid->service<IKPFAccordanceCheckService>()
                                   .results()
                                   .table(ptnDetailVisualItem)
                                   .locate(pfnInterfaceTable, ptnPartyEvaluationMaterial);
    EXPECT_EQ(material.asString(pfnPartACode), "C0002");
    EXPECT_EQ(material.asString(pfnFrameURL), KPFJobFrameURLUtils::PartyEvaluationResourceGridFrameURL());

    // An export that the user then cancels before any check ran does not bring back the results of the stopped one.
    p.prompt.willRun([](QDialog& form) { press(form, "取消"); });
    // The dialog is cancelled before the checks start, so a form with findings would appear here
    // as a surprise.
    exportEBiddingFile(window, nullptr);
    EXPECT_THAT(p.prompt.takeSurprises(), IsEmpty());

    // The user who goes on gets the file; the check that the user runs has no interface data to look at.
    p.table(ptnSummary).first().setAsString(pfnDescription, "分部分项工程费");
    // The title without a code is still there, so the check asks once more and needs the answer
    // yes.
    p.willConfirm();
    p.prompt.willAnswer(kAnswerYes);
    EXPECT_EQ(p.run().size(), 1);
    p.prompt.takeMessages();
    p.bid->service<IKPFAccordanceCheckService>().run();
    EXPECT_FALSE(p.bid->service<IKPFAccordanceCheckService>()
                     .results()
                     .table(ptnCheckOption)
                     .locate(pfnCommand, kInterfaceRowsCheck));
}
