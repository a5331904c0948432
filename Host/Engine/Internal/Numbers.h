#pragma once

#include <QString>

#include <charconv>
#include <cmath>
#include <optional>

namespace wlx {

/// The number that a text holds, as QString::toDouble() reads it, when that is a finite one. Most texts that reach a
/// number field are plain decimals such as "-12.75", which are read here without a copy of the text.
inline std::optional<double> numberIn(QStringView text)
{
    // Plain decimals of up to this length fit the buffer; what is longer or otherwise written goes the general way.
    constexpr int kLongestPlain = 40;
    char plain[kLongestPlain];
    int length = 0;
    bool hasPoint = false;
    bool hasDigit = false;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const bool isDigit = unit >= '0' && unit <= '9';
        const bool fits = isDigit || (unit == '-' && length == 0) || (unit == '.' && !hasPoint);
        if (!fits || length == kLongestPlain) {
            hasDigit = false;
            break;
        }
        hasPoint = hasPoint || unit == '.';
        hasDigit = hasDigit || isDigit;
        plain[length++] = char(unit);
    }
    if (hasDigit && length == text.size()) {
        double number = 0;
        const auto [end, error] = std::from_chars(plain, plain + length, number);
        if (error == std::errc() && end == plain + length)
            return number;
    }

    bool ok = false;
    const double number = text.toString().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

} // namespace wlx
