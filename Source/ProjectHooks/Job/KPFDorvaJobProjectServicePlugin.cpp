// The job project's registration table, and its hooks that only answer a question.

#include "Source/CostRatio/KPFDorvaFeePlugins.h"
#include "Source/Import/Excel/KPFDorvaAfterMatchExcelPlugins.h"
#include "Source/ProjectHooks/Job/KPFDorvaJobHooks.h"

namespace {

using Utils = KPFDorvaUtils;

// "Old" means the 2000, 2006 and 2009 series. The make-up path hook and the tax-adjustment status
// bar share this test, so a series added here changes both.
bool isOldSeries(const IKPFJobService* job)
{
    return Utils::is2006SeriesID(job) || Utils::is2000SeriesID(job) || Utils::is2009SeriesID(job);
}

class KPFDorvaCustomExtraTempletPathPlugin : public KPFDorvaJobHook<IKPFCustomExtraTempletPathPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomExtraTempletPath(QString& path) override
    {
        switch (m_job->taxMethod()) {
        case TaxMethod::SimpleVat:
            path = "增值税(简易计税方法)";
            break;
        case TaxMethod::VatShownAsSimple:
            path = "增值税(一般计税方法)";
            break;
        default:
            // Every other tax method empties the path, so a value that the host passed in does not
            // survive.
            path.clear();
        }
    }
};

class KPFDorvaBeforeinitTradeCostRatiosTblPlugin : public KPFDorvaJobHook<IKPFBeforeinitTradeCostRatiosTblPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// The cost standard's condition points at the trade whose ratios the project uses.
    void doBeforeInitTradeCostRatiosTbl(const WLXModel&) override
    {
        // The job's own model is read and written; the model passed in is ignored.
        const WLXModel model = m_job->model();
        const WLXTable options = model.findTable(ptnOption);
        const WLXTable ratios = model.findTable(ptnTradeCostRatios);
        const WLXTable conditions = model.findTable(ptnCostConditions);
        if (!options.first() || !ratios || !conditions)
            return;
        // The first option record names the trade. With a trade summary ID of 7, the ratio row for
        // 7 is looked up, and it is that row's own record ID that goes into the condition's
        // content.
        const WLXRecord trade = ratios.locate(pfnTradeSummaryID, options.first().value(pfnTradeSummaryID));
        if (!trade)
            return;
        if (const WLXRecord standard = conditions.locate("tableName", "ProjectCostStandard"))
            standard.setAsInteger(pfnContent, trade.id());
    }
};

class KPFDorvaCustomTaxMethodPlugin : public KPFDorvaJobHook<IKPFCustomTaxMethodPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// The answers are the host's two ways of pricing tax, not tax-method codes.
    void doCustomTaxMethod(int& taxMethod) override
    {
        // The two series group the methods differently. VatShownAsSimple gives 2 in the 2006
        // series, where only GeneralVat gives 1, but 1 in the 2018 group, where only SimpleVat
        // gives 2. A job in neither keeps the host's value.
        if (Utils::is2006SeriesID(m_job))
            taxMethod = m_job->taxMethod() == TaxMethod::GeneralVat ? 1 : 2;
        else if (Utils::is2018SeriesIDOr2019BQEsti(m_job))
            taxMethod = m_job->taxMethod() == TaxMethod::SimpleVat ? 2 : 1;
    }
};

class KPFDorvaQueryNormDBMethodPlugin : public KPFDorvaJobHook<IKPFQueryNormDBMethodPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    // The enumerator's number is the answer, so renumbering TaxMethod would change what the host
    // receives.
    void doQueryNormDBMethod(int& method) override { method = int(m_job->taxMethod()); }
};

class KPFDorvaQueryRegionSyncFieldsPlugin : public IKPFQueryRegionSyncFieldsPlugin
{
public:
    void doQueryRegionSyncFields(QStringList&) override {}
};

