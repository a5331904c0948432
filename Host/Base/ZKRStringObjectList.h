#pragma once

#include <QStringList>

/// A list of "name=value" texts that is stored as one text with commas, such as "Ratio600=15,Ratio700=11".
/// Names ignore letter case; empty entries and the order are kept.
class ZKRStringObjectList
{
public:
    ZKRStringObjectList() = default;
    explicit ZKRStringObjectList(const QString& delimitedText) { setDelimitedText(delimitedText); }

    QString delimitedText() const { return m_entries.join(','); }
    void setDelimitedText(const QString& text);

    int count() const { return m_entries.size(); }
    void add(const QString& entry) { m_entries.append(entry); }
    void Delete(int index) { m_entries.removeAt(index); }

    /// -1 when no entry has the name.
    int indexOfName(const QString& name) const;
    QString name(int index) const { return m_entries.value(index).section('=', 0, 0); }
    QString valueFromIndex(int index) const { return m_entries.value(index).section('=', 1); }
    void setValueFromIndex(int index, const QString& value);

    QString value(const QString& name) const { return valueFromIndex(indexOfName(name)); }
    /// Appends the entry when the name is new.
    void setValue(const QString& name, const QString& value);

private:
    QStringList m_entries;
};
