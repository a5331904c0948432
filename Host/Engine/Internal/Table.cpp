#include "Host/Engine/Internal/Store.h"

#include <atomic>

namespace wlx {

Row::~Row()
{
    for (size_t slot = 0; slot < m_valueCount; ++slot)
        values()[slot].~Cell();
}

void Row::widen(const Layout& layout)
{
    widen(layout, table->cellBlocks, &table->cellBlocks);
}

void Row::widen(const Layout& layout, CellArena& into, CellArena* spent)
{
    if (layout.columns.size() >= Computation::kNoCell)
        throw WLXException(QString("表“%1”的字段太多。").arg(layout.fullName));
    const auto width = quint16(layout.columns.size());
    const quint16 valueCount = layout.valueSlots;
    const quint16 resultCount = layout.resultSlots;
    // A few heads to spare, so that a row made before its layout learned which fields are read from outside rarely
    // needs a new block: moving it would leave a hole of another size behind.
    constexpr int kSpareHeads = 4;
    const auto headCount = quint16(std::max<int>(m_headCount, std::min<int>(layout.headSlots + kSpareHeads, width)));
    std::byte* const cells = into.allocate(blockBytes(valueCount, resultCount, headCount));
    auto* const newValues = reinterpret_cast<Cell*>(cells);
    auto* const newResults = reinterpret_cast<PoolIndex*>(newValues + valueCount);
    auto* const newHeads = reinterpret_cast<Dependents*>(newResults + resultCount);
    // Slots are handed out in the order they are first needed, so those a row has are the first ones. A place the row
    // gains holds the field's default.
    const size_t kept = std::min<size_t>(m_valueCount, valueCount);
    const size_t defaults = std::max(kept, std::min<size_t>(valueCount, layout.defaultCells.size()));
    for (size_t slot = 0; slot < kept; ++slot)
        new (newValues + slot) Cell(std::move(values()[slot]));
    if (layout.hasPlainDefaults) {
        Cell::copyPlain(layout.defaultCells.data() + kept, defaults - kept, newValues + kept);
    } else {
        for (size_t slot = kept; slot < defaults; ++slot)
            new (newValues + slot) Cell(layout.defaultCells[slot]);
    }
    for (size_t slot = defaults; slot < valueCount; ++slot)
        new (newValues + slot) Cell();
    const size_t keptResults = std::min<size_t>(m_resultCount, resultCount);
    std::copy(results(), results() + keptResults, newResults);
    std::fill(newResults + keptResults, newResults + resultCount, PoolIndex(0));
    Graph& graph = table->model.graph;
    for (size_t slot = 0; slot < headCount; ++slot)
        new (newHeads + slot) Dependents();
    for (size_t slot = 0; slot < m_headCount; ++slot)
        graph.moveReaders(heads()[slot], newHeads[slot]);
    for (size_t slot = 0; slot < m_valueCount; ++slot)
        values()[slot].~Cell();
    if (spent)
        spent->release(m_cells, blockBytes(m_valueCount, m_resultCount, m_headCount));
    m_cells = cells;
    m_width = width;
    m_valueCount = valueCount;
    m_resultCount = resultCount;
    m_headCount = headCount;
}

Dependents& Row::addHead(size_t column)
{
    Graph& graph = table->model.graph;
    // Only a computation links to a head; a look from outside leaves the row as it is.
    if (!graph.isComputing())
        return graph.nobody();
    Layout& layout = table->layout;
    Column& read = *layout.columns[column];
    if (read.headSlot == Column::kNoHeadSlot)
        read.headSlot = layout.headSlots++;
    if (read.headSlot >= m_headCount)
        widen(layout);
    return heads()[read.headSlot];
}

const Cell& Row::calculate(Column& column)
{
    Graph& graph = table->model.graph;
    PoolIndex& slot = result(column);
    if (!slot)
        slot = graph.newResult(*this, column.index);
    const PoolIndex number = slot;
    Result& result = graph.result(number);
    if (result.state == Computation::State::Running)
        throwCircular(column);

    graph.runCell(result, number, [&] {
        if (column.kind == WLXFieldKind::Expression) {
            const auto program = table->layout.program(std::as_const(*this).own(column).asString());
            const Budget budget(table->model, program->text());
            result.value.setFloat(program->runFloat(this));
            return;
        }
        if (!column.program)
            column.program = table->layout.program(column.formula);
        // Most prices are numbers from their formula to their cell.
        if (column.type == WLXDataType::Float && column.program->isNumber()) {
            result.value.setFloat(column.program->runCellFloat(this, column.formula));
            return;
        }
        WLXValue value = column.program->runCell(this, column.formula);
        const bool fits = column.type == WLXDataType::Float ? value.isFloat()
                                                            : column.type == WLXDataType::Integer && value.isInteger();
        result.value = fits ? std::move(value) : column.convert(value);
    });
    return result.value;
}

void Row::throwCircular(const Column& column)
{
    throw WLXGraphCircularRefException(QString("循环引用：“%1”的计算用到了它自己。").arg(column.qualifiedName()));
}

void Row::noteFurther(const Column& column)
{
    Model& model = table->model;
    Graph& graph = model.graph;
    if (graph.runningRow() == this) {
        if (!column.isKnownSameRowReader(graph.runningColumn()))
            table->layout.noteSameRowRead(column.index, graph.runningColumn());
    } else if (const LookingThrough* looking = model.lookingThrough;
               looking && looking->covers(*this, graph.running())) {
        graph.track(looking->readersOf(*table, column.index));
    } else if (const Row* reader = graph.runningRow(); reader && table->isReadByLayouts()) {
        Layout& readers = reader->table->layout;
        if (!readers.columns[graph.runningColumn()]->isKnownLayoutReader(*table, column.index))
            table->noteLayoutRead(column.index, readers, graph.runningColumn());
    } else if (graph.isComputing()) {
        // Only a computation links: a read from outside any, as the host's and the edition's reads of a record are,
        // makes no head and no link.
        graph.track(dependents(column));
    }
}

Row* Row::master(Column& reference)
{
    // A reference is mostly entered, and then read as it is held.
    noteRead(reference);
    const Cell* held = current(reference);
    const WLXValue calculated = held ? WLXValue() : readAnew(reference);
    if (held ? held->isNull() : calculated.isNull())
        return nullptr;
    Table* masters = reference.master();
    return masters ? masters->findByID(held ? held->asInt64() : calculated.asInt64()) : nullptr;
}

Table& Row::nestedTable(const Column& column)
{
    if (!column.nested)
        throw WLXException(QString("字段“%1”不是子表。").arg(column.qualifiedName()));
    Table*& nested = table->nestedTables[{this, column.index}];
    if (!nested)
        nested = column.nested->tables.emplace_back(std::make_unique<Table>(*column.nested)).get();
    return *nested;
}

Row& Table::newRow()
{
    Row& row = m_storage.emplace_back();
    row.table = this;
    row.widen(layout);
    row.cell(layout.key()) = WLXValue(nextID++);
    return row;
}

// Finding a row needs no link of its own: the finder goes on to read a cell, and the readers of all its cells are told
// when a row leaves its place or its id.

Row* Table::findByID(qint64 id)
{
    if (Row* found = m_byID.find(id))
        return found;
    model.graph.track(membership);
    return nullptr;
}

Bucket* Table::bucket(const Column& column, const WLXValue& key)
{
    const bool isComparable = column.type == WLXDataType::Text
                                  ? key.isText() || key.isNull()
                                  : !key.isText() && (!key.isFloat() || key.asFloat() == double(key.asInt64()));
    if (!column.isIndexable() || !isComparable)
        return nullptr;

    const auto [entry, isNew] = m_indexes.try_emplace(column.index);
    Index& index = entry->second;
    if (isNew) {
        rows.visit([&](Row& row) {
            bucketOf(index, column, std::as_const(row).own(column)).rows.push_back(&row);
            return true;
        });
    }
    const bool isNumber = column.type != WLXDataType::Text;
    if (isNumber && index.lastNumberBucket && index.lastNumber == key.asInt64())
        return index.lastNumberBucket;
    // A running computation must hear when a row with this key arrives, so it gets a bucket to be told through. Any
    // other look-up of a missing key finds no rows and keeps nothing: an import looks for many codes that no row has.
    Bucket* found = model.graph.isComputing() ? &bucketOf(index, column, key) : findBucket(index, column, key);
    if (!found)
        return &noRows();
    if (isNumber) {
        index.lastNumber = key.asInt64();
        index.lastNumberBucket = found;
    }
    return found;
}

Bucket& Table::noRows()
{
    // Never filled and never read by a computation, so one serves every table.
    static Bucket none;
    Q_ASSERT(none.rows.empty() && !none.dependents.first && !none.fieldReaders);
    return none;
}

inline void Table::invalidateWritten(Row& row, const Column& column)
{
    if (const PoolIndex result = column.kind == WLXFieldKind::Data ? 0 : row.result(column))
        model.graph.invalidate(model.graph.result(result));
    else
        model.graph.invalidateCell(row, column.index);
}

void Table::store(Row& row, const Column& column, const WLXValue& value)
{
    if (column.index == 0) {
        if (value.isNull())
            throw WLXException(QString("主键“%1”不能为空。").arg(column.qualifiedName()));
        if (row.isInTable()) {
            claimID(value.asInt64(), row);
            m_byID.remove(row.id());
            invalidateRow(&row);
            model.graph.invalidate(membership);
        }
    }

    // A row that has never been in the table is in no index and in no undo log: most such writes fill a new row
    // before it is appended, and the value then simply takes the place of the old one.
    if (!row.wasInserted) {
        Q_ASSERT(!row.isInTable());
        row.cell(column) = value;
        invalidateWritten(row, column);
        return;
    }
    const auto index = row.isInTable() ? m_indexes.find(column.index) : m_indexes.end();
    if (index != m_indexes.end())
        removeFromIndex(index->second, column, row);
    Cell old = std::exchange(row.cell(column), Cell(value));
    if (index != m_indexes.end())
        addToIndex(index->second, column, row);
    invalidateWritten(row, column);
    model.changed(Change::stored(row, column, std::move(old)));
}

void Table::insert(int position, Row& row)
{
    claimID(row.id(), row);
    forgetLayoutReads();
    if (position == 0)
        invalidateRow(rows.front());
    const bool isLast = position == rows.size();
    rows.insert(position, row);
    row.wasInserted = true;
    for (auto& [column, index] : m_indexes)
        addToIndex(index, *layout.columns[column], row, isLast);
    model.graph.invalidate(membership);
    model.changed(Change::inserted(row));
}

void Table::erase(Row& row)
{
    const int position = rows.positionOf(row);
    for (auto& [column, index] : m_indexes)
        removeFromIndex(index, *layout.columns[column], row);
    forgetLayoutReads();
    rows.erase(row);
    m_byID.remove(row.id());
    invalidateRow(&row);
    model.graph.invalidate(membership);
    model.changed(Change::erased(row, position));
}

void Table::reorder(const std::vector<Row*>& order)
{
    std::vector<Row*> old = rows.toVector();
    if (old == order)
        return;
    invalidateRow(rows.front());
    rows.reorder(order);
    for (auto& [column, index] : m_indexes) {
        const auto empty = [&](auto& buckets) {
            for (auto& [key, bucket] : buckets) {
                bucket.rows.clear();
                invalidateBucket(bucket);
            }
        };
        empty(index.byNumber);
        empty(index.byText);
        for (Row* row : order)
            addToIndex(index, *layout.columns[column], *row, true);
    }
    model.graph.invalidate(membership);
    model.changed([this, old = std::move(old)] { reorder(old); });
}

void Table::addCell(const Column& column)
{
    // The cells move, so nothing may point to them meanwhile. Every block grows, so they all move to new chunks, in
    // the order of the rows, and the old chunks go whole.
    CellArena spent = std::exchange(cellBlocks, CellArena());
    try {
        for (Row& row : m_storage) {
            invalidateRow(&row);
            row.widen(layout, cellBlocks, nullptr);
            if (column.valueSlot != Column::kNoValueSlot)
                row.cell(column) = column.defaultValue;
        }
    } catch (...) {
        // The rows not moved yet still use the old chunks.
        cellBlocks.adopt(std::move(spent));
        throw;
    }
}

Bucket& Table::bucketOf(Index& index, const Column& column, const WLXValue& key)
{
    return column.type == WLXDataType::Text ? index.byText[key.asString()] : index.byNumber[key.asInt64()];
}

Bucket* Table::findBucket(Index& index, const Column& column, const WLXValue& key)
{
    if (column.type == WLXDataType::Text) {
        const auto found = index.byText.find(key.asString());
        return found == index.byText.end() ? nullptr : &found->second;
    }
    const auto found = index.byNumber.find(key.asInt64());
    return found == index.byNumber.end() ? nullptr : &found->second;
}

void Table::invalidateBucket(Bucket& bucket)
{
    model.graph.invalidate(bucket.dependents);
    if (bucket.fieldReaders) {
        for (auto& [column, readers] : *bucket.fieldReaders)
            model.graph.invalidate(readers);
    }
}

Row** Table::placeIn(Bucket& bucket, const Row& row)
{
    const auto comesBefore = [this](const Row* other, int position) { return rows.positionOf(*other) < position; };
    const int position = rows.positionOf(row);
    if (bucket.rows.empty() || comesBefore(bucket.rows.back(), position))
        return bucket.rows.end();
    return std::lower_bound(bucket.rows.begin(), bucket.rows.end(), position, comesBefore);
}

void Table::addToIndex(Index& index, const Column& column, Row& row, bool isLast)
{
    Bucket& bucket = bucketOf(index, column, std::as_const(row).own(column));
    bucket.rows.insert(isLast ? bucket.rows.end() : placeIn(bucket, row), &row);
    invalidateBucket(bucket);
}

void Table::removeFromIndex(Index& index, const Column& column, Row& row)
{
    Bucket& bucket = bucketOf(index, column, std::as_const(row).own(column));
    bucket.rows.erase(placeIn(bucket, row));
    invalidateBucket(bucket);
}

void Table::claimID(qint64 id, Row& row)
{
    if (id != int(id) || !m_byID.add(id, row))
        throw WLXException(
            QString("表“%1”不能使用记录号 %2：它已被占用或超出范围。").arg(layout.fullName, QString::number(id)));
    nextID = std::max(nextID, id + 1);
}

void Table::forgetLayoutReads()
{
    if (m_layoutReaders.empty())
        return;
    // Notes are only taken while the table holds one row. Whoever read it through them reads again, and links to
    // the rows then found.
    Q_ASSERT(rows.size() == 1);
    invalidateRow(rows.front());
    m_layoutReaders.clear();
    m_layoutNotes = newLayoutNotes();
}

quint64 Table::newLayoutNotes()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

void Table::invalidateRow(Row* row)
{
    if (!row)
        return;
    for (size_t column = 0; column < row->width(); ++column)
        model.graph.invalidateCell(*row, column);
}

} // namespace wlx
