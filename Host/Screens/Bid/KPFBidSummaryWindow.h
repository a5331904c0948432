#pragma once

#include "Host/UI/ZKRUIService.h"

/// The bid-wide adjustment of the tax ratio, which this host does not offer; a region may take it off the ribbon.
inline constexpr char acAdjustTaxRatio[] = "AdjustTaxRatio";

/// The summary of a whole bid: its cost conditions, and what it costs by unit project and trade.
class KPFBidSummaryWindow : public IKPFBidSumUIService
{
public:
    /// Throws when a frame cannot be built, for example for want of its grid setting.
    KPFBidSummaryWindow(IKPFBidService& bid, IZKRUIPluginFacade* region);
};

/// What one building of a bid costs, by its unit projects.
class KPFBuildingSummaryWindow : public IKPFBuildingSumUIService
{
public:
    /// Throws when a frame cannot be built, for example for want of its grid setting.
    KPFBuildingSummaryWindow(IKPFBidService& bid, const WLXRecord& building, IZKRUIPluginFacade* region);
};
