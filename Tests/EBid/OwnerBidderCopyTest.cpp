// The owner's copy made of a bidder's bid, and the bidder's copy made of the owner's.

#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/UI/KPFMainForm.h"
#include "Source/Bid/Transfer/KPFDorvaTransferOwnerBidderExcutor.h"
#include "Tests/Support/TestProject.h"

#include <QDir>

namespace {

/// The 2018 sample under the 2021 interface, saved as a bidder's bid where the test may change it, in its window.
struct Copies : TestProject
{
    explicit Copies(ProductRole role = ProductRole::Bidder) : TestProject("2018")
    {
        const WLXRecord values = bid->model().table(ptnProjectValues).first();
        values.setValue(pfnInterfaceStandard, c_s18NewInterface2021);
        values.setValue(pfnProductRole, int(role));
        for (IKPFJobService* unit : bid->jobs())
            unit->option().setAsBoolean(pfnBQLocked, true);
        bid->save(path);
        saved = readFile(path);
        window = std::make_unique<KPFBidWindow>(*bid, application.uiFacade());
    }

    ZKRAction* action(const QString& name) const
    {
        ZKRFrame* frame = window->getFrameByURL(KPFBidFrameURLUtils::unifiedNavWorkSpaceFrameURL());
        return frame ? frame->getToolBar()->getActionContainer()->find(name) : nullptr;
    }
    QStringList run(const QString& name, const QString& target)
    {
        prompt.willChooseFile(target);
        action(name)->trigger();
        settle();
        return prompt.takeMessages();
    }

    QTemporaryDir scratch;
    QString path = scratch.filePath("社区中心.kpf");
    QString target = scratch.filePath("招标.kpf");
    QByteArray saved;
    std::unique_ptr<KPFBidWindow> window;
};

ProductRole roleOf(const IKPFBidService& bid)
{
    return bid.productRole();
}

/// The project information of a bid that has content, by code.
QStringList filledInfo(const IKPFBidService& bid)
{
    QStringList codes;
    for (const WLXRecord& row : bid.model().table(ptnProjectInfo).records()) {
        if (!row.isNull(pfnContent))
            codes << row.asString(pfnCode);
    }
    return codes;
}

} // namespace

TEST(OwnerBidderCopy, TheBiddersBidBecomesTheOwnersCopyInAFileOfItsOwnAndBack)
{
    Copies p;
    // The bidder's name is the bidder's own; an owner's amount that a bid brings along is no part of the tender.
    const WLXTable info = p.bid->model().table(ptnProjectInfo);
    info.locate(pfnCode, "Owner").setAsString(pfnContent, "青禾街道办");
    info.locate(pfnCode, "Bidder").setAsString(pfnContent, "某建设公司");
    info.appendNew({{pfnCode, "ownerAmount"}, {pfnDescription, "招标人金额"}, {pfnContent, "100"}});
    p.bid->save(p.path);
    p.saved = readFile(p.path);
    ASSERT_TRUE(p.action("TransferBidderToOwner") && p.action("TransferOwnerToBidder"));
    EXPECT_EQ(p.run("TransferBidderToOwner", p.target), QStringList{"转换成功：" + p.target});
    EXPECT_EQ(p.prompt.fileSuggestions.last(), p.scratch.filePath("社区中心-招标.kpf"));
    EXPECT_EQ(readFile(p.path), p.saved) << "the open bid stays as it was";
    EXPECT_FALSE(p.bid->isModified());
    EXPECT_FALSE(p.prompt.isProgressOpen());

    const auto owners = IKPFBidService::open(p.application, p.target);
    EXPECT_EQ(roleOf(*owners), ProductRole::Owner);
    EXPECT_EQ(roleOf(*p.bid), ProductRole::Bidder);
    EXPECT_EQ(owners->bidOption().asBoolean(pfnIsImportBidFile), false);
    // The owner's copy picks its main materials afresh, in the bid and in every unit project.
    EXPECT_FALSE(p.bid->option().asBoolean("IsAutoSetCBRMainMaterial"));
    EXPECT_TRUE(owners->option().asBoolean("IsAutoSetCBRMainMaterial"));
    for (IKPFJobService* unit : owners->jobs()) {
        EXPECT_FALSE(unit->option().asBoolean(pfnBQLocked));
        EXPECT_TRUE(unit->option().asBoolean("IsAutoSetMainMaterial"));
    }
    for (IKPFJobService* unit : p.bid->jobs())
        EXPECT_FALSE(unit->option().asBoolean("IsAutoSetMainMaterial"));
    EXPECT_NEAR(owners->total(), p.bid->total(), 0.005);
    EXPECT_EQ(filledInfo(*owners), QStringList({"BidName", "Owner"}));
    EXPECT_FALSE(owners->model().table(ptnProjectInfo).locate(pfnCode, "ownerAmount"));
    EXPECT_EQ(filledInfo(*p.bid), QStringList({"BidName", "Owner", "Bidder", "ownerAmount"}));

    // Each unit project fills its share of the bar, after the bid's fifth.
    const int units = int(p.bid->jobs().size());
    QStringList shares;
    for (int k = 1; k <= units; ++k)
        shares << QString::number((k * 80) / units + 20);
    QStringList reported;
    for (const QString& line : p.prompt.progressLog) {
        if (line.startsWith("正在转换工程["))
            reported << line.section(' ', -1);
    }
    EXPECT_EQ(reported, shares);
    EXPECT_EQ(p.prompt.progressLog.first(), "正在生成招标文件");
}

