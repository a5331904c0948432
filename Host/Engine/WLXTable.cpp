#include "Host/Engine/WLXTable.h"

#include "Host/Engine/Internal/Editing.h"

QString WLXTable::name() const
{
    return part().layout.name;
}

QString WLXTable::nameSpace() const
{
    return part().layout.nameSpace;
}

QString WLXTable::fullName() const
{
    return part().layout.fullName;
}

bool WLXTable::isSelfName(const QString& name) const
{
    return *this && (wlx::sameName(part().layout.fullName, name) || wlx::sameName(part().layout.name, name));
}

WLXModel WLXTable::model() const
{
    return share<WLXModel>(*this ? &part().model : nullptr);
}

WLXDatabase WLXTable::database() const
{
    return model()[0];
}

WLXTable WLXTable::sibling(const QString& name) const
{
    return share<WLXTable>(*this ? part().model.findTable(name, &part().layout) : nullptr);
}

WLXTable WLXTable::sibling(const char* name) const
{
    return share<WLXTable>(*this ? part().model.findTable(name, &part().layout) : nullptr);
}

WLXTableSchema WLXTable::tableSchema() const
{
    return share<WLXTableSchema>(*this ? &part().layout : nullptr);
}

bool WLXTable::hasField(const QString& name) const
{
    return *this && part().layout.find(name);
}

bool WLXTable::hasField(const char* name) const
{
    return *this && part().layout.find(name);
}

int WLXTable::recordCount() const
{
    if (!*this)
        return 0;
    part().model.graph.track(part().membership);
    return part().rows.size();
}

WLXRecord WLXTable::operator[](int index) const
{
    if (index < 0 || index >= recordCount())
        throw WLXException(QString("表“%1”中没有第 %2 条记录。").arg(fullName(), QString::number(index)));
    return share<WLXRecord>(&part().rows.at(index));
}

WLXRecord WLXTable::first() const
{
    return share<WLXRecord>(recordCount() > 0 ? part().rows.front() : nullptr);
}

WLXRecord WLXTable::findByID(int id) const
{
    wlx::Row* row = *this ? part().findByID(id) : nullptr;
    if (row)
        row->readOwn(part().layout.key());
    return share<WLXRecord>(row);
}

WLXRecord WLXTable::locate(const WLXFieldValues& values) const
{
    if (!*this)
        return {};
    wlx::Filter filter;
    for (const auto& [field, value] : values)
        filter.conditions.push_back(wlx::equals(part().layout.column(field), value));
    return share<WLXRecord>(filter.first(part()));
}

WLXRecord WLXTable::locate(const char* field, const WLXValue& value) const
{
    if (!*this)
        return {};
    return share<WLXRecord>(wlx::Filter{{wlx::equals(part().layout.column(field), value)}, {}}.first(part()));
}

namespace {

WLXRecordList locateRows(const WLXTable& table, wlx::Column& column, const WLXValue& value)
{
    WLXRecordList records;
    for (wlx::Row* row : wlx::Filter{{wlx::equals(column, value)}, {}}.all(table.part()))
        records.add(table.part().model.handle<WLXRecord>(row));
    return records;
}

} // namespace

WLXRecordList WLXTable::locateAll(const QString& field, const WLXValue& value) const
{
    return *this ? locateRows(*this, part().layout.column(field), value) : WLXRecordList();
}

WLXRecordList WLXTable::locateAll(const char* field, const WLXValue& value) const
{
    return *this ? locateRows(*this, part().layout.column(field), value) : WLXRecordList();
}

WLXRecord WLXTable::locateEx(const QString& filter) const
{
    return share<WLXRecord>(*this ? wlx::compileFilter(filter, part().layout).first(part()) : nullptr);
}

WLXRecordList WLXTable::createRecordList(const QString& filter, const WLXFilterRecordEvent& event) const
{
    WLXRecordList records;
    if (!*this)
        return records;
    for (wlx::Row* row : wlx::compileFilter(filter, part().layout).all(part())) {
        WLXRecord record = share<WLXRecord>(row);
        if (!event || event(record))
            records.add(std::move(record));
    }
    return records;
}

WLXValue WLXTable::evaluate(const QString& text) const
{
    return part().layout.program(text)->run(part().firstRow());
}

int WLXTable::primaryKeyNewVal() const
{
    return int(part().nextID);
}

WLXRecord WLXTable::newRecord() const
{
    return share<WLXRecord>(&part().newRow());
}

WLXRecord WLXTable::appendNew(const WLXFieldValues& values) const
{
    const WLXRecord record = newRecord();
    for (const auto& [field, value] : values)
        record.setValue(field, value);
    append(record);
    return record;
}

void WLXTable::insert(int position, const WLXRecord& record) const
{
    wlx::insertRow(part(), position, record.part());
}

void WLXTable::appendFrom(const WLXRecordList& records) const
{
    wlx::atomically(part().model, [&] {
        for (const WLXRecord& record : records) {
            const WLXRecord copy = newRecord();
            copy.assign(record);
            append(copy);
        }
    });
}

void WLXTable::remove(const WLXRecord& record) const
{
    if (record.part().table != &part())
        throw WLXException(QString("要删除的记录不属于表“%1”。").arg(fullName()));
    record.Delete();
}

void WLXTable::clear() const
{
    const std::vector<wlx::Row*> rows = part().rows.toVector();
    wlx::atomically(part().model,
                    [&] { std::for_each(rows.rbegin(), rows.rend(), [](wlx::Row* row) { wlx::deleteRow(*row); }); });
}

void WLXTable::move(int from, int to) const
{
    wlx::moveRow(part(), from, to);
}

void WLXTable::sort(const QString& fields) const
{
    std::vector<wlx::Row*> rows = part().rows.toVector();
    const QStringList names = fields.split(';', Qt::SkipEmptyParts);
    // Stable passes from the last field to the first leave the first one deciding.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        wlx::Column* column =
            wlx::sameName(name->trimmed(), u"@Tag") ? nullptr : &part().layout.column(name->trimmed());
        const auto keyOf = [column](wlx::Row* row) { return column ? row->read(*column) : WLXValue(row->tag); };
        std::stable_sort(rows.begin(), rows.end(),
                         [&](wlx::Row* a, wlx::Row* b) { return WLXValue::compare(keyOf(a), keyOf(b)) < 0; });
    }
    wlx::atomically(part().model, [&] { part().reorder(rows); });
}

int WLXTable::tag() const
{
    return part().tag;
}

void WLXTable::setTag(int tag) const
{
    part().tag = tag;
}
