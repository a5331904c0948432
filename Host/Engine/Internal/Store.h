#pragma once

// What stands behind the handles. A model owns all its parts until it dies, so they point to each other freely.

#include "Host/Engine/Internal/CellArena.h"
#include "Host/Engine/Internal/Expression.h"
#include "Host/Engine/Internal/Graph.h"
#include "Host/Engine/Internal/NameMap.h"
#include "Host/Engine/Internal/RowSequence.h"
#include "Host/Engine/WLXException.h"
#include "Host/Engine/WLXModel.h"

#include <QScopedValueRollback>

#include <cmath>
#include <deque>
#include <map>

namespace wlx {

struct FieldDeclaration
{
    static FieldDeclaration parse(const QString& text);
    QString toString() const;

    QString name;
    QString alias;
    WLXDataType type = WLXDataType::Text;
    WLXFieldKind kind = WLXFieldKind::Data;
    QString formula;
    QString references;
    bool cascade = false;
    QString writes;
    WLXValue defaultValue;
};

struct Column : FieldDeclaration
{
    bool isCalculated() const { return kind == WLXFieldKind::Calculated || kind == WLXFieldKind::CalculatedUnlessSet; }
    bool isIndexable() const { return kind == WLXFieldKind::Data && type != WLXDataType::Float; }
    /// The value as the field stores it. Throws for one that does not fit.
    WLXValue convert(const WLXValue& value) const;
    /// Whether the field stores the value as it is, which `convert` then gives back unchanged: most values written
    /// have the field's type already.
    bool storesAsGiven(const WLXValue& value) const
    {
        if (value.isNull() || (type == WLXDataType::Text && value.isText()))
            return true;
        if (kind == WLXFieldKind::Expression)
            return false;
        return (type == WLXDataType::Float && value.isFloat() && std::isfinite(value.asFloat())) ||
               (type == WLXDataType::Integer && value.isInteger());
    }
    /// Null unless this is a reference into a table that exists.
    Table* master() { return knownMaster || references.isEmpty() ? knownMaster : findMaster(); }
    QString qualifiedName() const;

    Layout* layout = nullptr;
    size_t index = 0;
    /// Where a row keeps the number of this field's cached value; fields that store only what was entered have none.
    quint16 resultSlot = 0;
    /// Where a row keeps what was entered in this field; a field that is only ever calculated has no place.
    quint16 valueSlot = kNoValueSlot;
    static constexpr quint16 kNoValueSlot = 0xFFFF;
    /// Where a row keeps the head of the readers of this field, given when a computation first reads it from outside
    /// its own row. Most fields are read by their own row's formulas alone, which need no head.
    quint16 headSlot = kNoHeadSlot;
    static constexpr quint16 kNoHeadSlot = 0xFFFF;
    /// The layout of the tables that a nested-table field holds.
    Layout* nested = nullptr;
    WLXFieldEvents events;
    std::shared_ptr<const Program> program;
    Table* knownMaster = nullptr;
    Table* findMaster();

    /// Whether the calculated field numbered `reader` is known to have read this field in its own row, noting that
    /// it has. A bit for each reader answers at every such read what the layout's list answers only by a search.
    bool isKnownSameRowReader(quint16 reader) const
    {
        if (hasSameRowReader(reader))
            return true;
        const quint64 bit = quint64(1) << (reader % 64);
        if (reader < 64) {
            firstSameRowReaders |= bit;
            return false;
        }
        const size_t word = reader / 64 - 1;
        if (word >= sameRowReadBy.size())
            sameRowReadBy.resize(word + 1);
        sameRowReadBy[word] |= bit;
        return false;
    }
    /// The same, without noting anything.
    bool hasSameRowReader(quint16 reader) const
    {
        const quint64 bit = quint64(1) << (reader % 64);
        if (reader < 64)
            return firstSameRowReaders & bit;
        const size_t word = reader / 64 - 1;
        return word < sameRowReadBy.size() && (sameRowReadBy[word] & bit);
    }
    /// The readers numbered below 64, as most fields of a table are, in place; the others in words after them.
    mutable quint64 firstSameRowReaders = 0;
    mutable std::vector<quint64> sameRowReadBy;

    /// Whether this calculated field has noted reading the field of a one-row table already, as `Table::noteLayoutRead`
    /// keeps it, noting that it has. One is kept, as most formulas read one option: every row of the layout reads it.
    bool isKnownLayoutReader(const Table& table, size_t column) const;
    struct LayoutRead
    {
        const Table* table = nullptr;
        size_t column = 0;
        quint64 notes = 0;
    };
    mutable LayoutRead lastLayoutRead;
};

/// The fields and triggers of a table. All nested tables of one field share one layout.
struct Layout
{
    Layout(Model& model, const QString& fullName, const QString& keyName);
    ~Layout();

