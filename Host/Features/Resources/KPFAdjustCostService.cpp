#include "Host/Features/Resources/KPFAdjustCostService.h"

#include "Host/Features/Resources/KPFResourceHooks.h"

QMap<QString, KPFLockedRate> IKPFAdjustCostService::adjustByFactor(const WLXRecordList& resources, double factor)
{
    auto& plugin = m_job.plugin<IKPFAdjustCostServicePlugin>();
    int precision = KPFSharePrecisionUtils::getPrecision(m_job.model(), pfnResRate);
    bool handled = false;
    plugin.call(&IKPFCustomMarketRatePrecisionPlugin::doCustomMarketRatePrecision, precision, handled);

    QMap<QString, KPFLockedRate> locked;
    WLXUpdateGuard update(m_job.model());
    for (const WLXRecord& resource : resources) {
        if (resource.asBoolean(pfnMarketRateLocked)) {
            KPFLockedRate& entry = locked[resource.asString(pfnCode)] = {resource.asFloat(pfnMarketRate)};
            plugin.call(&IKPFAfterAddJobShareResToLockRateResMapPlugin::doAfterAddJobShareResToLockRateResMap, resource,
                        entry);
        } else if (!resource.asBoolean(pfnRateBySum)) {
            adjust(resource, factor, precision);
        }
    }
    handled = false;
    plugin.call(&IKPFDealResFactorAfterAdjustPlugin::doDealResFactorAfterAdjust, m_job.model().table(ptnResource),
                handled);
    update.commit();
    return locked;
}

void IKPFAdjustCostService::adjust(const WLXRecord& resource, double factor, int precision)
{
    if (resource.isNull(pfnOriginalMarketRate)) {
        resource.setValue(pfnOriginalMarketRate, resource.value(ResField::CostRate));
        resource.setValue(pfnOriginalTaxMarketRate, resource.value(pfnMarketRate));
    }
    bool handled = false;
    m_job.plugin<IKPFResourceServicePlugin>().call(
        &IKPFRegionModifyMarketPriceValuePlugin::doRegionModifyMarketPriceValue, handled, resource.field(pfnFactor),
        factor);
    if (!handled) {
        const double price = fRound(resource.asFloat(pfnOriginalMarketRate) * factor, precision);
        KPFResourceUtils::modifyMarketPreTaxRate(resource, price, false, &m_job);
        resource.setAsFloat(pfn_Factor, factor);
    }
    KPFResourceUtils::setPriceSource(resource, c_sCMarketPriceStrBid);
}
