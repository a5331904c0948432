#pragma once

#include "Host/UI/ZKRUIService.h"

/// The editor in which the measures and the other items of every unit project of a bid are worked on in one grid each.
/// It is offered for bids of 2019 BQ estimates.
class KPFMergedBidEditorWindow : public IKPFMergedBidEditorUIService
{
public:
    /// Throws when a frame cannot be built, for example for want of its grid setting.
    KPFMergedBidEditorWindow(IKPFBidService& bid, IZKRUIPluginFacade* region);

    /// Whether the bid is of the kind that has this editor: its unit projects are 2019 BQ estimates.
    static bool isOfferedFor(const IKPFBidService& bid);
};
