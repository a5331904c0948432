/*
 * Keeps cost ratios at six decimals, copies fee-summary ratios into the trade ratios, and swaps
 * the sewage fee and the environmental tax as one cost condition asks. Ratios are rounded either
 * in bulk, for a whole table, or singly as they are typed. For the swap, followTaxCondition()
 * finds the condition once and hands it to switchTaxRow() for the fee summary and for the
 * templates of unit prices.
 */
#include "Source/CostRatio/KPFDorvaRatioRules.h"

#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Source/Entry/Common/KPFDorvaTemplateTransUtils.h"

namespace {

constexpr int kRatioDecimals = 6;
constexpr int kSewageFee = 802;
constexpr int kEnvironmentalTax = 991;

void switchTaxRow(const WLXTable& lines, const WLXRecord& condition)
{
    // With content 1 the search is for 802, the sewage fee, because that is the line to be turned
    // into 环境保护税. No such line means there is nothing to switch.
    const WLXRecord line =
        lines.locate(pfnGrossRateTypeID, condition.asInteger(pfnContent) != 0 ? kSewageFee : kEnvironmentalTax);
    if (!line)
        return;
    const QString name = taxFeeName(condition);
    line.setAsString(pfnDescription, name);
    if (const WLXRecord type = condition.model().findTable(ptnGrossRateTypeDict).locate(pfnDescription, name))
        line.setAsInteger(pfnGrossRateTypeID, type.id());
}

} // namespace

void roundCostRatios(const WLXTable& lines)
{
    for (const WLXRecord& line : lines.records()) {
        // An empty ratio stays null; rounding it would turn it into a number.
        if (!line.isNull(pfnCostRatio))
            line.setAsFloat(pfnCostRatio, fRound(line.asFloat(pfnCostRatio), kRatioDecimals));
    }
}

void roundTypedCostRatio(const IKPFJobService* job, QVariant& value)
{
    const QString text = KPFStrUtils::getEnglishString(value.toString()).trimmed();
    // Text that is no number passes unchanged, while 12.34567891 becomes 12.345679.
    if (KPFDorvaUtils::isBQEsti(job) && KPFDorvaUtils::is2018SeriesIDOr2019BQEsti(job) && isNumeric(text))
        value = floatToStr(fRound(strToFloat(text), kRatioDecimals));
}

void carrySummaryRatiosToTrade(const WLXTable& lines)
{
    if (!lines)
        return;
    const WLXModel model = lines.model();
    const int tradeID = KPFDorvaProject(model).option().asInteger(KPFDorvaUtils::isBQEsti(model) ? pfnBQTradeSummaryID
                                                                                                 : pfnTradeSummaryID);
    // In the full-cost way the measure and safety sums are passed over, so their trade ratios stay
    // as they are.
    const bool skipsSums = KPFDorvaUtils::isNeedFullCostRatioWay(model);
    for (const WLXRecord& line : lines.createRecordList("GrossRateTypeID <> NULL")) {
        if (!skipsSums ||
            !isOneOf(line.asInteger(pfnGrossRateTypeID), {GrossRateType::MeasureSum, GrossRateType::SafetySum}))
            KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(model.findTable(ptnTradeCostRatios), tradeID,
                                                               KPFCostRatiosSettingUtils::ratioEntry(line));
    }
}

WLXRecord taxCondition(const WLXModel& model)
{
    return model.findTable(ptnCostConditions).locate(pfnTableName, "HTRQ");
}

QString taxFeeName(const WLXRecord& condition)
{
    return condition.asInteger(pfnContent) != 0 ? "环境保护税" : "工程排污费";
}

void followTaxCondition(const IKPFJobService* job)
{
    if (!KPFDorvaUtils::isOnly2018SeriesID(job))
        return;
    const WLXModel model = job->model();
    const WLXRecord condition = taxCondition(model);
    if (!condition)
        return;
    switchTaxRow(model.findTable(ptnSummary), condition);
    // The unit-price templates are switched only in the full-cost way; otherwise the fee summary
    // is all that changes.
    if (!KPFDorvaUtils::isFullCostRatioWay(model))
        return;
    for (const WLXRecord& grossRate : model.findTable(ptnGrossRateTempletDict).locateAll("Catalog", 1))
        switchTaxRow(grossRate.asTable(pfnTempletDetail), condition);
}
