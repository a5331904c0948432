/*
 * Carries out every change to a row: writing a field, inserting, deleting, moving and copying. The
 * operations on rows in a table share one course inside `atomically`: ask the before-triggers,
 * change the table, then tell the after-triggers. A trigger that refuses ends the operation
 * quietly, without an exception. Copying is built from the other operations and calls itself for
 * nested tables, and deleting calls itself for cascading details.
 */
#include "Host/Engine/Internal/Editing.h"

#include <QScopedValueRollback>

namespace wlx {
namespace {

// The pause count belongs to the model, so it silences the triggers of all its tables.
// Before-triggers are then not asked either, and the operation goes ahead.
bool fires(const Row& row, bool hasTriggers)
{
    return hasTriggers && row.table->model.eventPauses == 0;
}

// The answer starts as yes, so a trigger that leaves the flag alone agrees. After the first
// refusal the remaining triggers are not asked.
template<class Trigger>
bool isAllowed(const WLXEventList<Trigger>& triggers, void (Trigger::*ask)(WLXRecord&, bool*), Row& row)
{
    bool allowed = true;
    if (fires(row, !triggers.isEmpty())) {
        auto record = row.table->model.handle<WLXRecord>(&row);
        triggers.forEach([&](Trigger& trigger) {
            if (allowed)
                (trigger.*ask)(record, &allowed);
        });
    }
    return allowed;
}

template<class Trigger>
void report(const WLXEventList<Trigger>& triggers, void (Trigger::*tell)(WLXRecord&), Row& row)
{
    if (fires(row, !triggers.isEmpty())) {
        auto record = row.table->model.handle<WLXRecord>(&row);
        triggers.forEach([&](Trigger& trigger) { (trigger.*tell)(record); });
    }
}

WLXField fieldOf(Row& row, Column& column)
{
    return {row.table->model.handle<WLXRecord>(&row), column};
}

bool isUpdateAllowed(Row& row, Column& column, const WLXValue& value)
{
    bool allowed = true;
    if (fires(row, !column.events.beforeUpdate.isEmpty())) {
        WLXField field = fieldOf(row, column);
        column.events.beforeUpdate.forEach([&](WLXBeforeUpdateFieldImpl& trigger) {
            if (allowed)
                trigger.beforeUpdateField(field, value, &allowed);
        });
    }
    return allowed;
}

// `derived` is false for the field that was written and true for a calculated field that changed
// as a consequence.
void reportUpdate(Row& row, Column& column, bool derived)
{
    if (fires(row, !column.events.afterUpdate.isEmpty())) {
        WLXField field = fieldOf(row, column);
        column.events.afterUpdate.forEach(
            [&](WLXAfterUpdateFieldImpl& trigger) { trigger.afterUpdateField(field, derived); });
    }
}

/// A faulty expression must not stand in the way of the write that mends it.
WLXValue readOrNull(Row& row, Column& column)
{
    // A fault reads as null, so a field that is faulty before and after a write counts as
    // unchanged, and one that the write mends to a value counts as changed.
    try {
        return row.read(column);
    } catch (const WLXException&) {
        return {};
    }
}

using Readings = std::vector<std::pair<Column*, WLXValue>>;

/// The present values of the row's other calculated fields that have triggers.
Readings readWatchedFields(Row& row, const Column& written)
{
    // Reading may mean calculating, so only fields whose triggers would fire are read. The written
    // column is left out because writeField reports it itself.
    Readings readings;
    for (Column* column : row.table->layout.calculatedColumns) {
        if (column != &written && fires(row, !column->events.afterUpdate.isEmpty()))
            readings.emplace_back(column, readOrNull(row, *column));
    }
    return readings;
}

// A calculated field passes the write on by one step only: its target must not be purely
// calculated. A field that is calculated unless set takes the write itself.
Column& writtenColumn(Column& column)
{
    if (column.kind != WLXFieldKind::Calculated)
        return column;
    Column* target = column.writes.isEmpty() ? nullptr : &column.layout->column(column.writes);
    if (!target || target->kind == WLXFieldKind::Calculated)
        throw WLXException(QString("字段“%1”由计算得出，不能修改。").arg(column.qualifiedName()));
    return *target;
}

// Only collects the rows. Deleting them changes the buckets that are walked here, so deleteRow
// does that afterwards.
void addCascadingDetails(Row& master, std::vector<Row*>& details)
{
    Model& model = master.table->model;
    for (const auto& layout : model.layouts) {
        for (const auto& column : layout->columns) {
            if (!column->cascade || column->master() != master.table)
                continue;
            for (const auto& table : layout->tables) {
                const Bucket* bucket = table->bucket(*column, master.id());
                if (!bucket)
                    continue;
                // Null shares its bucket with the id 0.
                std::copy_if(bucket->rows.rbegin(), bucket->rows.rend(), std::back_inserter(details),
                             [&](Row* row) { return !row->readOwn(*column).isNull(); });
            }
        }
    }
}

void copyNestedRows(Table& target, Table& source)
{
    // Works on a copy of the list, since each deletion changes the table's rows.
    for (Row* row : target.rows.toVector())
        deleteRow(*row);
    for (Row* row : source.rows.toVector()) {
        Row& copy = target.newRow();
        // The copy is filled before it is inserted, so these writes are stored directly and fire
        // no update triggers.
        assignRow(copy, *row);
        // Rows of a nested table may point to each other.
        writeField(copy, target.layout.key(), row->id());
        insertRow(target, target.rows.size(), copy);
    }
}

/// What a field of one layout hands to the field of its name in another. One layout may keep a price as an entered
/// field beside a derived one that passes writes on to it, another as one field that is worked out unless set, which
/// answers to the entered field's name too: between the two only what was entered travels, so that a derived price
/// stays derived.
WLXValue copiedValue(Row& source, Column& from, const Column& to)
{
    // The lookup that found `from` may have matched it by another name it answers to.
    const bool byOtherName = !sameName(from.name, to.name);
    if (from.kind == to.kind || (byOtherName && from.kind == WLXFieldKind::CalculatedUnlessSet))
        return source.readOwn(from);
    if (to.kind == WLXFieldKind::CalculatedUnlessSet && from.kind == WLXFieldKind::Calculated && !from.writes.isEmpty())
        return source.readOwn(source.table->layout.column(from.writes));
    // In the remaining cases the result travels: a calculated price copied to an entered field
    // arrives as its present value.
    return source.read(from);
}

} // namespace

void writeField(Row& row, Column& addressed, const WLXValue& given)
{
    Table& table = *row.table;
    table.model.requireWritable();
    Column& column = writtenColumn(addressed);
    // Most values come in the field's type, and are compared and stored as they were given, without a copy.
    const bool isAsGiven = column.storesAsGiven(given);
    const WLXValue converted = isAsGiven ? WLXValue() : column.convert(given);
    const WLXValue& value = isAsGiven ? given : converted;
    // Writing the value that already stands does nothing: no trigger is asked or told.
    if (row.ownHolds(column, value))
        return;
    // A row outside the table is still being prepared, so its values are stored without triggers.
    if (!row.isInTable()) {
        table.store(row, column, value);
        return;
    }

    // Triggers run before the value is stored, and may change whatever the caller's value lies in.
    const WLXValue written = value;
    atomically(table.model, [&] {
        // Compared again after the triggers, since one of them may have written this very value.
        if (!isUpdateAllowed(row, column, written) || row.ownHolds(column, written))
            return;
        // Has to come before the store, as these are the old values that the new ones are compared
        // with.
        Readings watched = readWatchedFields(row, column);
        table.store(row, column, written);
        const auto isUnchanged = [&](const auto& reading) { return readOrNull(row, *reading.first) == reading.second; };
        // Settled before any after-trigger runs, so what those triggers change does not count as a
        // consequence of this write.
        watched.erase(std::remove_if(watched.begin(), watched.end(), isUnchanged), watched.end());

        reportUpdate(row, column, false);
        for (const auto& reading : watched)
            reportUpdate(row, *reading.first, true);
    });
}

void insertRow(Table& table, int position, Row& row)
{
    // A position equal to the row count appends: with 3 rows, 0 to 3 are valid.
    if (row.table != &table || row.isInTable() || position < 0 || position > table.rows.size())
        throw WLXException(
            QString("不能把该记录插入表“%1”的第 %2 行。").arg(table.layout.fullName, QString::number(position)));

    const WLXRecordEvents& events = table.layout.events;
    // Remembered because a before-trigger may add or remove rows. With 3 rows and position 3, a
    // trigger that adds one moves the insertion to 4, so the row still comes last. Any other
    // position is only cut to the new count.
    const bool atEnd = position == table.rows.size();
    atomically(table.model, [&] {
        if (!isAllowed(events.beforeInsert, &WLXBeforeInsertRecordImpl::beforeInsertRecord, row))
            return;
        table.insert(atEnd ? table.rows.size() : std::min(position, table.rows.size()), row);
        report(events.afterInsert, &WLXAfterInsertRecordImpl::afterInsertRecord, row);
    });
}

void deleteRow(Row& row)
{
    // The second test ends the recursion when cascading rows lead back to one already being
    // deleted.
    if (!row.isInTable() || row.isBeingDeleted)
        return;

    Table& table = *row.table;
    const WLXRecordEvents& events = table.layout.events;
    // Restored on leaving, also after an exception. That writes to the row after it was erased, so
    // `erase` must not destroy it.
    const QScopedValueRollback deleting(row.isBeingDeleted, true);
    atomically(table.model, [&] {
        if (!isAllowed(events.beforeDelete, &WLXBeforeDeleteRecordImpl::beforeDeleteRecord, row))
            return;
        // Collected after the triggers have agreed, so details they added or removed are taken
        // into account. The details go first, while their master is still in the table.
        std::vector<Row*> details;
        addCascadingDetails(row, details);
        for (Row* detail : details)
            deleteRow(*detail);
        table.erase(row);
        report(events.afterDelete, &WLXAfterDeleteRecordImpl::afterDeleteRecord, row);
    });
}

void moveRow(Table& table, int from, int to)
{
    if (std::min(from, to) < 0 || std::max(from, to) >= table.rows.size())
        throw WLXException(QString("表“%1”中没有要移动的行。").arg(table.layout.fullName));
    if (from == to)
        return;

    Row& row = table.rows.at(from);
    const WLXRecordEvents& events = table.layout.events;
    atomically(table.model, [&] {
        // A before-trigger may have deleted the row itself.
        if (!isAllowed(events.beforeMove, &WLXBeforeMoveRecordImpl::beforeMoveRecord, row) || !row.isInTable())
            return;
        // Works on the table directly, so a move fires no insert or delete triggers and cascades
        // to nothing. The row is erased by itself rather than by `from`, which a trigger may have
        // made stale.
        table.erase(row);
        // `to` counts without the moved row: in A B C D, moving 0 to 2 leaves B C D and then gives
        // B C A D.
        table.insert(std::min(to, table.rows.size()), row);
        report(events.afterMove, &WLXAfterMoveRecordImpl::afterMoveRecord, row);
    });
}

void assignRow(Row& target, Row& source)
{
    if (&target == &source)
        return;
    Layout& layout = target.table->layout;
    // Column 0 holds the id. Within one model the target keeps its own, while a row from another
    // model brings its id along.
    const bool keepsOwnID = &layout.model == &source.table->model;
    // By index, since a trigger may add a field meanwhile.
    for (size_t i = keepsOwnID ? 1 : 0; i < layout.columns.size(); ++i) {
        Column& to = *layout.columns[i];
        Column* from = source.table->layout.find(to.name);
        // Skips fields that the source lacks, that are purely calculated, or that are a nested
        // table on one side only.
        if (!from || to.kind == WLXFieldKind::Calculated || bool(to.nested) != bool(from->nested))
            continue;
        if (to.nested) {
            copyNestedRows(target.nestedTable(to), source.nestedTable(*from));
            continue;
        }
        const WLXValue value = copiedValue(source, *from, to);
        // A null clears any other field of the target, but is not written to the id.
        if (i > 0 || !value.isNull())
            writeField(target, to, value);
    }
}

} // namespace wlx
