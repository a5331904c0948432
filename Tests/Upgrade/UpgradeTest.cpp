#include "Host/Features/Upgrade/KPFUpdateService.h"
#include "Tests/Support/TestProject.h"
#include "Workbench/App/KPFWorkbenchWindow.h"
#include "Workbench/Kit/KPFOldLayouts.h"

#include <QDir>

namespace {

/// A folder with an old copy of a sample, and the host that upgrades it.
struct OldFile
{
    OldFile(const QString& sample, KPFOldLayout layout) : p(sample), file(KPFBuildTree::samplePath(sample), layout) {}

    QString save()
    {
        file.save(path);
        bytes = readFile(path);
        return path;
    }
    QString upgrade(UpgradePlacement placement = UpgradePlacement::Beside)
    {
        return KPFProjectUpgrade::upgrade(p.application, *p.application.serviceFacade(), save(), placement);
    }
    /// What the failure said, after checking that the old file is as it was and that nothing else was written.
    QString refusal()
    {
        const QString message = failureOf([&] { upgrade(); });
        EXPECT_EQ(readFile(path), bytes);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"old.kpf"});
        return message;
    }

    TestProject p;
    KPFOldLayoutFile file;
    QTemporaryDir folder;
    QString path = folder.filePath("old.kpf");
    QByteArray bytes;
};

/// A hook that fails, to show what a failing step leaves behind.
class FailingJobStep : public IKPFAfterJobUpdatePlugin
{
public:
    void doAfterJobUpdate(IKPFJobDataProvider*, WLXModel) override { throw WLXException("表“Resource”缺少字段“Code”"); }
};

class StepOutOfMemory : public IKPFAfterJobUpdatePlugin
{
public:
    void doAfterJobUpdate(IKPFJobDataProvider*, WLXModel) override { throw std::bad_alloc(); }
};

/// Notes the norm databases that the upgrade is about to open, and for which unit projects.
class NormDBWatch : public IKPFUpdateProcessBeforeOpenNormDBPlugin
{
public:
    void doUpdateProcessBeforeOpenNormDB(INormDBInfo* normDB, WLXModel model) override
    {
        opened.push_back({normDB ? normDB->id() : 0, WLXPropTable(model.findTable(ptnOption)).asInteger(pfnNormDBID)});
    }
    std::vector<std::pair<int, int>> opened;
};

/// Notes which cost-ratio templates the unit-project and bid steps find on the service while they run.
class TemplateWatch : public IKPFAfterJobUpdatePlugin, public IKPFAfterBidUpdatePlugin
{
public:
    void doAfterJobUpdate(IKPFJobDataProvider*, WLXModel) override { note(); }
    void doAfterBidUpdate(IKPFBidDataProvider*, WLXModel, KPFBidType type, WLXModel) override
    {
        bidType = type;
        note();
    }
    /// Whether each step found the templates of the 2006 and 2009 series, which name the city's dictionary.
    std::vector<bool> ofOldSeries;
    IKPFUpdateService* service = nullptr;
    KPFBidType bidType{};

private:
    void note() { ofOldSeries.push_back(bool(service->getCostRatioTemplateModel().findTable("JobTplTypeDict"))); }
};

/// The edition's facade, with the watch behind the edition's hooks.
class FacadeWithWatch : public IZKRServicePluginFacade
{
public:
    FacadeWithWatch(IZKRServicePluginFacade& edition, TemplateWatch& watch) : m_edition(edition), m_watch(watch) {}
    IZKRRegionServicePlugin* createServicePlugin(IZKRService* service, IZKRServicePlugin* hostPlugin) override
    {
        IZKRRegionServicePlugin* plugin = m_edition.createServicePlugin(service, hostPlugin);
        if (auto* update = dynamic_cast<IKPFUpdateService*>(service)) {
            m_watch.service = update;
            update->hooks<IKPFAfterJobUpdatePlugin>().push_back(&m_watch);
            update->hooks<IKPFAfterBidUpdatePlugin>().push_back(&m_watch);
        }
        return plugin;
    }

private:
    IZKRServicePluginFacade& m_edition;
    TemplateWatch& m_watch;
};

