/*
 * Repairs an upgraded unit project according to its norm series and then refreshes its cost
 * ratios. The series picks one branch of repairs, which run together under an update guard;
 * projects of other series get no repair there. The ratios and the norm database selection follow
 * for each project once the guard's block has closed. The price repair rewrites its own input, so
 * it has to run once per upgraded file.
 */
#include "Source/Upgrade/KPFDorvaAfterJobUpdateBefore50.h"

#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Project/KPFPricing.h"
#include "Host/Project/KPFProject.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Upgrade/KPFDorvaUpgradeSteps.h"

namespace {

// These are bare file names. The folder of a reform is put in front of them when the option is
// written.
constexpr char kHefeiSummaryKept[] = "合肥通用模板(含工伤保险费、含独立费、扣除大型机械)";
constexpr char kHefeiSummaryOther[] = "合肥通用模板(含工伤保险费、含独立费、不扣大型机械)";
/// The folders of the Hefei summaries after each tax reform, by the tax adjustment.
const std::pair<int, const char*> kHefeiReformFolders[] = {{8, "16合肥营改增\\"}, {10, "18合肥增值税改\\"}};
constexpr int kUsageAmountDecimals = 7;

// Sets the decimals of usage amounts to 7, whatever the project had before, and leaves the 2006
// series out.
void repairPrecisionOption(const WLXModel& model)
{
    if (KPFDorvaUtils::is2006SeriesID(model))
        return;
    if (const WLXPropTable precision = model.findTable(ptnPrecisionOption); precision.hasField("UsageAmount"))
        precision.setAsInteger("UsageAmount", kUsageAmountDecimals);
}

// The market price is overwritten even where it already has a value, because PreTaxRate counts as
// the source here.
void dealMaterialForEvaluationPreTaxRate(const WLXModel& model)
{
    const WLXTable materials = model.findTable(ptnMaterialForEvaluation);
    if (materials && materials.hasField("PreTaxRate") && materials.hasField(pfnMarketPreTaxRate)) {
        for (const WLXRecord& material : materials.records())
            material.setValue(pfnMarketPreTaxRate, material.value("PreTaxRate"));
    }
}

/// Old files kept a modified market price without tax in the price with tax.
void dealResMarketPreTaxRate(const WLXModel& model)
{
    const WLXTable resources = model.findTable(ptnResource);
    // The step is limited to the general tax method; other projects keep their prices as stored.
    if (!resources || !resources.hasField("IsModifiedMarketRate") ||
        WLXPropTable(model.findTable(ptnOption)).asInteger(pfnTaxMethod) != int(TaxMethod::GeneralVat))
        return;
    const int preTaxDecimals = KPFSharePrecisionUtils::getPrecision(model, pfnMarketPreTaxRate);
    const int rateDecimals = KPFSharePrecisionUtils::getPrecision(model, pfnResRate);
    for (const WLXRecord& resource : resources.locateAll("IsModifiedMarketRate", true)) {
        // The price is read before either field is written, as both results derive from it. A
        // stored 90 with ratio 0.9 gives 90 for pfn_MarketPreTaxRate and 100 for pfn_MarketRate.
        // Running this twice would divide the price twice.
        const double price = fRound(resource.asFloat(pfn_MarketRate), rateDecimals, 1e-12);
        resource.setAsFloat(pfn_MarketPreTaxRate, fRound(price, preTaxDecimals, 1e-12));
        double ratio = resource.asFloat(pfnTaxRatio);
        // A ratio of zero counts as 1, which avoids a division by zero and leaves both prices
        // equal apart from rounding.
        if (sameValue(ratio, 0, 1e-12))
            ratio = 1;
        resource.setAsFloat(pfn_MarketRate, fRound(price / ratio, rateDecimals, 1e-12));
    }
}

void dealHeFeiSummaryTemplate(const WLXModel& model)
{
    const WLXPropTable option = model.findTable(ptnOption);
    const WLXPropTable optionEx = model.findTable(ptnOptionEx);
    if (!KPFDorvaUtils::isHeFeiJobTplName(model) || !option.hasField(pfnTaxAdjustID) ||
        !optionEx.hasField("SummaryTplFileName"))
        return;
    QString name = optionEx.asString("SummaryTplFileName");
    // The comparison expects a bare name. Whatever is not the first template, an empty name
    // included, is replaced by the second.
    if (!sameText(name, kHefeiSummaryKept))
        name = kHefeiSummaryOther;
    // The name is written only for the adjustments 8 and 10. With 8 the result is the first folder
    // followed by the name; with another adjustment the option keeps its old text.
    for (const auto& [adjustment, folder] : kHefeiReformFolders) {
        if (option.asInteger(pfnTaxAdjustID) == adjustment)
            optionEx.setAsString("SummaryTplFileName", folder + name);
    }
}

} // namespace

void KPFDorvaAfterJobUpdate_Before50::doAfterJobUpdate(IKPFJobDataProvider* /*provider*/, WLXModel model)
{
    {
        // The guard's block ends before the ratios are refreshed, so that work starts from
        // committed repairs.
        WLXUpdateGuard update(model);
        // A 2019 bill estimate shares the branch of the 2018 series, and this test comes first, so
        // such a project never reaches the branches below.
        if (KPFDorvaUtils::is2018SeriesID(model) || KPFDorvaUtils::is2019BQEsti(model)) {
            repairPrecisionOption(model);
            if (KPFDorvaUtils::isBQEsti(model))
                KPFDorvaUpgradeSteps::dealAdvancePayment(m_service->normDBList(), model);
        } else if (KPFDorvaUtils::is2006SeriesID(model)) {
            dealMaterialForEvaluationPreTaxRate(model);
            dealCostIndex(model);
            dealResMarketPreTaxRate(model);
            dealHeFeiSummaryTemplate(model);
        } else if (KPFDorvaUtils::is2009SeriesID(model)) {
            dealResMarketPreTaxRate(model);
        }
        update.commit();
    }
    KPFDorvaUtils::refreshCostRatios(model);
    KPFDorvaUtils::repairV4OptionNormDBSelectID(model);
}

void KPFDorvaAfterJobUpdate_Before50::dealCostIndex(const WLXModel& model)
{
    KPFDorvaUpgradeSteps::refreshCostIndex(
        model,
        KPFDorvaUpgradeSteps::costIndexTemplatePath(*m_service->getContextService(),
                                                    "%1NewWizard/清单计价/数据交换/造价指标_06序列.WLX"),
        [](int id) {
            return isOneOf(id, {1200, 1204, 1299});
        });
}
