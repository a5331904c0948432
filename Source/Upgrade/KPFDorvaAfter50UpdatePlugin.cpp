/*
 * Reshapes pricing models after an upgrade: it folds the 2020 and 2021 series into the 2018 one,
 * adds rows and settings that a model lacks, and rebuilds a bid's trade ratios from the cost ratio
 * template. The plugin class only registers hook objects with the update service and takes them
 * out again; the work happens when the service calls a hook. The hooks pass results on through the
 * model's tables, above all the option table. A step that rewrites the series or the
 * classification therefore changes what later steps see, and several calls depend on their order.
 */
#include "Source/Upgrade/KPFDorvaAfter50UpdatePlugin.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Engine/WLXFilter.h"
#include "Host/Features/Wizard/KPFNewWizard.h"
#include "Host/Project/KPFPricing.h"
#include "Host/Project/KPFProject.h"
#include "Source/Entry/Common/KPFDorvaTemplateTransUtils.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Upgrade/KPFDorvaUpgradeSteps.h"

namespace {

// This number is not retired: 1010 is also listed in kBidTrades. Rows are moved off it only where
// the series or the bid classification shows that the model is a 2020 rail one.
constexpr int kOldRailTrade = 1010;
constexpr int kRailTrade = 1012;
constexpr char kRailEarthworks[] = "城市轨道交通大型土石方工程";
constexpr char kRailEarthworksHefei[] = "城市轨道交通大型土石方工程(合肥)";
/// Files up to this version wrote report choices of the 2020 and 2021 series.
constexpr char kLastVersionWithSeriesReports[] = "6.3000.1.12";
/// Files before this version chose their norm databases another way.
constexpr char kNormDBSelectVersion[] = "6.3000.1.10";
// These titles are compared whole with the stored bid classification, so they have to match the
// text in the files character for character.
constexpr char kRail2020Standard[] = "Dorva省城市轨道工程工程量清单(2020)";
constexpr char kRepair2021Standard[] = "Dorva房屋修缮工程量清单(2021)";
constexpr char kStandard2018[] = "Dorva18清单计价规范";
/// A bid trade's ratios come from all rows of its trade in the map whose conditions hold, every ratio of them.
constexpr bool kWithTradeRows = true;
// copyCostRatioToBid passes this negated, so the flag arrives as false and the ratios are not
// narrowed down.
constexpr bool kOnlyGiven = true;
/// The BQ databases of the 2018 standard, the 2020 rail works and the 2021 repair works share their trades.
constexpr int kSiblingBQDBs[] = {2731, 3012, 3128};

/// The tables whose rows name their trade summary.
const char* const kTradeTables[] = {
    ptnBQTradeSummary,    ptnTradeSummary,         ptnFBFXBQItemTitle, ptnFBFXBQItem,   ptnFBFXNormItem,
    ptnFBFXNormItemTitle, ptnCSXMMeasureItemTitle, ptnCSXMMeasureItem, ptnCSXMNormItem, ptnOtherItemTitle,
    "ExtraExpenseTitle",  ptnTradeCostRatios,      "CostRatiosDict"};

/// The trades whose ratios a bid takes from the province's templates, in the order they are listed.
constexpr int kBidTrades[] = {1003, 1004, 1006, 1009, 1010, 1011, 2000, 2004, 3002, 3003, 3004, 4148, 4007,
                              4005, 4008, 4146, 4021, 4022, 5003, 5001, 1079, 1000, 3000, 1012, 6001, 6002};

bool sameID(const WLXValue& value, int id)
{
    // A null value matches no id, not even 0. The tolerance only absorbs floating-point noise:
    // 1010.0 matches 1010, 1010.5 does not.
    return !value.isNull() && qAbs(value.asFloat() - id) < 1e-12;
}

bool isOlderThan(const QString& version, const char* reference)
{
    // Compared as text, "6.3000.1.9" would sort after "6.3000.1.10", so both sides become numbers
    // first. An equal version does not count as older.
    return KPFInstallPathUtils::versionStrToInt64(version) < KPFInstallPathUtils::versionStrToInt64(reference);
}

// Moves everything that names trade 1010 to 1012, in the table rows and in the option table. The
// caller has to make sure that the model is a 2020 rail one, since nothing here checks the series.
void moveRailTrades(const WLXModel& model, const WLXPropTable& option)
{
    for (const char* name : kTradeTables) {
        const WLXTable table = model.findTable(name);
        // Not every model has all of these tables or the trade field in each, so a gap skips one
        // table and the rest are still handled.
        if (!table || !table.hasField(pfnTradeSummaryID))
            continue;
        for (const WLXRecord& record : table.locateAll(pfnTradeSummaryID, kOldRailTrade))
            record.setAsInteger(pfnTradeSummaryID, kRailTrade);
    }
    // The option table names the trade in up to three fields. Each is judged by its own value, so
    // a field that holds another trade keeps it.
    for (const char* field : {pfnBQTradeSummaryID, pfnTradeSummaryID, "OriginalTradeSummaryID"}) {
        if (option.hasField(field) && sameID(option.value(field), kOldRailTrade))
            option.setValue(field, kRailTrade);
    }
}

// Looks the trade up under its new number 1012, so it has to run after moveRailTrades, or rows
// still at 1010 would be missed.
void renameRailEarthworks(const WLXModel& model)
{
    for (const char* name : {ptnBQTradeSummary, ptnTradeSummary}) {
        const WLXTable table = model.findTable(name);
        const WLXRecord trade =
            table && table.hasField(pfnTradeSummaryID) ? table.locate(pfnTradeSummaryID, kRailTrade) : WLXRecord();
        // Only the exact old name is replaced. A name the user changed stays, and a second run
        // finds nothing left to rename.
        if (trade && table.hasField(pfnDescription) && sameText(trade.asString(pfnDescription), kRailEarthworks))
            trade.setAsString(pfnDescription, kRailEarthworksHefei);
    }
}

enum class ConditionNode { None, OfTheFirst };

/// Appends a cost condition that the project lacks, at no node or at the node of the first one. Returns whether it
/// added one.
bool addCostCondition(const WLXTable& conditions, const QString& name, ConditionNode node)
{
    // A condition that is already there keeps its content and its node. The false result also
    // tells callers that the ratios need no refresh on its account.
    if (conditions.locate(pfnTableName, name))
        return false;
    WLXFieldValues values{{pfnTableName, name}, {pfnContent, "0"}};
    // In an empty table there is no first record to copy from, so the new condition is added
    // without a node even when OfTheFirst is asked for.
    if (node == ConditionNode::OfTheFirst && conditions.hasField(pfnBidNodeID) && conditions.recordCount() > 0)
        values.emplace_back(pfnBidNodeID, conditions.records().first().value(pfnBidNodeID));
    conditions.appendNew(values);
    return true;
}

} // namespace

