#pragma once

#include <QString>

/// Two prices, ratios or quantities closer than this are the same.
inline constexpr double kTolerance = 1e-12;

/// Rounds half away from zero, as on paper: 1.005 gives 1.01 although its binary form lies just below the half.
double fRound(double value, int digits, double tolerance = kTolerance);

/// An amount is carried to the fen in 15 significant digits; from this size on, it would be clipped.
inline constexpr double kLargestFenAmount = 1e13;

bool sameValue(double a, double b, double tolerance = kTolerance);
/// -1, 0 or 1.
int compareValue(double a, double b, double tolerance = kTolerance);
/// Equal as single-precision numbers.
bool sameFloat(double a, double b);

/// Up to 15 significant digits, without trailing zeros.
QString floatToStr(double value);
QString intToStr(qint64 value);

bool isNumeric(const QString& text);
bool isInt(const QString& text);
/// -1 for a text that is no integer.
int strToInt(const QString& text);
/// 0 for a text that is no number.
double strToFloat(const QString& text);
double strToFloatDef(const QString& text, double fallback);
