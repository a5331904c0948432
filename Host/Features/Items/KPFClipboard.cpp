/*
 * Copies rows together with everything below them into a private model, and pastes them elsewhere
 * under new ids. copy resets the shared state and lets take walk down the details recursively,
 * which fills the held rows and the list of top rows. paste reads that state without changing it,
 * so one copy can be pasted repeatedly. Handlers can veto a copy beforehand and work on the held
 * model afterwards.
 */
#include "Host/Features/Items/KPFClipboard.h"

#include "Host/Features/Items/KPFItemTables.h"

WLXTable IKPFClipboard::addHoldingTable(const WLXModel& model, const WLXTable& source)
{
    static const std::map<WLXDataType, QString> types{{WLXDataType::Text, "text"},
                                                      {WLXDataType::Boolean, "bool"},
                                                      {WLXDataType::Integer, "int"},
                                                      {WLXDataType::Float, "float"}};
    QStringList fields;
    for (int i = 0; i < source.tableSchema().fieldCount(); ++i) {
        const WLXFieldSchema field = source.tableSchema().fieldSchema(i);
        // Calculated fields are left out, as are fields of a type not in the map; pasted rows get
        // no value for them from here.
        if (field.fieldKind() == WLXFieldKind::Calculated || !types.count(field.dataType()))
            continue;
        // An expression field stays one, so that the formula is held and not just its result. A
        // field that is calculated unless set is declared with a null default: an integer "N"
        // becomes "N: int ?= null".
        const QString type = field.fieldKind() == WLXFieldKind::Expression ? "expression" : types.at(field.dataType());
        fields << field.fieldName() + ": " + type +
                      (field.fieldKind() == WLXFieldKind::CalculatedUnlessSet ? " ?= null" : "");
    }
    // The full name is kept because copy, take and paste find the held tables by the names of
    // their sources.
    return model.addTable(source.fullName(), fields);
}

IKPFClipboard::IKPFClipboard()
{
    m_handlers.push_back(std::make_unique<KPFCopyBQItemHandler>());
    m_handlers.push_back(std::make_unique<KPFCopyBQItemTitleHandler>());
}

void IKPFClipboard::replaceHandler(std::unique_ptr<IKPFCopyHandler> handler)
{
    // A handler whose format is not installed is not added; it is destroyed on return.
    const auto installed = std::find_if(m_handlers.begin(), m_handlers.end(),
                                        [&](const auto& each) { return each->format == handler->format; });
    if (installed != m_handlers.end())
        *installed = std::move(handler);
}

void IKPFClipboard::removeHandler(const QString& format)
{
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [&](const auto& each) { return sameText(each->format, format); }),
                     m_handlers.end());
}

QList<IKPFCopyHandler*> IKPFClipboard::handlers() const
{
    // The clipboard keeps ownership. A pointer is good until its handler is replaced or removed.
    QList<IKPFCopyHandler*> list;
    for (const auto& handler : m_handlers)
        list << handler.get();
    return list;
}

WLXRecordList IKPFClipboard::copy(const WLXRecordList& rows)
{
    // The state is cleared before any test, so an empty selection or a handler's veto leaves the
    // clipboard empty.
    m_model = WLXModel::create();
    m_rows = m_tops = {};
    m_sourceTable = {};
    if (rows.isEmpty())
        return {};
    for (const auto& handler : m_handlers) {
        if (rows.first().isSelfName(handler->tableName) && !handler->needHandled(rows))
            return {};
    }
    m_sourceTable = rows.first().table();
    WLXRecordList chosen;
    for (const WLXRecord& row : rows) {
        // The first row decides the table, and rows of others are skipped. A row already held came
        // along below an earlier one and is no top of its own. This relies on parents preceding
        // their children in the selection: a child listed first becomes a top, and is pasted
        // beside its parent.
        if (row.table() != m_sourceTable || m_model.findTable(m_sourceTable.fullName()).findByID(row.id()))
            continue;
        take(row);
        chosen.add(row);
        // The held copy is stored, not the source row, because paste compares the tops with the
        // held rows.
        m_tops.add(m_model.table(m_sourceTable.fullName()).findByID(row.id()));
    }
    for (const auto& handler : m_handlers) {
        if (m_sourceTable.isSelfName(handler->tableName))
            handler->afterCopy(m_model);
    }
    return chosen;
}