KPFDorvaAfter50UpdatePlugin::KPFDorvaAfter50UpdatePlugin(IZKRService* service)
    : KPFUpdateServicePlugin(nullptr, service), m_ignoreTables(new KPFDorvaGetIngnoreTablesPlugin)
{
}

KPFDorvaAfter50UpdatePlugin::~KPFDorvaAfter50UpdatePlugin()
{
    // Only this hook is freed here. It should be out of the service's list by then, which is the
    // job of unRegister.
    delete m_ignoreTables;
}

// The before-update hook is given this plugin, and the next three are given the service, through
// which they reach the templates and norm databases. The last one gets no argument, as it works
// from the model and version passed to it.
void KPFDorvaAfter50UpdatePlugin::doRegister()
{
    IKPFUpdateService& service = *getUpdateService();
    registerUpdateHook<IKPFBeforeUpdatePlugin>(service, m_beforeUpdate, this);
    registerUpdateHook<IKPFAfterUpdatePlugin>(service, m_afterUpdate, &service);
    registerUpdateHook<IKPFAfterBidUpdatePlugin>(service, m_afterBidUpdate, &service);
    registerUpdateHook<IKPFAfterJobUpdatePlugin>(service, m_afterJobUpdate, &service);
    addPluginIfAbsent<IKPFQueryIgnoreTablesPlugin>(service.hooks<IKPFQueryIgnoreTablesPlugin>(), m_ignoreTables);
    registerUpdateHook<IKPFForceUpdateFuncDataPlugin>(service, m_forceUpdateFuncData);
}

