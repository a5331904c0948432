/*
 * Decides whether a changed record keeps its own trade or is moved to the one set in the project's
 * option table. The series picks the branch, and within it the record's table and norm database
 * settle the matter.
 */
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

/// In the 2009 series, the items of some norm databases are a trade of their own.
bool isOwnTradeIn2009(int normDBID, const WLXModel& model)
{
    if (isOneOf(normDBID, {NormDB::Building2009, NormDB::Installation2009}))
        return true;
    if (!KPFDorvaUtils::isBQEsti(model))
        return normDBID == NormDB::Municipal2009;
    // Under general VAT, a BQ estimate is left with just the two databases tested first.
    return !KPFDorvaUtils::isAVTTaxMethod(model) &&
           isOneOf(normDBID, {NormDB::HefeiMunicipal2009, NormDB::HefeiLandscape2009});
}

} // namespace

void KPFDorvaUtils::changeRecordTradeSummaryID(const WLXRecord& record, const WLXModel& model)
{
    if (!record.hasField(pfnTradeSummaryID) || is2006SeriesID(model))
        return;
    // Must come before the series branches, since the last one would overwrite the trade of
    // measure items.
    if (is18BQEstiStyle(model) && (record.isSelfName(ptnCSXMMeasureItem) || record.isSelfName(ptnCSXMNormItem)))
        return;

    const WLXPropTable option = model.findTable(ptnOption);
    const WLXValue mainTrade = option.value(pfnTradeSummaryID);
    if (is2009SeriesID(model)) {
        if (record.isSelfName(ptnNormItem) && !isOwnTradeIn2009(getDBIDByChangeRecord(record), model))
            record.setValue(pfnTradeSummaryID, mainTrade);
    } else if (is2000SeriesID(model) && getEstiType(model) == KPFEstiType::Norm) {
        if (!record.isSelfName(ptnFBFXNormItem))
            return;
        const int normDBID = getDBIDByChangeRecord(record);
        // Items from the 2000 or 2009 series databases keep their trade.
        if (!isOneOf(normDBID, c_l2000SeriesNormDBIDs) && !isOneOf(normDBID, c_l2009SeriesNormDBIDs))
            record.setValue(pfnTradeSummaryID, mainTrade);
    } else {
        const bool isBillItem = record.isSelfName(ptnFBFXBQItem) || record.isSelfName(ptnCSXMMeasureItem);
        const WLXValue trade =
            isBillItem && option.hasField(pfnBQTradeSummaryID) ? option.value(pfnBQTradeSummaryID) : mainTrade;
        // Writes only on a difference: with trade 3 stored and 3 wanted, the field is not set
        // again.
        if (record.asInteger(pfnTradeSummaryID) != trade.asInteger())
            record.setValue(pfnTradeSummaryID, trade);
    }
}

int KPFDorvaUtils::getDBIDByChangeRecord(const WLXRecord& record)
{
    const WLXRecord rule = record.masterRecord(pfnAddiCostRuleID);
    const WLXRecord cost = rule ? rule.masterRecord(pfnAddiCostID) : WLXRecord();
    // If either link is missing, the record's own database id is used.
    return (cost ? cost : record).asInteger(pfnDBID);
}