void IKPFClipboard::take(const WLXRecord& row)
{
    const WLXTable source = row.table();
    WLXTable held = m_model.findTable(source.fullName());
    // Stops a row reached by two links from being held twice, and ends the recursion if links form
    // a circle.
    if (held.findByID(row.id()))
        return;
    if (!held)
        held = addHoldingTable(m_model, source);
    held.appendFrom({row});
    // The row just appended is the last one. It is listed before its details, which the loop below
    // adds.
    m_rows.add(held[held.recordCount() - 1]);

    const QString key = primaryKeyName(source);
    for (const WLXTable& table : row.model().tables()) {
        // Rows of the same table hang on their parent link, those of other tables on a field named
        // like this table's primary key.
        const QString link = table == source ? pfnPID : key;
        if (table.nameSpace() != source.nameSpace() || !table.hasField(link))
            continue;
        for (const WLXRecord& detail : table.locateAll(link, row.id())) {
            // These tests apply to details, not to the rows chosen for copying. A rejected detail
            // is not followed further down.
            if ((!detail.hasField(pfnNormItemType) || !isVerticalTransItem(detail)) && (!m_filter || m_filter(detail)))
                take(detail);
        }
    }
}

WLXRecord IKPFClipboard::paste(const WLXRecord& parent)
{
    const WLXTable parents = parent.table();
    WLXUpdateGuard update(parent.model());
    // All copies get their ids first, since a row may point to one that comes after it.
    QHash<WLXRecord, WLXRecord> copyOf;
    for (const WLXRecord& row : m_rows) {
        // A table that has no counterpart beside the target is passed over, and its rows are not
        // pasted.
        if (const WLXTable target = parents.sibling(row.table().name()))
            copyOf[row] = target.newRecord();
    }
    for (const WLXRecord& row : m_rows) {
        const WLXRecord copy = copyOf.value(row);
        if (!copy)
            continue;
        // assign brings the old id along with the other values, so the new one is saved first and
        // put back.
        const int id = copy.id();
        copy.assign(row);
        copy.setAsInteger(primaryKeyName(copy.table()), id);
        for (int i = 0; i < copy.fieldCount(); ++i) {
            const WLXField link = copy.field(i);
            if (!link.masterTable() || link.dataIsNull() || link.fieldKind() == WLXFieldKind::Calculated)
                continue;
            // Links in a held row still carry source ids, so the master is sought in the held
            // model under the source's namespace. If item 3 was copied as 12, a link to 3 becomes
            // 12; a link to a row that was not copied keeps its value.
            const WLXTable masters = m_model[0].findTable(m_sourceTable.nameSpace(), link.masterTable().name());
            if (const WLXRecord master = copyOf.value(masters.findByID(link.asInteger())))
                link.setAsInteger(master.id());
        }
        // Comes after the links are redirected, because a top row goes below the target and not
        // below its former parent. Pasted into another table than the target's, it has no parent
        // row there.
        if (copy.hasField(pfnPID) && m_tops.contains(row))
            copy.setValue(pfnPID, copy.table() == parents ? WLXValue(parent.id()) : WLXValue());
        // Sub-items move with their item.
        if (row.isSelfName(m_sourceTable.fullName()) && copy.table() != parents)
            copy.setAsInteger(primaryKeyName(parents), parent.id());
        // Appended once its id and links are final, so that the table never holds a row that
        // points to source ids of copied rows.
        copy.table().append(copy);
    }
    update.commit();
    // Expects a copy that chose at least one row. Of several pasted tops, the first is returned.
    return copyOf.value(m_tops.first());
}