// Mirrors doRegister hook by hook. A hook added there needs its counterpart here, or the service
// would keep calling it after the plugin is withdrawn.
void KPFDorvaAfter50UpdatePlugin::unRegister()
{
    IKPFUpdateService& service = *getUpdateService();
    unregisterUpdateHook<IKPFBeforeUpdatePlugin>(service, m_beforeUpdate);
    unregisterUpdateHook<IKPFAfterUpdatePlugin>(service, m_afterUpdate);
    unregisterUpdateHook<IKPFAfterBidUpdatePlugin>(service, m_afterBidUpdate);
    unregisterUpdateHook<IKPFAfterJobUpdatePlugin>(service, m_afterJobUpdate);
    removePluginFromList<IKPFQueryIgnoreTablesPlugin>(service.hooks<IKPFQueryIgnoreTablesPlugin>(), m_ignoreTables);
    unregisterUpdateHook<IKPFForceUpdateFuncDataPlugin>(service, m_forceUpdateFuncData);
}

void KPFDorvaAfterUpdate_After50::doAfterUpdate(WLXModel oldModel, WLXModel newModel, const int& kind)
{
    // Runs for every kind of model, so it stands before the check that lets only unit projects
    // through.
    KPFDorvaUtils::dealTaxAdjust(oldModel, newModel);
    if (kind != int(UpdateModelKind::Job))
        return;
    const WLXPropTable option = newModel.findTable(ptnOption);

    // The 2020 rail and 2021 repair series are priced as the 2018 series; the rail works have a trade of their own.
    const QString series = option.asString(pfnNormDBSeriesID);
    if (sameText(series, "DV2020") || sameText(series, "DV2021"))
        option.setAsString(pfnNormDBSeriesID, "DV2018");
    // Tests the copy taken before the rewrite. The option table already says DV2018 at this point,
    // so reading it again would skip the move for every rail project.
    if (sameText(series, "DV2020"))
        moveRailTrades(newModel, option);
    // Called for every series, because a project can hold trade 1012 under its old name without
    // having been marked DV2020.
    renameRailEarthworks(newModel);

    KPFDorvaUtils::doUpdateGrossRateTypeDict(newModel, m_service->getContextService());

    // These checks get the model after the series rewrite above, not as it was loaded.
    if (KPFDorvaUtils::isAVTFAKETaxMethod(newModel) &&
        (KPFDorvaUtils::isOnly2018SeriesID(newModel) || KPFDorvaUtils::is2020SeriesID(newModel))) {
        if (const WLXTable conditions = newModel.findTable(ptnCostConditions)) {
            addCostCondition(conditions, "GCSZD", ConditionNode::None);
            // Only a newly added HTRQ triggers the ratio update. If the condition was there
            // before, the project's ratios are left as they are, even when GCSZD has just been
            // added.
            if (addCostCondition(conditions, "HTRQ", ConditionNode::OfTheFirst))
                KPFDorvaUtils::doUpdateTradeCostRatios(newModel, false);
        }
    }
    KPFDorvaUtils::dealVersion(oldModel, newModel, "IsBeforeVersion24");
}

void KPFDorvaForceUpdateFuncDataPlugin_After50::doForceUpdateFuncData(WLXModel model, QString fileVersion)
{
    if (!model)
        return;
    // The limit itself is included: a file of 6.3000.1.12 is still cleaned, one of 6.3000.1.13 is
    // not. An empty version passes the check and is treated like an old file.
    if (!fileVersion.isEmpty() && KPFInstallPathUtils::versionStrToInt64(fileVersion) >
                                      KPFInstallPathUtils::versionStrToInt64(kLastVersionWithSeriesReports))
        return;
    const WLXTable nodes = model.findTable(ptnBidNode);
    if (!nodes || !nodes.hasField("ReportAttributes"))
        return;
    for (const WLXRecord& node : nodes.records()) {
        const QString attributes = node.asString("ReportAttributes");
        // Both fields are emptied together, so that no selected report ids outlive the attributes
        // they were stored with. A node that names neither series keeps its choices.
        if (attributes.contains("DV2020") || attributes.contains("DV2021")) {
            node.setValue("ReportAttributes", WLXValue());
            node.setValue("SelectReportIDs", WLXValue());
        }
    }
}