/// What an upgrade changed against the same bid saved today: "model table[row].field=value" for each stored value that
/// differs, "model table rows=n" for a table whose count differs; the models are "bid", "unit0", "unit1", ... A table
/// that a step clears and makes anew ("bid TradeCostRatios") is the step's own in every field, so its rows are not
/// compared by place with today's: it shows as "model table rebuilt rows=n nodes=a,b", the bid nodes that its rows
/// belong to.
QStringList changesOf(const IKPFBidService& today, const IKPFBidService& upgraded, const QStringList& rebuilt = {})
{
    std::vector<std::tuple<QString, WLXModel, WLXModel>> models{{"bid", today.model(), upgraded.model()}};
    for (std::size_t i = 0; i < upgraded.jobs().size(); ++i)
        models.emplace_back("unit" + QString::number(i), today.jobs()[i]->model(), upgraded.jobs()[i]->model());
    QStringList changes;
    for (const auto& [name, before, after] : models) {
        for (const WLXTable& table : after.tables()) {
            const QString tableName =
                table.nameSpace().isEmpty() ? table.name() : table.nameSpace() + ':' + table.name();
            const WLXTable old = before.table(tableName);
            if (rebuilt.contains(name + ' ' + tableName)) {
                QStringList nodes;
                for (const WLXRecord& row : table.records()) {
                    if (!nodes.contains(row.asString(pfnBidNodeID)))
                        nodes << row.asString(pfnBidNodeID);
                }
                changes << QString("%1 %2 rebuilt rows=%3 nodes=%4")
                               .arg(name, tableName)
                               .arg(table.recordCount())
                               .arg(nodes.join(','));
                continue;
            }
            if (old.recordCount() != table.recordCount())
                changes << QString("%1 %2 rows=%3").arg(name, tableName).arg(table.recordCount());
            for (int row = 0; row < std::min(old.recordCount(), table.recordCount()); ++row) {
                for (int index = 0; index < table[row].fieldCount(); ++index) {
                    const WLXField field = table[row].field(index);
                    const QString fieldName = field.fieldName();
                    if (field.fieldKind() != WLXFieldKind::Data || !old.hasField(fieldName))
                        continue;
                    const QString value = field.isNull() ? "null" : field.asString();
                    if (value != (old[row].isNull(fieldName) ? "null" : old[row].asString(fieldName)))
                        changes << QString("%1 %2[%3].%4=%5").arg(name, tableName).arg(row).arg(fieldName, value);
                }
            }
        }
    }
    return changes;
}

} // namespace

/// "node:trade ratios" for each trade-ratio row of the bid's unit projects, sorted.
QStringList unitProjectRatios(const IKPFBidService& bid)
{
    QStringList rows;
    for (const WLXRecord& row : bid.model().table(ptnTradeCostRatios).records()) {
        if (row.asInteger(pfnBidNodeID) != bid.rootNode().id())
            rows << QString("%1:%2 %3")
                        .arg(row.asString(pfnBidNodeID), row.asString(pfnTradeSummaryID), row.asString(pfnCostRatios));
    }
    rows.sort();
    return rows;
}

TEST(Upgrade, VersionsCompareNumericallyPartByPart)
{
    const auto number = &KPFInstallPathUtils::versionStrToInt64;
    EXPECT_LT(number("6.3000.1.9"), number("6.3000.1.10"));
    EXPECT_LT(number("4.9.9.9"), number("5"));
    EXPECT_EQ(number("6.3000.1.12"), number(" 6.3000.1.12 "));
    for (const char* noVersion : {"", "abc", "6.x", "1.2.3.4.5", "6.70000", "-1"})
        EXPECT_EQ(number(noVersion), -1) << noVersion;
}

TEST(Upgrade, FilesOfBothGenerationsOpenWithTheTotalsOfToday)
{
    for (const auto& [sample, layout] : {std::pair{"2018", KPFOldLayout::After50},
                                         {"2006", KPFOldLayout::Before50},
                                         {"2009", KPFOldLayout::Before50}}) {
        OldFile old(sample, layout);
        const QString upgraded = old.upgrade();
        EXPECT_EQ(readFile(old.path), old.bytes) << sample;
        EXPECT_EQ(upgraded, old.folder.filePath("old(升级).kpf"));
        EXPECT_FALSE(KPFProjectUpgrade::isOldProjectFile(upgraded));

        const auto bid = IKPFBidService::open(old.p.application, upgraded);
        EXPECT_NEAR(bid->total(), old.p.bid->total(), 1e-6) << sample;
        ASSERT_EQ(bid->jobs().size(), old.p.bid->jobs().size());
        // A flag that the old file lacked marks it as older than the version that brought it.
        EXPECT_TRUE(bid->jobs()[0]->option().asBoolean("IsBeforeVersion24"));
    }
}

TEST(Upgrade, A2018UnitProjectOfEitherGenerationTakesTheSeriesIndexInformation)
{
    // The old files knew no index information; the upgrade brings the six rows of the installation's template.
    for (const KPFOldLayout layout : {KPFOldLayout::After50, KPFOldLayout::Before50}) {
        OldFile old("2018", layout);
        const auto bid = IKPFBidService::open(old.p.application, old.upgrade());
        const WLXTable info = bid->jobs()[0]->model().table("ProjectIndexInfo");
        EXPECT_EQ(info.recordCount(), 6);
        EXPECT_EQ(info.locate(pfnDescription, "结构类型").asString(pfnContent), "框架结构");
        EXPECT_EQ(info.locate(pfnDescription, "建筑面积").asString(pfnUnit), "m2");
    }
}