    Column* find(QStringView name);
    Column& column(const QString& name);
    /// As the two above, for a name spelled in the code. The host reads and writes most fields so: a name met before
    /// is found here, in the caller.
    Column* find(const char* name)
    {
        Column** column = columnsByName.find(name);
        return column ? *column : nullptr;
    }
    Column& column(const char* name)
    {
        if (Column* found = find(name))
            return *found;
        return columnNotMet(name);
    }
    /// The rest of `column(const char*)`, kept out of the way of the callers' look-ups.
    [[gnu::noinline]] Column& columnNotMet(const char* name);
    Column& key() const { return *columns.front(); }
    Column& add(const FieldDeclaration& declaration);
    /// The compiled form of a text that records of this layout evaluate.
    std::shared_ptr<const Program> program(const QString& text);

    bool hasSameRowReaders(size_t column) const
    {
        return column < sameRowReaders.size() && !sameRowReaders[column].empty();
    }
    /// Notes that a calculated field has read another field of its own row, in some row of this layout.
    void noteSameRowRead(size_t column, quint16 reader)
    {
        if (column >= sameRowReaders.size())
            sameRowReaders.resize(columns.size());
        std::vector<quint16>& readers = sameRowReaders[column];
        if (std::find(readers.begin(), readers.end(), reader) == readers.end())
            readers.push_back(reader);
    }

    Model& model;
    QString fullName;
    QString nameSpace;
    QString name;
    std::vector<std::unique_ptr<Column>> columns;
    /// The fields that can have a cached value.
    quint16 resultSlots = 0;
    /// The fields that can hold an entered value.
    quint16 valueSlots = 0;
    /// What a new row holds in each of those places before anything is written.
    std::vector<Cell> defaultCells;
    /// Whether every default is plain (`Cell::isPlain`), as numbers, flags and nulls are: a new row then copies them
    /// as a block.
    bool hasPlainDefaults = true;
    /// The fields that are worked out, always or unless set, in the order of the fields: a write reads those that have
    /// triggers before and after, to tell them of a change.
    std::vector<Column*> calculatedColumns;
    /// The fields that have been read from outside their row, in some row of this layout.
    quint16 headSlots = 0;
    NameMap<Column*> columnsByName;
    /// In a fee table, expressions name other rows: "F1+F2" adds the `rowValue` of the rows with these `rowName`s.
    QString rowName;
    QString rowValue;
    WLXRecordEvents events;
    std::vector<std::unique_ptr<Table>> tables;
    QHash<QString, std::shared_ptr<const Program>> programs;
    /// By field, the calculated fields that have read it in their own row, in any row. Learned as formulas run and
    /// never forgotten, so it may name more than one row's formula reads now: a change then marks one more cell stale.
    std::vector<std::vector<quint16>> sameRowReaders;
    /// The tables that records of this layout have asked for by a name spelled in the code, and the generation of the
    /// model's table names they were found in.
    SpelledCache<Table*> siblings;
    quint64 siblingsGeneration = 0;
};

/// A row's cells lie in one block: the value of every field that can be entered, a number of a cached value for each
/// field that can have one, then a head of readers for each field that a computation has read from outside its row.
/// Most fields of a large table only store what was entered, a field that is only ever calculated has nothing entered,
/// and most fields are read by the formulas of their own row alone.
///
/// The block moves when a computation first reads a field of the row that has no head yet: nothing may keep a
/// reference into it (a cell, a result number, a head) across a read.
struct Row
{
    Row() = default;
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    ~Row();

    bool isInTable() const { return block != nullptr; }
    qint64 id() const { return values()[0].asInt64(); }

    /// What was entered: the value, the text of an expression, or the value that pins a calculated field. A field that
    /// is only ever calculated takes no writes and has no cell.
    Cell& cell(const Column& column)
    {
        Q_ASSERT(column.valueSlot != Column::kNoValueSlot);
        return values()[column.valueSlot];
    }
    /// What was entered, null for a field that is only ever calculated.
    WLXValue own(const Column& column) const
    {
        return column.valueSlot == Column::kNoValueSlot ? WLXValue() : WLXValue(values()[column.valueSlot]);
    }
    /// As `own(column) == value`, without making a value.
    bool ownHolds(const Column& column, const WLXValue& value) const
    {
        return column.valueSlot == Column::kNoValueSlot ? value.isNull() : values()[column.valueSlot].holds(value);
    }
    /// As `own(column).isNull()` and `own(column).asInt64()`, without making a value.
    bool ownIsNull(const Column& column) const
    {
        return column.valueSlot == Column::kNoValueSlot || values()[column.valueSlot].isNull();
    }
    qint64 ownInt64(const Column& column) const
    {
        return column.valueSlot == Column::kNoValueSlot ? 0 : values()[column.valueSlot].asInt64();
    }
    /// The head of the cell's readers, for a computation that reads it; made here if the row has none yet.
    Dependents& dependents(const Column& column);
    /// The head of the cell's readers, or null when nothing outside the row can have read it.
    Dependents* readersOf(size_t column) const;
    /// The graph's number of the cached value, once the cell has been calculated.
    PoolIndex& result(const Column& column) { return results()[column.resultSlot]; }
    size_t width() const { return m_width; }
    /// Gives the row the cells of its layout, keeping those it has and their readers, in a block of its table's.
    void widen(const Layout& layout);
    /// The same, in a block of `into`; the block the row leaves goes back to `spent`, unless that is null.
    void widen(const Layout& layout, CellArena& into, CellArena* spent);