class KPFDorvaSaveOnlyBQItemPlugin : public KPFDorvaJobHook<IKPFSaveOnlyBQItemPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doBeforeSave(const WLXModel&, const WLXModel&) override {}
    /// Without norm items, a party's evaluation material relates to nothing.
    bool doCleanUp(const WLXModel& saved, const WLXModel&, int) override
    {
        // Only the first model is changed. Both ways out return false, whether or not there were
        // materials to clear.
        const WLXTable materials = saved.findTable(ptnPartyEvaluationMaterial);
        if (!materials)
            return false;
        for (const WLXRecord& material : materials.records()) {
            // The type goes to 0 together with the code, rate and quantity: a row cleared only in
            // part would still carry figures of a relation that it no longer has.
            material.setAsInteger(pfnRelationshipType, 0);
            material.setIsNull(pfnRelatedResCode);
            material.setIsNull(pfn_Rate);
            material.setIsNull(pfn_Quantity);
        }
        return false;
    }
    void doAfterSave(const WLXModel&, const WLXModel&, int) override {}
};

class KPFDorvaAfterServiceOpenModelPlugin : public KPFDorvaJobHook<IKPFAfterServiceOpenModelPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doAfterServiceOpenModel(const WLXModel&) override { Utils::syncAllRiskScope(m_job); }
};

class KPFDorvaMakeUpFrameRegionWLXFilePathPlugin : public KPFDorvaJobHook<IKPFMakeUpFrameRegionWLXFilePathPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// The old series price the new rows of value-added-tax projects without tax.
    void doMakeUpFrameRegionWLXFilePath(QString& path) override
    {
        if (!isOldSeries(m_job))
            return;
        const QString folder = KPFInstallPathUtils::getRegionWLXPath(m_job->context());
        QString candidate;
        // Resources have a replacement only under value-added tax, while norm items have one
        // either way. In an old-series job without that tax, a path ending in NewResource.WLX
        // matches neither branch, and the candidate stays empty.
        if (path.endsWith("NewResource.WLX", Qt::CaseInsensitive) && m_job->isVat())
            candidate = folder + "Job/Common/Archive/NewResource_06AVT.WLX";
        else if (path.endsWith("NewNormItem.WLX", Qt::CaseInsensitive))
            candidate = folder + (m_job->isVat() ? "Job/Common/MakeUp/NewNormItem_06AVT.WLX"
                                                 : "Job/Common/MakeUp/NewNormItem_06.WLX");
        // The host's path is given up only for a file that is really there; if the region lacks
        // it, the host's own choice stands.
        if (!candidate.isEmpty() && fileExists(candidate))
            path = candidate;
    }
};

class KPFDorvaQueryLoadTemplatePlugin : public KPFDorvaJobHook<IKPFQueryLoadTemplatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryLoadTemplate(KPFLoadTemplateFlags& flags) override
    {
        if (Utils::is2006SeriesID(m_job) && Utils::isHeFeiJobTplName(m_job))
            flags.keepTradeNames = true;
    }
};

class KPFDorvaCustomSaveMarketExcelColInfoPlugin : public KPFDorvaJobHook<IKPFCustomSaveMarketExcelColInfoPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomSaveMarketExcelColInfo(QString& path) override
    {
        if (Utils::is2006SeriesID(m_job) && m_job->isVat())
            path = KPFInstallPathUtils::getJOVRegionPath(m_job->context()) + "Config\\SaveExcelMarketRate_06AVT";
    }
};

class KPFDorvaJobCustomizeUserActivityLogPlugin : public KPFDorvaJobHook<IKPFCustomizeUserActivityLogPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doCustomizeUserActivityLog(const QString&) override { Utils::dealNewKPFUserLog(m_job); }
};

class KPFDorvaJobCustomTaxAdjustStatusBarPlugin : public KPFDorvaJobHook<IKPFCustomTaxAdjustStatusBarPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// The status bar names the kind of job template, which says how the old series adjust tax.
    void doCustomTaxAdjustStatusBar(QString& fields, QList<int>& values) override
    {
        const WLXPropTable option = m_job->option();
        if (!isOldSeries(m_job) || !option.hasField(pfnTaxAdjustID))
            return;
        constexpr int kAdjustedByDocument = 8;
        int kind = 3;
        // The document setting is tested first and wins: a job with tax adjustment 8 and main
        // database 453 gets kind 1, not 2. A job that meets neither test keeps 3.
        if (option.asInteger(pfnTaxAdjustID) == kAdjustedByDocument)
            kind = 1;
        else if (Utils::isHeFeiJobTplName(m_job) || isOneOf(m_job->mainNormDBID(), {453, 452, 1279, 1280}))
            kind = 2;
        // Names and values run in parallel: the name goes last in the text and its value last in
        // the list. Appending one without the other would put them out of step.
        fields += ";JobTplType";
        values.append(kind);
    }
};

