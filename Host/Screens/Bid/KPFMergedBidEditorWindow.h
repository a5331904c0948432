#pragma once

#include "Host/UI/ZKRUIService.h"

/// The editor in which the measures, the other items and the material lists of every unit project of a bid are worked
/// on in one grid each, beside the bid's resource summary. It is offered for bids of 2019 BQ estimates.
class KPFMergedBidEditorWindow : public IKPFMergedBidEditorUIService
{
public:
    /// Throws when a frame cannot be built, for example for want of its grid setting.
    KPFMergedBidEditorWindow(IKPFBidService& bid, IZKRUIPluginFacade* region);

    /// Whether the bid is of the kind that has this editor: its unit projects are 2019 BQ estimates.
    static bool isOfferedFor(const IKPFBidService& bid);

    /// As the bid's resource summary shows them: the norm items of each unit project that use a resource.
    void showNormItemForm(int resID, int trace);
};
