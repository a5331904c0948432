/*
 * Ties a project's resource to a row of a provisional material list and gives it that row's name
 * and price. The link row keeps the resource's earlier values; deleting it, here or elsewhere,
 * sets off UnlinkTrigger in KPFResourceHooks.cpp, which writes values back from it.
 */
#include "Host/Features/Resources/KPFProvisionalUtils.h"

#include "Host/Base/KPFNumbers.h"
#include "Host/Features/Resources/KPFResourceHooks.h"

void KPFShareProvisionalUtils::connectProvisionalRelated(IKPFJobService& job, const WLXRecord& resource,
                                                         const WLXRecord& material)
{
    WLXUpdateGuard update(job.model());
    // The link reads the resource's values here, so it has to be written before the resource
    // changes; later it would keep the material's price as the old one.
    job.model()
        .table(ptnRelatedResDetail)
        .appendNew({{pfnProvisionalResourceID, material.id()},
                    {pfnResID, resource.id()},
                    {pfnBakDescription, resource.value(pfnDescription)},
                    {pfnBakSpec, resource.value(pfnSpec)},
                    {ResField::BakUnit, resource.value(pfnUnit)},
                    {pfn_BudgetRate, resource.value(pfn_BudgetRate)},
                    {pfn_MarketRate, resource.value(pfn_MarketRate)},
                    {pfn_MarketPreTaxRate, resource.value(pfn_MarketPreTaxRate)},
                    {pfn_TaxRatio, resource.value(pfnTaxRatio)}});
    // Pinned, so that a change of ratio moves the price with tax.
    if (job.isVat())
        resource.setValue(pfn_MarketPreTaxRate, resource.value(pfn_MarketPreTaxRate));
    resource.setAsBoolean(pfnIsProvisional, true);

    bool handled = false;
    job.plugin<IKPFResourceServicePlugin>().call(&IKPFCustomAssignProvisionalResPlugin::doCustomAssignProvisionalRes,
                                                 resource, material, handled);
    // Without a hook only the name is copied; the price below is set in either case.
    if (!handled)
        resource.setValue(pfnDescription, material.value(pfnDescription));
    KPFResourceUtils::modifyMarketPreTaxRate(resource, material.asFloat(job.isVat() ? pfnMarketPreTaxRate : pfnRate),
                                             false, &job);
    update.commit();
}

void KPFShareProvisionalUtils::disConnectProvisionalRelated(const WLXRecord& resource, const WLXRecord& material)
{
    const WLXRecord link = resource.model()
                               .table(ptnRelatedResDetail)
                               .locate({{pfnResID, resource.id()}, {pfnProvisionalResourceID, material.id()}});
    // A pair that is not linked is left alone.
    if (link)
        link.Delete();
}

void KPFShareProvisionalUtils::takePreTaxRateFromRate(const WLXRecord& material)
{
    // A row without a price keeps the price without tax that it has. For example, 200 with tax at
    // a ratio of 0.9 gives 180.
    if (!material.isNull(pfnRate))
        material.setAsFloat(pfnMarketPreTaxRate, fRound(material.asFloat(pfnRate) * material.asFloat(pfnTaxRatio), 6));
}
