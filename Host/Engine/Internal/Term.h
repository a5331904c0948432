#pragma once

#include "Host/Engine/Internal/Expression.h"

#include <optional>

namespace wlx {

/// A compiled piece of an expression, with what the pieces around it need to know.
struct Term
{
    /// Gives up the term as a value or as a filter.
    Closure takeClosure();
    std::vector<Condition> takeConditions();

    /// Empty while the term is kept as conditions.
    Closure closure;
    std::vector<Condition> conditions;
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

/// "%" stands for any text; a backslash makes a following "%" or backslash literal.
bool matchesPattern(const QString& text, const QString& pattern);

} // namespace wlx
