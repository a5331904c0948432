#pragma once

#include "Host/UI/ZKRFrame.h"

/// The bid-wide adjustment of the tax ratio, which this host does not offer; a region may take it off the ribbon.
inline constexpr char acAdjustTaxRatio[] = "AdjustTaxRatio";

/// The summary of a whole bid: its cost conditions, and what it costs by unit project and trade.
class KPFBidSummaryWindow : public IKPFBidSumUIService
{
public:
    /// Throws when a frame cannot be built, for example for want of its grid setting.
    KPFBidSummaryWindow(IKPFBidService& bid, IZKRUIPluginFacade* region);
};

/// The project information of a bid, as a group of pages. A region's page of a building's information derives from
/// it and registers its own pages in place of the host's.
class KPFBaseBidProjectInfoGroupFrame : public KPFGroupFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* factories) override;
};

/// What one building of a bid costs, by its unit projects. A region may add pages about the building; while the
/// window is open, the building is the bid's current node.
class KPFBuildingSummaryWindow : public IKPFBuildingSumUIService
{
public:
    /// Throws when a frame cannot be built, for example for want of its grid setting.
    KPFBuildingSummaryWindow(IKPFBidService& bid, const WLXRecord& building, IZKRUIPluginFacade* region);
};