TEST(Upgrade, An2018BidOfTheLastGenerationChangesOnlyTheFieldsItsStepsName)
{
    // General value-added tax, a BQ estimate of the 2018 series: the cost conditions, the classification and the series
    // stay; the version flag is raised; the norm-database selection is reset only below 6.3000.1.10, in the unit
    // projects and the bid alike.
    for (const auto& [version, selection] : {std::pair{"6.3000.1.9", 0}, {"6.3000.1.10", 1}}) {
        OldFile old("2018", KPFOldLayout::After50);
        old.file.setVersion(version);
        const auto bid = IKPFBidService::open(old.p.application, old.upgrade());
        ASSERT_FALSE(bid->jobs().empty());
        EXPECT_NEAR(bid->total(), old.p.bid->total(), 1e-6) << version;
        EXPECT_EQ(bid->option().asInteger(pfnNormDBSelectID), selection) << version;
        EXPECT_EQ(bid->option().asString(pfnNormDBSeriesID), "DV2018");
        EXPECT_EQ(WLXPropTable(bid->model().table(ptnBidOption)).asString(pfnBidClassificationID),
                  "Dorva18清单计价规范");
        EXPECT_EQ(bid->model().table(ptnCostConditions).recordCount(),
                  old.p.bid->model().table(ptnCostConditions).recordCount());
        for (const auto& job : bid->jobs()) {
            EXPECT_TRUE(job->option().asBoolean("IsBeforeVersion24"));
            EXPECT_EQ(job->option().asInteger(pfnNormDBSelectID), selection) << version;
            EXPECT_EQ(job->option().asString(pfnNormDBSeriesID), "DV2018");
        }
    }
}

TEST(Upgrade, A2006UnitProjectOfTheOldGenerationGetsTheFieldsItsStepsName)
{
    // A BQ estimate of style 3 on BQ database 607 with the old tax adjustment 4 and no template type: the adjustment
    // becomes 11, the template type 1, the original trade summary the current one, the fee numbering starts at 1 and
    // the version flag is raised.
    OldFile old("2006", KPFOldLayout::Before50);
    old.file.setValue(false, ptnOption, "TaxAdjust", 4);
    old.file.setValue(false, ptnOption, pfnBQDBID, 607);
    old.file.setValue(false, ptnOption, pfnJobTplTypeID, 0);
    const auto bid = IKPFBidService::open(old.p.application, old.upgrade());
    ASSERT_FALSE(bid->jobs().empty());
    for (const auto& job : bid->jobs()) {
        const WLXPropTable option = job->option();
        EXPECT_EQ(option.asInteger(pfnTaxAdjustID), 11);
        EXPECT_EQ(option.asInteger(pfnJobTplTypeID), 1);
        EXPECT_EQ(option.asInteger("OriginalTradeSummaryID"), 1000);
        EXPECT_EQ(option.asInteger("SQDLF_Index"), 1);
        EXPECT_EQ(option.asInteger("SHDLF_Index"), 1);
        EXPECT_TRUE(option.asBoolean("IsBeforeVersion24"));
        EXPECT_EQ(option.asString(pfnNormDBSeriesID), "DV2006");
    }
}

TEST(Upgrade, EachUnitProjectJoinsTheUpgradedBidWithItsFiguresAndItsTradesRatios)
{
    // A file of the last generation whose nodes keep none of the figures, and whose bid has no ratio rows of its
    // unit projects.
    OldFile old("2018", KPFOldLayout::After50);
    for (const char* field : {pfnBQEstiStyle, pfnLaborRate, "UnPriceResAmount"})
        old.file.dropField(true, ptnBidNode, field);
    old.file.clearRows(true, ptnTradeCostRatios);
    const auto upgraded = IKPFBidService::open(old.p.application, old.upgrade());
    const auto today = IKPFBidService::open(old.p.application, KPFBuildTree::samplePath("2018"));

    ASSERT_EQ(upgraded->jobs().size(), 2u);
    for (std::size_t i = 0; i < upgraded->jobs().size(); ++i) {
        const WLXRecord node = upgraded->jobs()[i]->bidNode();
        const WLXRecord sameToday = today->jobs()[i]->bidNode();
        for (const char* field : {pfnBQEstiStyle, pfnLaborRate, "UnPriceResAmount"})
            EXPECT_EQ(node.value(field), sameToday.value(field)) << field << ' ' << i;
        EXPECT_FALSE(node.isNull(pfnBQEstiStyle)) << i;
        const WLXTable trades = upgraded->jobs()[i]->model().table(ptnTradeCostRatios);
        for (const WLXRecord& trade : trades.records()) {
            const WLXRecord row =
                upgraded->model()
                    .table(ptnTradeCostRatios)
                    .locate({{pfnBidNodeID, node.id()}, {pfnTradeSummaryID, trade.value(pfnTradeSummaryID)}});
            ASSERT_TRUE(row) << trade.asInteger(pfnTradeSummaryID);
            EXPECT_TRUE(row.asBoolean(pfnIsRefered));
        }
    }
    EXPECT_EQ(unitProjectRatios(*upgraded), unitProjectRatios(*today)) << "the rows a joining unit gets";
}

