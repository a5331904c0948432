#pragma once

#include "Host/Project/KPFService.h"

/// Changes to the tree of a bid that the user makes: copying, importing, deleting and moving unit projects, and the
/// check of their codes before a filing or cost-index e-bid. The region may refuse each step through its hooks. A
/// refusal throws a KPFException with the user's message and leaves the bid unchanged.
class IKPFBidStructureService
{
public:
    explicit IKPFBidStructureService(IKPFBidService& bid) : m_bid(bid) {}

    /// A copy of the unit project beside it, named after it.
    IKPFJobService& copyUnitProject(const WLXRecord& node);
    /// The unit projects of another bid file, below the parent; those that the region refuses stay out.
    std::vector<IKPFJobService*> importUnitProjects(const WLXRecord& parentNode, const QString& path);
    /// A bid keeps at least one unit project.
    void deleteUnitProject(const WLXRecord& node);
    /// Puts a unit project or building below another node; never below itself.
    void moveNode(const WLXRecord& node, const WLXRecord& newParent);
    /// Whether every unit project has a code that the e-bid can name it by; the region tells the user why not.
    bool checkNodeCodes();

private:
    IKPFBidService& m_bid;
};
