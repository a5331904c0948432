/*
 * Changes the tree of a bid: adds, copies, imports, moves and deletes its buildings and unit
 * projects. An operation first checks the nodes it is given, then asks the region's hooks where
 * they have a say, and only then touches the bid. Wrong nodes and forbidden places throw an
 * exception with a text for the user, whereas a bid or unit project that the region turns down
 * gives an empty result. Unit projects that are copied, imported or made from a template end in
 * the same exchange with the bid, options downwards first and ratios upwards after.
 */
#include "Host/Features/Job/KPFBidStructureService.h"

#include "Host/Engine/WLXPersistent.h"
#include "Host/Features/Fees/KPFCostRatioCatalog.h"
#include "Host/Features/Job/KPFBidProjectService.h"

#include <QFileInfo>

#include <algorithm>

namespace {

IKPFBidProjectServicePlugin& hooksOf(IKPFBidService& bid)
{
    return bid.plugin<IKPFBidProjectServicePlugin>();
}

QString classificationOf(const WLXModel& bid)
{
    const WLXTable options = bid.findTable(ptnBidOption);
    return options && options.first() ? options.first().asString(pfnBidClassificationID) : QString();
}

// An absent record counts as no unit project, so callers need no check of their own.
bool isUnitProject(const WLXRecord& node)
{
    return node && node.as<NodeType>(pfnNodeType) == NodeType::UnitProject;
}

} // namespace

// A new node is allowed unless a hook says otherwise. The caller words the refusal, and must call
// this before it changes the bid, since the refusal is an exception.
void IKPFBidStructureService::requireNewNodeAllowed(NewBidNodeKind kind, const WLXRecord& parentNode,
                                                    const QString& refusal)
{
    bool allowed = true;
    hooksOf(m_bid).call(&IKPFBeforeNewBidStruRulePlugin::doBeforeNewBidStruRule, int(kind), parentNode, allowed);
    if (!allowed)
        throw KPFException(refusal);
}

// Without a parent the building goes below the root.
WLXRecord IKPFBidStructureService::addBuilding(const WLXRecord& parentNode, const QString& name)
{
    const WLXRecord parent = parentNode ? parentNode : m_bid.rootNode();
    if (isUnitProject(parent))
        throw KPFException("不能在单位工程下新建单项工程。");
    requireNewNodeAllowed(NewBidNodeKind::Building, parent,
                          QString("“%1”下不能再新建单项工程。").arg(parent.asString(pfnNodeName)));
    WLXUpdateGuard update(m_bid.model());
    const WLXRecord building = m_bid.addBuilding(name);
    // The new building is hung below the wanted parent within the same update that creates it, so
    // the two changes are committed together.
    building.setValue(pfnPID, parent.id());
    update.commit();
    return building;
}

// The copy stands below the same parent as its source and works on a clone of the model, so later
// edits of one do not reach the other.
IKPFJobService& IKPFBidStructureService::copyUnitProject(const WLXRecord& node)
{
    IKPFJobService* job = isUnitProject(node) ? m_bid.job(node.id()) : nullptr;
    if (!job)
        throw KPFException("请先选择要复制的单位工程。");
    IKPFJobService& copy = m_bid.addUnitProject(node.masterRecord(pfnPID), node.asString(pfnNodeName) + "(复制)",
                                                WLXModelPersistent::clone(job->model()));
    // The norm trade name is kept on the bid's node and not in the cloned model, so it is carried
    // over by hand. It is set before `welcome`, whose hooks receive this node.
    copy.bidNode().setValue(pfnNormTradeName, node.value(pfnNormTradeName));
    welcome(copy);
    return copy;
}

