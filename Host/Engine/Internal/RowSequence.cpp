/*
 * Keeps an ordered list of rows in blocks, so that inserting or erasing moves the pointers of one
 * block only. Each row knows its block and slot, which gives its position without a search. The
 * starts of the blocks are renumbered lazily, when a position is next looked up.
 */
#include "Host/Engine/Internal/RowSequence.h"

#include "Host/Engine/Internal/Store.h"

namespace wlx {
namespace {

// The 257th row splits a block into 128 and 129 rows.
constexpr size_t kBlockSize = 256;

// Must follow each shift of rows in a block, from the first slot that moved.
void renumberRows(RowBlock& block, size_t from)
{
    for (size_t slot = from; slot < block.rows.size(); ++slot) {
        block.rows[slot]->block = &block;
        block.rows[slot]->slot = quint16(slot);
    }
}

} // namespace

Row& RowSequence::at(int position) const
{
    const RowBlock& block = *m_blocks[blockAt(position)];
    return *block.rows[size_t(position - block.start)];
}

int RowSequence::positionOf(const Row& row) const
{
    renumberBlocks();
    return row.block->start + row.slot;
}

std::vector<Row*> RowSequence::toVector() const
{
    std::vector<Row*> rows;
    rows.reserve(size_t(m_size));
    for (const auto& block : m_blocks)
        rows.insert(rows.end(), block->rows.begin(), block->rows.end());
    return rows;
}

// `position` runs from 0 to the size, where the latter appends.
void RowSequence::insert(int position, Row& row)
{
    if (m_blocks.empty())
        m_blocks.push_back(std::make_unique<RowBlock>());

    // Most rows are appended, to the last block, which needs no search and no start.
    const bool atEnd = position == m_size;
    const size_t index = atEnd ? m_blocks.size() - 1 : blockAt(position);
    RowBlock& block = *m_blocks[index];
    const int slot = atEnd ? int(block.rows.size()) : position - block.start;
    block.rows.insert(block.rows.begin() + slot, &row);
    renumberRows(block, size_t(slot));
    ++m_size;
    // Only the blocks after this one have moved.
    m_startsKnown = m_startsKnown && index + 1 == m_blocks.size();
    if (block.rows.size() > kBlockSize)
        split(index);
}

// The row must be in this sequence; its slot stays valid until the renumbering.
void RowSequence::erase(Row& row)
{
    RowBlock* block = std::exchange(row.block, nullptr);
    block->rows.erase(block->rows.begin() + row.slot);
    renumberRows(*block, size_t(row.slot));
    --m_size;
    m_startsKnown = m_startsKnown && block == m_blocks.back().get();
    // Empty blocks are dropped, so no two blocks share a start.
    if (block->rows.empty())
        m_blocks.erase(std::find_if(m_blocks.begin(), m_blocks.end(), [&](const auto& b) { return b.get() == block; }));
}

void RowSequence::reorder(const std::vector<Row*>& rows)
{
    m_blocks.clear();
    m_size = 0;
    for (Row* row : rows)
        insert(m_size, *row);
}

// With starts 0, 200 and 300, position 250 finds 300 as the first start beyond it and steps back
// to block 1.
size_t RowSequence::blockAt(int position) const
{
    renumberBlocks();
    const auto after = std::upper_bound(m_blocks.begin(), m_blocks.end(), position,
                                        [](int wanted, const auto& block) { return wanted < block->start; });
    return size_t(after - m_blocks.begin()) - 1;
}

void RowSequence::renumberBlocks() const
{
    if (std::exchange(m_startsKnown, true))
        return;
    int start = 0;
    for (const auto& block : m_blocks) {
        block->start = start;
        start += int(block->rows.size());
    }
}

void RowSequence::split(size_t index)
{
    RowBlock& full = *m_blocks[index];
    const size_t kept = full.rows.size() / 2;
    auto rest = std::make_unique<RowBlock>();
    rest->rows.assign(full.rows.begin() + ptrdiff_t(kept), full.rows.end());
    // Splitting moves no later block, so known starts stay right once this one is set.
    rest->start = full.start + int(kept);
    full.rows.resize(kept);
    renumberRows(*rest, 0);
    m_blocks.insert(m_blocks.begin() + ptrdiff_t(index) + 1, std::move(rest));
}

} // namespace wlx
