/*
 * Serves record and field handles by passing their calls to the row, its table and its layout in
 * the store. A name is first resolved to a column of the layout; then the row reads that column,
 * or wlx::writeField() changes it. A field handle keeps its record together with the column
 * already found, so its later calls need no name. Links run both ways: a reference field leads to
 * its master, and a master finds its details by searching their table for its id.
 */
#include "Host/Engine/WLXRecord.h"

#include "Host/Engine/Internal/Editing.h"

namespace {

wlx::Layout& layoutOf(const WLXRecord& record)
{
    return record.part().table->layout;
}

// The handle is made by the model of the record's own table, so the part must belong to that model
// too.
template<class Handle, class Part>
Handle handleBeside(const WLXRecord& record, Part* part)
{
    return record.part().table->model.handle<Handle>(part);
}

} // namespace

int WLXRecord::id() const
{
    return part().readOwnByHost(layoutOf(*this).key()).asInteger();
}

int WLXRecord::recNo() const
{
    wlx::Table& table = *part().table;
    // Tracked before the test, so that a value calculated from the answer -1 depends on the
    // table's rows as well.
    table.model.graph.track(table.membership);
    return part().isInTable() ? table.rows.positionOf(part()) : -1;
}

WLXTable WLXRecord::table() const
{
    // An empty record gives an empty table, which model(), isSelfName() and fieldCount() rely on:
    // the count of an empty record is 0.
    return share<WLXTable>(*this ? part().table : nullptr);
}

WLXModel WLXRecord::model() const
{
    return table().model();
}

bool WLXRecord::isSelfName(const QString& tableName) const
{
    return table().isSelfName(tableName);
}

int WLXRecord::fieldCount() const
{
    return table().tableSchema().fieldCount();
}

WLXField WLXRecord::field(int index) const
{
    return {*this, table().tableSchema().fieldSchema(index).part()};
}

WLXField WLXRecord::field(const QString& name) const
{
    return {*this, layoutOf(*this).column(name)};
}

WLXField WLXRecord::field(const char* name) const
{
    return {*this, layoutOf(*this).column(name)};
}

WLXField WLXRecord::findField(const QString& name) const
{
    wlx::Column* column = *this ? layoutOf(*this).find(name) : nullptr;
    return column ? WLXField(*this, *column) : WLXField();
}

WLXField WLXRecord::findField(const char* name) const
{
    wlx::Column* column = *this ? layoutOf(*this).find(name) : nullptr;
    return column ? WLXField(*this, *column) : WLXField();
}

bool WLXRecord::hasField(const QString& name) const
{
    return *this && layoutOf(*this).find(name);
}

bool WLXRecord::hasField(const char* name) const
{
    return *this && layoutOf(*this).find(name);
}

WLXValue WLXRecord::value(const QString& name) const
{
    return part().readByHost(layoutOf(*this).column(name));
}

WLXValue WLXRecord::value(const char* name) const
{
    return part().readByHost(layoutOf(*this).column(name));
}

WLXTable WLXRecord::asTable(const QString& name) const
{
    return field(name).asTable();
}

void WLXRecord::setValue(const QString& name, const WLXValue& value) const
{
    wlx::writeField(part(), layoutOf(*this).column(name), value);
}

void WLXRecord::setValue(const char* name, const WLXValue& value) const
{
    wlx::writeField(part(), layoutOf(*this).column(name), value);
}

WLXValue WLXRecord::evaluate(const QString& text) const
{
    // The text is compiled against the table's layout and run with this row as its scope.
    return layoutOf(*this).program(text)->run(&part());
}