    /// Called from this library alone, and more than anything else in a calculation: hidden, a call goes straight to
    /// it rather than through the symbol table. A cell keeps its value in a form of its own, so it hands out a copy.
    [[gnu::visibility("hidden")]] WLXValue read(Column& column);
    /// As `read(column).asFloat()`; a value that stands already is taken as it is held, without a copy.
    [[gnu::visibility("hidden")]] double readFloat(Column& column);
    [[gnu::visibility("hidden")]] WLXValue readOwn(const Column& column);
    [[gnu::visibility("hidden")]] Row* master(Column& reference);
    /// As `read` and `readOwn`, for the reads of the host's handles. Most of those come from outside any computation,
    /// where a read notes nothing, and they then go without asking who reads.
    [[gnu::visibility("hidden")]] WLXValue readByHost(Column& column);
    [[gnu::visibility("hidden"), gnu::always_inline]] WLXValue readOwnByHost(const Column& column);
    Table& nestedTable(const Column& column);

private:
    /// Works the cell's value out and keeps it. The cell stays where it is until the next calculation.
    [[gnu::visibility("hidden")]] const Cell& calculate(Column& column);
    /// Whether the value is worked out rather than read as it was entered.
    bool isCalculated(const Column& column) const
    {
        if (column.kind == WLXFieldKind::Data)
            return false;
        const bool isEntered = !ownIsNull(column);
        return column.kind == WLXFieldKind::Expression ? isEntered : !isEntered;
    }
    /// Kept out of the way of the calculation, which meets it only for a formula that reads its own cell.
    [[noreturn, gnu::visibility("hidden"), gnu::noinline, gnu::cold]] static void throwCircular(const Column& column);
    /// Notes that the running computation, if any, reads the cell. Most reads are a formula's of its own row that the
    /// layout knows of already, which note nothing: that test is made in place, the rest in a call.
    void noteRead(const Column& column);
    [[gnu::visibility("hidden")]] void noteFurther(const Column& column);
    /// Where the value stands now, or null when it must be worked out or the cell has none.
    const Cell* current(const Column& column);
    /// The rest of `read`, for a value that does not stand yet.
    [[gnu::visibility("hidden")]] WLXValue readAnew(Column& column);
    Dependents& addHead(size_t column);
    Cell* values() const { return reinterpret_cast<Cell*>(m_cells); }
    PoolIndex* results() const { return reinterpret_cast<PoolIndex*>(values() + m_valueCount); }
    Dependents* heads() const { return reinterpret_cast<Dependents*>(results() + m_resultCount); }

    static size_t blockBytes(size_t values, size_t results, size_t heads)
    {
        return values * sizeof(Cell) + results * sizeof(PoolIndex) + heads * sizeof(Dependents);
    }

    // In this order the row packs into 40 bytes. The block belongs to the table's arena.
    std::byte* m_cells = nullptr;
    quint16 m_width = 0;
    quint16 m_valueCount = 0;
    quint16 m_resultCount = 0;
    quint16 m_headCount = 0;

public:
    bool wasInserted = false;
    bool isBeingDeleted = false;
    /// The place in its block, which holds a few hundred rows.
    quint16 slot = 0;
    int tag = 0;
    Table* table = nullptr;
    RowBlock* block = nullptr;
};
static_assert(sizeof(Row) <= 40);

/// The rows of a table that hold one value in one field, in table order.
/// Rows in table order. Most keys of an index stand for one row, which is held in place, with no array of its own.
/// A row leaves or joins by moving the shorter side of the array, so that rows leaving one large bucket in table order,
/// as when every detail of one resource is pointed at another, cost a step each rather than the whole bucket.
class RowList
{
public:
    RowList() : m_capacityShift(0), m_front(0) {}
    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;
    ~RowList()
    {
        if (capacity() > 1)
            delete[] m_many;
    }