TEST(Upgrade, UsageAmountsTakeTodaysDecimalsOutsideThe2006SeriesAndAFileKeepsWhatItSaysOfItsCostCodes)
{
    const struct
    {
        const char* sample;
        KPFOldLayout layout;
        int decimals;
    } cases[] = {
        {"2018", KPFOldLayout::Before50, 7}, {"2018", KPFOldLayout::After50, 7}, {"2006", KPFOldLayout::Before50, 4}};
    for (const auto& each : cases) {
        OldFile old(each.sample, each.layout);
        old.file.setValue(false, ptnPrecisionOption, "UsageAmount", 4);
        if (each.layout == KPFOldLayout::After50)
            old.file.setValue(false, ptnOption, "UpdateForCostCode", false);
        const auto upgraded = IKPFBidService::open(old.p.application, old.upgrade());
        for (IKPFJobService* unit : upgraded->jobs()) {
            EXPECT_EQ(WLXPropTable(unit->model().table(ptnPrecisionOption)).asInteger("UsageAmount"), each.decimals)
                << each.sample << ' ' << int(each.layout);
            EXPECT_EQ(unit->option().asBoolean("UpdateForCostCode"), each.layout == KPFOldLayout::Before50)
                << "a file that knew no such mark has its cost codes brought up to date";
        }
    }
}

TEST(Upgrade, ASettingThatTheOldBidDidNotKnowIsSetAsForANewBidAndOneItKnewStands)
{
    for (const bool known : {false, true}) {
        OldFile old("2018", KPFOldLayout::After50);
        for (const char* field : {pfnAddiCostOnMarketRate, pfnOverHighCostOnMarketRate}) {
            if (known)
                old.file.setValue(true, ptnOption, field, false);
            else
                old.file.dropField(true, ptnOption, field);
        }
        const auto upgraded = IKPFBidService::open(old.p.application, old.upgrade());
        // A new bid of the 2018 series prices its installation and over-high costs at market prices.
        for (const char* field : {pfnAddiCostOnMarketRate, pfnOverHighCostOnMarketRate})
            EXPECT_EQ(upgraded->option().asBoolean(field), !known) << field << ' ' << known;
    }
}

TEST(Upgrade, AnEarlierUpgradedCopyIsNeverOverwritten)
{
    OldFile old("2018", KPFOldLayout::After50);
    const QString first = old.upgrade();
    writeFile(first, "edited since");
    EXPECT_EQ(old.upgrade(), old.folder.filePath("old(升级2).kpf"));
    EXPECT_EQ(readFile(first), "edited since");
}

TEST(Upgrade, ReplacingKeepsTheOldFileAsBackup)
{
    OldFile old("2018", KPFOldLayout::After50);
    writeFile(KPFProjectUpgrade::backupPath(old.path), "an earlier backup");
    EXPECT_EQ(old.upgrade(UpgradePlacement::Replace), old.path);
    EXPECT_EQ(readFile(KPFProjectUpgrade::backupPath(old.path)), old.bytes);
    EXPECT_NEAR(IKPFBidService::open(old.p.application, old.path)->total(), old.p.bid->total(), 1e-6);
}

TEST(Upgrade, FilesThatCannotBeUpgradedAreRefusedAndLeftAsTheyWere)
{
    const QString preReform =
        "温馨提示：使用计价软件KPF4.0编制的18年税改前简易计税工程文件，不支持升级到TXRB5.0，敬请谅解!";
    {
        OldFile old("2006", KPFOldLayout::Before50);
        old.file.setValue(false, ptnOption, pfnTaxMethod, 4);
        old.file.dropField(false, ptnOption, "TaxAdjust");
        EXPECT_THAT(old.refusal(), Mentions(preReform));
    }
    {
        OldFile old("2006", KPFOldLayout::Before50);
        old.file.setValue(false, ptnOption, pfnTaxMethod, 4);
        old.file.setValue(false, ptnOption, "TaxAdjust", 2);
        EXPECT_NO_THROW(old.upgrade());
    }
    {
        // The tax rule comes first, also in a 2000-series file.
        OldFile old("2000", KPFOldLayout::Before50);
        EXPECT_THAT(old.refusal(), Mentions("“Dorva省2000序列定额”"));
        old.file.setValue(false, ptnOption, pfnNormDBSeriesID, "dv2000");
        old.file.setValue(false, ptnOption, pfnTaxMethod, 4);
        old.file.setValue(false, ptnOption, "TaxAdjust", 1);
        EXPECT_THAT(old.refusal(), Mentions(preReform));
    }
    for (const auto& [classification, named] : {std::pair{"Dorva2000清单计价规范", "Dorva省2000清单计价规范"},
                                                {"Dorva03清单计价规范", "Dorva03清单计价规范"}}) {
        OldFile old("2006", KPFOldLayout::Before50);
        old.file.setValue(true, ptnBidOption, pfnBidClassificationID, classification);
        old.file.setValue(true, ptnOption, pfnTaxMethod, 4);
        EXPECT_THAT(old.refusal(), Mentions(QString("“%1”").arg(named)));
    }
}

