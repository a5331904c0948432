// In a 2006 BQ estimate under value-added tax, an adjustment by factor works on the prices without tax.

#include "Source/Resource/Hooks/KPFDorvaResourcePlugins.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

using namespace PriceRules;

namespace {

using Utils = KPFDorvaUtils;

class KPFDorvaCustomMarketRatePrecisionPlugin : public KPFDorvaJobHook<IKPFCustomMarketRatePrecisionPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomMarketRatePrecision(int& digits, bool& handled) override
    {
        // Without a job the host's own number of digits stands.
        if (!m_job)
            return;
        handled = true;
        // The digits follow the field being adjusted: the price without tax in a 2006 BQ estimate
        // under value-added tax, the general resource price otherwise.
        digits =
            precision(m_job->model(), Utils::is06SeriesBQEstiAVTTaxMethod(m_job) ? pfnMarketPreTaxRate : pfnResRate);
    }
};

class KPFDorvaDealResFactorAfterAdjustPlugin : public KPFDorvaJobHook<IKPFDealResFactorAfterAdjustPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doDealResFactorAfterAdjust(const WLXTable& resources, bool& handled) override
    {
        if (!Utils::is06SeriesBQEstiAVTTaxMethod(m_job))
            return;
        for (const WLXRecord& resource : resources.records()) {
            // Worked out once before either write, so both factor fields hold the same value, and
            // a null clears both.
            const WLXValue factor = factorOf(resource);
            resource.setValue(pfn_Factor, factor);
            resource.setValue(pfnFactor, factor);
        }
        // Set even when the table is empty, so the host does not work out factors of its own for
        // these jobs.
        handled = true;
    }

private:
    /// Null for a price that is not adjusted.
    static WLXValue factorOf(const WLXRecord& resource)
    {
        if (resource.isNull(pfnOriginalMarketRate))
            return {};
        const double original = resource.asFloat(pfnOriginalMarketRate);
        // A price of 220 over an original of 200 gives 1.1. An original of zero gives 0 instead of
        // a division by zero, and equal prices give 1, which the next line turns into null.
        const double factor = sameValue(original, 0) ? 0 : resource.asFloat(pfnMarketPreTaxRate) / original;
        return sameValue(factor, 1) ? WLXValue() : factor;
    }
};

class KPFDorvaAfterAddJobShareResToLockRateResMapPlugin
    : public KPFDorvaJobHook<IKPFAfterAddJobShareResToLockRateResMapPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterAddJobShareResToLockRateResMap(const WLXRecord& resource, KPFLockedRate& entry) override
    {
        // Replaces the price already in the entry; for other jobs the entry keeps it.
        if (Utils::is06SeriesBQEstiAVTTaxMethod(m_job))
            entry.price = resource.asFloat(pfnMarketPreTaxRate);
    }
};

} // namespace

void KPFDorvaAdjustCostServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaCustomMarketRatePrecisionPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaDealResFactorAfterAdjustPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterAddJobShareResToLockRateResMapPlugin>(*m_host, m_job);
}
