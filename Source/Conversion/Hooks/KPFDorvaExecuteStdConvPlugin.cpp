/*
 * Swaps the new concrete of a standard conversion for a copy that carries the price difference to
 * the old concrete. doAfterExecuteStdConv picks the item's records that replace one listed
 * concrete by another and has pricedCopy prepare each copy. The item's detail and the record's
 * texts are then pointed at that copy. The difference is a component line of a money resource
 * priced at 1, so its usage is the amount itself.
 */
#include "Source/Conversion/Hooks/KPFDorvaExecuteStdConvPlugin.h"

#include "Host/Features/Conversion/KPFNormConvService.h"
#include "Source/Conversion/Common/KPFDorvaConvHistory.h"

namespace {

constexpr char kDifferenceCode[] = "CLFBC";

// Gives a value only for a standard conversion whose two remarks both start with the wording of a
// resource replacement. The first letter of the conversion text is put in upper case before
// parsing, the rest stays as it is.
std::optional<KPFDorvaReplacement> standardReplacement(const WLXRecord& record)
{
    if (record.as<KPFConvReason>(pfnSource) != KPFConvReason::Standard ||
        !record.asString(pfnShortRemark).startsWith("换为") || !record.asString(pfnRemark).startsWith("把人材机"))
        return std::nullopt;
    const QString text = record.asString(pfnConvString);
    return KPFDorvaReplacement::parse(text.left(1).toUpper() + text.mid(1));
}

} // namespace

void KPFDorvaExecuteStdConvPlugin::doAfterExecuteStdConv(const WLXRecord& normItem)
{
    const QString path = KPFInstallPathUtils::getRegionWLXPath(m_job->context()) + "Conv/ConcreteStdConv.WLX";
    // The cheap test of the four databases comes first, so that for any other book the disk is not
    // touched and no model is loaded.
    if (!isOneOf(m_job->mainNormDBID(), {NormDB::HefeiBuilding2000, NormDB::HefeiDecoration2000, NormDB::Repair1993,
                                         NormDB::Decoration2000}) ||
        !fileExists(path))
        return;
    const WLXModel file = KPFShareWLXUtils::loadWLXModel(path);
    // The item's own database is part of the key; an equal code listed for another database does
    // not count.
    const auto isListed = [&](const char* table, const QString& code) {
        return bool(file.findTable(table).locate({{pfnCode, code}, {pfnDBID, normItem.asInteger(pfnDBID)}}));
    };
    const auto isConcrete = [&](const QString& code) {
        return !code.isEmpty() &&
               isListed("ConcreteDict", code.contains('@') ? code.left(code.indexOf('@') + 1) : code);
    };
    if (!isListed(ptnNormItem, normItem.asString(pfnCode)))
        return;

    for (const WLXRecord& record : IKPFNormConvService::records(normItem)) {
        const auto change = standardReplacement(record);
        // A new code with '@' already names a copy, so running the hook again does not make a copy
        // of a copy.
        if (!change || !isConcrete(change->oldCode) || !isConcrete(change->newCode) || change->newCode.contains('@'))
            continue;
        const WLXRecord newRes = resources().locate(pfnCode, change->newCode);
        if (!newRes)
            return;
        const WLXRecord oldRes = resources().locate(pfnCode, change->oldCode);
        if (!oldRes)
            continue;

        const WLXRecord copy = pricedCopy(oldRes, newRes);
        // Only this item's detail moves to the copy. Other items that use the plain concrete keep
        // it, and with it their price.
        if (const WLXRecord detail = normItem.table()
                                         .sibling(ptnLMMDetail)
                                         .locate({{pfnNormItemID, normItem.id()}, {pfnResID, newRes.id()}}))
            detail.setAsInteger(pfnResID, copy.id());
        // Both texts must name the copy, as the item no longer holds the plain concrete. With
        // "C30" replaced by "C30@1", each mention of the new code changes.
        for (const char* field : {pfnConvString, pfnRemark})
            record.setAsString(field, record.asString(field).replace(change->newCode, copy.asString(pfnCode)));
    }
}

