#pragma once

#include "Host/Engine/WLXValue.h"

#include <initializer_list>
#include <vector>

/// Marks a filter argument as the name of a field or table rather than a text.
struct WLXName
{
    QString name;
};

/// A value, a name, or a list of values for "in [%1]".
struct WLXFilterArgument
{
    WLXFilterArgument(const WLXName& name) : name(name.name) {}
    template<class Value, std::enable_if_t<std::is_constructible_v<WLXValue, const Value&>, int> = 0>
    WLXFilterArgument(const Value& value) : values{WLXValue(value)}
    {
    }
    template<class List, std::enable_if_t<!std::is_constructible_v<WLXValue, const List&>, int> = 0>
    WLXFilterArgument(const List& list) : values(std::begin(list), std::end(list))
    {
    }

    QString name;
    std::vector<WLXValue> values;
};

QString wlxFillFilter(const QString& pattern, std::initializer_list<WLXFilterArgument> arguments);

/// Builds a filter, expression or statement by filling %1, %2, … in one pass. No value can change what the text does:
/// a text is escaped where the placeholder stands between quotes and quoted where it does not, its "%" is no wildcard
/// in a "like" pattern, and a number keeps its full precision.
///
///     wlxFilter("(NormItemID = %1) and (~ResID.Code like '%2%')", item.id(), code)
///     wlxFilter("%1 in [%2]", WLXName{pfnDBID}, ids)
template<class... Arguments>
QString wlxFilter(const QString& pattern, const Arguments&... arguments)
{
    return wlxFillFilter(pattern, {WLXFilterArgument(arguments)...});
}
