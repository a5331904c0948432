#include "Host/Screens/Measures/KPFMeasurePage.h"

#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Measures/KPFMeasureGridFrame.h"

namespace {

class KPFMeasureModuleFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override { frames->add<KPFMeasureGridFrame>(fnMaster); }
};

} // namespace

void KPFMeasureGroupFrame::registerFrameFactory(IZKRFrameFactories* modules)
{
    modules->add<KPFMeasureModuleFrame>(fnMeasureModuleFrame, "措施项目");
}
