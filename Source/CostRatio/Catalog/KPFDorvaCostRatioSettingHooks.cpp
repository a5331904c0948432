/*
 * Keeps the two tax-adjustment ratios, types 1200 and 1204, out of the host's switching and
 * refreshing when the job shows VAT as simple. Both hooks ask the same test of the job first and
 * then only ever set the host's flag to false, so for any other row or field the answer that came
 * in stands.
 */
#include "Source/CostRatio/Catalog/KPFDorvaCostRatioPlugins.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

using Utils = KPFDorvaUtils;

constexpr int kTaxAdjustment = 1200;
constexpr int kSimpleTaxAdjustment = 1204;

/// Under VAT shown as simple the two tax adjustments are the project's own, outside the 2019 estimate style.
bool keepsTaxAdjustmentsApart(const IKPFJobService* job)
{
    return !Utils::is18BQEstiStyle(job->model()) && job->taxMethod() == TaxMethod::VatShownAsSimple;
}

class KPFDorvaQueryNeedSwitchRatioByFieldPlugin : public KPFDorvaJobHook<IKPFQueryNeedSwitchRatioByFieldPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryNeedSwitchRatioByField(const WLXTable& table, const WLXRecord&, QString& fieldName,
                                       bool& needSwitch) override
    {
        if (!table || !keepsTaxAdjustmentsApart(m_job))
            return;
        // A template's detail is a nested table, so it is known by its full name "Owner.Field",
        // while the summary is known by its short name. In a BQ estimate only the summary counts.
        const bool templateLines =
            sameText(table.fullName(), QString(ptnGrossRateTempletDict) + '.' + pfnTempletDetail) &&
            m_job->estiType() != KPFEstiType::BQ;
        if (!sameText(table.name(), ptnSummary) && !templateLines)
            return;
        // The field arrives as a ratio name such as "Ratio1204", so the types are turned into
        // names before comparing.
        if (fieldName == KPFCostRatiosSettingUtils::ratioName(kTaxAdjustment) ||
            fieldName == KPFCostRatiosSettingUtils::ratioName(kSimpleTaxAdjustment))
            needSwitch = false;
    }
};

class KPFDorvaQueryNeedRefreshCostRatioPlugin : public KPFDorvaJobHook<IKPFQueryNeedRefreshCostRatioPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryNeedRefreshCostRatio(const WLXField& field, bool& needRefresh) override
    {
        if (!field || !keepsTaxAdjustmentsApart(m_job))
            return;
        const WLXRecord line = field.record();
        if (!sameText(line.table().name(), ptnSummary) || !sameText(field.fieldName(), pfnCostRatio))
            return;
        const int type = line.asInteger(pfnGrossRateTypeID);
        if (type == kSimpleTaxAdjustment || type == kTaxAdjustment)
            needRefresh = false;
    }
};

} // namespace

void KPFDorvaCostRatioSettingServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaQueryNeedSwitchRatioByFieldPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryNeedRefreshCostRatioPlugin>(*m_host, m_job);
}
