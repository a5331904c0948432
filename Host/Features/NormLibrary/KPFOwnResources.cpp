/*
 * Adds resources to a project from the user's own data, either blank or copied from an existing
 * one. Both ways end in appendAs, which finds a free code, writes the given values over the record
 * and only then appends it.
 */
#include "Host/Features/NormLibrary/KPFOwnResources.h"

namespace {

WLXRecord appendAs(const WLXRecord& resource, const QString& code, const KPFOwnResourceInfo& info)
{
    resource.setAsString(pfnCode, KPFOwnResources::freeCode(resource.table(), code));
    resource.setAsString(pfnDescription, info.description);
    resource.setAsString(pfnUnit, info.unit);
    resource.setValue(pfnCostTypeID, info.costType);
    resource.setAsFloat(pfn_BudgetRate, info.price);
    resource.setAsFloat(pfn_MarketRate, info.price);
    // The prices before tax are emptied, so that a copy does not carry on those of its source
    // beside the new price.
    resource.setIsNull(pfn_BudgetPreTaxRate);
    resource.setIsNull(pfn_MarketPreTaxRate);
    if (info.taxRatio != 0)
        resource.setAsFloat(pfnTaxRatio, info.taxRatio);
    resource.table().append(resource);
    return resource;
}

} // namespace

QString KPFOwnResources::freeCode(const WLXTable& resources, const QString& code)
{
    QString free = code;
    // If "C01" is its own root code and is taken, "C01@1" is tried, then "C01@2": the number goes
    // on the root code, not on the last try.
    for (int number = 1; resources.locate(pfnCode, free); ++number)
        free = KPFResourceUtils::getRootCode(code) + '@' + intToStr(number);
    return free;
}

WLXRecord KPFOwnResources::create(const WLXTable& resources, const QString& code, const KPFOwnResourceInfo& info)
{
    return appendAs(resources.newRecord(), code, info);
}

WLXRecord KPFOwnResources::copy(const WLXRecord& resource, const KPFOwnResourceInfo& info)
{
    const WLXRecord copy = resource.table().newRecord();
    copy.assign(resource);
    return appendAs(copy, resource.asString(pfnCode), info);
}