namespace {

// Finds the details by the master's id. With id 0 and links of 0, null and 3, locateAll() returns
// the first two rows and the loop keeps the first alone.
template<class Name>
WLXRecordList linkedRecords(const WLXRecord& master, const WLXTable& details, const Name& link)
{
    if (!master || !details)
        return {};
    if (master.id() != 0)
        return details.locateAll(link, master.id());

    // A filter takes null for 0; a link does not.
    WLXRecordList linked;
    for (const WLXRecord& record : details.locateAll(link, 0)) {
        if (!record.isNull(link))
            linked.add(record);
    }
    return linked;
}

} // namespace

WLXRecordList WLXRecord::detailRecords(const WLXTable& details, const QString& linkField) const
{
    return linkedRecords(*this, details, linkField.startsWith('~') ? linkField.mid(1) : linkField);
}

WLXRecordList WLXRecord::detailRecords(const WLXTable& details, const char* linkField) const
{
    // A spelled-out name is found by its own look-up, without making a text.
    return linkField[0] == '~' ? detailRecords(details, QString(linkField)) : linkedRecords(*this, details, linkField);
}

void WLXRecord::assign(const WLXRecord& other) const
{
    wlx::atomically(part().table->model, [&] { wlx::assignRow(part(), other.part()); });
}

void WLXRecord::Delete() const
{
    wlx::deleteRow(part());
}

int WLXRecord::tag() const
{
    return part().tag;
}

void WLXRecord::setTag(int tag) const
{
    // Set on the row directly, past wlx::writeField(). WLXTable::sort() can order by it under the
    // name "@Tag".
    part().tag = tag;
}

WLXFieldSchema WLXField::fieldSchema() const
{
    return *this ? handleBeside<WLXFieldSchema>(m_record, m_column) : WLXFieldSchema();
}

bool WLXField::isSelfName(const QString& name) const
{
    return m_column && wlx::sameName(m_column->name, name);
}

WLXValue WLXField::value() const
{
    wlx::Row& row = m_record.part();
    return row.readByHost(*m_column);
}

bool WLXField::dataIsNull() const
{
    wlx::Row& row = m_record.part();
    // A field that passes its writes on has its entered value elsewhere: for "Rate: float writes
    // _Rate = _Rate * 2" it is _Rate that is tested.
    const wlx::Column& entered = m_column->writes.isEmpty() ? *m_column : m_column->layout->column(m_column->writes);
    return row.readOwnByHost(entered).isNull();
}

WLXTable WLXField::asTable() const
{
    wlx::Row& row = m_record.part();
    return handleBeside<WLXTable>(m_record, &row.nestedTable(*m_column));
}

void WLXField::setValue(const WLXValue& value) const
{
    wlx::Row& row = m_record.part();
    wlx::writeField(row, *m_column, value);
}

QString WLXField::expression() const
{
    // The row's own value is the text as entered, while value() is its result: with Rate at 5,
    // "Rate * 2" is returned here and 10 there.
    return fieldKind() == WLXFieldKind::Expression ? m_record.part().readOwnByHost(*m_column).asString() : asString();
}

WLXRecord WLXField::masterRecord() const
{
    // The test lets WLXRecord::masterRecord() pass on the empty field that findField() gives for
    // an unknown name.
    wlx::Row* master = *this ? m_record.part().master(*m_column) : nullptr;
    if (!master)
        return {};
    // The caller may only test that it exists, and must still hear of its deletion.
    master->readOwnByHost(master->table->layout.key());
    return handleBeside<WLXRecord>(m_record, master);
}

WLXTable WLXField::masterTable() const
{
    return *this ? handleBeside<WLXTable>(m_record, m_column->master()) : WLXTable();
}

const WLXRecord& WLXRecordList::operator[](int index) const
{
    if (index < 0 || index >= count())
        throw WLXException(QString("记录列表中没有第 %1 条记录。").arg(index));
    return m_records[size_t(index)];
}

void WLXRecordList::Delete(int index)
{
    // The checked operator[] throws on a bad index before anything is erased; the distance from
    // data() then gives the same index back.
    m_records.erase(m_records.begin() + (&(*this)[index] - m_records.data()));
}
