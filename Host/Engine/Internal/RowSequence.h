#pragma once

#include <memory>
#include <vector>

namespace wlx {

struct Row;

struct RowBlock
{
    std::vector<Row*> rows;
    int start = 0;
};

/// The order of a table's rows. They are kept in short blocks, so that deleting one detail among 160,000 shifts a few
/// neighbours rather than half the table, while positions stay cheap to ask.
class RowSequence
{
public:
    int size() const { return m_size; }
    Row* front() const { return m_size ? m_blocks.front()->rows.front() : nullptr; }
    Row& at(int position) const;
    int positionOf(const Row& row) const;
    std::vector<Row*> toVector() const;

    /// Stops at the first row for which the visitor answers false.
    template<class Visit>
    void visit(Visit&& visit) const
    {
        for (const auto& block : m_blocks) {
            for (Row* row : block->rows) {
                if (!visit(*row))
                    return;
            }
        }
    }

    void insert(int position, Row& row);
    void erase(Row& row);
    void reorder(const std::vector<Row*>& rows);

private:
    size_t blockAt(int position) const;
    void renumberBlocks() const;
    void split(size_t index);

    std::vector<std::unique_ptr<RowBlock>> m_blocks;
    int m_size = 0;
    mutable bool m_startsKnown = true;
};

} // namespace wlx