    Row** begin() { return capacity() > 1 ? m_many + m_front : &m_one; }
    Row** end() { return begin() + m_size; }
    Row* const* begin() const { return capacity() > 1 ? m_many + m_front : &m_one; }
    Row* const* end() const { return begin() + m_size; }
    auto rbegin() const { return std::make_reverse_iterator(end()); }
    auto rend() const { return std::make_reverse_iterator(begin()); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Row* back() const { return end()[-1]; }

    void push_back(Row* row) { insert(end(), row); }
    void insert(Row** at, Row* row)
    {
        const ptrdiff_t offset = at - begin();
        if (m_front > 0 && offset < ptrdiff_t(m_size / 2)) {
            Row** const first = begin();
            std::move(first, first + offset, first - 1);
            first[offset - 1] = row;
            --m_front;
            ++m_size;
            return;
        }
        if (m_front + m_size == capacity())
            grow();
        Row** const first = begin();
        std::move_backward(first + offset, first + m_size, first + m_size + 1);
        first[offset] = row;
        ++m_size;
    }
    void erase(Row** at)
    {
        Row** const first = begin();
        if (at - first < ptrdiff_t(m_size / 2) && m_front < kMaxFront) {
            std::move_backward(first, at, at + 1);
            ++m_front;
        } else {
            std::move(at + 1, end(), at);
        }
        if (--m_size == 0)
            m_front = 0;
    }
    void clear()
    {
        m_size = 0;
        m_front = 0;
    }

private:
    static constexpr quint32 kMaxFront = (1u << 24) - 1;

    quint32 capacity() const { return quint32(1) << m_capacityShift; }

    /// Moves the rows to the start of a larger array, or of the one they are in where its front has room enough.
    void grow()
    {
        if (m_front > 0 && m_front >= capacity() / 2) {
            std::move(begin(), end(), m_many);
            m_front = 0;
            return;
        }
        auto many = std::make_unique<Row*[]>(size_t(capacity()) * 2);
        std::copy(begin(), end(), many.get());
        if (capacity() > 1)
            delete[] m_many;
        m_many = many.release();
        ++m_capacityShift;
        m_front = 0;
    }

    union {
        Row* m_one = nullptr;
        Row** m_many;
    };
    quint32 m_size = 0;
    /// An array of its own holds 2 to this power places, and the first `m_front` of them are free.
    quint32 m_capacityShift : 8;
    quint32 m_front : 24;
};
static_assert(sizeof(RowList) == 16);

/// Rows by id. A table hands out ids in turn, so most are found at their place in an array; an id far beyond the
/// others, or below 0, is kept in a map.
class RowsByID
{
public:
    Row* find(qint64 id) const
    {
        if (quint64(id) < m_dense.size())
            return m_dense[size_t(id)];
        if (m_sparse.empty())
            return nullptr;
        const auto found = m_sparse.find(id);
        return found == m_sparse.end() ? nullptr : found->second;
    }
    /// False when the id is taken.
    bool add(qint64 id, Row& row)
    {
        if (quint64(id) >= m_dense.size() && id >= 0 && id < 2 * qint64(m_count) + kSlack)
            grow(size_t(id) + 1);
        Row*& place = quint64(id) < m_dense.size() ? m_dense[size_t(id)] : m_sparse[id];
        if (place)
            return false;
        place = &row;
        ++m_count;
        return true;
    }
    void remove(qint64 id)
    {
        if (quint64(id) < m_dense.size()) {
            if (std::exchange(m_dense[size_t(id)], nullptr))
                --m_count;
        } else {
            m_count -= m_sparse.erase(id);
        }
    }

private:
    static constexpr qint64 kSlack = 1024;

    void grow(size_t size)
    {
        m_dense.resize(size);
        for (auto entry = m_sparse.begin(); entry != m_sparse.end();) {
            if (quint64(entry->first) < size) {
                m_dense[size_t(entry->first)] = entry->second;
                entry = m_sparse.erase(entry);
            } else {
                ++entry;
            }
        }
    }

    std::vector<Row*> m_dense;
    std::unordered_map<qint64, Row*> m_sparse;
    size_t m_count = 0;
};

/// One field of every row of a bucket, in the bucket's order, read once for all the filters that test it. A norm
/// item's eight sums by cost group each ask all its details for their group: with the groups read once and side by
/// side, each sum goes on to read only the details of its own group. It is kept like a calculated cell: any change
/// of the field in one of the rows, or of who is in the bucket, makes it stale, and whoever tested it with it.
struct BucketField : Computation
{
    BucketField(Graph& graph, size_t column) : graph(graph), column(column)
    {
        output = &dependents;
        graph.adopt(*this);
    }
    ~BucketField() { graph.release(*this); }
    BucketField(const BucketField&) = delete;
    BucketField& operator=(const BucketField&) = delete;

