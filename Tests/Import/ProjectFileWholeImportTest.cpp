// A project file's unit projects, chosen by the user, taken whole into the open unit project or into the open bid.

#include "Host/Features/ProjectFile/KPFProjectFileImport.h"
#include "Host/Features/Resources/KPFResourceNames.h"
#include "Host/Screens/Import/KPFProjectFileImportForm.h"
#include "Tests/Support/TestProject.h"

namespace {

constexpr double kCent = 0.005;

/// The sample bid, copied where a test may do with it as it likes.
struct SampleFile
{
    explicit SampleFile(const QString& sample) : path(folder.filePath(sample + ".kpf"))
    {
        QFile::copy(KPFBuildTree::samplePath(sample), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    QTemporaryDir folder;
    const QString path;
};

/// What the user sees of a unit project's rows and fees: code, name and amount of each, table by table.
QStringList rowsOf(const WLXModel& model)
{
    QStringList rows;
    for (const char* table :
         {ptnFBFXBQItemTitle, ptnFBFXBQItem, ptnFBFXNormItem, ptnCSXMMeasureItem, ptnCSXMFormulaEstiItem,
          ptnCSXMNormItem, ptnOtherItem, ptnDayWork, "DustControl", ptnSummary}) {
        for (const WLXRecord& row : model.table(table).records())
            rows << QString("%1 %2 %3 %4")
                        .arg(table, row.hasField(pfnCode) ? row.asString(pfnCode) : QString(),
                             row.hasField(pfnDescription) ? row.asString(pfnDescription) : QString())
                        .arg(row.asFloat(pfnAmount), 0, 'f', 2);
    }
    return rows;
}

/// Answers the import's dialog with the unit projects at these places, into the open unit project or beside it.
KPFScriptedPrompt::DialogScript choosing(const QList<int>& places, bool intoOpenUnitProject)
{
    return [=](QDialog& dialog) {
        auto& form = dynamic_cast<KPFProjectFileImportForm&>(dialog);
        form.choose(places);
        form.setIntoOpenUnitProject(intoOpenUnitProject);
        form.accept();
    };
}

double summaryLine(const WLXModel& model, const QString& code)
{
    return model.table(ptnSummary).locate(pfnCode, code).asFloat(pfnAmount);
}

} // namespace

TEST(ProjectFileWholeImport, AChosenUnitProjectComesWholeWithItsMeasuresOtherItemsAndFeesAsOneStep)
{
    const SampleFile file("2018");
    const TestProject sample("2018");
    const IKPFJobService& building = *sample.bid->jobs()[0];
    TestProject p{Options(NormDB::Building2018)};
    p.bid->keepHistory();
    const std::string before = snapshot(p.job.model());

    p.prompt.willChooseFile(file.path);
    p.prompt.willRun(choosing({0}, true));
    p.prompt.willAnswer(kAnswerNo);
    ASSERT_TRUE(importChosenProjectFile(p.job, nullptr));
    EXPECT_EQ(p.prompt.takeMessages().last(),
              "已导入分部4个、清单21条、子目22条、措施项目4条、其他项目3条、计日工3条、人材机29条。");

    // Row for row the file's, fee for fee: 1,149,761.62 in both.
    EXPECT_EQ(rowsOf(p.job.model()), rowsOf(building.model()));
    EXPECT_NEAR(p.job.total(), building.total(), kCent);
    EXPECT_NEAR(p.job.total(), 1149761.62, kCent);

    p.bid->history().undo();
    EXPECT_EQ(snapshot(p.job.model()), before) << "one step, and nothing left behind";
}

TEST(ProjectFileWholeImport, TwoUnitProjectsInOneAddUpTheirWorksAtOnePricePerResource)
{
    // The file's two unit projects price cement at 0.46 and 0.42; in one unit project it has one price, the first's.
    const SampleFile file("2018");
    TestProject p{Options(NormDB::Building2018)};
    const KPFProjectFileImportResult result =
        KPFProjectFileImporter::importProjectFile(p.job, file.path, false, {0, 1});
    EXPECT_EQ(result.bqItems, 21 + 11);
    EXPECT_EQ(result.measures, 4);
    EXPECT_EQ(p.table(ptnOtherItem).recordCount(), 3);
    EXPECT_DOUBLE_EQ(p.resource("0401A13B52BT").asFloat(pfnMarketRate), 0.46);

    // With the decoration's cement at the building's price, the works add up to the cent.
    const QString onePrice = file.folder.filePath("一个价格.kpf");
    double works = 0;
    {
        TestProject source("2018");
        IKPFJobService& decoration = *source.bid->jobs()[1];
        decoration.model().table(ptnResource).locate(pfnCode, "0401A13B52BT").setAsFloat(pfn_MarketRate, 0.46);
        works = summaryLine(source.bid->jobs()[0]->model(), "A") + summaryLine(decoration.model(), "A");
        source.bid->save(onePrice);
    }
    TestProject q{Options(NormDB::Building2018)};
    KPFProjectFileImporter::importProjectFile(q.job, onePrice, false, {0, 1});
    EXPECT_NEAR(summaryLine(q.job.model(), "A"), works, kCent);
}

TEST(ProjectFileWholeImport, AsUnitProjectsOfTheOpenBidTheBidGrowsByTheFilesTotal)
{
    const SampleFile file("2018");
    const TestProject sample("2018");
    // A bid of the file's kind, which takes its unit projects.
    TestProject p("2018");
    p.bid->keepHistory();
    const double own = p.bid->total();
    const std::size_t ownJobs = p.bid->jobs().size();
    const std::string before = snapshot(p.bid->model());

    const struct
    {
        QList<int> chosen;
        QStringList names;
        double added;
    } cases[] = {
        {{0, 1}, {"建筑工程", "装饰装修工程"}, 1851370.39},
        {{1}, {"装饰装修工程"}, 701608.77},
    };
    for (const auto& each : cases) {
        p.prompt.willChooseFile(file.path);
        p.prompt.willRun(choosing(each.chosen, false));
        ASSERT_TRUE(importChosenProjectFile(p.job, nullptr));
        EXPECT_EQ(p.prompt.takeMessages(), QStringList{QString("已导入单位工程%1个。").arg(each.names.size())});
        const std::vector<IKPFJobService*> jobs = p.bid->jobs();
        ASSERT_EQ(jobs.size(), ownJobs + each.names.size());
        for (int i = 0; i < each.names.size(); ++i) {
            EXPECT_EQ(jobs[ownJobs + i]->bidNode().asString(pfnNodeName), each.names[i]);
            EXPECT_EQ(rowsOf(jobs[ownJobs + i]->model()), rowsOf(sample.bid->jobs()[each.chosen[i]]->model()));
        }
        EXPECT_NEAR(p.bid->total(), own + each.added, kCent);

        p.bid->history().undo();
        EXPECT_EQ(p.bid->jobs().size(), ownJobs);
        EXPECT_EQ(snapshot(p.bid->model()), before);
    }
}

TEST(ProjectFileWholeImport, AChoiceOfNothingOrOfAUnitProjectTheFileLacksChangesNothing)
{
    const SampleFile file("2018");
    TestProject p{Options(NormDB::Building2018)};
    const std::string before = snapshot(p.job.model());

    // The dialog will not close on nothing chosen; the user then cancels it.
    p.prompt.willChooseFile(file.path);
    p.prompt.willRun([](QDialog& dialog) {
        auto& form = dynamic_cast<KPFProjectFileImportForm&>(dialog);
        form.choose({});
        form.accept();
        EXPECT_TRUE(form.isVisible());
    });
    EXPECT_FALSE(importChosenProjectFile(p.job, nullptr));
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"请至少选择一个要导入的单位工程。"});

