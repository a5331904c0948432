/*
 * Gives access to the rows of a table: counting, searching, creating, ordering and deleting them.
 * Searches by field value take a direct path through the indexes where they may, and otherwise
 * build a wlx::Filter; searches by text compile one. A new record belongs to the table at once but
 * has no position until it is appended or inserted. Operations that touch many rows are bracketed
 * by wlx::atomically(), so that they count as one change.
 */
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
    // The table's own layout goes along as the context for looking up the name.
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
    // Makes a value under calculation depend on the set of rows. The index operator and first()
    // get the same tracking by asking for the count.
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
        row->readOwnByHost(part().layout.key());
    return share<WLXRecord>(row);
}

namespace {

/// Rows whose fields equal values, found as a filter of such conditions finds them, in the same order, without
/// building one: the smallest bucket of an indexed field names the candidates and the other fields are compared in
/// place. A look made while a value is being calculated must be heard of when the rows change, which only the filter
/// arranges, so it is left to the filter; so is a look at more fields than are kept here.
class Equalities
{
public:
    explicit Equalities(wlx::Table& table) : m_table(table) {}

    // Keeps the addresses of the column and the value, so both must outlive the search. A fifth
    // condition is counted but not stored, which makes isDirect() false.
    void add(wlx::Column& column, const WLXValue& value)
    {
        if (m_count < kMost)
            m_equalities[m_count] = {&column, &value};
        ++m_count;
    }

    // Must be true before choose() or select() is called, since both run through m_count entries
    // of an array that holds kMost.
    bool isDirect() const { return m_count <= kMost && !m_table.model.graph.isComputing(); }

    /// The bucket that names the candidates, and the equality it answers; no bucket when no index can tell. It is
    /// chosen as `Filter::select` chooses it, so that both give the same rows in the same order.
    struct Choice
    {
        wlx::Bucket* candidates = nullptr;
        size_t answered = 0;
    };
    Choice choose() const
    {
        // Starting at m_count means that no condition is answered by an index, so select()
        // compares them all.
        Choice choice{nullptr, m_count};
        for (size_t at = 0; at < m_count; ++at) {
            const Equality& equality = m_equalities[at];
            // A null is left to the comparison in place. Once the best bucket is down to
            // kFewEnough rows, the remaining indexes are not asked.
            if (equality.value->isNull() ||
                (choice.candidates && choice.candidates->rows.size() <= wlx::Filter::kFewEnough))
                continue;
            wlx::Bucket* bucket = m_table.bucket(*equality.column, *equality.value);
            // The strict comparison keeps the earlier of two equal buckets. If the first has 400
            // rows, more than kFewEnough, and the second 6, the second is chosen and condition 1
            // counts as answered.
            if (bucket && (!choice.candidates || bucket->rows.size() < choice.candidates->rows.size()))
                choice = {bucket, at};
        }
        return choice;
    }

    /// Visits the matching rows in table order until the visitor answers false.
    template<class Visit>
    void select(Visit&& visit) const
    {
        select(std::forward<Visit>(visit), choose());
    }
    template<class Visit>
    void select(Visit&& visit, const Choice& choice) const
    {
        static const QString noText;
        wlx::Model& model = m_table.model;
        std::optional<wlx::Budget> budget;
        // A search made inside work that already has a text runs on that work's budget and opens
        // none of its own.
        if (!model.work.text)
            budget.emplace(model, noText);
        ++model.lastPass;

        wlx::Bucket* const candidates = choice.candidates;
        const size_t answered = choice.answered;
        qint64 looked = 0;
        // True means go on, so a row that fails a condition is passed over while the visitor's
        // false ends the search. Rows that fail are counted too: a match at the third candidate
        // that ends the search spends 3.
        const auto step = [&](wlx::Row& row) {
            ++looked;
            for (size_t at = 0; at < m_count; ++at) {
                if (at != answered && !m_equalities[at].holdsFor(row))
                    return true;
            }
            return visit(row);
        };
        if (!candidates) {
            m_table.rows.visit(step);
        } else {
            for (wlx::Row* row : candidates->rows) {
                if (!step(*row))
                    break;
            }
        }
        model.spend(looked);
    }

    wlx::Row* first() const
    {
        wlx::Row* found = nullptr;
        select([&](wlx::Row& row) {
            found = &row;
            return false;
        });
        return found;
    }

private:
    // As many as a look-up by code and kind needs, with room to spare.
    static constexpr size_t kMost = 4;

    struct Equality
    {
        bool holdsFor(wlx::Row& row) const
        {
            const WLXValue own = row.readByHost(*column);
            // The test is not symmetric. A wanted null matches nothing but null, whereas a wanted
            // 0 also matches a field that is null, because compare() takes the two as equal.
            return value->isNull() ? own.isNull() : WLXValue::compare(own, *value) == 0;
        }

        wlx::Column* column = nullptr;
        const WLXValue* value = nullptr;
    };

