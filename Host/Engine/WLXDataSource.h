#pragma once

#include "Host/Engine/WLXView.h"

#include <deque>

/// One row of a data source's tree. It lives until the data source is next rebuilt.
class WLXCustomRowNode
{
public:
    /// Empty for the root.
    const WLXRecord& record() const { return m_record; }
    WLXCustomRowNode* parent() const { return m_parent; }
    const std::vector<WLXCustomRowNode*>& children() const { return m_children; }
    /// 0 for the top rows.
    int level() const { return m_parent ? m_parent->level() + 1 : -1; }
    /// Appends all rows below this one, in tree order.
    void allRowNodes(std::vector<WLXCustomRowNode*>& nodes) const;

private:
    friend class WLXDataSource;

    WLXRecord m_record;
    WLXCustomRowNode* m_parent = nullptr;
    std::vector<WLXCustomRowNode*> m_children;
};

/// Joins views of one model into a tree. A row stands under the row that its "PID" points to, else under the row of
/// the nearest earlier view that one of its references points to. It is left out when that view filters its master
/// out, and stands at the top when it has no master at all.
class WLXDataSource
{
public:
    virtual ~WLXDataSource() = default;

    /// Masters come before their details. Takes effect with setActive().
    std::vector<WLXView>& viewNodes() { return m_views; }
    const std::vector<WLXView>& viewNodes() const { return m_views; }
    void setActive(bool active);
    WLXModel model() const;

    /// Whether the data has changed the tree since it was built.
    bool isStale() const { return m_watch && m_watch->isStale(); }
    /// Rebuilds a stale tree, which ends the life of its nodes.
    void rebuild();

    /// The table's records in the order of its tree over "PID": each after its parent and the rows above it.
    static WLXRecordList recordsInTreeOrder(const WLXTable& table);

    const WLXCustomRowNode& rootRowNode() const { return m_root; }
    WLXCustomRowNode* findNode(const WLXRecord& record) const { return m_nodeOf.value(record); }

private:
    void clear();
    void addView(size_t viewIndex);
    WLXCustomRowNode* parentOf(WLXCustomRowNode& node, const QStringList& links);
    QStringList linksOf(size_t viewIndex) const;

    std::vector<WLXView> m_views;
    std::unique_ptr<WLXWatch> m_watch;
    WLXCustomRowNode m_root;
    std::deque<WLXCustomRowNode> m_nodes;
    QHash<WLXRecord, WLXCustomRowNode*> m_nodeOf;
};