    Graph& graph;
    const size_t column;
    Dependents dependents;
    PoolIndex number = 0;
    std::vector<Cell> values;
    /// Whether every value is an integer held in place, as groups and kinds are: a whole key then meets its rows by
    /// their bits alone.
    bool isAllIntegers = false;
    /// The bucket's next field that filters test so.
    std::unique_ptr<BucketField> next;
};

struct Bucket
{
    /// Whoever read a field of any of these rows while looking through them, rather than of one row.
    Dependents& readersOf(size_t column)
    {
        if (!fieldReaders)
            fieldReaders = std::make_unique<std::map<size_t, Dependents>>();
        return (*fieldReaders)[column];
    }
    /// The field of every row, as `BucketField` keeps it; made stale the first time.
    BucketField& field(Graph& graph, size_t column)
    {
        std::unique_ptr<BucketField>* place = &fields;
        while (*place && (*place)->column != column)
            place = &(*place)->next;
        if (!*place)
            *place = std::make_unique<BucketField>(graph, column);
        return **place;
    }

    RowList rows;
    Dependents dependents;
    /// By field; a map, as a head must stay where it is while it has readers.
    std::unique_ptr<std::map<size_t, Dependents>> fieldReaders;
    std::unique_ptr<BucketField> fields;
};

/// The rows of one bucket that a filter looks through for a computation. What its conditions read of them is noted
/// once for the bucket and field, not once for each row: a norm item's sums by cost group then cost a link for the
/// group field rather than one for each detail and sum. Any change of such a field in one of the rows, or of who is
/// in the bucket, tells them.
struct LookingThrough
{
    LookingThrough(const Computation* reader, const Table* table, const Column* column, Bucket* bucket, WLXValue key)
        : reader(reader), table(table), column(column), bucket(bucket), key(std::move(key))
    {
    }

    bool covers(const Row& row, const Computation* running) const;

    const Computation* reader = nullptr;
    const Table* table = nullptr;
    const Column* column = nullptr;
    Bucket* bucket = nullptr;
    WLXValue key;

    /// The readers of a field of the bucket's rows. A look mostly tests one field of each row, so the last is kept.
    Dependents& readersOf(Table& rows, size_t field) const;

private:
    mutable size_t m_lastField = size_t(-1);
    mutable Dependents* m_lastReaders = nullptr;
};

/// Rows, their order and their indexes. Its changes are logged for undo but fire no triggers; see Editing.h.
class Table
{
public:
    explicit Table(Layout& layout) : layout(layout), model(layout.model), m_layoutNotes(newLayoutNotes()) {}

    Row& newRow();
    [[gnu::visibility("hidden")]] Row* findByID(qint64 id);
    Row* firstRow();
    /// The rows whose field equals the key, or null when no index can tell. The index is built on first use. Outside a
    /// computation a key that no row has gives a shared empty bucket, which the caller only reads.
    Bucket* bucket(const Column& column, const WLXValue& key);

    void store(Row& row, const Column& column, const WLXValue& value);
    void insert(int position, Row& row);
    void erase(Row& row);
    void reorder(const std::vector<Row*>& order);
    void addCell(const Column& column);

    /// Whoever looks through `bucket` reads `column` of its rows.
    Dependents& bucketReaders(Bucket& bucket, size_t column)
    {
        if (column >= m_bucketRead.size())
            m_bucketRead.resize(layout.columns.size());
        m_bucketRead[column] = true;
        return bucket.readersOf(column);
    }
    bool hasBucketReaders(size_t column) const { return column < m_bucketRead.size() && m_bucketRead[column]; }

    /// A table of one row, such as the options, is read by every row of the tables that use it. Such reads are noted
    /// once for the reading layout and field rather than linked per row: a change of the field marks stale that field
    /// of every row of the layout. The notes are forgotten once the table holds another number of rows, so that a
    /// table that grows from its first row is read row by row again.
    bool isReadByLayouts() const { return rows.size() == 1; }
    void noteLayoutRead(size_t column, Layout& reader, quint16 readerColumn)
    {
        if (column >= m_layoutReaders.size())
            m_layoutReaders.resize(layout.columns.size());
        auto& readers = m_layoutReaders[column];
        const std::pair<Layout*, quint16> read{&reader, readerColumn};
        if (std::find(readers.begin(), readers.end(), read) == readers.end())
            readers.push_back(read);
    }
    /// Tells the notes of one table from those of every other, and from its own before they were forgotten.
    quint64 layoutNotes() const { return m_layoutNotes; }
    bool hasLayoutReaders(size_t column) const
    {
        return column < m_layoutReaders.size() && !m_layoutReaders[column].empty();
    }
    const std::vector<std::pair<Layout*, quint16>>& layoutReaders(size_t column) const
    {
        return m_layoutReaders[column];
    }
    /// Every row the table has made, deleted ones too, as they stay readable.
    template<class Visit>
    void visitEveryRow(Visit&& visit)
    {
        for (Row& row : m_storage)
            visit(row);
    }
    /// The heads of those who read this field through a bucket that holds the row.
    template<class Visit>
    void visitBucketReaders(const Row& row, size_t column, Visit&& visit)
    {
        for (auto& [indexed, index] : m_indexes) {
            const Column& key = *layout.columns[indexed];
            Bucket* bucket = findBucket(index, key, row.own(key));
            if (bucket && bucket->fieldReaders) {
                const auto readers = bucket->fieldReaders->find(column);
                if (readers != bucket->fieldReaders->end())
                    visit(readers->second);
            }
        }
    }