class KPFDorvaJobMainMatDisplayChangedPlugin : public KPFDorvaJobHook<IKPFMainMatDisplayChangedPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doMainMatDisplayChanged(const QString& key, QString& message) override
    {
        if (sameText(key, c_sYNRatLblDesVATWithoutTaxRate) && Utils::is2006SeriesID(m_job))
            message = "您选择的多个人材机的不含税市场价不一致。为了保证能够\n"
                      "正确通过评标，需要把这几条人材机的不含税单价修改为一致。";
    }
};

class KPFDorvaRepairExtraExpenseDictPlugin : public KPFDorvaJobHook<IKPFCustomRepairExtraExpenseDictPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomRepairExtraExpenseDict(const WLXTable&, const WLXTable&, bool& repaired) override
    {
        if (Utils::is2006SeriesID(m_job))
            repaired = true;
    }
};

/// The pattern has no end anchor: a supplementary code may run on.
class KPFDorvaBQItemRegExprPlugin : public IKPFBQItemRegExprPlugin
{
public:
    // ZB010101001001 matches, and so does ZB010101001001-1; with only eleven digits after ZB there
    // is no match.
    void doBQItemRegExpr(QString& pattern) override { pattern = "^ZB[0-9]{12}"; }
};

class KPFDorvaAfterCreateJobProjectPlugin : public KPFDorvaJobHook<IKPFAfterCreateJobProjectEvent>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// The 2009 series keeps no trade without a gross-rate template.
    void doAfterCreateJobProject(const WLXModel&) override
    {
        if (!Utils::is2009SeriesID(m_job))
            return;
        // Only a null GrossRateTempletID selects a trade for removal; one whose ID is 0 stays.
        if (const WLXTable trades = m_job->model().findTable(ptnTradeSummary))
            m_job->model().batchRemoveRecord(trades.createRecordList("GrossRateTempletID is null"));
    }
};

class KPFDorvaBeforeOpenNormDBForOpenFilePlugin : public KPFDorvaJobHook<IKPFBeforeOpenNormDBForOpenFilePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// A project saved before the revision reads the databases as they were then.
    void doBeforeOpenNormDBForOpenFile(const WLXModel&) override
    {
        const WLXPropTable option = m_job->option();
        // Only a stored selection of 0 resets the locations. A project without the field, or with
        // another value, keeps the databases where they are.
        if (!option.hasField(pfnNormDBSelectID) || option.asInteger(pfnNormDBSelectID) != 0)
            return;
        // Taken by reference, so that the helper gets the address of the list's own entry. A copy
        // would be reset and thrown away.
        for (INormDBInfo& normDB : m_job->context().normDBList().normDBs())
            Utils::reSetNormDBLocation(&normDB);
    }
};

class KPFDorvaCustomizeStatusBarInfoPlugin : public KPFDorvaJobHook<IKPFCustomizeStatusBarInfoPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doCustomizeStatusBarInfo(QStringList& texts) override
    {
        Utils::doCustomizeStatusBarInfo(texts, m_job->model());
    }
};

} // namespace

// One name serves the column test and the tag loop, so that the check guards the very field that
// is read.
constexpr char kIsMajorTrade[] = "IsMajorTrade";

KPFDorvaAfterPopulateCostRatiosSettingTempModelPlugin::KPFDorvaAfterPopulateCostRatiosSettingTempModelPlugin(
    const IKPFService* project)
    : m_project(project)
{
}

/// The major trades come first.
void KPFDorvaAfterPopulateCostRatiosSettingTempModelPlugin::doAfterPopulateCostRatiosSettingTempModel(
    const WLXModel& model)
{
    if (!Utils::is2006SeriesID(m_project))
        return;
    const WLXTable ratios = model.findTable(ptnTradeCostRatios);
    if (!ratios || !ratios.hasField(kIsMajorTrade))
        return;
    // The table sorts only upwards, and keeps the order of equals: the major trades are tagged to go first.
    for (const WLXRecord& trade : ratios.records())
        trade.setTag(trade.asBoolean(kIsMajorTrade) ? 0 : 1);
    // With A minor, B major, C minor and D major, the tags are 1, 0, 1, 0 and the order becomes B,
    // D, A, C.
    ratios.sort("@Tag");
}

