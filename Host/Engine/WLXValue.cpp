/*
 * Converts values between their kinds and to and from QVariant, and orders values of different
 * kinds. The inline accessors of the class answer the matching kind themselves and come here for
 * the rest, where booleans and integers are mostly derived from asFloat().
 */
#include "Host/Engine/WLXValue.h"

#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/Internal/Numbers.h"

#include <cmath>
#include <limits>

namespace {

// Text that is no number becomes infinity, which places it after every finite number; empty text
// counts as 0.
double asComparableNumber(const WLXValue& value)
{
    if (!value.isText())
        return value.asFloat();
    const QString text = value.asString();
    return text.isEmpty() ? 0 : strToFloatDef(text, std::numeric_limits<double>::infinity());
}

} // namespace

WLXValue WLXValue::fromVariant(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return {};
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    // Whatever has no case above, an unsigned 64-bit integer included, is kept as text.
    default:
        return value.toString();
    }
}

QVariant WLXValue::toVariant() const
{
    if (isNull())
        return {};
    if (isBoolean())
        return asBoolean();
    if (isInteger())
        return asInt64();
    if (isFloat())
        return asFloat();
    return asString();
}

QString WLXValue::asString() const
{
    if (isText())
        return m_text;
    if (isNull())
        return {};
    if (isBoolean())
        return asBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    return isInteger() ? intToStr(asInt64()) : floatToStr(asFloat());
}

bool WLXValue::convertToBoolean() const
{
    // The word has to be tested first, as it is no number: "true" gives true here, while "2" gives
    // true and "0" false through asFloat().
    if (isText() && sameText(asString(), QStringLiteral("true")))
        return true;
    return asFloat() != 0;
}

qint64 WLXValue::convertToInt64() const
{
    // The limit lies just below the largest qint64, about 9.22e18, so the cast stays in range.
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    constexpr double kLargest = 9e18;
    return qint64(std::clamp(std::round(asFloat()), -kLargest, kLargest));
}

double WLXValue::convertToFloat() const
{
    if (isBoolean())
        return m_boolean;
    // Only null and text get this far, since asFloat() handles integers and floats itself; null
    // and unreadable text give 0.
    return isText() ? wlx::numberIn(m_text).value_or(0) : 0;
}

int WLXValue::compareAny(const WLXValue& a, const WLXValue& b)
{
    if (!a.isText() && !b.isText())
        return compareValue(a.asFloat(), b.asFloat());
    // Null joins in as empty text. QString::compare() may return any difference, hence the clamp
    // to -1, 0 or 1.
    if ((a.isText() || a.isNull()) && (b.isText() || b.isNull()))
        return std::clamp(a.asString().compare(b.asString()), -1, 1);
    // One side is text and the other a number or boolean: "12" equals 12, and "abc" against 5
    // gives 1.
    return compareValue(asComparableNumber(a), asComparableNumber(b));
}