    Layout& layout;
    Model& model;
    RowSequence rows;
    /// Whoever looked through all rows, or for a row that is not there.
    Dependents membership;
    qint64 nextID = 1;
    int tag = 0;
    std::map<std::pair<const Row*, size_t>, Table*> nestedTables;
    /// Where the rows keep their cells; it outlives the rows.
    CellArena cellBlocks;

private:
    struct Index
    {
        std::unordered_map<qint64, Bucket> byNumber;
        std::unordered_map<QString, Bucket> byText;
        /// The bucket of the number looked up last: a norm item's sums ask for its details one after another. A
        /// bucket, once made, stays where it is for as long as the index.
        qint64 lastNumber = 0;
        Bucket* lastNumberBucket = nullptr;
    };

    static Bucket& bucketOf(Index& index, const Column& column, const WLXValue& key);
    static Bucket* findBucket(Index& index, const Column& column, const WLXValue& key);
    static Bucket& noRows();
    /// Tells whoever looked through the bucket, for whatever field, that its rows changed.
    void invalidateBucket(Bucket& bucket);
    Row** placeIn(Bucket& bucket, const Row& row);
    /// A row that is last in the table is last in its bucket too.
    void addToIndex(Index& index, const Column& column, Row& row, bool isLast = false);
    void removeFromIndex(Index& index, const Column& column, Row& row);
    void claimID(qint64 id, Row& row);
    void invalidateRow(Row* row);
    /// Tells whoever read the cell, or the value worked out from it, that it was written.
    void invalidateWritten(Row& row, const Column& column);
    /// Before the table's number of rows changes.
    void forgetLayoutReads();

    std::deque<Row> m_storage;
    RowsByID m_byID;
    std::map<size_t, Index> m_indexes;
    /// By field, whether anyone has read it through a bucket.
    std::vector<bool> m_bucketRead;
    /// By field, the calculated fields of other layouts that have read it; see `isReadByLayouts`.
    std::vector<std::vector<std::pair<Layout*, quint16>>> m_layoutReaders;
    static quint64 newLayoutNotes();
    quint64 m_layoutNotes;
};

inline bool Column::isKnownLayoutReader(const Table& table, size_t column) const
{
    const LayoutRead read{&table, column, table.layoutNotes()};
    if (lastLayoutRead.table == read.table && lastLayoutRead.column == read.column &&
        lastLayoutRead.notes == read.notes)
        return true;
    lastLayoutRead = read;
    return false;
}

struct Function
{
    WLXFunction call;
    Dependents dependents;
};

/// A change as the undo log keeps it, with the way to take it back. Most changes are a cell written, a row inserted or
/// a row deleted: those are held in place, in the size of a `std::function` and without a block of their own, as an
/// import logs a million of them.
class Change
{
public:
    static Change stored(Row& row, const Column& column, Cell old)
    {
        return {Kind::Store, row, &column, std::move(old)};
    }
    static Change inserted(Row& row) { return {Kind::Insert, row, nullptr, {}}; }
    static Change erased(Row& row, int position)
    {
        Change change{Kind::Erase, row, nullptr, {}};
        change.m_target.position = position;
        return change;
    }
    /// Any other change, taken back by calling `undo`.
    template<class Undo, class = std::enable_if_t<!std::is_same_v<std::decay_t<Undo>, Change>>>
    explicit Change(Undo&& undo) : m_kind(Kind::Other)
    {
        m_target.other = new std::function<void()>(std::forward<Undo>(undo));
    }
    Change(Change&& other) noexcept
        : m_kind(std::exchange(other.m_kind, Kind::None)), m_row(other.m_row), m_target(other.m_target),
          m_old(std::move(other.m_old))
    {
    }
    Change& operator=(Change&& other) noexcept
    {
        if (this != &other) {
            this->~Change();
            new (this) Change(std::move(other));
        }
        return *this;
    }
    ~Change()
    {
        if (m_kind == Kind::Other)
            delete m_target.other;
    }

    /// Takes the change back at store level, which logs the way to make it again.
    void undo();

private:
    enum class Kind : quint8 { None, Store, Insert, Erase, Other };