    wlx::Table& m_table;
    Equality m_equalities[kMost];
    // The number of conditions given, which may exceed the number stored.
    size_t m_count = 0;
};

} // namespace

// An unknown field name throws on either path. Without any values there is nothing to fail, so the
// first row of the table is returned.
WLXRecord WLXTable::locate(const WLXFieldValues& values) const
{
    if (!*this)
        return {};
    Equalities equalities(part());
    for (const auto& [field, value] : values)
        equalities.add(part().layout.column(field), value);
    if (equalities.isDirect())
        return share<WLXRecord>(equalities.first());
    wlx::Filter filter;
    for (const auto& [field, value] : values)
        filter.conditions.push_back(wlx::equals(part().layout.column(field), value));
    return share<WLXRecord>(filter.first(part()));
}

WLXRecord WLXTable::locate(const char* field, const WLXValue& value) const
{
    if (!*this)
        return {};
    wlx::Column& column = part().layout.column(field);
    Equalities equality(part());
    equality.add(column, value);
    if (equality.isDirect())
        return share<WLXRecord>(equality.first());
    return share<WLXRecord>(wlx::Filter{{wlx::equals(column, value)}, {}}.first(part()));
}

namespace {

// The bucket is chosen once, both to size the list and to run the search. When no index answers,
// as for a null value, the list grows as rows are found.
WLXRecordList locateRows(const WLXTable& table, wlx::Column& column, const WLXValue& value)
{
    WLXRecordList records;
    wlx::Table& rows = table.part();
    Equalities equality(rows);
    equality.add(column, value);
    if (equality.isDirect()) {
        // One equality takes every row of its bucket.
        const Equalities::Choice choice = equality.choose();
        if (choice.candidates)
            records.reserve(int(choice.candidates->rows.size()));
        equality.select(
            [&](wlx::Row& row) {
                records.add(rows.model.handle<WLXRecord>(&row));
                return true;
            },
            choice);
        return records;
    }
    const std::vector<wlx::Row*> found = wlx::Filter{{wlx::equals(column, value)}, {}}.all(rows);
    records.reserve(int(found.size()));
    for (wlx::Row* row : found)
        records.add(rows.model.handle<WLXRecord>(row));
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
        // The event narrows what the text filter has let through; without an event all those rows
        // are taken.
        if (!event || event(record))
            records.add(std::move(record));
    }
    return records;
}

WLXValue WLXTable::evaluate(const QString& text) const
{
    // The table's first row serves as the scope, so a bare field name in the text reads from that
    // row.
    return part().layout.program(text)->run(part().firstRow());
}

int WLXTable::primaryKeyNewVal() const
{
    // Looking at the next id does not use it up.
    return int(part().nextID);
}

WLXRecord WLXTable::newRecord() const
{
    return share<WLXRecord>(&part().newRow());
}

WLXRecord WLXTable::appendNew(const WLXFieldValues& values) const
{
    const WLXRecord record = newRecord();
    // The values are written while the record is still outside the table, so if one is refused,
    // nothing has been appended.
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
            // Each copy is a new row of this table, filled by assign(). The list is a snapshot, so
            // a table's own records can be appended to it without the loop meeting the copies.
            const WLXRecord copy = newRecord();
            copy.assign(record);
            append(copy);
        }
    });
}

void WLXTable::remove(const WLXRecord& record) const
{
    // Delete() works on whatever table the record belongs to, so without this test a record of
    // another table would be deleted there.
    if (record.part().table != &part())
        throw WLXException(QString("要删除的记录不属于表“%1”。").arg(fullName()));
    record.Delete();
}

void WLXTable::clear() const
{
    // A copy of the order is walked, since deleting changes the live one. Going from last to first
    // leaves the positions of the rows before it unchanged.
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
    // The passes work on a copy, so an unknown field name throws before the table's order is
    // touched.
    std::vector<wlx::Row*> rows = part().rows.toVector();
    const QStringList names = fields.split(';', Qt::SkipEmptyParts);
    // Stable passes from the last field to the first leave the first one deciding.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        // No column stands for "@Tag", which orders by the scratch value of each row instead of a
        // field.
        wlx::Column* column =
            wlx::sameName(name->trimmed(), u"@Tag") ? nullptr : &part().layout.column(name->trimmed());
        const auto keyOf = [column](wlx::Row* row) { return column ? row->read(*column) : WLXValue(row->tag); };
        std::stable_sort(rows.begin(), rows.end(),
                         [&](wlx::Row* a, wlx::Row* b) { return WLXValue::compare(keyOf(a), keyOf(b)) < 0; });
    }
    // The finished order is handed over in one step, however many fields were sorted by.
    wlx::atomically(part().model, [&] { part().reorder(rows); });
}

int WLXTable::tag() const
{
    return part().tag;
}

void WLXTable::setTag(int tag) const
{
    // This is the table's own mark, apart from the tags of its rows that "@Tag" sorts by.
    part().tag = tag;
}