// Copies the building and the unit projects directly below it; child nodes of another type are
// left out. Without a parent the copy stands beside its source. Only the building's name gets the
// suffix, its unit projects keep theirs.
WLXRecord IKPFBidStructureService::copyBuilding(const WLXRecord& node, const WLXRecord& parentNode)
{
    if (!node || node.as<NodeType>(pfnNodeType) != NodeType::Building)
        throw KPFException("请先选择要复制的单项工程。");
    const WLXRecord copy =
        addBuilding(parentNode ? parentNode : node.masterRecord(pfnPID), node.asString(pfnNodeName) + "(复制)");
    for (const WLXRecord& child : m_bid.model().table(ptnBidNode).locateAll(pfnPID, node.id())) {
        IKPFJobService* job = isUnitProject(child) ? m_bid.job(child.id()) : nullptr;
        if (!job)
            continue;
        IKPFJobService& unit =
            m_bid.addUnitProject(copy, child.asString(pfnNodeName), WLXModelPersistent::clone(job->model()));
        unit.bidNode().setValue(pfnNormTradeName, child.value(pfnNormTradeName));
        welcome(unit);
    }
    // The hook comes last, when the copy's unit projects are in place for the region to find.
    hooksOf(m_bid).call(&IKPFAfterCopyBuildingPlugin::doAfterCopyBuilding, node.id(), copy.id());
    return copy;
}

// The caller owns the opened bid. Its records and unit projects must not be used after it is
// released, which is why imports take clones.
std::unique_ptr<IKPFBidService> IKPFBidStructureService::openOther(IKPFContextService& context, const QString& path)
{
    if (!IKPFBidService::isBidFile(path))
        throw KPFException(QString("“%1”不是项目文件，无法导入。").arg(QFileInfo(path).fileName()));
    return IKPFBidService::open(context, path);
}

bool IKPFBidStructureService::acceptsBid(const IKPFBidService& other)
{
    // Bids of one classification go together; the region may widen that, and tells the user when it refuses.
    bool sameKind = sameText(classificationOf(other.model()), classificationOf(m_bid.model()));
    // The hook receives the result of the comparison and may turn it either way.
    hooksOf(m_bid).call(&IKPFQueryCanAddBidToBidPlugin::doQueryCanAddBidToBid, other.model(), sameKind);
    return sameKind;
}

bool IKPFBidStructureService::acceptsJob(const WLXModel& jobModel)
{
    bool allowed = true;
    hooksOf(m_bid).call(&IKPFQueryCanAddJobToBidPluginEx::doQueryCanAddJobToBidEx, jobModel, allowed);
    return allowed;
}

// Takes a clone, so the new unit project outlives the bid that it came from. The source's node
// gives only the name.
IKPFJobService& IKPFBidStructureService::takeUnitProject(const WLXRecord& parentNode, const IKPFJobService& job)
{
    IKPFJobService& unit =
        m_bid.addUnitProject(parentNode, job.bidNode().asString(pfnNodeName), WLXModelPersistent::clone(job.model()));
    welcome(unit);
    return unit;
}

// `chosen` holds places in the other bid's list of unit projects, counted from 0, and an empty
// list means all of them: 0 and 2 out of three take the first and the third. A unit project that
// the region refuses is left out while the others still come in.
std::vector<IKPFJobService*> IKPFBidStructureService::importUnitProjects(const WLXRecord& parentNode,
                                                                         const QString& path, const QList<int>& chosen)
{
    const std::unique_ptr<IKPFBidService> other = openOther(m_bid.context(), path);
    // The other bid comes in as a whole, from its own project node; the region says which bids take a whole one.
    bool importable = true;
    hooksOf(m_bid).call(&IKPFQueryCanImport::doQueryCanImport, other.get(), other->rootNode(), importable);
    if (!importable)
        throw KPFException(QString("当前项目不能整体导入“%1”中的单位工程。").arg(QFileInfo(path).fileName()));
    requireNewNodeAllowed(
        NewBidNodeKind::UnitProject, parentNode,
        QString("“%1”下不能直接放单位工程，请先选择单项工程。").arg(parentNode.asString(pfnNodeName)));
    if (!acceptsBid(*other))
        return {};
    // Every unit project is asked before any is added, so that a refusal leaves nothing half imported.
    std::vector<IKPFJobService*> accepted;
    const std::vector<IKPFJobService*> jobs = other->jobs();
    for (int place = 0; place < int(jobs.size()); ++place) {
        IKPFJobService* job = jobs[place];
        if ((chosen.isEmpty() || chosen.contains(place)) && acceptsJob(job->model()))
            accepted.push_back(job);
    }
    std::vector<IKPFJobService*> added;
    // The result points to the new unit projects of this bid; those in `accepted` end with the
    // other bid when the method returns.
    for (IKPFJobService* job : accepted)
        added.push_back(&takeUnitProject(parentNode, *job));
    return added;
}