// One resource serves the whole job. Both rates are 1, so a line with a usage of -25 lowers the
// price of its concrete by 25.
WLXRecord KPFDorvaExecuteStdConvPlugin::differenceResource() const
{
    if (const WLXRecord existing = resources().locate(pfnCode, kDifferenceCode))
        return existing;
    return resources().appendNew({{pfn_BudgetRate, 1},
                                  {pfn_MarketRate, 1},
                                  {pfnCode, kDifferenceCode},
                                  {pfnUnit, CMoneyUnit},
                                  {pfnIsDeltaRes, true},
                                  {pfnCostTypeID, CostType::Material},
                                  {pfnDescription, "材料费补差"}});
}

// Even a mere search creates the difference resource when the job has none, because its ID is part
// of the key.
WLXRecord KPFDorvaExecuteStdConvPlugin::differenceLine(const WLXRecord& concrete) const
{
    return m_job->model()
        .table(ptnMixResLMMDetail)
        .locate({{pfnMasterResID, concrete.id()}, {pfnResID, differenceResource().id()}});
}

// Prefers a copy that nothing refers to, which keeps the numbers from growing with every
// conversion. Otherwise it takes the first free number: with C30@1 and C30@2 in use, the new one
// is C30@3.
WLXRecord KPFDorvaExecuteStdConvPlugin::unusedCopyOf(const WLXRecord& concrete) const
{
    const QString code = concrete.asString(pfnCode);
    if (const WLXRecord unused = resources().locateEx(wlxFilter("(Code like '%1@%') and (not IsRefered)", code)))
        return unused;

    int number = 1;
    while (resources().locate(pfnCode, code + '@' + intToStr(number)))
        ++number;
    const WLXRecord copy = resources().newRecord();
    copy.assign(concrete);
    copy.setAsString(pfnCode, code + '@' + intToStr(number));
    resources().append(copy);
    const WLXTable components = m_job->model().table(ptnMixResLMMDetail);
    // The component lines are copied as well, so that a difference line set on the copy never
    // alters the original mix.
    for (const WLXRecord& component : concrete.detailRecords(components, pfnMasterResID)) {
        const WLXRecord line = components.newRecord();
        line.assign(component);
        line.setAsInteger(pfnMasterResID, copy.id());
        components.append(line);
    }
    return copy;
}

WLXRecord KPFDorvaExecuteStdConvPlugin::pricedCopy(const WLXRecord& oldRes, const WLXRecord& newRes) const
{
    const WLXRecord ownLine = differenceLine(newRes);
    const WLXRecord copy = unusedCopyOf(newRes);
    // A concrete whose rate is the sum of its components takes no market price from the old one.
    const bool hasOwnPrice = !newRes.asBoolean(pfnRateBySum);
    const auto differenceIn = [&](const char* rate) {
        return oldRes.asFloat(rate) - newRes.asFloat(rate) + (ownLine ? ownLine.asFloat(pfnUsage) : 0);
    };

    // Under any other tax method the difference stays 0 and the copy is returned without a change
    // of price.
    double difference = 0;
    if (m_job->taxMethod() == TaxMethod::BusinessTax) {
        difference = differenceIn(pfnBudgetRate);
        if (hasOwnPrice)
            copy.setValue(pfn_MarketRate, oldRes.value(pfnMarketRate));
    } else if (m_job->taxMethod() == TaxMethod::GeneralVat) {
        copy.setValue(pfn_BudgetRate, oldRes.value(pfn_BudgetRate));
        difference = differenceIn(pfnBudgetPreTaxRate);
        if (hasOwnPrice)
            KPFDorvaUtils::copyInfos({pfn_MarketPreTaxRate, pfnTaxRatio}, oldRes, copy);
    }

    if (sameValue(difference, 0))
        return copy;
    // A copied or reused mix may already have the line; a second one would count the difference
    // twice.
    if (const WLXRecord line = differenceLine(copy))
        line.setAsFloat(pfnUsage, difference);
    else
        m_job->model()
            .table(ptnMixResLMMDetail)
            .appendNew({{pfnMasterResID, copy.id()}, {pfnResID, differenceResource().id()}, {pfnUsage, difference}});
    return copy;
}
