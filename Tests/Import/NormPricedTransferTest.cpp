// 导入工程文件 in a norm-priced unit project: a BQ-priced file's norm items come under its titles by the transfer.

#include "Host/Base/KPFException.h"
#include "Host/Features/ProjectFile/KPFProjectFileImport.h"
#include "Host/Screens/Import/KPFProjectFileImportForm.h"
#include "Tests/Support/TestProject.h"

#include <QDialog>
#include <QFileInfo>

namespace {

constexpr double kCent = 0.005;
constexpr char kFormboardIndex[] = "FBFX:FormboardIndex";
constexpr int kExtractedRebar = 2;

/// A BQ-priced file of the 2000 building norms. Under 基础工程: 20 m3 of excavation by 1-8 for the whole quantity and
/// 3-1 for half of it; 3 m3 of concrete by 4-21, whose rebar, 0.35 t by 4-180, went to a BQ item of its own, where a
/// second 4-180 typed "MBGCL" measures it, and a third, "MBGCL*2", its laps. A scaffold measure of 100 m2 is priced by
/// 1-8 at a tenth of it.
void writeBQFile(const QString& path, NormDBSelection selection)
{
    TestProject file{Options(NormDB::Building2000).with(TaxMethod::BusinessTax).with(selection)};
    file.add.title("基础工程");
    file.add.bqItem("010101003001", 20, "挖沟槽土方");
    file.add.normItem("1-8");
    file.add.normItem("3-1", "QDL*0.5");
    file.add.bqItem("010501001001", 3, "垫层");
    const WLXRecord concrete = file.add.normItem("4-21", "3");
    file.add.bqItem("010515001001", 1, "现浇构件钢筋", "t");
    const WLXRecord rebar = file.add.normItem("4-180", "0.35");
    file.add.normItem("4-180", "MBGCL");
    file.add.normItem("4-180", "MBGCL*2");
    file.table(kFormboardIndex)
        .appendNew(
            {{pfnNormItemID, concrete.id()}, {"RelatedNormItemID", rebar.id()}, {"RelationType", kExtractedRebar}});
    file.add.measure("011701001001", 100, "综合脚手架");
    file.add.normItem("1-8", "QDL*0.1");
    file.bid->save(path);
}

void acceptAsOffered(TestProject& p, const QString& path)
{
    p.prompt.willChooseFile(path);
    p.prompt.willRun([](QDialog& form) { form.accept(); });
}

double summaryLine(const TestProject& p, const QString& code)
{
    return p.table(ptnSummary).locate(pfnCode, code).asFloat(pfnAmount);
}

} // namespace

TEST(NormPricedTransfer, BringsTheFilesNormItemsUnderItsTitlesWithTheirQuantitiesAsOneStep)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("值班室基础.kpf");
    writeBQFile(path, NormDBSelection::Revised);

    // The same works entered by hand in the sample, for the total that the transfer must reach.
    TestProject byHand("2000");
    byHand.add.title("基础工程");
    for (const auto& [code, quantity] :
         {std::pair{"1-8", "20"}, {"3-1", "10"}, {"4-21", "3"}, {"4-180", "0.35"}, {"4-180", "0.35"}, {"4-180", "0.7"}})
        byHand.add.normItem(code, quantity);
    byHand.add.measure("011701001001", 100, "综合脚手架");
    byHand.add.normItem("1-8", "QDL*0.1");

    TestProject p("2000");
    ASSERT_EQ(p.job.pricingMode(), PricingMode::Norm);
    p.bid->keepHistory();
    const std::string before = snapshot(p.job.model());
    const double totalBefore = p.job.total();
    // 666.88 + 2,576.10 + 8,678.50 + 1,400.83 + 5,128.90: the sample's five norm items.
    ASSERT_NEAR(summaryLine(p, "A"), 18451.21, kCent);

    acceptAsOffered(p, path);
    ASSERT_TRUE(importChosenProjectFile(p.job, nullptr));
    EXPECT_EQ(p.prompt.takeMessages(),
              QStringList{"已导入分部1个、子目6条、措施项目1条、其他项目0条、计日工0条、人材机0条。"});

    // The library's rates by the quantities: 10.42 × 20, 169.48 × 10, 218.88 × 3, 2,182.51 × 0.35 twice and × 0.7.
    // The excavation's half refers to its BQ item no more, and the extracted rebar arrives as its figure: the
    // project has no BQ items to reckon it from.
    const struct
    {
        const char* code;
        const char* expression;
        double quantity, amount;
    } expected[] = {{"1-8", "20", 20, 208.40},       {"3-1", "20*0.5", 10, 1694.80},  {"4-21", "3", 3, 656.64},
                    {"4-180", "0.35", 0.35, 763.88}, {"4-180", "0.35", 0.35, 763.88}, {"4-180", "0.7", 0.7, 1527.76}};
    const WLXRecord title = p.table(ptnFBFXNormItemTitle).locate(pfnDescription, "基础工程");
    ASSERT_TRUE(title);
    EXPECT_EQ(title.masterRecord(pfnPID).asString(pfnDescription), "整个项目");
    const WLXRecordList arrived = title.detailRecords(p.table(ptnFBFXNormItem), pfnNormItemTitleID);
    ASSERT_EQ(arrived.count(), int(std::size(expected)));
    for (int i = 0; i < arrived.count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arrived[i].asString(pfnCode), expected[i].code);
        EXPECT_EQ(arrived[i].expression(pfnQuantityExpr), expected[i].expression);
        EXPECT_DOUBLE_EQ(arrived[i].asFloat(pfnQuantity), expected[i].quantity);
        EXPECT_NEAR(arrived[i].asFloat(pfnAmount), expected[i].amount, kCent);
    }
    EXPECT_NEAR(title.asFloat(pfnAmount), 5615.36, kCent);
    // The sub-item works grow by 5,615.36; the scaffold's 10.42 × 10 makes a rate of 1.04 by the m2, so 104.00.
    EXPECT_NEAR(summaryLine(p, "A"), 24066.57, kCent);
    EXPECT_NEAR(summaryLine(p, "B"), 104.00, kCent);
    EXPECT_NEAR(p.job.total(), byHand.job.total(), kCent);
    EXPECT_GT(p.job.total(), totalBefore + 5615.36 + 104.00);

    p.bid->history().undo();
    EXPECT_EQ(snapshot(p.job.model()), before);
    EXPECT_NEAR(p.job.total(), totalBefore, kCent);
}

