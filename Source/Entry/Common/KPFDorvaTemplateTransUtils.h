#pragma once

#include "Host/Base/ZKRStringObjectList.h"
#include "Host/Features/Wizard/KPFNewWizardHooks.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// The name of a full-cost template is that of the standard one behind this folder.
inline constexpr char kFullCostFolder[] = "全费用模板\\";

/// The ratios that are sums of measure ratios, and no fees of their own.
namespace GrossRateType {
inline constexpr int MeasureSum = 1200;
inline constexpr int SafetySum = 1204;
} // namespace GrossRateType

/// Moves a unit project between the standard way of charging fees and the full-cost way, in which unit prices hold
/// all fees and the tax.
class KPF_DORVA_EXPORT KPFDorvaTemplateTransUtils
{
public:
    /// What a new full-cost job starts from. A member stays as it is where the guide offers nothing.
    using DefaultTemplates = KPFDefaultGrossRates;

    static KPFEstiType getEstiType(const WLXModel& model) { return KPFDorvaUtils::getEstiType(model); }
    /// -1 for a project that does not say.
    static int getRateType(const WLXModel& model);
    static bool hasAllFeeNode(const WLXRecord& node);

    static void addCostWayStyle(const WLXModel& model);
    static QString calcRatioSum(const ZKRStringObjectList& ratios, const QStringList& names, const QString& resultName);
    static void dealMeasureCostRatio(const WLXModel& model, const QString& tableName);
    static void deleteMesaureSumRatioItem(const WLXModel& model, const QString& tableName);

    static void fillTradeSummary(const WLXModel& model, RateType rateType, const WLXRecord& guideRow);
    static void setGrossRateID(const WLXTable& trades, const QStringList& ids, int templateID);
    /// The pattern makes a path of the folder (%1) and a template's name (%2).
    static void getDefaultGrossRate(const QString& pathPattern, const QString& folder, const WLXRecord& guideRow,
                                    const QStringList& allowedIDs, DefaultTemplates& defaults);
    static QString getSummaryTplFileName(const WLXRecord& guideRow, RateType rateType);
    static void updateTeplateName(const IKPFJobService* job);
};
