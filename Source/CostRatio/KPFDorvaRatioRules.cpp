#include "Source/CostRatio/KPFDorvaRatioRules.h"

#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Source/Entry/Common/KPFDorvaTemplateTransUtils.h"

namespace {

constexpr int kRatioDecimals = 6;

} // namespace

void roundCostRatios(const WLXTable& lines)
{
    for (const WLXRecord& line : lines.records()) {
        if (!line.isNull(pfnCostRatio))
            line.setAsFloat(pfnCostRatio, fRound(line.asFloat(pfnCostRatio), kRatioDecimals));
    }
}

void roundTypedCostRatio(const IKPFJobService* job, QVariant& value)
{
    const QString text = KPFStrUtils::getEnglishString(value.toString()).trimmed();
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
    const bool skipsSums = KPFDorvaUtils::isNeedFullCostRatioWay(model);
    for (const WLXRecord& line : lines.createRecordList("GrossRateTypeID <> NULL")) {
        if (!skipsSums ||
            !isOneOf(line.asInteger(pfnGrossRateTypeID), {GrossRateType::MeasureSum, GrossRateType::SafetySum}))
            KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(model.findTable(ptnTradeCostRatios), tradeID,
                                                               KPFCostRatiosSettingUtils::ratioEntry(line));
    }
}
