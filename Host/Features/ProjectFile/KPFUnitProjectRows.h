#pragma once

#include "Host/Project/KPFProject.h"

#include <QHash>

#include <functional>

/// The rows of one unit project that another takes over whole: the titles, BQ items, norm items and details of the
/// sub-item works and of the measures, with everything that hangs below them, the other items, the day work and the
/// dust control.
class KPFUnitProjectRows
{
public:
    /// Tells of each row that came in, beside the row it came from.
    using Inserted = std::function<void(const WLXRecord& source, const WLXRecord& inserted)>;

    /// The tables of the source that travel, in the order in which their rows are appended; only those that the target
    /// has as well.
    static QList<WLXTable> tablesOf(const WLXModel& source, const WLXModel& target);

    /// Appends a copy of every row of those tables to the target, but for vertical transport and for a general measure
    /// or dust-control line on the whole works that the target charges already. Each copy takes a new id, and a
    /// reference to a row that travels points at its copy; a reference to a resource follows `resourceOf`, and one to a
    /// fee template follows `templateOf` (a template that the target lacks leaves the row with its trade's own).
    void copy(const WLXModel& source, const WLXModel& target, const QHash<int, int>& resourceOf,
              const QHash<int, QVariant>& templateOf, const Inserted& inserted);

    /// The copies of one source table's rows, in the order they were appended.
    WLXRecordList copiesIn(const QString& tableName) const { return m_copies.value(tableName.toLower()); }
    /// The new id of a source row.
    int copyOf(const QString& tableName, int sourceID) const
    {
        return m_ids.value(tableName.toLower()).value(sourceID, -1);
    }

private:
    QHash<QString, QHash<int, int>> m_ids;
    QHash<QString, WLXRecordList> m_copies;
};