// Runs the steps for all unit projects, those for bill-of-quantities estimates and those for the
// 2018 series. The helpers check their own preconditions and return quietly when a table or
// template is absent.
void KPFDorvaAfterJobUpdate_After50::doAfterJobUpdate(IKPFJobDataProvider* provider, WLXModel model)
{
    const WLXPropTable precision = model.findTable(ptnPrecisionOption);
    // Overwrites whatever precision was stored, but only where the field exists; the field is not
    // created.
    if (precision.hasField("UsageAmount"))
        precision.setValue("UsageAmount", 7);

    const WLXPropTable option = model.findTable(ptnOption);
    if (KPFDorvaUtils::getEstiType(model) == KPFEstiType::BQ) {
        KPFDorvaTemplateTransUtils::addCostWayStyle(model);
        dealCostIndex(model);
        KPFDorvaUpgradeSteps::dealProjectIndexInfoTbl(m_service->normDBList(), model);
        KPFDorvaUpgradeSteps::dealAdvancePayment(m_service->normDBList(), model);
        dealDustControl(model);
        mergeBQTradeSummary(model);
    }
    if (KPFDorvaUtils::is2018SeriesID(model))
        importProjectInfoData(model);
    dealSJResource(provider, model);
    dealProjectCostStandard(model);
    // The provider holds the series apart from the model, so it is given the value that the option
    // table has now.
    provider->setNormDBSeriesID(option.asString(pfnNormDBSeriesID));

    // The version is read from the project file on disk. A file of 6.3000.1.9 has its selection
    // reset to 0, while one of 6.3000.1.10 already uses the current way and keeps it.
    if (isOlderThan(KPFFileUtils::getProjVersionInfo(provider->getProjectFilePath()), kNormDBSelectVersion) &&
        option.hasField(pfnNormDBSelectID) && KPFDorvaUtils::is2018SeriesID(model))
        option.setValue(pfnNormDBSelectID, 0);
}

void KPFDorvaAfterJobUpdate_After50::dealCostIndex(const WLXModel& model)
{
    // The 2006 series has a template of its own. The %1 is left in the pattern for
    // costIndexTemplatePath to deal with.
    const QString pattern = KPFDorvaUtils::is2006SeriesID(model) ? "%1NewWizard/清单计价/数据交换/造价指标_06序列.WLX"
                                                                 : "%1NewWizard/清单计价/数据交换/造价指标.WLX";
    KPFDorvaUpgradeSteps::refreshCostIndex(
        model, KPFDorvaUpgradeSteps::costIndexTemplatePath(*m_service->getContextService(), pattern), [](int id) {
            return isOneOf(id, {1200, 1204, 1299, 3000001});
        });
}

void KPFDorvaAfterJobUpdate_After50::dealDustControl(const WLXModel& model)
{
    const WLXPropTable option = model.findTable(ptnOption);
    // Only a null template name lets the step go on, so a project that already has a dust control
    // template keeps it.
    if (!KPFDorvaUtils::is2020SeriesID(model) || !option.hasField("DustControlTplName") ||
        !option.isNull("DustControlTplName"))
        return;
    if (const INormDBInfo* normDB = m_service->normDBList().findNormDB(option.asInteger(pfnNormDBID)))
        KPFDorvaUtils::getDBDustTbl(normDB->series().location, model, false, option.asInteger("TradeTypeID"), normDB);
}

/// Files of one version stored ready-mixed mortars of the dictionary as site mixes; they become ready-mixed again,
/// at the prices they showed.
void KPFDorvaAfterJobUpdate_After50::dealSJResource(IKPFJobDataProvider* provider, const WLXModel& model)
{
    // This is an exact match, unlike the range checks elsewhere: files of 6.3000.1.9 or
    // 6.3000.1.11 are both left alone.
    if (KPFFileUtils::getProjVersionInfo(provider->getProjectFilePath()) != kNormDBSelectVersion)
        return;
    const QString path =
        KPFInstallPathUtils::getRegionWLXPath(*m_service->getContextService()) + "Conv/MortarCorvert.WLX";
    const WLXTable resources = model.findTable(ptnResource);
    if (!resources || !fileExists(path))
        return;
    const WLXTable dictionary = KPFShareWLXUtils::loadWLXModel(path).findTable("MortarDict_Update");
    if (!dictionary)
        return;
    for (const WLXRecord& resource : resources.locateAll(pfnMixResTypeID, int(MixResType::SiteMortar))) {
        const QString root = KPFResourceUtils::getRootCode(resource.asString(pfnCode));
        // Both tests must hold: the root code starts with GH or SB, and the dictionary lists it.
        // Site mortars that fail either one remain site mixes.
        if (!(root.startsWith("GH") || root.startsWith("SB")) || !dictionary.locate(pfnCode, root))
            continue;
        // The prices are read before the type and the detail flag change, since what these fields
        // return could depend on both. They are then written to the underscore fields, so a mortar
        // showing 350 still has 350 afterwards.
        const double marketRate = resource.asFloat(pfnMarketRate);
        const double budgetRate = resource.asFloat(pfnBudgetRate);
        resource.setValue(pfnMixResTypeID, MixResType::ReadyMortar);
        resource.setAsBoolean(pfnHasDetail, false);
        resource.setAsFloat(pfn_MarketRate, marketRate);
        resource.setAsFloat(pfn_BudgetRate, budgetRate);
    }
}

