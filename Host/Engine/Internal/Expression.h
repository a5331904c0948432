#pragma once

// Expressions are compiled, against the fields of one layout, into trees of closures.

#include "Host/Engine/Internal/Cell.h"
#include "Host/Engine/Internal/Lexer.h"
#include "Host/Engine/WLXHandle.h"

#include <functional>
#include <optional>
#include <vector>

namespace wlx {

/// The record whose fields an expression names, and the one that "?Field" names from inside a filter. Both may be null.
struct Context
{
    Row* row = nullptr;
    Row* outer = nullptr;
    /// Tells one look through a table from every other, so that what does not depend on its rows is worked out once.
    quint64 pass = 0;
};

struct Scope
{
    Model* model = nullptr;
    Layout* layout = nullptr;
    Layout* outer = nullptr;
    /// Names of variables and functions that the host has not registered yet are let pass, as when a file is opened.
    bool isAhead = false;
    /// The closures are kept, as a formula's are, so a total that is the same for every record may be kept with them.
    /// A filter or statement worked out once and dropped keeps none: letting go of one would mark stale whatever read
    /// it.
    bool isKept = false;
};

using Closure = std::function<WLXValue(const Context&)>;
/// A piece whose value is always a number, worked out without a value around it at each step.
using Number = std::function<double(const Context&)>;

/// One of the conditions that a filter joins with "and".
struct Condition
{
    Closure test;
    /// Set when the condition is "column = key" with one key for all rows, which an index can answer.
    const Column* column = nullptr;
    Closure key;
    /// Set when the test is "field = key" with one key for all rows, indexed or not: a look then works the key out
    /// at the first row and compares each row's value in place.
    Column* field = nullptr;
    /// Set beside `key` when the formula spells the key out ("CostGroup = 1"), so that a look takes it as it stands,
    /// with the cell that holds it when it is a whole number (see `heldWholeKey`).
    std::optional<WLXValue> fixedKey = {};
    Cell heldFixedKey = {};
};

/// Whether the key is an integer that a double holds exactly: a group or a kind is one, and two such integers compare
/// as they are held, as `WLXValue::compare` compares them.
inline bool isWholeKey(const WLXValue& key)
{
    constexpr qint64 kExact = qint64(1) << 53;
    return key.isInteger() && -kExact < key.asInt64() && key.asInt64() < kExact;
}

/// The cell that holds such a key, which an integer of a row has or has not; null for any other key.
inline Cell heldWholeKey(const WLXValue& key)
{
    return isWholeKey(key) ? Cell(key) : Cell();
}

/// A condition "field = key" whose key the formula spells out.
inline void fixKey(Condition& condition, const WLXValue& key)
{
    condition.fixedKey = key;
    condition.heldFixedKey = heldWholeKey(key);
}

struct Filter
{
    /// Once a bucket holds no more candidates than this, the look reads them rather than asking a further index: a
    /// norm item's handful of details is cheaper to look through than a second index is to build and keep.
    static constexpr size_t kFewEnough = 32;

    /// Visits the matching rows in table order, until the visitor answers false.
    void select(Table& table, Row* outer, const std::function<bool(Row&)>& visit) const;
    /// The sum of the field over the matching rows, added in table order from 0, as `select` would give them.
    double sum(Table& table, Row* outer, Column& summed) const;
    Row* first(Table& table, Row* outer = nullptr) const;
    /// The number of matching rows. A filter of one key alone is answered by its bucket's size.
    qint64 count(Table& table, Row* outer) const;
    std::vector<Row*> all(Table& table) const;

    std::vector<Condition> conditions;
    /// What a failure names when the look is the whole evaluation.
    QString text;

private:
    template<class Visit>
    void look(Table& table, Row* outer, Visit&& visit) const;
};

/// The condition that a field equals a value.
Condition equals(Column& column, const WLXValue& value);
/// An empty text lets every row pass.
Filter compileFilter(const QString& text, Layout& layout);

/// These read as far as the expression goes and leave the rest to the caller.
Filter parseFilter(Lexer& lexer, const Scope& scope);
Closure parseValue(Lexer& lexer, const Scope& scope);

/// Compiles a formula of a field when its model is opened, so that a damaged one is found then. Throws WLXException.
void checkFormula(const QString& text, Layout& layout);

class Program
{
public:
    Program(const QString& text, Layout& layout);

    /// Shares the work budget of the evaluation in progress, or starts one.
    [[gnu::visibility("hidden")]] WLXValue run(Row* row) const;
    /// As `run(row).asFloat()`; a formula whose value is always a number is worked out without a value around it.
    [[gnu::visibility("hidden")]] double runFloat(Row* row) const;
    /// As `run` and `runFloat` for a calculated cell, whose work is its own: the budget is started here whatever the
    /// evaluation in progress has left. Defined beside the budget (Store.h).
    inline WLXValue runCell(Row* row, const QString& text) const;
    inline double runCellFloat(Row* row, const QString& text) const;
    /// Whether the value is always a float, so that `runFloat` gives all of it.
    bool isNumber() const { return bool(m_number); }
    const QString& text() const { return m_start.text; }

private:
    /// Keeps the evaluation within the stack, whatever a file or the user supplies.
    static constexpr int kDeepestEvaluation = 1500;

    template<class Evaluate>
    auto within(Evaluate&& evaluate) const;
    template<class Evaluate>
    auto withinFresh(const QString& text, Evaluate&& evaluate) const;

    Model& m_model;
    Place m_start;
    /// One of the two is set: the number when the value is always one.
    Closure m_closure;
    Number m_number;
    int m_height = 0;
};

} // namespace wlx
