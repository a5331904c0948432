#pragma once

#include "Host/UI/ZKRUIService.h"

/// The summary of a whole bid: its cost conditions, and what it costs by unit project and trade.
class KPFBidSummaryWindow : public IKPFBidSumUIService
{
public:
    /// Throws when a frame cannot be built, for example for want of its grid setting.
    KPFBidSummaryWindow(IKPFBidService& bid, IZKRUIPluginFacade* region);
};