    EXPECT_THAT(failureOf([&] {
                    KPFProjectFileImporter::importProjectFile(p.job, file.path, false, {0, 2});
                }),
                Mentions("工程文件中没有第3个单位工程。"));
    EXPECT_EQ(snapshot(p.job.model()), before);
}
TEST(ProjectFileWholeImport, TheRegionCarriesTheMeasuresRatiosAndRepointsEveryRowToTheOpenProjectsTrade)
{
    // The file's night work is priced at 0.7 % and its second handling at 1.2 % of the works' labour and machines
    // by the norms, 235,243.99; its items keep trade 1003 of their own.
    const SampleFile folder("2018");
    const QString path = folder.folder.filePath("另行定价.kpf");
    {
        TestProject source("2018");
        const WLXModel building = source.bid->jobs()[0]->model();
        const WLXTable formulas = building.table(ptnCSXMFormulaEstiItem);
        for (const auto& [measure, ratio] : {std::pair{"JC-01", 0.7}, {"JC-02", 1.2}}) {
            const int id = building.table(ptnCSXMMeasureItem).locate(pfnCode, measure).id();
            formulas.locate(pfnMeasureItemID, id).setAsFloat(pfnCostRatio, ratio);
        }
        for (const char* table : {ptnFBFXBQItem, ptnFBFXNormItem, ptnCSXMMeasureItem, ptnCSXMNormItem}) {
            for (const WLXRecord& row : building.table(table).records())
                row.setAsInteger(pfnTradeSummaryID, 1003);
        }
        source.bid->save(path);
    }

    // The import carries the measures' ratios into the open project's trade 1000; the transfer does not ask for it,
    // and the trade keeps the file's 0.5 and 1.
    const struct
    {
        const char* way;
        std::function<void(IKPFJobService&)> run;
        double nightWork, secondHandling;
    } cases[] = {
        {"import", [&](IKPFJobService& job) { KPFProjectFileImporter::importProjectFile(job, path, false, {0}); }, 0.7,
         1.2},
        {"transfer", [&](IKPFJobService& job) { KPFProjectFileImporter::transferProjectFile(job, path, {0}); }, 0.5, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.way);
        TestProject p{Options(NormDB::Building2018)};
        ASSERT_EQ(p.job.option().asInteger(pfnTradeSummaryID), 1000);
        each.run(p.job);

        const WLXRecord trade = p.table(ptnTradeCostRatios).locate(pfnTradeSummaryID, 1000);
        EXPECT_DOUBLE_EQ(trade.asFloat("Ratio1206"), each.nightWork);
        EXPECT_DOUBLE_EQ(trade.asFloat("Ratio1210"), each.secondHandling);
        // 235,243.99 × 0.7 % = 1,646.71 and × 1.2 % = 2,822.93, as the file priced them.
        const WLXTable measures = p.table(ptnCSXMMeasureItem);
        EXPECT_NEAR(measures.locate(pfnCode, "JC-01").asFloat(pfnAmount), 1646.71, kCent);
        EXPECT_NEAR(measures.locate(pfnCode, "JC-02").asFloat(pfnAmount), 2822.93, kCent);
        for (const char* table : {ptnFBFXBQItem, ptnFBFXNormItem, ptnCSXMMeasureItem, ptnCSXMNormItem}) {
            ASSERT_GT(p.table(table).recordCount(), 0) << table;
            for (const WLXRecord& row : p.table(table).records())
                EXPECT_EQ(row.asInteger(pfnTradeSummaryID), 1000)
                    << table << " " << row.asString(pfnCode).toStdString();
        }
    }
}