void KPFDorvaIsZHDJFXNormMainMaterailByCodePlugin::doIsMainMaterialByCode(const QString& code, bool& isMain)
{
    // The answer can only turn to false here. "C-12" is not a main material, while "C12" and
    // "主-12" keep the host's answer.
    if (!code.contains("主") && code.contains('-'))
        isMain = false;
}

void KPFDorvaJobbCustomResClassifyInfoPlugin::doCustomResClassifyInfo(const QString& classification, bool& confirmed)
{
    // Other classifications and other main databases keep the host's answer. This list is separate
    // from the one for the status bar: 1280 is there and not here, so a new database must be
    // weighed for each.
    if (sameText(classification, c_sCommercialConcrete) &&
        isOneOf(m_job->mainNormDBID(), {338, 333, 335, 453, 332, 1366, 452, 1165, 1279}))
        confirmed = true;
}

// The pattern hook is made with the plugin, before doRegister lends it out, and is owned by the
// plugin from then on.
KPFDorvaJobProjectServicePlugin::KPFDorvaJobProjectServicePlugin(IZKRServicePlugin* host, IZKRService* service)
    : KPFDorvaFeaturePlugin(host, service), m_bqCodePattern(std::make_unique<KPFDorvaBQItemRegExprPlugin>())
{
}

// Defaulted here, where the class of the pattern hook is fully defined, as destroying a
// std::unique_ptr needs a complete type.
KPFDorvaJobProjectServicePlugin::~KPFDorvaJobProjectServicePlugin() = default;

void KPFDorvaJobProjectServicePlugin::doRegister()
{
    // The mode and the series are read once, at registration. A later change of either does not by
    // itself add or remove the hooks chosen below.
    const PricingMode pricing = m_job->pricingMode();
    m_hooks.add<KPFDorvaAfterGetCurrRecordPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomExtraTempletPathPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaFieldRangeFillPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaBeforeinitTradeCostRatiosTblPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomTaxMethodPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomModelAfterClipBrdImportResourcePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryNormDBMethodPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaJobCustomMarketExcelMatchColPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterMatchExcelColPlugin>(*m_host);
    m_hooks.add<KPFDorvaAfterMatchExcelRowPlugin>(*m_host);
    // Resources are prepared before a paste only under BQ pricing; the hook that runs after the
    // paste, added above, is there for every mode and tests the series itself.
    if (pricing == PricingMode::BQ)
        m_hooks.add<KPFDorvaCustomModelBeforeClipBrdImportResourcePlugin>(*m_host, m_job);
    if (pricing == PricingMode::BQ || pricing == PricingMode::Norm || Utils::is2009SeriesID(m_job))
        m_hooks.add<KPFDorvaJobGetWLFFilePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaIsZHDJFXNormMainMaterailByCodePlugin>(*m_host);
    m_hooks.add<KPFDorvaQueryRegionSyncFieldsPlugin>(*m_host);
    m_hooks.add<KPFDorvaSaveOnlyBQItemPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterServiceOpenModelPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaMakeUpFrameRegionWLXFilePathPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryLoadTemplatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaDealAfterInitColMenuByRegionPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterPopulateCostRatiosSettingTempModelPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomSaveMarketExcelColInfoPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaJobCustomizeUserActivityLogPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaJobCustomTaxAdjustStatusBarPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaJobMainMatDisplayChangedPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaJobDealAdjustCostFactorPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaRepairExtraExpenseDictPlugin>(*m_host, m_job);
    // Lent, not added: m_bqCodePattern keeps ownership and only the raw pointer goes out, so the
    // object must not be replaced or reset while the host can still call it.
    m_hooks.lend(*m_host, m_bqCodePattern.get());
    m_hooks.add<KPFDorvaJobbCustomResClassifyInfoPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterCreateJobProjectPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaBeforeOpenNormDBForOpenFilePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomizeStatusBarInfoPlugin>(*m_host, m_job);
}