/// A project of one of the sibling BQ databases that has fewer BQ trades than the province lists takes the trades of
/// the other two, as the wizard gives them to a new project.
void KPFDorvaAfterJobUpdate_After50::mergeBQTradeSummary(const WLXModel& model)
{
    const WLXModel costRatioTemplate = m_service->getCostRatioTemplateModel();
    const WLXTable standards = costRatioTemplate ? costRatioTemplate.findTable("ProjectCostStandard") : WLXTable();
    const WLXTable bqTrades = model.findTable(ptnBQTradeSummary);
    // The number of cost standards in the template serves as the yardstick. A project with as many
    // trades or more counts as complete; only the counts are compared, not which trades they are.
    if (!standards || !bqTrades || bqTrades.recordCount() >= standards.recordCount())
        return;
    const WLXPropTable option = model.findTable(ptnOption);
    const int bqDB = option.asInteger(pfnBQDBID);
    if (!isOneOf(bqDB, kSiblingBQDBs))
        return;
    const INormDBInfo* normDB = m_service->normDBList().findNormDB(option.asInteger(pfnNormDBID));
    if (!normDB)
        return;
    const QString folder = normDB->series().location + "清单计价\\";

    IKPFContextService& context = *m_service->getContextService();
    // Rebuilds the wizard's state for this project without showing the wizard. initInfos comes
    // first and the project's own ids are set after it, so that they are in place when
    // getJobTplRecord picks the template row.
    KPFNewJobWizardDataProvider provider(context, folder, WLXModel());
    KPFNewJobWizardInfo info(context);
    provider.initInfos(&info);
    info.setEstiType(int(KPFEstiType::BQ));
    info.setBQDBID(bqDB);
    info.setNormDBID(option.asInteger(pfnNormDBID));
    info.setTradeID(option.asInteger(pfnTradeID));
    const WLXRecord jobTemplate = provider.getJobTplRecord();
    if (!jobTemplate)
        return;

    const KPFBQDBList bqDBs(context);
    // The project's own database is skipped: one on 3012 takes trades from 2731 and then 3128. A
    // sibling that is not installed is passed over.
    for (const int sibling : kSiblingBQDBs) {
        const IKPFBQDBInfo* other = sibling == bqDB ? nullptr : bqDBs.findBQDB(sibling);
        if (other)
            KPFFillTemplateHelper(jobTemplate, nullptr, folder)
                .fillTradeSummaryTable(other->model.findTable(ptnBQTradeSummary), bqTrades);
    }
}

void KPFDorvaAfterJobUpdate_After50::importProjectInfoData(const WLXModel& model)
{
    const WLXTable info = model.findTable(ptnProjectInfo);
    // An existing row with this title and description ends the step, so repeated updates do not
    // add a second one.
    if (!info || info.locateEx(wlxFilter("(ProjectInfoTitleID = 2) and (Description = %1)", "复核时间")))
        return;
    info.appendNew({{"ProjectInfoTitleID", 2},
                    {pfnCode, "ReviewDate"},
                    {pfnDescription, "复核时间"},
                    {"IsProtected", true},
                    {"IsBelongToBid", false},
                    {"Type", 5},
                    {"Required", false}});
}