TEST(ProjectFileWholeImport, AFeeOnTheWholeWorksThatTheOpenUnitProjectChargesIsNotChargedTwice)
{
    // The sample's building into itself. Its night work, second handling and winter work (0.5 %, 1 %, 0.8 % of the
    // labour and machines by the norms) and its site spraying (1.5 % of the labour by the norms) are charged once on
    // the works of both: 470,487.98 gives 2,352.44 + 4,704.88 + 3,763.90, and 428,127.60 gives 6,421.91. The
    // scaffolding (32,944.00), the vehicle washing (2 sets at 80) and the other items come as lines of their own.
    // A measure on a plain figure is a sum of its own and comes too: 3,000 × 0.8 % = 24.00.
    const SampleFile folder("2018");
    const QString fixedBase = folder.folder.filePath("按实计列.kpf");
    {
        TestProject source("2018");
        const WLXModel building = source.bid->jobs()[0]->model();
        const int winterWork = building.table(ptnCSXMMeasureItem).locate(pfnCode, "JC-03").id();
        building.table(ptnCSXMFormulaEstiItem)
            .locate(pfnMeasureItemID, winterWork)
            .setExpression(pfnBaseAmount, "3000");
        source.bid->save(fixedBase);
    }
    const struct
    {
        QString path;
        int measures;
        double measuresFee;
    } cases[] = {
        {folder.path, 1, 65888.00 + 2352.44 + 4704.88 + 3763.90},
        {fixedBase, 2, 65888.00 + 2352.44 + 4704.88 + 3763.90 + 24.00},
    };
    for (const auto& each : cases) {
        TestProject p("2018");
        const KPFProjectFileImportResult result = KPFProjectFileImporter::importProjectFile(p.job, each.path, false);
        EXPECT_EQ(result.measures, each.measures);
        EXPECT_EQ(p.table(ptnCSXMFormulaEstiItem).recordCount(), 3 + each.measures - 1);
        EXPECT_NEAR(summaryLine(p.job.model(), "A"), 2 * 920954.37, kCent);
        EXPECT_NEAR(summaryLine(p.job.model(), "B"), each.measuresFee, kCent);
        EXPECT_NEAR(summaryLine(p.job.model(), "C"), 2 * 92147.23, kCent);
        EXPECT_NEAR(summaryLine(p.job.model(), "E"), 6421.91 + 2 * 160, kCent);
        EXPECT_EQ(p.table("DustControl").recordCount(), 3);
    }
    // Tax 9 % on 2,109,654.33 is 189,868.89.
    TestProject p("2018");
    KPFProjectFileImporter::importProjectFile(p.job, folder.path, false);
    EXPECT_NEAR(p.job.total(), 2109654.33 + 189868.89, kCent);
}

