#include "Host/Screens/Measures/KPFMeasureSlaveFrames.h"

#include "Host/Engine/WLXFilter.h"
#include "Host/Project/KPFFieldNames.h"
#include "Host/Project/KPFTableNames.h"
#include "Host/Screens/Fees/KPFRateDetailFrames.h"
#include "Host/Screens/Job/KPFLMMDetailGridFrame.h"
#include "Host/Screens/Job/KPFUnitPriceAnalysisFrame.h"
#include "Host/Screens/KPFFrameURLs.h"

namespace {

/// What the current measure row's rate is made of: the fee lines of the template that prices a measure item or one of
/// its norm items, as below the sub-item works; for an item priced by a formula, its formula lines with their amounts.
class KPFMeasureRateDetailGridFrame : public KPFRateDetailGridFrame
{
protected:
    std::vector<WLXView> createViews() override
    {
        const WLXRecord item = masterRecord();
        if (item && item.table().fullName() == ptnCSXMMeasureItem) {
            const WLXView formula = item.model()
                                        .table(ptnCSXMFormulaEstiItem)
                                        .createView(wlxFilter("%1 = %2", WLXName{pfnMeasureItemID}, item.id()));
            if (formula.recordCount() > 0)
                return {formula};
        }
        return KPFRateDetailGridFrame::createViews();
    }
    QString getGridSettingFileName() override { return hostSettingFile("MeasureRateDetail.WLF"); }
};

} // namespace

void KPFMeasureSlaveGroupFrame::registerFrameFactory(IZKRFrameFactories* pages)
{
    pages->add<KPFLMMDetailPage>(fnLMMDetailPage, "工料机显示");
    pages->add<KPFMergedLMMDetailGridFrame>(fnMergedLMMDetailGridFrame, "工料机汇总");
    pages->add<KPFMeasureRateDetailGridFrame>(fnRateDetailGridFrame, "单价构成");
    if (getJobService()->pricingMode() == PricingMode::BQ)
        pages->add<KPFUnitPriceAnalysisFrame>(fnUnitPriceAnalysisFrame, "综合单价分析");
}