TEST(Upgrade, MalformedFilesAreRefusedWithTheirName)
{
    OldFile old("2018", KPFOldLayout::After50);
    const QString path = old.save();
    const QByteArray whole = old.bytes;
    for (const QByteArray& content :
         {whole.left(whole.size() / 2), QByteArray("{\"format\": \"WLX\"}"),
          QByteArray(whole).replace("\"6.3000.1.9\"", "\"six\""), QByteArray(whole).replace("\"6.3000.1.9\"", "1"),
          QByteArray(whole).replace("\"BidOption\"", "\"Elsewhere\"")}) {
        old.bytes = content;
        writeFile(path, content);
        EXPECT_THAT(
            failureOf([&] { KPFProjectUpgrade::upgrade(old.p.application, *old.p.application.serviceFacade(), path); }),
            Mentions(path));
        EXPECT_EQ(readFile(path), content);
        EXPECT_EQ(QDir(old.folder.path()).entryList(QDir::Files), QStringList{"old.kpf"});
    }
}

TEST(Upgrade, AFailingStepNamesFileAndStepAndWritesNothing)
{
    OldFile old("2018", KPFOldLayout::After50);
    FailingJobStep step;
    KPFUpdateFacadeWith<IKPFAfterJobUpdatePlugin> facade(*old.p.application.serviceFacade(), step);
    const QString path = old.save();
    const QString message = failureOf([&] { KPFProjectUpgrade::upgrade(old.p.application, facade, path); });
    EXPECT_THAT(message, Mentions(path));
    EXPECT_THAT(message, Mentions("单位工程升级"));
    EXPECT_THAT(message, Mentions("缺少字段"));
    EXPECT_EQ(readFile(path), old.bytes);
    EXPECT_EQ(QDir(old.folder.path()).entryList(QDir::Files), QStringList{"old.kpf"});
}

TEST(Upgrade, AStepOutOfMemorySaysSoInTheUsersWordsAndWritesNothing)
{
    OldFile old("2018", KPFOldLayout::After50);
    StepOutOfMemory step;
    KPFUpdateFacadeWith<IKPFAfterJobUpdatePlugin> facade(*old.p.application.serviceFacade(), step);
    const QString path = old.save();
    const QString message = failureOf([&] { KPFProjectUpgrade::upgrade(old.p.application, facade, path); });
    EXPECT_THAT(message, Mentions("内存不足"));
    EXPECT_THAT(message, Mentions("单位工程升级"));
    EXPECT_THAT(message, testing::Not(Mentions("bad_alloc")));
    EXPECT_EQ(readFile(path), old.bytes);
    EXPECT_EQ(QDir(old.folder.path()).entryList(QDir::Files), QStringList{"old.kpf"});
}

TEST(Upgrade, ABackupThatCannotBeWrittenTellsWhyAndLeavesTheOldFileInPlace)
{
    OldFile old("2018", KPFOldLayout::After50);
    // A folder stands where the backup would go.
    const QString backup = KPFProjectUpgrade::backupPath(old.path);
    ASSERT_TRUE(QDir().mkpath(backup));
    const QString message = failureOf([&] { old.upgrade(UpgradePlacement::Replace); });
    EXPECT_THAT(message, Mentions("原文件未能备份"));
    EXPECT_THAT(message, Mentions(QFileInfo(backup).fileName()));
    EXPECT_THAT(message, Mentions("原文件旁"));
    EXPECT_EQ(readFile(old.path), old.bytes);
    EXPECT_EQ(QDir(old.folder.path()).entryList(QDir::Files), QStringList{"old.kpf"});
}

TEST(Upgrade, EachUnitProjectIsRepairedBeforeItsNormDatabaseOpens)
{
    OldFile old("2018", KPFOldLayout::Before50);
    NormDBWatch watch;
    KPFUpdateFacadeWith<IKPFUpdateProcessBeforeOpenNormDBPlugin> facade(*old.p.application.serviceFacade(), watch);
    const INormDBInfo* normDB = old.p.application.normDBList().findNormDB(2705);
    ASSERT_TRUE(normDB);
    const QString location = normDB->location();
    KPFProjectUpgrade::upgrade(old.p.application, facade, old.save());
    ASSERT_EQ(watch.opened.size(), old.p.bid->jobs().size());
    for (const auto& [entry, unit] : watch.opened)
        EXPECT_EQ(entry, unit);
    EXPECT_EQ(normDB->location(), location);
}