void KPFDorvaAfterJobUpdate_After50::dealProjectCostStandard(const WLXModel& model)
{
    const WLXPropTable option = model.findTable(ptnOption);
    const WLXModel costRatioTemplate = m_service->getCostRatioTemplateModel();
    const WLXTable conditions = model.findTable(ptnCostConditions);
    // Compares the stored series text itself, so a model still marked DV2020 or DV2021 is not
    // touched here. doAfterUpdate is what turns those marks into DV2018 for unit projects.
    if (!sameText(option.asString(pfnNormDBSeriesID), "DV2018") || !costRatioTemplate || !conditions)
        return;
    const WLXRecord standard = conditions.locate(pfnTableName, "ProjectCostStandard");
    if (!standard)
        return;
    const int normDB = option.asInteger(pfnNormDBID);
    // For these norm databases the condition's content becomes the id of the standard that names
    // the database in the template. Without such a standard the old content stays.
    if (isOneOf(normDB, {2922, 3126, 3127})) {
        const WLXTable standards = costRatioTemplate.findTable("ProjectCostStandard");
        if (const WLXRecord own = standards ? standards.locate(pfnNormDBID, intToStr(normDB)) : WLXRecord())
            standard.setAsInteger(pfnContent, own.id());
    } else if (normDB == 2921) {
        // The rail works' two standards moved to their own numbers.
        const int content = standard.asInteger(pfnContent);
        // 1 becomes 22 and 3 becomes 24; other contents stay. As 22 and 24 are not mapped
        // themselves, a second run changes nothing.
        if (content == 1 || content == 3)
            standard.setAsInteger(pfnContent, content == 1 ? 22 : 24);
    }
}

void KPFDorvaAfterBidUpdate_After50::doAfterBidUpdate(IKPFBidDataProvider* provider, WLXModel newModel,
                                                      KPFBidType /*bidType*/, WLXModel oldModel)
{
    KPFDorvaUtils::dealTaxAdjust(oldModel, newModel);
    KPFDorvaTemplateTransUtils::addCostWayStyle(newModel);
    if (KPFDorvaUtils::is2018SeriesID(newModel))
        KPFDorvaUtils::dealBidderCostView(newModel);
    // Has to come before dealOptionTbl. The ratio step recognises a rail bid by its 2020
    // classification, which dealOptionTbl replaces with the 2018 one; in the other order the rail
    // row would stay at trade 1010.
    addCostRatio(newModel);
    dealOptionTbl(newModel, provider);
}

void KPFDorvaAfterBidUpdate_After50::addCostRatio(const WLXModel& model)
{
    // Unlike a unit project's, a bid's ratios are rebuilt for the whole 2018 family, whichever norm database it names.
    if (!KPFDorvaUtils::isAVTFAKETaxMethod(model) ||
        !(KPFDorvaUtils::is2018SeriesID(model) || KPFDorvaUtils::is2020SeriesID(model)))
        return;
    // HTRQ is added before the table is rebuilt because copyCostRatioToBid reads the cost
    // conditions to choose ratios. The rebuild below follows whether or not the condition was new.
    if (const WLXTable conditions = model.findTable(ptnCostConditions);
        conditions && addCostCondition(conditions, "HTRQ", ConditionNode::OfTheFirst))
        KPFDorvaUtils::doUpdateTradeCostRatios(model, true);
    dealBidTradeCostRatiosTable(model);
}

// Replaces all ratio rows of the bid with fresh ones from the template, so values changed in the
// old rows are not carried over.
void KPFDorvaAfterBidUpdate_After50::dealBidTradeCostRatiosTable(const WLXModel& model)
{
    const QString series = WLXPropTable(model.findTable(ptnOption)).asString(pfnNormDBSeriesID);
    const WLXModel costRatioTemplate = m_service->getCostRatioTemplateModel();
    const WLXTable ratios = model.findTable(ptnTradeCostRatios);
    // The series is upper-cased first, so "dv2018" passes too. A ratio table that is empty stays
    // empty rather than being filled.
    if (!isOneOf(series.toUpper(), {"DV2018", "DV2020", "DV2021"}) || !costRatioTemplate || !ratios ||
        ratios.recordCount() == 0)
        return;
    // This corrects the unit projects' ratio table, not the bid's own. It stands before the checks
    // for the rebuild, so it takes effect even if those end the step.
    if (WLXPropTable(model.findTable(ptnBidOption)).asString(pfnBidClassificationID) == kRail2020Standard) {
        const WLXTable jobRatios = model.findTable(ptnJobTradeCostRatios);
        if (const WLXRecord rail = jobRatios && jobRatios.hasField(pfnTradeSummaryID)
                                       ? jobRatios.locate(pfnTradeSummaryID, kOldRailTrade)
                                       : WLXRecord())
            rail.setAsInteger(pfnTradeSummaryID, kRailTrade);
    }
    // Clearing the ratios is only safe once it is sure that they can be rebuilt.
    const WLXTable nodes = model.findTable(ptnBidNode);
    // copyCostRatioToBid gives up without the map or the bid node. Testing both here keeps the old
    // rows when nothing could take their place.
    if (!costRatioTemplate.findTable(ptnCostRatioMap) || !nodes || !nodes.locate(pfnNodeType, NodeType::Bid))
        return;
    ratios.clear();
    for (const int trade : kBidTrades) {
        // A trade that the map does not list gets no row, so the result can be shorter than
        // kBidTrades.
        if (!ratios.locate(pfnTradeSummaryID, trade))
            copyCostRatioToBid(ratios, costRatioTemplate, trade);
    }
}