    Change(Kind kind, Row& row, const Column* column, Cell old) : m_kind(kind), m_row(&row), m_old(std::move(old))
    {
        m_target.column = column;
    }

    /// What a change is done to, besides its row: the field written, the place a row left, or the way back.
    union Target {
        const Column* column;
        int position;
        std::function<void()>* other;
    };

    Kind m_kind;
    Row* m_row = nullptr;
    Target m_target{};
    Cell m_old;
};
static_assert(sizeof(Change) <= sizeof(std::function<void()>));

class Model : public std::enable_shared_from_this<Model>
{
public:
    enum class Bracket { Update, Transaction };

    Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    /// The totals that formulas keep go with their layouts, some before the cells they read: nothing may link them.
    ~Model() { graph.invalidateAll(); }

    template<class PublicHandle, class Part>
    PublicHandle handle(Part* part)
    {
        return part ? PublicHandle(std::shared_ptr<Part>(shared_from_this(), part)) : PublicHandle();
    }

    Table* findTable(QStringView fullName);
    /// Looks in the namespace of the layout first.
    Table* findTable(QStringView name, const Layout* from);
    /// As the two above, for a name spelled in the code (see SpelledCache).
    Table* findTable(const char* fullName);
    Table* findTable(const char* name, Layout* from);
    /// A name of the form "Table.Field" adds a nested-table field to a layout added before.
    Layout& addLayout(const QString& fullName, const QString& keyName);
    /// After a change of formulas, macros or functions.
    void forgetPrograms();

    void open(Bracket bracket);
    void close(Bracket bracket);
    void undo(Bracket bracket);
    /// Throws while a value is being calculated.
    void requireWritable() const;
    /// Notes a change, with the way to take it back.
    template<class Undo>
    void changed(Undo&& undo)
    {
        if (!m_isUndoing) {
            if (!m_savepoints.empty())
                m_undoLog.emplace_back(std::forward<Undo>(undo));
            else if (m_historyDepth > 0)
                dropHistory();
        }
        touch();
    }

    /// The history of committed outermost updates, for the user to undo and redo. Off (0) by default.
    void keepHistory(int depth);
    /// Names the step that the outermost open update commits.
    void nameStep(const QString& name);
    bool canUndoStep() const { return !m_undoSteps.empty(); }
    bool canRedoStep() const { return !m_redoSteps.empty(); }
    /// Takes back the last step, or does it again. A failure leaves the model and its history as they were.
    void undoStep() { replay(m_undoSteps, m_redoSteps); }
    void redoStep() { replay(m_redoSteps, m_undoSteps); }
    /// What identifies a step, unique across all models, and its name. 0 and empty when there is none.
    quint64 undoStamp() const { return m_undoSteps.empty() ? 0 : m_undoSteps.back().stamp; }
    quint64 redoStamp() const { return m_redoSteps.empty() ? 0 : m_redoSteps.back().stamp; }
    QString undoName() const { return m_undoSteps.empty() ? QString() : m_undoSteps.back().name; }
    QString redoName() const { return m_redoSteps.empty() ? QString() : m_redoSteps.back().name; }
    /// Told of each step committed.
    std::function<void(quint64 stamp)> stepCommitted;
    /// Has the observers told, now or as soon as nothing holds them back.
    void announce();
    void holdObservers() { ++m_observerHolds; }
    void releaseObservers();

    Graph graph;
    const LookingThrough* lookingThrough = nullptr;
    std::vector<std::unique_ptr<Layout>> layouts;
    NameMap<QString> macros;
    NameMap<Function> functions;
    WLXEventList<WLXModelObserver> observers;
    std::vector<std::pair<std::weak_ptr<Model>, Function*>> followers;
    quint64 revision = 0;
    WLXModelMode mode = WLXModelMode::Normal;
    bool isReplaying = false;
    int eventPauses = 0;
    int commandPauses = 0;
    /// The heights of the expressions being evaluated, added up.
    int evaluationDepth = 0;

    /// What one evaluation may still do: rows looked at and expressions run. A formula from a file can ask for more
    /// than any computer gives, so past this it fails, naming its text.
    struct Work
    {
        qint64 left = 0;
        const QString* text = nullptr;
    };
    Work work;
    quint64 lastPass = 0;

    void spend(qint64 steps = 1)
    {
        if ((work.left -= steps) < 0)
            overspent();
    }
    [[noreturn]] void overspent() const;

private:
    struct Savepoint
    {
        Bracket bracket;
        size_t undoCount;
        quint64 revision;
    };

    struct Step
    {
        quint64 stamp;
        QString name;
        std::vector<Change> log;
    };

    void touch();
    void invalidateFollowers();
    void pop();
    void commitStep();
    void dropHistory();
    void replay(std::deque<Step>& from, std::deque<Step>& to);
    void notifyObservers();