TEST(NormPricedTransfer, RefusesAnotherNormDatabaseChoiceAndANormPricedFileLeavingTheProjectAsItWas)
{
    QTemporaryDir folder;
    const QString beforeRevision = folder.filePath("值班室基础-旧库.kpf");
    writeBQFile(beforeRevision, NormDBSelection::BeforeRevision);
    const QString normPriced = folder.filePath("南桥泵站值班室.kpf");
    QFile::copy(KPFBuildTree::samplePath("2000"), normPriced);
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {beforeRevision, "当前工程与导入工程数据库不一致"},
        {normPriced, "工程文件只能导入清单计价的单位工程。"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.message.toStdString());
        TestProject p("2000");
        const std::string before = snapshot(p.job.model());
        acceptAsOffered(p, each.path);
        EXPECT_FALSE(importChosenProjectFile(p.job, nullptr));
        EXPECT_EQ(p.prompt.takeMessages(), QStringList{each.message});
        EXPECT_EQ(snapshot(p.job.model()), before);
    }
}

TEST(NormPricedTransfer, SeveralChosenUnitProjectsComeTogetherAndANormPricedOneAmongThemStopsThemAll)
{
    // Three unit projects: 20 m3 of excavation by 1-8, 10 m3 of masonry priced by 1-8 for half of it, and a
    // norm-priced one that the transfer cannot take.
    QTemporaryDir folder;
    const QString path = folder.filePath("三个单位工程.kpf");
    {
        const KPFProjectOptions bqPriced =
            Options(NormDB::Building2000).with(TaxMethod::BusinessTax).with(NormDBSelection::Revised);
        TestProject file{bqPriced};
        file.add.title("基础工程");
        file.add.bqItem("010101003001", 20, "挖沟槽土方");
        file.add.normItem("1-8");
        const WLXRecord building = file.job.bidNode().masterRecord(pfnPID);
        KPFJobBuilder masonry(
            file.bid->addUnitProject(building, "砌筑工程", KPFProjectFactory::newJobModel(file.application, bqPriced)));
        masonry.title("砌筑工程");
        masonry.bqItem("010401001001", 10, "砖基础");
        masonry.normItem("1-8", "QDL*0.5");
        file.bid->addUnitProject(
            building, "定额计价",
            KPFProjectFactory::newJobModel(file.application, KPFProjectOptions(bqPriced).with(PricingMode::Norm)));
        file.bid->save(path);
    }

    TestProject p("2000");
    p.bid->keepHistory();
    const std::string before = snapshot(p.job.model());
    const double worksBefore = summaryLine(p, "A");

    EXPECT_THROW(KPFProjectFileImporter::transferProjectFile(p.job, path, {0, 2}), KPFException);
    EXPECT_EQ(snapshot(p.job.model()), before);
    EXPECT_FALSE(p.bid->history().canUndo()) << "a refused transfer leaves no step to undo";

    const KPFProjectFileImportResult result = KPFProjectFileImporter::transferProjectFile(p.job, path, {0, 1});
    EXPECT_EQ(result.titles, 2);
    EXPECT_EQ(result.normItems, 2);
    // 10.42 × 20 = 208.40 and 10.42 × 5 = 52.10, each under its own title below 整个项目.
    const struct
    {
        const char* title;
        const char* expression;
        double amount;
    } expected[] = {{"基础工程", "20", 208.40}, {"砌筑工程", "10*0.5", 52.10}};
    for (const auto& each : expected) {
        SCOPED_TRACE(each.title);
        const WLXRecord title = p.table(ptnFBFXNormItemTitle).locate(pfnDescription, each.title);
        ASSERT_TRUE(title);
        EXPECT_EQ(title.masterRecord(pfnPID).asString(pfnDescription), "整个项目");
        const WLXRecordList norms = title.detailRecords(p.table(ptnFBFXNormItem), pfnNormItemTitleID);
        ASSERT_EQ(norms.count(), 1);
        EXPECT_EQ(norms[0].expression(pfnQuantityExpr), each.expression);
        EXPECT_NEAR(title.asFloat(pfnAmount), each.amount, kCent);
    }
    EXPECT_NEAR(summaryLine(p, "A"), worksBefore + 260.50, kCent);
    if (const WLXTable items = p.job.model().findTable(ptnFBFXBQItem)) {
        EXPECT_EQ(items.recordCount(), 0) << "the BQ items stay behind";
    }

    p.bid->history().undo();
    EXPECT_EQ(snapshot(p.job.model()), before);
    EXPECT_FALSE(p.bid->history().canUndo()) << "both unit projects came in one step";
}