TEST(OwnerBidderCopy, ReplacesAnExistingTargetWithTheOpenBidsCopyAndRefusesOneThatIsOpen)
{
    Copies p(ProductRole::Owner);
    writeLocalFile(p.target, "older file");
    // What the older file had made of it goes with it: the owner's e-bid files and the interface data.
    const QString made = p.scratch.filePath("招标/");
    for (const char* file :
         {"电子招标控制价/控制价.xml", "标准接口/Bid_BDS.WLX", "工作/草稿.txt", "电子投标书/留下.xml"}) {
        QDir().mkpath(QFileInfo(made + file).path());
        writeLocalFile(made + file, "made");
    }
    EXPECT_EQ(p.run("TransferOwnerToBidder", p.target), QStringList{"转换成功：" + p.target});
    EXPECT_FALSE(QDir(made + "电子招标控制价").exists());
    EXPECT_FALSE(QDir(made + "工作").exists());
    EXPECT_FALSE(fileExists(made + "标准接口/Bid_BDS.WLX"));
    EXPECT_TRUE(fileExists(made + "电子投标书/留下.xml")) << "the bidder's own files stay";
    const auto bidders = IKPFBidService::open(p.application, p.target);
    EXPECT_EQ(roleOf(*bidders), ProductRole::Bidder);
    EXPECT_EQ(bidders->jobs().size(), p.bid->jobs().size());

    // The bidder's copy keeps the project information as it is.
    EXPECT_EQ(filledInfo(*bidders), filledInfo(*p.bid));

    const QByteArray before = readFile(p.target);
    EXPECT_EQ(p.run("TransferOwnerToBidder", p.target),
              QStringList{QString("文件%1已经打开，不能覆盖！").arg(p.target)});
    EXPECT_EQ(readFile(p.target), before);
}

TEST(OwnerBidderCopy, AFailedCopyOrSaveIsToldLeavesTheTargetAloneAndReportsNoSuccess)
{
    Copies p;
    // A target where no file can be written: its folder is a file. (Permissions would not stop every user.)
    const QString blocker = p.scratch.filePath("不是文件夹");
    writeLocalFile(blocker, "a file");
    const QString unwritable = blocker + "/招标.kpf";
    QStringList messages = p.run("TransferBidderToOwner", unwritable);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_THAT(messages[0], Mentions("招标.kpf"));
    EXPECT_FALSE(messages[0].startsWith("转换成功："));
    EXPECT_EQ(readFile(blocker), "a file");
    EXPECT_FALSE(p.prompt.isProgressOpen());

    // When the open bid's file cannot be read there is nothing to copy, and the old target stays.
    writeLocalFile(p.target, "older file");
    QFile::remove(p.path);
    messages = p.run("TransferBidderToOwner", p.target);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages[0].startsWith("转换成功："));
    EXPECT_EQ(readFile(p.target), "older file");
    EXPECT_FALSE(p.prompt.isProgressOpen());

    // A damaged saved file is named as the user knows it, not by the draft that the copy is made in.
    for (const char* damage : {"{\"format\": ", "not a bid"}) {
        writeLocalFile(p.path, damage);
        messages = p.run("TransferBidderToOwner", p.target);
        ASSERT_EQ(messages.size(), 1) << damage;
        EXPECT_THAT(messages[0], Mentions(p.path)) << damage;
        EXPECT_THAT(messages[0], testing::Not(Mentions("copy.kpf"))) << damage;
        EXPECT_EQ(readFile(p.target), "older file");
    }
}

TEST(OwnerBidderCopy, AskForASavedFileWithEveryUnitProjectMadeAndAreOfferedOnlyUnderThe2021Interface)
{
    Copies p;
    p.bid->rootNode().setAsString(pfnNodeName, "改名");
    p.action("TransferBidderToOwner")->trigger();
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"转换前请先保存文件！"});
    EXPECT_FALSE(fileExists(p.target));

    // A unit project in the tree whose project was never made: the owner's copy would lack it.
    const WLXRecord building = p.bid->model().table(ptnBidNode).locate(pfnNodeType, int(NodeType::UnitProject));
    p.bid->model()
        .table(ptnBidNode)
        .appendNew(
            {{pfnPID, building.value(pfnPID)}, {pfnNodeType, int(NodeType::UnitProject)}, {pfnNodeName, "安装工程"}});
    p.bid->save(p.path);
    // Refused before the file is asked for.
    p.action("TransferBidderToOwner")->trigger();
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"存在单位工程未新建，请新建后转换！"});
    EXPECT_TRUE(p.prompt.fileSuggestions.isEmpty());

    TestProject other("2018");
    KPFBidWindow window{*other.bid, other.application.uiFacade()};
    ZKRFrame* frame = window.getFrameByURL(KPFBidFrameURLUtils::unifiedNavWorkSpaceFrameURL());
    EXPECT_EQ(frame->getToolBar()->getActionContainer()->find("TransferBidderToOwner"), nullptr);
}
