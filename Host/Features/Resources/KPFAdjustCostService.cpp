/*
 * Scales the market prices of a job's resources by a factor, starting from the price that each had
 * before its first adjustment. One pass keeps the starting prices and a second one sets the new
 * ones; locked resources are gathered for the caller with their price, and unlocked ones priced by
 * sum are passed over. Hooks may change the precision, take over the pricing of a resource and act
 * on the whole table at the end.
 */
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
    // Linked resources follow each other, so all starting prices are kept before any is changed.
    for (const WLXRecord& resource : resources) {
        if (resource.isNull(pfnOriginalMarketRate) && !resource.asBoolean(pfnMarketRateLocked) &&
            !resource.asBoolean(pfnRateBySum)) {
            resource.setValue(pfnOriginalMarketRate, resource.value(ResField::CostRate));
            resource.setValue(pfnOriginalTaxMarketRate, resource.value(pfnMarketRate));
        }
    }
    for (const WLXRecord& resource : resources) {
        // The lock is tested first, so a resource that is both locked and priced by sum is still
        // listed.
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
    bool handled = false;
    m_job.plugin<IKPFResourceServicePlugin>().call(
        &IKPFRegionModifyMarketPriceValuePlugin::doRegionModifyMarketPriceValue, handled, resource.field(pfnFactor),
        factor);
    if (!handled) {
        // With a kept price of 200, a factor of 1.1 gives 220 and a later one of 0.9 gives 180,
        // not 198.
        const double price = fRound(resource.asFloat(pfnOriginalMarketRate) * factor, precision);
        KPFResourceUtils::modifyMarketPreTaxRate(resource, price, false, &m_job);
        resource.setAsFloat(pfn_Factor, factor);
    }
    KPFResourceUtils::setPriceSource(resource, c_sCMarketPriceStrBid);
}
