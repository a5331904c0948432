#pragma once

#include "Host/UI/ZKRUIService.h"

/// The resource summary of a whole bid: every resource of its unit projects, each with the unit projects that use
/// it, and the adjustment of their market prices. An edit reaches every unit project that uses the resource.
class KPFBidResourceWindow : public IKPFBidSumUIService
{
public:
    /// Gathers the unit projects' resources; throws when a frame cannot be built.
    KPFBidResourceWindow(IKPFBidService& bid, IZKRUIPluginFacade* region);

    /// Shows the norm items of each unit project that use a resource of the summary, the one at `trace` current.
    /// Throws a KPFException with the user's message when no norm item uses it.
    void showNormItemForm(int resID, int trace);
};

/// The bid's resource summary group: the summary with the unit projects that use the chosen resource, and the
/// adjustment of market prices. The windows that show it own it through their frames.
ZKRFrame* newBidResourceGroupFrame();
/// The norm items of each unit project that use a resource of the bid's summary, in a form over the window.
/// Throws a KPFException with the user's message when no norm item uses it.
void showBidResourceNormItems(IZKRUIService& window, int resID, int trace);