// Lists the buildings at every depth of the other bid's tree. The ids are those of that file, and
// `importBuilding` expects one of them as its source node.
std::vector<std::pair<int, QString>> IKPFBidStructureService::buildingsIn(IKPFContextService& context,
                                                                          const QString& path)
{
    const std::unique_ptr<IKPFBidService> other = openOther(context, path);
    std::vector<std::pair<int, QString>> buildings;
    for (const WLXRecord& node : other->model().table(ptnBidNode).records()) {
        if (node.as<NodeType>(pfnNodeType) == NodeType::Building)
            buildings.emplace_back(node.id(), node.asString(pfnNodeName));
    }
    return buildings;
}

// Gives an empty record when the region refuses the bid or one of the building's unit projects. A
// wrong source or place throws instead.
WLXRecord IKPFBidStructureService::importBuilding(const WLXRecord& parentNode, const QString& path, int sourceNodeID)
{
    const std::unique_ptr<IKPFBidService> other = openOther(m_bid.context(), path);
    const WLXRecord source = other->model().table(ptnBidNode).findByID(sourceNodeID);
    if (!source || source.as<NodeType>(pfnNodeType) != NodeType::Building)
        throw KPFException("请先选择要导入的单项工程。");
    const WLXRecord parent = parentNode ? parentNode : m_bid.rootNode();
    if (isUnitProject(parent))
        throw KPFException("不能在单位工程下导入单项工程。");
    requireNewNodeAllowed(NewBidNodeKind::Building, parent,
                          QString("“%1”下不能再新建单项工程。").arg(parent.asString(pfnNodeName)));
    if (!acceptsBid(*other))
        return {};
    // The building comes in whole or not at all.
    std::vector<IKPFJobService*> units;
    // All unit projects are asked before the building is added, so one refusal leaves this bid
    // unchanged.
    for (const WLXRecord& child : other->model().table(ptnBidNode).locateAll(pfnPID, source.id())) {
        IKPFJobService* job = isUnitProject(child) ? other->job(child.id()) : nullptr;
        if (!job)
            continue;
        if (!acceptsJob(job->model()))
            return {};
        units.push_back(job);
    }
    const WLXRecord building = addBuilding(parent, source.asString(pfnNodeName));
    for (IKPFJobService* job : units)
        takeUnitProject(building, *job);
    // The region is told where the building came from through a record of its own.
    const WLXModel origin = WLXModel::create();
    // The id is the building's id in the other bid, not the one it has here; the new node is
    // passed to the hook separately.
    const WLXRecord from = origin.addTable("BuildingSource", {"SourceID: int"}).appendNew({{"SourceID", source.id()}});
    WLXUpdateGuard update(m_bid.model());
    hooksOf(m_bid).call(&IKPFAfterAddBuildingPlugin::doAfterAddBuilding, other->model(), m_bid.model(), from, building);
    update.commit();
    return building;
}

void IKPFBidStructureService::deleteUnitProject(const WLXRecord& node)
{
    if (!isUnitProject(node))
        throw KPFException("请先选择要删除的单位工程。");
    // The count covers the whole bid, so a building may lose its last unit project as long as
    // another building has one.
    if (m_bid.jobs().size() <= 1)
        throw KPFException("项目中至少要保留一个单位工程，不能删除。");
    m_bid.removeUnitProject(node);
}

