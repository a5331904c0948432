#include "Source/CostIndex/Building/KPFDorvaBuildingFrames.h"

#include "Host/Screens/KPFFrameURLs.h"
#include "Source/CostIndex/Building/KPFDorvaBuildingInfoGrid.h"
#include "Source/CostIndex/Building/KPFDorvaBuildingNames.h"
#include "Source/CostIndex/Building/KPFDorvaBuildingProfileGrid.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

using KPFDorvaBuildingInfoGridFrameFactory = ZKRFrameFactory<KPFDorvaBuildingInfoGridFrame>;
using KPFDorvaBuildingProfileGridFrameFactory = ZKRFrameFactory<KPFDorvaBuildingProfileGridFrame>;

namespace {

constexpr char fnBuildingInfo[] = "BuildingInfo";
constexpr char fnProfileGridFrame[] = "ProfileGridFrame";

} // namespace

void KPFDorvaBuildingSumGroupFrame::registerFrameFactory(IZKRFrameFactories* factories)
{
    factories->insert(-1, std::make_unique<KPFDorvaBuildingInfoFrameFactory>(fnBuildingInfo, "工程信息"));
}

void KPFDorvaBuildingInfoFrame::showEvent(QShowEvent* event)
{
    ZKRFrame::showEvent(event);
}

void KPFDorvaBuildingInfoFrame::registerFrameFactory(IZKRFrameFactories* factories)
{
    factories->insert(-1, std::make_unique<KPFDorvaBuildingInfoGridFrameFactory>(fnMaster));
    factories->insert(-1, std::make_unique<KPFDorvaBuildingProfileGroupFrameFactory>(fnSlaveGroup));
}

void KPFDorvaBuildingProfileGroupFrame::registerFrameFactory(IZKRFrameFactories* factories)
{
    factories->insert(-1, std::make_unique<KPFDorvaBuildingProfileGridFrameFactory>(fnProfileGridFrame, "工程特征"));
}

bool KPFDorvaBuildingSumGroupFrameExtension::appliesTo(IZKRUIService* uiService)
{
    const IKPFBidService* bid = dynamic_cast<IKPFBidService*>(uiService->getService());
    return bid && KPFDorvaUtils::is18Index(uiService->getService()) &&
           bid->model().findTable(pdnBusinessDB, KPFDorvaBuilding::tnBuildingProjectInfo);
}

void KPFDorvaBuildingSumGroupFrameExtension::customFrameFactory(IZKRFrameFactories* factories)
{
    factories->insert(-1, std::make_unique<KPFDorvaBuildingSumGroupFrameFactory>(fnBuildingSumGroupFrame, "工程信息"));
}
