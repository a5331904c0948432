#pragma once

#include "Host/Engine/Internal/Store.h"

#include <QStringList>

#include <optional>

namespace wlx {

/// A compiled piece of an expression, with what the pieces around it need to know.
struct Term
{
    /// Gives up the term as a value or as a filter.
    Closure takeClosure();
    std::vector<Condition> takeConditions();
    /// Gives up the term as a number, as arithmetic reads its operands: null as 0, a text as the number it spells.
    Number takeNumber();
    /// Whether the term never gives a text, so that "+" adds rather than joins. A float field holds a number or null.
    bool isNumeric() const
    {
        return number || (literal && !literal->isText()) || (column && column->type == WLXDataType::Float);
    }

    /// Empty while the term is kept as conditions, or as a number.
    Closure closure;
    /// Set instead of the closure when the value is always a number.
    Number number;
    std::vector<Condition> conditions;
    /// Set beside the closure where arithmetic can read the term as a number without a value around it: a field read
    /// through references ("~ResID.CostRate") straight from its cell, or a choice between two operands.
    Number numberBeside;
    /// Set when the term is just a field of the record, or just a literal.
    Column* column = nullptr;
    std::optional<WLXValue> literal;
    bool readsRow = false;
    /// Set when the term names the outer record with "?".
    bool readsOuter = false;
    int height = 1;
    /// The number of pieces, which a macro that uses another twice can make grow beyond any memory.
    int size = 1;
};

std::vector<Closure> takeClosures(std::vector<Term>& terms);

/// Compiles a call of one of the language's own functions; empty when the name is none of them.
Closure compileBuiltIn(QStringView name, std::vector<Term>& arguments, const Place& place);

/// Compiles a call of one of the language's own functions whose value is always a number, as one; empty for any other.
Number compileNumericBuiltIn(QStringView name, std::vector<Term>& arguments);

/// The number that arithmetic reads of a call of one of the language's own functions, as `takeNumber` gives it, for
/// those that can give it without a value around it; empty for any other. Leaves the arguments as they are.
Number compileBuiltInNumber(QStringView name, const std::vector<Term>& arguments);

/// "%" stands for any text; a backslash makes a following "%" or backslash literal.
bool matchesPattern(const QString& text, const QString& pattern);
/// The pattern's pieces between its wildcards, with its escapes taken out.
QStringList splitAtWildcards(const QString& pattern);
/// As `matchesPattern`, for a pattern split already.
bool matchesPieces(const QString& text, const QStringList& pieces);

} // namespace wlx
