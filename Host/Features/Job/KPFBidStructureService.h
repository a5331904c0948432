#pragma once

#include "Host/Project/KPFService.h"
#include "Host/Project/KPFValues.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

/// Whether the bid takes a unit project of this business model.
using KPFAdmitUnitProject = std::function<bool(const WLXModel& jobModel)>;
/// Makes a unit project below the parent, once the model that it will have is admitted; null when it is not.
using KPFMakeUnitProject = std::function<IKPFJobService*(const WLXRecord& parent, const KPFAdmitUnitProject& admits)>;

/// Changes to the tree of a bid that the user makes: adding buildings, copying, importing, deleting and moving unit
/// projects, keeping a unit project and the bid in step, and the check of their codes before a filing or cost-index
/// e-bid. The region may refuse each step through its hooks. A refusal throws a KPFException with the user's message
/// and leaves the bid unchanged.
class IKPFBidStructureService
{
public:
    explicit IKPFBidStructureService(IKPFBidService& bid) : m_bid(bid) {}

    /// A building below the parent (the bid itself when none is given).
    WLXRecord addBuilding(const WLXRecord& parentNode, const QString& name);
    /// A copy of the unit project beside it, named after it.
    IKPFJobService& copyUnitProject(const WLXRecord& node);
    /// A copy of the building, named after it, with copies of its unit projects: below the parent when one is given,
    /// else beside it.
    WLXRecord copyBuilding(const WLXRecord& node, const WLXRecord& parentNode = {});
    /// The unit projects of another bid file, below the parent; those that the region refuses stay out. A bid that
    /// the region does not let take another whole is refused. When places in the file are given, only the unit
    /// projects at those places come.
    std::vector<IKPFJobService*> importUnitProjects(const WLXRecord& parentNode, const QString& path,
                                                    const QList<int>& chosen = {});
    /// A unit project made from a template job of the quick-job menu, below the parent. It is asked like one taken
    /// from another bid file: whether the region offers the template to this bid and lets a unit project stand below
    /// the parent, and whether the bid takes the job's model before it joins; then it takes the bid's options. The
    /// caller makes the unit project below the parent it is given (the wizard, from the template's norm database). A
    /// refusal leaves the bid unchanged: it throws, or, when the region has told the user itself, gives null.
    IKPFJobService* importTemplateJob(const WLXRecord& parentNode, const WLXRecord& templateJob,
                                      const KPFMakeUnitProject& make);
    /// The buildings of another bid file that can be imported, as node id and name, in the file's order.
    static std::vector<std::pair<int, QString>> buildingsIn(IKPFContextService& context, const QString& path);
    /// The building of another bid file with that node id, below the parent, with its unit projects. When the region
    /// refuses the other bid or any of the building's unit projects, it tells the user and nothing comes in (a null
    /// record).
    WLXRecord importBuilding(const WLXRecord& parentNode, const QString& path, int sourceNodeID);
    /// A bid keeps at least one unit project.
    void deleteUnitProject(const WLXRecord& node);
    /// Puts a unit project or building below another node; never below itself, and only where the region lets a new
    /// node of its kind stand.
    void moveNode(const WLXRecord& node, const WLXRecord& newParent);
    /// Moves a unit project or building one place up (a negative direction) or down among the nodes of its parent;
    /// false when it is first or last already.
    bool moveAmongSiblings(const WLXRecord& node, int direction);
    /// What the bid shows of a unit project follows the unit project.
    void syncUnitProjectToBid(IKPFJobService& job);
    /// The options that the bid sets for all its unit projects reach this one.
    void syncBidOptionsToUnitProject(IKPFJobService& job);
    /// The norm databases of the catalogue that the quick-job menu offers a new unit project from; none when the bid
    /// has no such menu.
    WLXRecordList quickJobTemplates();
    /// Whether every unit project has a code that the e-bid can name it by; the region tells the user why not.
    bool checkNodeCodes();

private:
    /// Whether the region lets the user add a node of this kind below the parent; throws the refusal otherwise.
    void requireNewNodeAllowed(NewBidNodeKind kind, const WLXRecord& parentNode, const QString& refusal);
    /// The other bid file, opened; throws the refusal when it is none.
    static std::unique_ptr<IKPFBidService> openOther(IKPFContextService& context, const QString& path);
    /// Whether the region lets another bid's nodes into this one.
    bool acceptsBid(const IKPFBidService& other);
    /// Whether the bid has a quick-job menu, and whether the region offers this template job on it.
    bool offersQuickJobs();
    bool offersTemplateJob(const WLXRecord& templateJob);
    /// Whether the region lets a unit project of another bid into this one.
    bool acceptsJob(const WLXModel& jobModel);
    /// A copy of a unit project of another bid, below the parent.
    IKPFJobService& takeUnitProject(const WLXRecord& parentNode, const IKPFJobService& job);
    /// A unit project that has come into the bid takes the bid's options and shows itself in the bid.
    void welcome(IKPFJobService& job);
    /// The bid notes the trades whose ratios the unit project uses, and the options that tell its main trade.
    void takeTradeRatios(IKPFJobService& job);

    IKPFBidService& m_bid;
};
