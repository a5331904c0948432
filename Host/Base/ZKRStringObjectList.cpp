/*
 * Splits the list's text into entries and finds and replaces values by name.
 */
#include "Host/Base/ZKRStringObjectList.h"

#include "Host/Base/KPFText.h"

void ZKRStringObjectList::setDelimitedText(const QString& text)
{
    // Splitting an empty text would give one empty entry instead of none.
    m_entries = text.isEmpty() ? QStringList() : text.split(',');
}

int ZKRStringObjectList::indexOfName(const QString& wanted) const
{
    for (int i = 0; i < count(); ++i) {
        if (sameText(name(i), wanted))
            return i;
    }
    return -1;
}

void ZKRStringObjectList::setValueFromIndex(int index, const QString& value)
{
    // The entry keeps its own spelling of the name: setting ratio600 to 12 turns Ratio600=15 into
    // Ratio600=12.
    if (index >= 0 && index < count())
        m_entries[index] = name(index) + '=' + value;
}

void ZKRStringObjectList::setValue(const QString& name, const QString& value)
{
    const int index = indexOfName(name);
    if (index < 0)
        add(name + '=' + value);
    else
        setValueFromIndex(index, value);
}
