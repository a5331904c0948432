/*
 * Registers the two grids of a page: resources priced by their components as the master, and the
 * component grid, which reads its mix from the master's current row.
 */
#include "Host/Screens/Resources/KPFMixResPage.h"

#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Resources/KPFMixComponentGridFrame.h"
#include "Host/Screens/Resources/KPFResourcePage.h"

namespace {

/// The mixes that the unit project uses and that are priced by their components.
class KPFMixResGridFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override
    {
        // Both flags must hold, so a mix that nothing refers to stays out, as does a resource
        // without components.
        return {getJobService()->model().table(ptnResource).createView("IsRefered and HasDetail")};
    }
    QString getGridSettingFileName() override { return hostSettingFile("MixResource.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFResourceGridHandler>(*getJobService());
    }
};

} // namespace

void KPFMixResModuleFrame::registerFrameFactory(IZKRFrameFactories* frames)
{
    frames->add<KPFMixResGridFrame>(fnMaster);
    frames->add<KPFMixComponentGridFrame>(fnMixResLMMDetailGridFrame);
}