// Only the parent id changes. The nodes below come along, because they refer to the moved node by
// its id.
void IKPFBidStructureService::moveNode(const WLXRecord& node, const WLXRecord& newParent)
{
    if (!node || !newParent || node.as<NodeType>(pfnNodeType) == NodeType::Bid)
        throw KPFException("请选择要移动的节点和目标位置。");
    if (isUnitProject(newParent))
        throw KPFException("不能移动到单位工程下。");
    // A tree from a file may loop; no chain is longer than the table.
    int steps = m_bid.model().table(ptnBidNode).recordCount();
    // The walk begins at the new parent itself, so moving a node onto itself is refused at the
    // first step. In a table of 3 nodes it ends after 4 looks at most, even if the parents form a
    // loop.
    for (WLXRecord above = newParent; above && steps-- >= 0; above = above.masterRecord(pfnPID)) {
        if (above == node)
            throw KPFException(QString("不能把“%1”移动到它自己或它的下级中。").arg(node.asString(pfnNodeName)));
    }
    // A node that moves stands where a new one would: the region's rule for new nodes decides.
    const bool isUnit = isUnitProject(node);
    requireNewNodeAllowed(
        isUnit ? NewBidNodeKind::UnitProject : NewBidNodeKind::Building, newParent,
        QString("“%1”下不能放%2。").arg(newParent.asString(pfnNodeName), isUnit ? "单位工程" : "单项工程"));
    WLXUpdateGuard update(m_bid.model());
    node.setValue(pfnPID, newParent.id());
    update.commit();
}

// A negative direction moves the node up, any other down. Gives false, with nothing changed, when
// there is no sibling on that side: the last of three has index 2, and 3 is out of range.
bool IKPFBidStructureService::moveAmongSiblings(const WLXRecord& node, int direction)
{
    if (!node || node.as<NodeType>(pfnNodeType) == NodeType::Bid)
        throw KPFException("请选择要移动的单项工程或单位工程。");
    const WLXTable nodes = node.table();
    // The tree shows the nodes of one parent in the table's order.
    std::vector<WLXRecord> siblings;
    for (const WLXRecord& each : nodes.records()) {
        if (each.asInteger(pfnPID) == node.asInteger(pfnPID))
            siblings.push_back(each);
    }
    const auto at = std::find(siblings.begin(), siblings.end(), node);
    const long index = at - siblings.begin();
    const long other = index + (direction < 0 ? -1 : 1);
    if (at == siblings.end() || other < 0 || other >= long(siblings.size()))
        return false;
    WLXUpdateGuard update(m_bid.model());
    // Rows of other parents may lie between two siblings, so the target is the sibling's own row
    // and not the next row of the table. With siblings in rows 2 and 5, the lower one moves to row
    // 2.
    nodes.move(node.recNo(), siblings[size_t(other)].recNo());
    update.commit();
    return true;
}

void IKPFBidStructureService::syncUnitProjectToBid(IKPFJobService& job)
{
    WLXUpdateGuard update(m_bid.model());
    // The ratios are taken over first, so that the region's hook finds the bid's rows for this
    // unit project already there.
    takeTradeRatios(job);
    hooksOf(m_bid).call(&IKPFAfterSyncKPFtoBidPlugin::doAfterSyncKPFtoBid, job.bidNode(), job.model());
    update.commit();
}

// Copies the unit project's calculation options to its bid node and gives the bid a ratio row for
// each of its trades. Does nothing if either ratio table or the bid node is missing. Rows that
// exist are kept, so it can be repeated without adding duplicates.
void IKPFBidStructureService::takeTradeRatios(IKPFJobService& job)
{
    const WLXTable ratios = m_bid.model().findTable(ptnTradeCostRatios);
    const WLXTable trades = job.model().findTable(ptnTradeCostRatios);
    const WLXRecord node = job.bidNode();
    if (!ratios || !trades || !node)
        return;
    const WLXPropTable option = job.option();
    // The bid's field comes first in each pair, the option's second. The two trade ids have other
    // names on the bid's node than in the option.
    const std::pair<const char*, const char*> kept[] = {{pfnEstiType, pfnEstiType},
                                                        {pfnMultiTradeCalcCost, pfnMultiTradeCalcCost},
                                                        {pfnGrossRateCalcStyle, pfnGrossRateCalcStyle},
                                                        {"TradeSummaryIDInOption", pfnTradeSummaryID},
                                                        {"BQTradeSummaryIDInOption", pfnBQTradeSummaryID}};
    for (const auto& [nodeField, optionField] : kept) {
        if (node.hasField(nodeField) && option.hasField(optionField))
            node.setValue(nodeField, option.value(optionField));
    }
    const WLXRecord root = m_bid.rootNode();
    auto& catalog = m_bid.service<IKPFCostRatioCatalogService>();
    for (const WLXRecord& trade : trades.records()) {
        const WLXValue id = trade.value(pfnTradeSummaryID);
        // The root has one row for each trade, shared by the unit projects. In an empty table, two
        // unit projects with trade 5 lead to three rows: one for the root and one for each of
        // them.
        if (!ratios.locate({{pfnBidNodeID, root.id()}, {pfnTradeSummaryID, id}}))
            ratios.appendNew({{pfnBidNodeID, root.id()}, {pfnTradeSummaryID, id}});
        // A unit project's row that is already there is not filled again, so ratios changed in the
        // bid survive the next sync.
        if (ratios.locate({{pfnBidNodeID, node.id()}, {pfnTradeSummaryID, id}}))
            continue;
        const WLXRecord row =
            ratios.appendNew({{pfnBidNodeID, node.id()}, {pfnTradeSummaryID, id}, {pfnIsRefered, true}});
        catalog.newTradeRatios(row, node);
    }
}

