/*
 * Fills the placeholders of a pattern from left to right, writing each argument in the form its
 * surroundings call for. The scan keeps the current Place (outside quotes, in a quoted text, or in
 * a quoted text after "like"), and literal() escapes by it. Filled values go straight to the
 * result and are not scanned again, so a "%1" or a quote inside a value is not taken for part of
 * the pattern.
 */
#include "Host/Engine/WLXFilter.h"

#include "Host/Base/KPFText.h"
#include "Host/Engine/Internal/Lexer.h"
#include "Host/Engine/WLXException.h"

#include <QLocale>

#include <cmath>

namespace {

enum class Place { Bare, InText, InPattern };

QString plainText(const WLXValue& value)
{
    if (!value.isFloat())
        return value.asString();
    if (!std::isfinite(value.asFloat()))
        throw WLXException("过滤条件中的数值无效。");
    return QString::number(value.asFloat(), 'g', QLocale::FloatingPointShortest);
}

QString literal(const WLXValue& value, Place place)
{
    QString text = plainText(value);
    if (place == Place::Bare) {
        if (value.isNull())
            return QStringLiteral("NULL");
        return value.isText() ? quotedStr(text) : text;
    }
    // Backslashes come first, or the one put before a percent sign would be doubled: 50% must
    // become 50\% and not 50\\%.
    if (place == Place::InPattern)
        text.replace('\\', "\\\\").replace('%', "\\%");
    return text.replace('\'', "''");
}

void appendArgument(QString& result, const WLXFilterArgument& argument, Place place)
{
    const auto fitsName = [](QChar c) { return wlx::isNameCharacter(c) || c == '~' || c == '.'; };
    // A name goes in unquoted, so its characters are limited here. A value's name is empty and
    // passes.
    if (!std::all_of(argument.name.begin(), argument.name.end(), fitsName))
        throw WLXException(QString("“%1”不是有效的字段名或表名。").arg(argument.name));
    result += argument.name;
    for (size_t i = 0; i < argument.values.size(); ++i) {
        if (i > 0)
            result += QLatin1String(", ");
        result += literal(argument.values[i], place);
    }
}

bool endsWithLike(const QString& text)
{
    return QStringView(text).trimmed().endsWith(QLatin1String("like"), Qt::CaseInsensitive);
}

/// Reads the number that follows the "%" at the position and moves to its last digit; 0 when it names no argument.
size_t takePlaceholder(const QString& pattern, int& position, size_t argumentCount)
{
    size_t number = 0;
    while (position + 1 < pattern.size() && pattern[position + 1].isDigit()) {
        const size_t longer = number * 10 + size_t(pattern[position + 1].digitValue());
        // With two arguments "%12" stops at 1 and leaves the 2 as text; "%0" gives 0, so its
        // percent sign is copied unchanged.
        if (longer == 0 || longer > argumentCount)
            break;
        number = longer;
        ++position;
    }
    return number;
}

} // namespace

QString wlxFillFilter(const QString& pattern, std::initializer_list<WLXFilterArgument> arguments)
{
    QString result;
    result.reserve(pattern.size() * 2);
    Place place = Place::Bare;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (const size_t number = c == '%' ? takePlaceholder(pattern, i, arguments.size()) : 0) {
            const bool isWholePattern = place == Place::Bare && endsWithLike(result);
            if (isWholePattern)
                result += '\'';
            appendArgument(result, arguments.begin()[number - 1], isWholePattern ? Place::InPattern : place);
            if (isWholePattern)
                result += '\'';
            continue;
        }
        // A doubled quote inside a text is copied whole and does not end the text.
        if (c == '\'' && place == Place::Bare)
            place = endsWithLike(result) ? Place::InPattern : Place::InText;
        else if (c == '\'' && i + 1 < pattern.size() && pattern[i + 1] == '\'')
            result += pattern[i++];
        else if (c == '\'')
            place = Place::Bare;
        result += c;
    }
    return result;
}