    NameMap<Table*> m_tables;
    std::vector<Savepoint> m_savepoints;
    std::vector<Change> m_undoLog;
    quint64 m_lastRevision = 0;
    int m_observerHolds = 0;
    bool m_hasNews = false;
    bool m_isUndoing = false;
    int m_historyDepth = 0;
    QString m_stepName;
    std::deque<Step> m_undoSteps;
    std::deque<Step> m_redoSteps;
};

/// The work of one evaluation: a calculated cell, or whatever is asked from outside while nothing is being evaluated.
/// A cell's work is its own, as its value is kept; what the cells it reads did is not charged to it.
class Budget
{
public:
    static constexpr qint64 kMostWork = 4'000'000;

    Budget(Model& model, const QString& text) : m_model(model), m_outer(model.work) { model.work = {kMostWork, &text}; }
    ~Budget() { m_model.work = m_outer; }
    Budget(const Budget&) = delete;
    Budget& operator=(const Budget&) = delete;

private:
    Model& m_model;
    const Model::Work m_outer;
};

template<class Evaluate>
[[gnu::visibility("hidden")]] inline auto Program::withinFresh(const QString& text, Evaluate&& evaluate) const
{
    const Budget budget(m_model, text);
    const QScopedValueRollback depth(m_model.evaluationDepth, m_model.evaluationDepth + m_height);
    if (m_model.evaluationDepth > kDeepestEvaluation)
        m_start.fail("计算的引用层数过多");
    m_model.spend();
    return evaluate();
}

inline WLXValue Program::runCell(Row* row, const QString& text) const
{
    return withinFresh(text, [&] { return m_number ? WLXValue(m_number({row, nullptr})) : m_closure({row, nullptr}); });
}

inline double Program::runCellFloat(Row* row, const QString& text) const
{
    return withinFresh(text, [&] { return m_number ? m_number({row, nullptr}) : m_closure({row, nullptr}).asFloat(); });
}

inline Row* Table::firstRow()
{
    Row* row = rows.front();
    if (!row)
        model.graph.track(membership);
    return row;
}

inline Dependents& Row::dependents(const Column& column)
{
    return column.headSlot < m_headCount ? heads()[column.headSlot] : addHead(column.index);
}

inline Dependents* Row::readersOf(size_t column) const
{
    const quint16 slot = table->layout.columns[column]->headSlot;
    return slot < m_headCount ? &heads()[slot] : nullptr;
}

inline void Row::noteRead(const Column& column)
{
    const Graph& graph = table->model.graph;
    if (graph.runningRow() != this || !column.hasSameRowReader(graph.runningColumn()))
        noteFurther(column);
}

inline WLXValue Row::readOwn(const Column& column)
{
    noteRead(column);
    return static_cast<const Row*>(this)->own(column);
}

inline bool LookingThrough::covers(const Row& row, const Computation* running) const
{
    if (reader != running || row.table != table || !row.isInTable())
        return false;
    return column->type == WLXDataType::Text ? row.own(*column).asString() == key.asString()
                                             : row.ownInt64(*column) == key.asInt64();
}

inline Dependents& LookingThrough::readersOf(Table& rows, size_t field) const
{
    if (field != m_lastField) {
        m_lastReaders = &rows.bucketReaders(*bucket, field);
        m_lastField = field;
    }
    return *m_lastReaders;
}

inline const Cell* Row::current(const Column& column)
{
    if (column.kind == WLXFieldKind::Data)
        return column.valueSlot == Column::kNoValueSlot ? nullptr : &values()[column.valueSlot];
    if (const PoolIndex index = results()[column.resultSlot]) {
        const Result& result = table->model.graph.result(index);
        if (result.state == Computation::State::Current)
            return &result.value;
    }
    return nullptr;
}

inline WLXValue Row::read(Column& column)
{
    noteRead(column);
    if (const Cell* value = current(column))
        return *value;
    return readAnew(column);
}

inline double Row::readFloat(Column& column)
{
    noteRead(column);
    if (const Cell* value = current(column))
        return value->asFloat();
    return isCalculated(column) ? calculate(column).asFloat() : std::as_const(*this).own(column).asFloat();
}

inline WLXValue Row::readByHost(Column& column)
{
    if (table->model.graph.isComputing())
        return read(column);
    if (const Cell* value = current(column))
        return *value;
    return readAnew(column);
}

inline WLXValue Row::readOwnByHost(const Column& column)
{
    return table->model.graph.isComputing() ? readOwn(column) : std::as_const(*this).own(column);
}

inline WLXValue Row::readAnew(Column& column)
{
    // A data field without a cell has nothing entered, and reads as null.
    return isCalculated(column) ? WLXValue(calculate(column)) : std::as_const(*this).own(column);
}

} // namespace wlx
