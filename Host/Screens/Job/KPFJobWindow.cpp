#include "Host/Screens/Job/KPFJobWindow.h"

#include "Host/Screens/Fees/KPFFeePages.h"
#include "Host/Screens/Job/KPFBQPage.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Measures/KPFMeasurePage.h"
#include "Host/Screens/Others/KPFOtherPages.h"
#include "Host/Screens/Resources/KPFResourcePage.h"

namespace {

class KPFJobWorkSpaceFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* pages) override
    {
        pages->add<KPFBQGroupFrame>(fnBQGroupFrame, "分部分项");
        pages->add<KPFMeasureGroupFrame>(fnMeasureGroupFrame, "措施项目");
        pages->add<KPFOtherGroupFrame>(fnOtherGroupFrame, "其他项目");
        pages->add<KPFResSumGroupFrame>(fnResSumGroupFrame, "人材机汇总");
        pages->add<KPFCostRatioModuleFrame>(fnCostRatioModuleFrame, "取费设置");
        pages->add<KPFSummaryGroupFrame>(fnSummaryGroupFrame, "费用汇总");
    }
};

} // namespace

KPFJobWindow::KPFJobWindow(IKPFJobService& job, IZKRUIPluginFacade* region) : IKPFJobUIService(job)
{
    open(region, std::make_unique<KPFJobWorkSpaceFrame>(), fnJob);
}