TEST(Upgrade, RegisteringAgainPutsEachHookOnItsListOnce)
{
    TestProject p{"2018"};
    for (const UpdateKind kind : {UpdateKind::Before50, UpdateKind::After50}) {
        IKPFUpdateService service(p.application, kind);
        service.registerRegion(*p.application.serviceFacade());
        const int once = service.hookCount();
        EXPECT_GT(once, 1);
        service.regionPlugins().at(0)->doRegister();
        EXPECT_EQ(service.hookCount(), once);
        EXPECT_EQ(service.hooks<IKPFQueryCustomRatioFileArrayPlugin>().size(), 1u);
        EXPECT_EQ(service.hooks<IKPFAfterJobUpdatePlugin>().size(), 1u);
        EXPECT_EQ(service.hooks<IKPFQueryCanUpdateJobPlugin>().size(), kind == UpdateKind::After50 ? 0u : 1u);
        service.unregisterRegion();
        EXPECT_EQ(service.hookCount(), 0);
    }
}

TEST(Upgrade, TheWorkbenchAsksAndOpensTheUpgradedCopy)
{
    OldFile old("2009", KPFOldLayout::Before50);
    const QString path = old.save();
    EXPECT_TRUE(KPFProjectUpgrade::isOldProjectFile(path));
    EXPECT_FALSE(KPFProjectUpgrade::isOldProjectFile(KPFBuildTree::samplePath("2009")));

    KPFWorkbenchWindow window(old.p.application);
    old.p.prompt.willAnswer(kAnswerNo);
    EXPECT_FALSE(window.open(path));
    old.p.prompt.willAnswer(kAnswerYes);
    EXPECT_TRUE(window.open(path));
    EXPECT_THAT(old.p.prompt.takeMessages().join(' '), Mentions("old(升级).kpf"));
    EXPECT_NEAR(window.bid()->total(), old.p.bid->total(), 1e-6);
    EXPECT_EQ(readFile(path), old.bytes);
}

TEST(Upgrade, TheBidTypeOfTheOldFileReachesTheBidSteps)
{
    // A budget review's bid is priced by budget rates; the others keep pricing by market rates. (A 2006 bid takes the
    // flag of its unit projects back in the sync that follows.)
    for (const auto& [type, byMarketRate] :
         {std::pair{0, true}, {int(KPFBidType::Tender), true}, {int(KPFBidType::BudgetReview), false}}) {
        OldFile old("2009", KPFOldLayout::Before50);
        if (type)
            old.file.setBidType(type);
        TemplateWatch watch;
        FacadeWithWatch facade(*old.p.application.serviceFacade(), watch);
        const QString upgraded = KPFProjectUpgrade::upgrade(old.p.application, facade, old.save());
        EXPECT_EQ(int(watch.bidType), type ? type : int(KPFBidType::Bidder));
        EXPECT_EQ(IKPFBidService::open(old.p.application, upgraded)->option().asBoolean("EstiByMarketRate"),
                  byMarketRate)
            << type;
    }
    OldFile old("2006", KPFOldLayout::Before50);
    old.file.setBidType(7);
    EXPECT_THAT(old.refusal(), Mentions("项目类型“7”"));
}

TEST(Upgrade, OldSeriesAreUpgradedWithTheirOwnRatioFiles)
{
    // The unit projects of the 2006 and 2009 series, then the bid, rebuild their ratios from the ratio file that the
    // region names for them; the 2018 series falls back on the province's templates.
    for (const auto& [sample, layout, ofOldSeries] :
         {std::tuple{"2006", KPFOldLayout::Before50, std::vector<bool>{true, true}},
          {"2009", KPFOldLayout::Before50, std::vector<bool>{true, true}},
          {"2018", KPFOldLayout::After50, std::vector<bool>{false, false, false}}}) {
        OldFile old(sample, layout);
        TemplateWatch watch;
        FacadeWithWatch facade(*old.p.application.serviceFacade(), watch);
        KPFProjectUpgrade::upgrade(old.p.application, facade, old.save());
        EXPECT_EQ(watch.ofOldSeries, ofOldSeries) << sample;
    }
}

