/*
 * Builds a tree of nodes from the records of several views and finds a record's node again.
 * setActive() makes the watch that rebuild() needs, and rebuild() adds the views in order, because
 * parentOf() finds only nodes that are already in m_nodeOf. Rows whose chain of parents misses
 * m_root leave that hash again, so later details that hang on them drop out too. The hash and the
 * child lists hold plain pointers into m_nodes, a deque because its nodes must stay in place as it
 * grows.
 */
#include "Host/Engine/WLXDataSource.h"

#include "Host/Engine/Internal/Store.h"

namespace {

constexpr char kParentField[] = "PID";

bool isWithin(const WLXCustomRowNode* node, const WLXCustomRowNode& ancestor)
{
    // A node counts as within itself, so a "PID" that points to its own row is refused as a
    // parent.
    while (node && node != &ancestor)
        node = node->parent();
    return node != nullptr;
}

} // namespace

void WLXCustomRowNode::allRowNodes(std::vector<WLXCustomRowNode*>& nodes) const
{
    for (WLXCustomRowNode* child : m_children) {
        nodes.push_back(child);
        child->allRowNodes(nodes);
    }
}

WLXRecordList WLXDataSource::recordsInTreeOrder(const WLXTable& table)
{
    WLXDataSource tree;
    tree.viewNodes() = {table.createView()};
    tree.setActive(true);
    std::vector<WLXCustomRowNode*> nodes;
    tree.rootRowNode().allRowNodes(nodes);
    WLXRecordList ordered;
    ordered.reserve(int(nodes.size()));
    for (const WLXCustomRowNode* node : nodes)
        ordered.add(node->record());
    return ordered;
}

void WLXDataSource::setActive(bool active)
{
    // Needed here because rebuild() returns at once without a watch and would leave the old tree
    // standing.
    clear();
    m_watch = active && model() ? std::make_unique<WLXWatch>(model()) : nullptr;
    rebuild();
}

WLXModel WLXDataSource::model() const
{
    const auto bound = std::find_if(m_views.begin(), m_views.end(), [](const WLXView& view) { return bool(view); });
    return bound == m_views.end() ? WLXModel() : bound->table().model();
}

void WLXDataSource::rebuild()
{
    if (!m_watch)
        return;
    m_watch->refresh([this] {
        clear();
        for (size_t i = 0; i < m_views.size(); ++i) {
            if (m_views[i])
                addView(i);
        }
    });
}

void WLXDataSource::clear()
{
    m_root.m_children.clear();
    m_nodes.clear();
    m_nodeOf.clear();
}

void WLXDataSource::addView(size_t viewIndex)
{
    // All nodes first: a parent may stand after its child in the table.
    const size_t first = m_nodes.size();
    for (const WLXRecord& record : m_views[viewIndex].records()) {
        m_nodes.emplace_back().m_record = record;
        m_nodeOf.insert(record, &m_nodes.back());
    }

    const QStringList links = linksOf(viewIndex);
    for (size_t i = first; i < m_nodes.size(); ++i) {
        WLXCustomRowNode& node = m_nodes[i];
        node.m_parent = parentOf(node, links);
        if (node.m_parent)
            node.m_parent->m_children.push_back(&node);
    }
    for (size_t i = first; i < m_nodes.size(); ++i) {
        if (!isWithin(&m_nodes[i], m_root))
            m_nodeOf.remove(m_nodes[i].m_record);
    }
}

WLXCustomRowNode* WLXDataSource::parentOf(WLXCustomRowNode& node, const QStringList& links)
{
    // Parents that point to each other in a circle would take their rows out of sight.
    WLXCustomRowNode* parent = findNode(node.m_record.masterRecord(kParentField));
    // If A and B point to each other, A is linked first and goes under B; B then finds A within
    // itself and falls back to its links or the root.
    if (parent && !isWithin(parent, node))
        return parent;

    for (const QString& link : links) {
        // The first link with a master decides, even if that master has no node: the null parent
        // then leaves the row out.
        if (const WLXRecord master = node.m_record.masterRecord(link))
            return findNode(master);
    }
    return &m_root;
}

/// The view's reference fields that point into earlier views, those into the nearest view first.
QStringList WLXDataSource::linksOf(size_t viewIndex) const
{
    QStringList links;
    const wlx::Table& table = m_views[viewIndex].table().part();
    for (size_t earlier = viewIndex; earlier-- > 0;) {
        const WLXTable masters = m_views[earlier].table();
        for (const auto& column : table.layout.columns) {
            if (masters && column->master() == &masters.part() && column->master() != &table)
                links << column->name;
        }
    }
    return links;
}