// Adds one trade's row at the bid node. It does nothing if the trade already has a row, which
// keeps each trade single even when called outside the loop above.
void KPFDorvaAfterBidUpdate_After50::copyCostRatioToBid(const WLXTable& tradeCostRatios,
                                                        const WLXModel& costRatioTemplate, int tradeSummaryID)
{
    const WLXTable map = costRatioTemplate.findTable(ptnCostRatioMap);
    const WLXTable nodes = tradeCostRatios.model().findTable(ptnBidNode);
    const WLXRecord root = nodes ? nodes.locate(pfnNodeType, NodeType::Bid) : WLXRecord();
    if (!map || !root || tradeCostRatios.locate(pfnTradeSummaryID, tradeSummaryID))
        return;
    QStringList conditions;
    if (const WLXTable costConditions = tradeCostRatios.model().findTable(ptnCostConditions)) {
        for (const WLXRecord& condition : costConditions.records()) {
            // Each condition turns into "key=content", with the key taken from the template table
            // of that name. If the keys were A and B with contents 0 and 22, the filter would read
            // "A=0,B=22". Conditions without a table in the template are left out.
            if (const WLXTable table = costRatioTemplate.findTable(condition.asString(pfnTableName)))
                conditions << table.tableSchema().primaryKey().fieldName() + '=' + condition.asString(pfnContent);
        }
    }
    // Any row of the trade will do as a starting point, since kWithTradeRows widens the search to
    // the trade's other rows.
    const WLXRecord mapped = map.locate(pfnTradeSummaryID, tradeSummaryID);
    if (!mapped)
        return;
    tradeCostRatios.appendNew({{pfnBidNodeID, root.id()},
                               {pfnTradeSummaryID, tradeSummaryID},
                               {pfnCostRatios, KPFCostRatiosSettingUtils::getCostRatiosFromMapTbl(
                                                   costRatioTemplate, mapped, conditions.join(','), kWithTradeRows,
                                                   QString(), !kOnlyGiven)}});
}

void KPFDorvaAfterBidUpdate_After50::dealOptionTbl(const WLXModel& model, IKPFBidDataProvider* provider)
{
    const WLXPropTable option = model.findTable(ptnOption);
    if (KPFDorvaUtils::isAVTFAKETaxMethod(model) && KPFDorvaUtils::is2018SeriesID(model)) {
        const WLXPropTable bidOption = model.findTable(ptnBidOption);
        const QString classification = bidOption.asString(pfnBidClassificationID);
        // The classification is stored either as a full title or as a series code, and each form
        // is replaced by its own 2018 counterpart. The series in the option table changes with it,
        // so the two stay in step. Any other classification leaves both untouched.
        if (classification == kRail2020Standard || classification == kRepair2021Standard) {
            bidOption.setAsString(pfnBidClassificationID, kStandard2018);
            option.setAsString(pfnNormDBSeriesID, "DV2018");
        } else if (classification == "DV2020" || classification == "DV2021") {
            bidOption.setAsString(pfnBidClassificationID, "DV2018");
            option.setAsString(pfnNormDBSeriesID, "DV2018");
        }
    }
    // Applies the unit project's rule to the bid file's version. It runs after the rewrite above,
    // so the series check sees the new series.
    if (isOlderThan(KPFFileUtils::getProjVersionInfo(provider->getBidFilePath()), kNormDBSelectVersion) &&
        KPFDorvaUtils::is2018SeriesID(model) && option.hasField(pfnNormDBSelectID))
        option.setValue(pfnNormDBSelectID, 0);
}
