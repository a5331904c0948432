#pragma once

#include "Host/Engine/Internal/Expression.h"

#include <optional>

namespace wlx {

struct SharedResult;

/// What a sum over a whole table keeps of its last look: each row's share, by its place in table order. A bill's
/// totals add up every BQ item, and an edit of one usage changes one item's amount: the sum then reads that row again
/// and adds the kept shares up anew, in the same order and from the same start, so it comes out exactly as a full
/// look would.
struct Shares
{
    /// Rows in a block of this many keep the total reached before them, so that a change adds up from its block on.
    static constexpr size_t kBlock = 64;
    static constexpr size_t kMostKeys = 4;

    std::vector<Row*> rows;
    /// What each row added: +0 for a row that fails the filter.
    std::vector<double> values;
    /// The total before each block.
    std::vector<double> startOfBlock;
    /// The look whose values the filter keeps for every row (see `once`), and its keys.
    quint64 pass = 0;
    std::optional<WLXValue> keys[kMostKeys];
};

/// Works out the sum of `summed` over the rows of the table that pass the filter, as the value of `total`. A look that
/// an index answers, or one that the graph cannot number, reads every row as a plain sum does.
void sumByShares(SharedResult& total, Shares& shares, Table& table, Column& summed, const Filter& filter, Row* outer);

} // namespace wlx
