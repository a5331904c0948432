#pragma once

#include "Host/Screens/Bid/KPFBidSummaryWindow.h"
#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// The page "工程信息" of a building in a cost-index bid: the building's information above, its profile below.
class KPF_DORVA_EXPORT KPFDorvaBuildingSumGroupFrame : public KPFBaseBidProjectInfoGroupFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* factories) override;
};

class KPF_DORVA_EXPORT KPFDorvaBuildingInfoFrame : public KPFModuleFrame
{
    Q_OBJECT

protected:
    void showEvent(QShowEvent* event) override;
    void registerFrameFactory(IZKRFrameFactories* factories) override;
};

class KPF_DORVA_EXPORT KPFDorvaBuildingProfileGroupFrame : public KPFSlaveGroupFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* factories) override;
};

using KPFDorvaBuildingSumGroupFrameFactory = ZKRFrameFactory<KPFDorvaBuildingSumGroupFrame>;
using KPFDorvaBuildingInfoFrameFactory = ZKRFrameFactory<KPFDorvaBuildingInfoFrame>;
using KPFDorvaBuildingProfileGroupFrameFactory = ZKRFrameFactory<KPFDorvaBuildingProfileGroupFrame>;

/// Adds the page of the building's information to the building summary.
class KPF_DORVA_EXPORT KPFDorvaBuildingSumGroupFrameExtension : public ZKRFrameExtension
{
    Q_OBJECT

public:
    using ZKRFrameExtension::ZKRFrameExtension;

    /// Only a cost-index bid that keeps building information gets the page.
    static bool appliesTo(IZKRUIService* uiService);
    void customFrameFactory(IZKRFrameFactories* factories) override;
};
