#include "Host/Base/KPFText.h"

#include "Host/Base/KPFNumbers.h"

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int pos(const QString& needle, const QString& text)
{
    return needle.isEmpty() ? -1 : text.indexOf(needle);
}

QString trim(const QString& text)
{
    return text.trimmed();
}

QString quotedStr(const QString& text)
{
    return '\'' + QString(text).replace('\'', "''") + '\'';
}

QString KPFStrUtils::getEnglishString(const QString& text)
{
    constexpr char16_t kFullWidthOffset = u'！' - u'!';
    QString result = text;
    for (QChar& c : result) {
        if (c >= QChar(u'！') && c <= QChar(u'～'))
            c = QChar(c.unicode() - kFullWidthOffset);
        else if (c == QChar(u'\u3000'))
            c = ' ';
        else if (c == QChar(u'。'))
            c = '.';
    }
    return result;
}

double KPFShareStrUtils::getUnitBasicFactor(const QString& unit)
{
    const QString text = unit.trimmed();
    const auto end = std::find_if(text.begin(), text.end(), [](QChar c) { return !c.isDigit() && c != '.'; });
    return strToFloatDef(text.left(int(end - text.begin())), 1);
}

double KPFStrUtils::getUnitFactor(const QString& unit)
{
    return KPFShareStrUtils::getUnitBasicFactor(unit);
}

QString KPFStrUtils::trimSpaceChar(const QString& text)
{
    int first = 0;
    int last = text.size();
    const auto isBlank = [](QChar c) { return c.isSpace() || c == QChar(0x3000); };
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}