TEST(ProjectFileWholeImport, TheUsersAnswerOnKeepingTheOpenProjectsPricesIsRememberedAndTheTransferLeavesIt)
{
    const SampleFile file("2018");
    const struct
    {
        KPFAnswer answer;
        bool imported, keepsPrices;
    } cases[] = {{kAnswerYes, true, true}, {kAnswerNo, true, false}, {kAnswerCancel, false, false}};
    for (const auto& each : cases) {
        TestProject p{Options(NormDB::Building2018)};
        p.prompt.willChooseFile(file.path);
        p.prompt.willRun(choosing({0}, true));
        p.prompt.willAnswer(each.answer);
        EXPECT_EQ(importChosenProjectFile(p.job, nullptr), each.imported);
        EXPECT_EQ(p.prompt.takeMessages().first(), "是否保留当前工程的人材机价格？");
        EXPECT_EQ(p.table(ptnFBFXBQItem).recordCount() > 0, each.imported);
        EXPECT_EQ(p.job.option().asBoolean(ResField::IsUseCurrProjPrice), each.keepsPrices);
        EXPECT_EQ(p.job.context().settings().value(sopQueryHistoryProject, sopHistoryProjectPrice, false).toBool(),
                  each.keepsPrices);
    }

    // The transfer asks nothing, and takes the user's choice as it stands.
    TestProject p{Options(NormDB::Building2018)};
    KPFSettings& settings = p.job.context().settings();
    settings.setValue(sopQueryHistoryProject, sopHistoryProjectPrice, true);
    ASSERT_GT(KPFProjectFileImporter::transferProjectFile(p.job, file.path).bqItems, 0);
    EXPECT_TRUE(settings.value(sopQueryHistoryProject, sopHistoryProjectPrice, false).toBool());
    EXPECT_TRUE(p.job.option().asBoolean(ResField::IsUseCurrProjPrice));
    settings.setValue(sopQueryHistoryProject, sopHistoryProjectPrice, false);
}
