#pragma once

#include "Host/Features/Items/KPFClipboard.h"

/// BQ items with their norm items, or norm items alone, with their details and resources, copied from one unit project
/// and pasted into another, of another tax method or another bid too. The desktop has one.
class KPFJobClipboard
{
public:
    static KPFJobClipboard& instance();

    /// Throws a KPFException, and keeps what it held, when the rows are neither BQ items nor norm items of the sub-item
    /// works.
    void copy(IKPFJobService& job, const WLXRecordList& bqItems);
    /// Puts BQ items at the end of the BQ item's title and norm items below it, and gives the first of them. Throws a
    /// KPFException and changes nothing when there is nothing to paste or the place takes no BQ items.
    WLXRecord paste(IKPFJobService& job, const WLXRecord& bqItem);
    /// Puts copied BQ items at the end of a title of the sub-item works, as the import of a project file does.
    WLXRecord pasteBQItemsUnder(IKPFJobService& job, const WLXRecord& title);
    bool isEmpty() const { return !m_items.model(); }
    /// Whether a paste into this project takes what another unit project copied, or what another program left.
    bool holdsOtherThan(const IKPFJobService& job) const
    {
        return !m_foreign.isEmpty() || (!isEmpty() && m_source != job.model());
    }
    void clear();

    /// Takes the place of what the system clipboard held, which may come from another program.
    void setForeignData(const QByteArray& data)
    {
        clear();
        m_foreign = data;
    }

private:
    /// The place is the title for BQ items and the BQ item for norm items.
    WLXRecord pasteAt(IKPFJobService& job, const WLXRecord& place);
    void takeResources(IKPFJobService& job);
    void takeTemplates(IKPFJobService& job);
    void dropQuantityExpressions(IKPFJobService& job);
    /// Gives the pasted norm items the hash codes of the target's norm databases.
    void renewHashCodes(IKPFJobService& job, const WLXRecordList& pasted);
    QHash<int, int> importResources(IKPFJobService& job, const WLXModel& resources);
    QHash<int, QVariant> templatesIn(IKPFJobService& job);

    IKPFClipboard m_items;
    /// The project copied from, told apart from the one pasted into.
    WLXModel m_source;
    QByteArray m_foreign;
};
