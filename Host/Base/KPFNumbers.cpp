#include "Host/Base/KPFNumbers.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

double powerOfTen(int exponent)
{
    static constexpr double kCommon[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    return exponent >= 0 && exponent < int(std::size(kCommon)) ? kCommon[exponent] : std::pow(10.0, exponent);
}

constexpr int kFloatDigits = 15;

/// The digits from the first that is not 0.
int significantDigits(const char* begin, const char* end)
{
    const char* const first = std::find_if(begin, end, [](char c) { return c >= '1' && c <= '9'; });
    return int(std::count_if(first, end, [](char c) { return c >= '0' && c <= '9'; }));
}

/// Whether the number lies exactly halfway between two of 15 digits, which printf rounds to the even one and Qt up.
/// Its 17 digits then show all of it: 16 that end in 5.
bool isRoundingTie(double value)
{
    char text[32];
    const char* const begin = text;
    const char* const end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr;
    return end != begin && end[-1] == '5' && significantDigits(begin, end) == kFloatDigits + 1;
}

} // namespace

double fRound(double value, int digits, double tolerance)
{
    constexpr double kNoFractionLeft = 1e15;
    constexpr double kRelativeNoise = 16 * std::numeric_limits<double>::epsilon();
    constexpr double kLargestNoise = 1e-3;

    const double scale = powerOfTen(digits);
    const double scaled = std::abs(value) * scale;
    if (!(scaled < kNoFractionLeft))
        return value;

    // A total in the millions carries more binary noise than the absolute tolerance covers.
    const double noise = std::min(tolerance * scale + scaled * kRelativeNoise, kLargestNoise);
    const double units = std::floor(scaled + 0.5 + noise);
    return units == 0 ? 0 : std::copysign(units / scale, value);
}

bool sameValue(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

int compareValue(double a, double b, double tolerance)
{
    if (sameValue(a, b, tolerance))
        return 0;
    return a < b ? -1 : 1;
}

bool sameFloat(double a, double b)
{
    return float(a) == float(b);
}

QString floatToStr(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // Between these bounds the 15 digits stand as a plain decimal, where printf's form is Qt's at a small part of its
    // cost: usages, factors and quantities are written as texts by the hundred thousand.
    if (const double magnitude = std::abs(value); magnitude >= 1e-4 && magnitude < 1e14) {
        char text[40];
        const char* const begin = text;
        // The fewest digits that read back as the number are its 15 rounded ones whenever there are no more of them.
        const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
        if (significantDigits(begin, end) > kFloatDigits) {
            if (isRoundingTie(value))
                return QString::number(value, 'g', kFloatDigits);
            end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, kFloatDigits).ptr;
        }
        return QString::fromLatin1(text, int(end - text));
    }
    const QString text = QString::number(value, 'g', kFloatDigits);
    // Small usages read better as 0.00005 than as 5e-05.
    if (std::abs(value) < 1e-4 && std::abs(value) >= 1e-15)
        return QString::number(text.toDouble(), 'f', QLocale::FloatingPointShortest);
    return text;
}

QString intToStr(qint64 value)
{
    return QString::number(value);
}

bool isNumeric(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

bool isInt(const QString& text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

int strToInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}

double strToFloat(const QString& text)
{
    return strToFloatDef(text, 0);
}

double strToFloatDef(const QString& text, double fallback)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}