namespace {

/// Writes down each point of the transfer that the region's hooks are asked at, after the region's own.
struct HookLog : IKPFQueryCanImportProjectPlugin,
                 IKPFImporterInitializePlugin,
                 IKPFImporterAfterInsertPlugin,
                 IKPFImporterFinalizePlugin
{
    void doQueryCanImportProject(IKPFJobService*, bool& canImport, QString importFile) override
    {
        calls << QString("can import %1 %2").arg(canImport).arg(QFileInfo(importFile).fileName());
    }
    void doInitialize(WLXModel&, WLXModel&, bool, bool) override { calls << "initialise"; }
    void doAfterInsert(WLXRecord, WLXRecord inserted, const QString&) override
    {
        calls << "inserted " + inserted.table().fullName();
    }
    void doFinalize(WLXModel&, WLXModel&, ZKRHash<int, int>&, ZKRHash<int, int>& normItemIDs) override
    {
        calls << QString("finalise %1").arg(normItemIDs.count());
    }
    QStringList calls;
};

} // namespace

TEST(NormPricedTransfer, AsksTheFileFirstThenStartsInsertsAndFinishesLikeAnImport)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("值班室基础.kpf");
    writeBQFile(path, NormDBSelection::Revised);
    TestProject p("2000");
    HookLog log;
    auto& hooks = p.job.plugin<IKPFTransKPFFileToHJXFileServicePlugin>();
    hooks.own().hooks<IKPFQueryCanImportProjectPlugin>().push_back(&log);
    hooks.importer().hooks<IKPFImporterInitializePlugin>().push_back(&log);
    hooks.importer().hooks<IKPFImporterAfterInsertPlugin>().push_back(&log);
    hooks.importer().hooks<IKPFImporterFinalizePlugin>().push_back(&log);

    KPFProjectFileImporter::transferProjectFile(p.job, path, {0});
    hooks.own().hooks<IKPFQueryCanImportProjectPlugin>().pop_back();
    hooks.importer().hooks<IKPFImporterInitializePlugin>().pop_back();
    hooks.importer().hooks<IKPFImporterAfterInsertPlugin>().pop_back();
    hooks.importer().hooks<IKPFImporterFinalizePlugin>().pop_back();

    // The file is asked first, with the flag still set; between start and finish every row that came in is told,
    // the file's six sub-item norm items, and last the title that they went under.
    ASSERT_GE(log.calls.count(), 4);
    EXPECT_EQ(log.calls.first(), "can import 1 值班室基础.kpf");
    EXPECT_EQ(log.calls[1], "initialise");
    EXPECT_EQ(log.calls.last(), "finalise 6");
    const QStringList inserted = log.calls.mid(2, log.calls.count() - 3);
    EXPECT_EQ(inserted.count(QString("inserted ") + ptnFBFXNormItem), 6);
    EXPECT_EQ(inserted.count(QString("inserted ") + ptnFBFXNormItemTitle), 1);
    EXPECT_EQ(inserted.last(), QString("inserted ") + ptnFBFXNormItemTitle);
}
