#pragma once

// The rules that every place which prices a resource shares. How the price with tax is rounded differs from place to
// place, so each caller names its own digits.

#include "Host/Features/Resources/KPFResourceNames.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace PriceRules {

/// The precision key of provisional materials and resource records under value-added tax.
inline constexpr char kPreTaxResRate[] = "PreTaxResRate";
/// Marks a resource while a change of its tax ratio is being passed on.
inline constexpr int kRatioChangeTag = 101;

inline bool is2006Or2009(const IKPFService* service)
{
    return KPFDorvaUtils::is2006SeriesID(service) || KPFDorvaUtils::is2009SeriesID(service);
}

inline bool isOldSeries(const KPFDorvaProject& project)
{
    return KPFDorvaUtils::is2006SeriesID(project) || KPFDorvaUtils::is2000SeriesID(project) ||
           KPFDorvaUtils::is2009SeriesID(project);
}

/// Whether the prices without tax are the ones that count when the price with tax or the ratio changes.
inline bool keepsPreTaxPrices(const IKPFService* service)
{
    return service->isVat() && service->option().asBoolean(ResField::KeepsPreTaxPrices);
}

inline int precision(const WLXModel& model, const QString& key)
{
    return KPFSharePrecisionUtils::getPrecision(model, key);
}

/// The digits of the price that the user enters.
inline int marketPrecision(const IKPFService* service, const WLXModel& model)
{
    return precision(model, service->isVat() ? pfnMarketPreTaxRate : pfnResRate);
}

inline double withTax(double preTaxPrice, const WLXRecord& resource, int digits)
{
    return fRound(preTaxPrice / KPFResourceUtils::effectiveTaxRatio(resource), digits);
}

inline void roundField(const WLXRecord& record, const QString& field, int digits)
{
    if (!valueOrNull(record, field).isNull())
        record.setAsFloat(field, fRound(record.asFloat(field), digits));
}

inline bool isOwnerSupplied(const WLXRecord& resource)
{
    return resource.as<SupplyType>(pfnSupplyTypeID) == SupplyType::Owner;
}

/// The resource's row in a table of links; empty when it has none, or there is no such table.
inline WLXRecord linkOf(const WLXRecord& resource, const WLXTable& links)
{
    return links.locate(pfnResID, resource.asInteger(pfnResID));
}

inline WLXRecord linkOf(const WLXRecord& resource, const QString& linkTable)
{
    return linkOf(resource, resource.model().findTable(linkTable));
}

/// Whether the market price was moved off the budget price, or the budget price was forced.
inline bool isRepriced(const WLXRecord& resource)
{
    return !sameValue(resource.asFloat(pfn_MarketRate), resource.asFloat(pfn_BudgetRate)) ||
           resource.asBoolean(pfnIsForceModifyBudgetRate);
}

inline QString ownerSupplyRefusal(bool is2006)
{
    return is2006 ? "该材料已被关联暂估或甲方评标材料，请先取消关联，再设置甲供材料."
                  : "该材料已被关联暂估或承包人材料，请先取消关联，再设置发包人材料.";
}

} // namespace PriceRules
