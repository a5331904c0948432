#pragma once

#include "Host/Screens/Bid/KPFBidSummaryWindow.h"
#include "Host/Screens/Job/KPFJobWindow.h"

class KPFMergedBidEditorWindow;
class KPFBidResourceWindow;

/// The window of a bid: the tree of its unit projects, beside the window of the one that is chosen.
class KPFBidWindow : public IKPFBidUIService
{
public:
    /// Throws when a frame cannot be built, for example for want of its grid setting.
    KPFBidWindow(IKPFBidService& bid, IZKRUIPluginFacade* region);

    /// Chooses the unit project in the tree.
    KPFJobWindow& showJob(IKPFJobService& job);
    /// Chooses the bid itself in the tree.
    KPFBidSummaryWindow& showSummary();
    /// The unit project chosen in the tree; null for the bid or a building.
    IKPFJobService* currentJob() const;
    /// The node chosen in the tree: the bid, a building or a unit project.
    WLXRecord currentNode() const;
    /// Chooses a building in the tree.
    KPFBuildingSummaryWindow& showBuilding(const WLXRecord& building);
    /// Shows the measures and other items of all unit projects in one editor; null for a bid that has none.
    KPFMergedBidEditorWindow* showMergedEditor();
    /// Shows the resources of all unit projects in one summary.
    KPFBidResourceWindow& showResources();
    /// What the region answers the bid's navigation workspace, such as whether one of its commands is offered.
    QVariant workspaceOption(const QString& key) const;
};