TEST(Upgrade, ProjectsOfBefore50AreMarkedAndTakeTheirProjectCharacter)
{
    // The region asks the ratio settings of today for the unit projects of an old bid, not for the bid itself; an
    // empty project character of a building's unit project is filled from the series' template.
    OldFile old("2018", KPFOldLayout::Before50);
    old.file.setValue(false, ptnOption, "TradeTypeID", 1);
    old.file.clearRows(false, "ProjectCharacter");
    const auto bid = IKPFBidService::open(old.p.application, old.upgrade());
    EXPECT_TRUE(bid->option().asBoolean(pfnIsUpdateFromV4));
    ASSERT_FALSE(bid->jobs().empty());
    for (const auto& job : bid->jobs()) {
        EXPECT_FALSE(job->option().asBoolean(pfnIsUpdateFromV4));
        EXPECT_EQ(valuesOf(job->model().table("ProjectCharacter").records(), pfnDescription),
                  QStringList({"建筑面积(m2)", "结构类型", "檐口高度(m)", "地上层数", "地下层数"}));
    }
    OldFile later("2018", KPFOldLayout::After50);
    EXPECT_FALSE(IKPFBidService::open(later.p.application, later.upgrade())->option().asBoolean(pfnIsUpdateFromV4));
}

TEST(Upgrade, TheTourFilesChangeOnlyTheFieldsThatTheStepsName)
{
    // Worked from the steps, against the same bid saved today. After 5.0, 6.3000.1.9: the version flag; the
    // norm-database selection of a file before 6.3000.1.10, in the units and the bid; the advance payment of a 2018
    // BQ estimate; the five cost indexes of the template that the units lack; the bidder cost view in today's rows; the
    // BQ trades of the rail and the repair BQ databases (5100, 5200, 6100, 6200), since a unit on the 2018 BQ database
    // has fewer trades than the province's ten cost standards. The BQ database and the trade come from the old file,
    // whose wizard wrote them. Both generations take the six rows of the series' index information.
    const QStringList after50 = {"bid Option[0].NormDBSelectID=0",
                                 "bid BidderCostView[2].BidderCostViewID=5",
                                 "bid BidderCostView[2].Code=BidderProjectManager",
                                 "bid BidderCostView[2].Description=项目经理",
                                 "bid BidderCostView[2].Required=true",
                                 "bid BidderCostView[3].BidderCostViewID=3",
                                 "bid BidderCostView[3].Code=BidderQualityPromise",
                                 "bid BidderCostView[3].Description=质量承诺",
                                 "bid BidderCostView[4].BidderCostViewID=4",
                                 "bid BidderCostView[4].Code=BidderSuretyKind",
                                 "bid BidderCostView[4].Description=担保类型",
                                 "unit0 Option[0].NormDBSelectID=0",
                                 "unit0 Option[0].IsBeforeVersion24=true",
                                 "unit0 Option[0].AdvancePaymentTplName=工程预付款",
                                 "unit0 CostIndex rows=5",
                                 "unit0 Option[0].BQDBID=2731",
                                 "unit0 Option[0].TradeID=1000",
                                 "unit0 BQTradeSummary rows=9",
                                 "unit1 Option[0].NormDBSelectID=0",
                                 "unit1 Option[0].IsBeforeVersion24=true",
                                 "unit1 Option[0].AdvancePaymentTplName=工程预付款",
                                 "unit1 CostIndex rows=5",
                                 "unit1 Option[0].BQDBID=2731",
                                 "unit1 Option[0].TradeID=2000",
                                 "unit1 BQTradeSummary rows=9",
                                 "unit0 ProjectIndexInfo rows=6",
                                 "unit1 ProjectIndexInfo rows=6"};
    // Before 5.0, 4.2.0.8, general value-added tax of the 2018 series: the tax method shown as simple; the old
    // generation's mark and the selection repaired before the norm databases open; the condition of the province's
    // templates that the bid lacks; the dust-control units by their remarks; the original trade; the measure
    // template's name without its folder; the template's cost indexes and the two of the mortars; the BQ database comes
    // from the old file; the bid's ratios made anew from its ratio file, for the bid's own node and the eleven trades
    // that the file gives, beside the five rows that each of the two units keeps; the units, which knew no breakdown
    // of overhead and profit by the region, are marked as not using it.
    QStringList before50In2018 = {
        "bid CostConditions rows=4",         "bid TradeCostRatios rebuilt rows=21 nodes=1,3,4",
        "bid Option[0].NormDBSelectID=0",    "bid Option[0].TaxMethod=5",
        "bid Option[0].IsUpdateFromV4=true", "unit0 DustControl[0].Unit=m3",
        "unit0 DustControl[1].Unit=m3"};
    for (const auto& [unit, trade] : {std::pair{"unit0", "1000"}, {"unit1", "2000"}}) {
        for (const char* change :
             {"Option[0].NormDBSelectID=0", "Option[0].TaxMethod=5", "Option[0].IsBeforeVersion24=true",
              "Option[0].BQDBID=2731", "Option[0].AdvancePaymentTplName=工程预付款", "CostIndex rows=7",
              "Option[0].UseGrossRateDetailFuncForDorva=false", "ProjectIndexInfo rows=6"})
            before50In2018 << QString(unit) + ' ' + change;
        before50In2018 << QString("%1 Option[0].OriginalTradeSummaryID=%2").arg(unit, trade);
    }
    before50In2018 << "unit1 OptionEx[0].MeasureTplFileName=";
    // Before 5.0, a 2006 BQ bid: the bid keeps its old pricing style, takes its template type from its unit's node
    // (none: 0), the conditions of its ratio file that it lacks and the ratios of the three trades that they give,
    // to which the unit's joining adds the bid's rows of its trades that the file does not give, beside the unit's own
    // five rows;
    // the unit gets the flag, the original trade, the
    // three cost indexes of the 2006 template with the two of the mortars and the measure template's name. The old
    // file knew no job template type; on the 2005 BQ database (from the old file) it becomes 1, as today's unit has it.
    // The bid and the unit keep the tax ratios of the 2006 series as the old version did, and the unit is marked as
    // not using the region's breakdown of overhead and profit.
    const QStringList before50In2006 = {"bid CostConditions rows=7",
                                        "bid Option[0].BQEstiStyle=1",
                                        "bid Option[0].JobTplTypeID=0",
                                        "bid Option[0].IsUpdateFromV4=true",
                                        "bid TradeCostRatios rebuilt rows=11 nodes=1,3",
                                        "unit0 Option[0].IsBeforeVersion24=true",
                                        "unit0 Option[0].OriginalTradeSummaryID=1000",
                                        "unit0 CostIndex rows=5",
                                        "unit0 OptionEx[0].MeasureTplFileName=",
                                        "unit0 Option[0].BQDBID=607",
                                        "unit0 Option[0].UseGrossRateDetailFuncForDorva=false",
                                        "bid Option[0].TaxRatioModel=1",
                                        "unit0 Option[0].TaxRatioModel=1"};
    for (const auto& [sample, layout, expected] : {std::tuple{"2018", KPFOldLayout::After50, after50},
                                                   {"2018", KPFOldLayout::Before50, before50In2018},
                                                   {"2006", KPFOldLayout::Before50, before50In2006}}) {
        OldFile old(sample, layout);
        const auto upgraded = IKPFBidService::open(old.p.application, old.upgrade());
        const auto today = IKPFBidService::open(old.p.application, KPFBuildTree::samplePath(sample));
        const QStringList rebuilt =
            layout == KPFOldLayout::Before50 ? QStringList{"bid TradeCostRatios"} : QStringList{};
        QStringList changes = changesOf(*today, *upgraded, rebuilt);
        QStringList wanted = expected;
        changes.sort();
        wanted.sort();
        EXPECT_EQ(changes, wanted) << sample << ' ' << int(layout);
        EXPECT_NEAR(upgraded->total(), today->total(), 1e-6) << sample;
        // However the bid's own ratios were made anew, each unit project keeps the rows of its trades.
        EXPECT_EQ(unitProjectRatios(*upgraded), unitProjectRatios(*today)) << sample << ' ' << int(layout);
    }
}

