#pragma once

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <iterator>

/// Equal without regard to letter case, the way names, keys and codes are compared.
bool sameText(const QString& a, const QString& b);
/// The same for a constant of plain ASCII, which is compared as it stands rather than made into a text first.
inline bool sameText(const QString& a, QLatin1String b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
/// Where the needle starts in the text, counted from 0; -1 when it is absent.
int pos(const QString& needle, const QString& text);
QString trim(const QString& text);
/// The text in single quotes, inner quotes doubled.
QString quotedStr(const QString& text);

/// Whether the value equals one of the candidates; between texts, letter case counts.
template<class Value, class Candidates>
bool isOneOf(const Value& value, const Candidates& candidates)
{
    return std::find(std::begin(candidates), std::end(candidates), value) != std::end(candidates);
}

template<class Value, class Candidate>
bool isOneOf(const Value& value, std::initializer_list<Candidate> candidates)
{
    return std::find(candidates.begin(), candidates.end(), value) != candidates.end();
}

class KPFStrUtils
{
public:
    /// Turns the full-width characters of a Chinese input method into their ASCII forms.
    static QString getEnglishString(const QString& text);
    /// The multiple that a unit begins with: "100m2" gives 100, "m2" gives 1.
    static double getUnitFactor(const QString& unit);
    /// Without the blanks at either end, full-width ones included.
    static QString trimSpaceChar(const QString& text);
};

class KPFShareStrUtils
{
public:
    /// The multiple that a unit begins with: "100m2" gives 100, "m2" gives 1.
    static double getUnitBasicFactor(const QString& unit);
};
