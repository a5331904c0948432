/*
 * Builds the sub-item works page by registration: the group frame holds one module frame, which
 * puts the items grid in the master place and a group of detail pages in the slave place. Which
 * detail pages that group offers depends on the pricing mode of the job.
 */
#include "Host/Screens/Job/KPFBQPage.h"

#include "Host/Screens/Fees/KPFRateDetailFrames.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Job/KPFItemSlaveFrames.h"
#include "Host/Screens/Job/KPFLMMDetailGridFrame.h"
#include "Host/Screens/Job/KPFUnitPriceAnalysisFrame.h"
#include "Host/Screens/KPFFrameURLs.h"

namespace {

class KPFBQSlaveGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* pages) override
    {
        pages->add<KPFLMMDetailPage>(fnLMMDetailPage, "工料机显示");
        pages->add<KPFMergedLMMDetailGridFrame>(fnMergedLMMDetailGridFrame, "工料机汇总");
        // Outside BQ pricing neither this page nor the unit price analysis is registered. The mode
        // is read at registration, not when a page is shown.
        if (getJobService()->pricingMode() == PricingMode::BQ)
            pages->add<KPFBQSpecAndWorkScopeFrame>(fnSpecAndWorkScopeSlaveFrame, "特征及内容");
        pages->add<KPFQuantityDetailFrame>(fnQuantityDetailFrame, "工程量明细");
        pages->add<KPFRateDetailGridFrame>(fnRateDetailGridFrame, "单价构成");
        // The mode is tested a second time so that this page is registered after the rate details.
        if (getJobService()->pricingMode() == PricingMode::BQ)
            pages->add<KPFUnitPriceAnalysisFrame>(fnUnitPriceAnalysisFrame, "综合单价分析");
    }
};

class KPFBQModuleFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override
    {
        frames->add<KPFBQGridFrame>(fnMaster);
        frames->add<KPFBQSlaveGroupFrame>(fnSlave);
    }
};

} // namespace

void KPFBQGroupFrame::registerFrameFactory(IZKRFrameFactories* modules)
{
    modules->add<KPFBQModuleFrame>(fnBQModuleFrame, "分部分项");
}