TEST(Upgrade, ABidOlderThanFiveKeepsWhatItsUnitProjectsRatioRowsHeld)
{
    for (const char* sample : {"2006", "2018"}) {
        OldFile old(sample, KPFOldLayout::Before50);
        old.file.setValue(true, ptnTradeCostRatios, pfnCostRatios, "Ratio600=9.5");
        const auto upgraded = IKPFBidService::open(old.p.application, old.upgrade());
        const QStringList rows = unitProjectRatios(*upgraded);
        ASSERT_FALSE(rows.isEmpty()) << sample;
        for (const QString& row : rows)
            EXPECT_TRUE(row.endsWith(" Ratio600=9.5")) << sample << ' ' << row.toStdString();
        for (const WLXRecord& row : upgraded->model().table(ptnTradeCostRatios).records())
            EXPECT_TRUE(row.asBoolean(pfnIsRefered) || row.asInteger(pfnBidNodeID) == upgraded->rootNode().id());
    }
}

// A 2006 bid takes its unit projects' settings in the sync, also one that the old bid itself did not know yet.
TEST(Upgrade, ASettingThatA2006UnitProjectHandsToItsBidStandsOverANewBidsSetUp)
{
    for (const bool value : {false, true}) {
        OldFile old("2006", KPFOldLayout::Before50);
        old.file.dropField(true, ptnOption, pfnAddiCostOnMarketRate);
        old.file.setValue(false, ptnOption, pfnAddiCostOnMarketRate, value);
        const auto upgraded = IKPFBidService::open(old.p.application, old.upgrade());
        EXPECT_EQ(upgraded->jobs().front()->option().asBoolean(pfnAddiCostOnMarketRate), value);
        EXPECT_EQ(upgraded->option().asBoolean(pfnAddiCostOnMarketRate), value);
    }
}
