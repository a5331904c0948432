#include "Host/Base/KPFNumbers.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

/// A number's text as Qt writes it: 15 digits, and small ones without an exponent.
QString qtText(double value)
{
    if (value == 0)
        return "0";
    const QString text = QString::number(value, 'g', 15);
    if (std::abs(value) < 1e-4 && std::abs(value) >= 1e-15)
        return QString::number(text.toDouble(), 'f', QLocale::FloatingPointShortest);
    return text;
}

} // namespace

TEST(FloatText, EveryNumberReadsAsQtWritesIt)
{
    // The bounds of the quick way on both sides, numbers of 15 digits and of one more, numbers that round up to the
    // next power of ten at 15 digits, and the usual sums that binary fractions make.
    std::vector<double> values{1e-4,
                               std::nextafter(1e-4, 0),
                               std::nextafter(1e-4, 1),
                               0.000099999999999999995,
                               1e14,
                               std::nextafter(1e14, 0),
                               99999999999999.99,
                               999999999999999.9,
                               1e15,
                               0.1 + 0.2,
                               1.0 / 3,
                               2.0 / 3 * 1e13,
                               0.5,
                               1,
                               -1,
                               100,
                               12345678.9,
                               0.00015,
                               12345678901234.5,
                               1234567890123.45,
                               0.000123456789012345,
                               0.0001234567890123456,
                               std::numeric_limits<double>::infinity(),
                               std::nan("")};
    std::mt19937_64 random(28);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-7, 17);
    for (int i = 0; i < 100000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
        values.push_back(value);
        // Prices in cents, usages of a few places, and what a float keeps.
        values.push_back(std::round(value * 100) / 100);
        values.push_back(std::round(value * 1e4) / 1e4);
        values.push_back(double(float(value)));
    }
    for (const double value : values)
        ASSERT_EQ(floatToStr(value).toStdString(), qtText(value).toStdString()) << value;
}
