/*
 * Hooks the province's rules into the host's handling of fee templates. The hook classes round
 * ratios, reapply the tax exemptions and carry summary ratios to the trade when templates are
 * loaded, copied or replaced in bulk. The doRegister methods at the end attach each hook to the
 * service that it extends. Apart from these, doGetWLFFile chooses the grid layout for the ratio
 * settings by norm series, pricing and tax method.
 */
#include "Source/CostRatio/KPFDorvaFeePlugins.h"
#include "Source/CostRatio/KPFDorvaRatioRules.h"

namespace {

using Utils = KPFDorvaUtils;

// The same functions run when the user clicks a switch on the fee summary. Here the options have
// not changed; it is the newly loaded fees that must be made to follow them.
void applyTaxExemptions(const IKPFJobService* job)
{
    Utils::setZLJEFeeExemptFromTax(job);
    Utils::setZYGCZGJFeeExemptFromTax(job);
}

class KPFDorvaAfterLoadGrossRateTemplatePlugin : public KPFDorvaJobHook<IKPFAfterLoadGrossRateTemplatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterLoadGrossRateTemplate(const WLXRecord&, const WLXTable& rows) override
    {
        // Both conditions count: under another pricing mode or an older series the ratios stay as
        // the template has them.
        if (m_job->pricingMode() == PricingMode::BQ && Utils::is2018SeriesIDOr2019BQEsti(m_job))
            roundCostRatios(rows);
    }
};

class KPFDorvaLoadMeasureTemplatePlugin : public KPFDorvaJobHook<IKPFBeforeLoadMeasureTemplatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doBeforeLoadMeasureTemplate(const WLXModel& templateModel) override
    {
        // Rounds in the template's own model before it is loaded, so the project receives rounded
        // ratios.
        if (Utils::isBQEsti(m_job))
            roundCostRatios(templateModel.findTable(ptnCSXMFormulaEstiItem));
    }
};

class KPFDorvaAfterLoadSummaryTemplatePlugin : public KPFDorvaJobHook<IKPFAfterLoadSummaryTemplatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterLoadSummaryTemplate(const WLXTable& rows) override
    {
        // Without rows neither the exemptions nor the ratios are dealt with.
        if (!rows)
            return;
        if (Utils::is2018SeriesID(m_job) && Utils::isBQEsti(m_job) &&
            m_job->context().productEdition() == ProductEdition::Full)
            applyTaxExemptions(m_job);
        // In a switch it is the trade that has the ratios, and the template that takes them.
        if (m_job->operationState() != OperationState::SwitchTemplates)
            carrySummaryRatiosToTrade(rows);
    }
};

class KPFDorvaBeforeCopySummaryTemplatePlugin : public KPFDorvaJobHook<IKPFBeforeCopySummaryTemplatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doBeforeCopySummaryTemplate(IKPFService* service, const WLXModel& templateModel) override
    {
        // Works on the template that is about to be copied, not on the project's summary.
        if (service && Utils::isBQEsti(m_job))
            roundCostRatios(templateModel.findTable(ptnSummary));
    }
};

class KPFDorvaAfterBatchReplaceFeesTempFilePlugin : public KPFDorvaJobHook<IKPFAfterBatchReplaceFeesTempFilePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterBatchReplaceFeesTempFile() override
    {
        // Unlike the hook after a single load, this one does not test series, pricing or edition.
        applyTaxExemptions(m_job);
        // Templates come with the sewage fee, whatever the project charges.
        followTaxCondition(m_job);
    }
};

class KPFDorvaGetJobCustomCostCodeWLFPlugin : public KPFDorvaJobHook<IKPFGetJobCustomCostCodeWLFPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doGetJobCustomCostCodeWLF(QString& file) override
    {
        // For every other series file is left alone, so the host's choice stands.
        if (Utils::is2006SeriesID(m_job))
            file = KPFInstallPathUtils::getJOVRegionPath(m_job->context()) + "Job/Common/CostCode/CostCode06.WLF";
    }
};

} // namespace

void KPFDorvaGrossRateServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaAfterLoadGrossRateTemplatePlugin>(*m_host, m_job);
}

void KPFDorvaMeasureServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaLoadMeasureTemplatePlugin>(*m_host, m_job);
}

void KPFDorvaSummaryServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaAfterLoadSummaryTemplatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaBeforeCopySummaryTemplatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterBatchReplaceFeesTempFilePlugin>(*m_host, m_job);
}

void KPFDorvaJobCostCodeServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaGetJobCustomCostCodeWLFPlugin>(*m_host, m_job);
}

// file comes in with the host's choice and keeps it wherever no branch below assigns a new one.
void KPFDorvaJobGetWLFFilePlugin::doGetWLFFile(QString& file)
{
    // These older series are settled first, since their names are chosen elsewhere by template and
    // tax method.
    if (Utils::is2006SeriesID(m_job) || Utils::is2000SeriesID(m_job) || Utils::is2009SeriesID(m_job)) {
        file = Utils::getCostRatioWLFFile(m_job);
        return;
    }
    if (!Utils::is2018SeriesIDOr2019BQEsti(m_job))
        return;

    const QString folder = KPFInstallPathUtils::getRegionWLFPath(m_job->context()) + "统一设置费率/";
    const bool isSimple = Utils::isAVTJYMethod(m_job);
    if (Utils::isNeedFullCostRatioWay(m_job->model())) {
        // Needs both the option and the condition for the way. If one is missing the host's file
        // stays, and the branches below are not tried.
        if (m_job->option().hasField(pfnRateTypeID) &&
            m_job->service<IKPFRatioFilesService>().condition(ptnCostRatioWayDict))
            file =
                folder + (isSimple ? "Job_CostRatiosSetting_BQ_全费用.WLF" : "Job_CostRatiosSetting_BQ_全费用_AVT.WLF");
    } else if (!Utils::isBQEsti(m_job)) {
        file = folder + (isSimple ? "Job_CostRatiosSetting.WLF" : "Job_CostRatiosSetting_AVT.WLF");
    } else if (Utils::is2019BQEsti(m_job)) {
        // Puts the folder in front of the name that was passed in, so file has to arrive here as a
        // bare name.
        file = folder + file;
    } else {
        // Simplified VAT gives "Job_CostRatiosSetting_BQ.WLF", any other method the name ending in
        // "_BQ_AVT.WLF".
        file = folder + (isSimple ? "Job_CostRatiosSetting_BQ.WLF" : "Job_CostRatiosSetting_BQ_AVT.WLF");
    }
}