// The host copies no option itself, the region's hook does it. The update is opened on the unit
// project's model, since that is the one being changed.
void IKPFBidStructureService::syncBidOptionsToUnitProject(IKPFJobService& job)
{
    WLXUpdateGuard update(job.model());
    hooksOf(m_bid).call(&IKPFSyncBidOptionsToJobPlugin::doSyncBidOptionsToJob, &m_bid, &job);
    update.commit();
}

// The order matters: the bid's options may change the unit project, and the second call then
// records the options it ends up with on the bid's node.
void IKPFBidStructureService::welcome(IKPFJobService& job)
{
    syncBidOptionsToUnitProject(job);
    syncUnitProjectToBid(job);
}

bool IKPFBidStructureService::offersQuickJobs()
{
    bool offered = true;
    hooksOf(m_bid).call(&IKPFQueryNeedQuickJobMenuPlugin::doQueryNeedQuickJobMenu, offered);
    return offered;
}

bool IKPFBidStructureService::offersTemplateJob(const WLXRecord& templateJob)
{
    bool allowed = true;
    bool answered = false;
    hooksOf(m_bid).call(&IKPFQueryCanAddQuickJobActionPlugin::doQueryCanAddQuickJobAction, templateJob,
                        templateJob.asString("Series"), allowed, answered);
    return allowed;
}

// Keeps the order of the norm catalogue. If the region offers no quick jobs at all, the templates
// are not asked about one by one.
WLXRecordList IKPFBidStructureService::quickJobTemplates()
{
    WLXRecordList templates;
    if (!offersQuickJobs())
        return templates;
    for (const WLXRecord& normDB : m_bid.context().normDBList().catalog().records()) {
        if (offersTemplateJob(normDB))
            templates.add(normDB);
    }
    return templates;
}

IKPFJobService* IKPFBidStructureService::importTemplateJob(const WLXRecord& parentNode, const WLXRecord& templateJob,
                                                           const KPFMakeUnitProject& make)
{
    if (!templateJob)
        throw KPFException("请先选择快速新建单位工程所用的模板。");
    // Both questions are asked again here, so the method does not depend on the caller having
    // taken the template from `quickJobTemplates`.
    if (!offersQuickJobs() || !offersTemplateJob(templateJob))
        throw KPFException(QString("本项目不能由“%1”快速新建单位工程。").arg(templateJob.asString("Name")));
    const WLXRecord parent = parentNode ? parentNode : m_bid.rootNode();
    if (isUnitProject(parent))
        throw KPFException("不能在单位工程下新建单位工程。");
    requireNewNodeAllowed(NewBidNodeKind::UnitProject, parent,
                          QString("“%1”下不能直接放单位工程，请先选择单项工程。").arg(parent.asString(pfnNodeName)));
    // The region compares the job with the bid before it joins, so that a refusal leaves the bid and its undo alone.
    IKPFJobService* job = make(parent, [this](const WLXModel& model) { return acceptsJob(model); });
    if (job)
        welcome(*job);
    return job;
}

// The codes count as valid unless a hook objects; the host makes no check of its own.
bool IKPFBidStructureService::checkNodeCodes()
{
    bool valid = true;
    hooksOf(m_bid).call(&IKPFCustomCheckNodeCodeDataPlugin::doCustomCheckNodeCodeData, valid);
    return valid;
}
