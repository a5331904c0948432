#pragma once

#include <QString>

#include <forward_list>
#include <unordered_map>

namespace wlx {

/// Names are ASCII or Chinese, so ASCII is the only letter case there is to ignore.
inline char16_t foldCase(QChar c)
{
    return c.unicode() >= 'A' && c.unicode() <= 'Z' ? c.unicode() + ('a' - 'A') : c.unicode();
}

inline bool sameName(QStringView a, QStringView b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](QChar x, QChar y) { return foldCase(x) == foldCase(y); });
}

/// A map from names in any letter case, searched without copying the name.
template<class Value>
class NameMap
{
public:
    NameMap() = default;
    Q_DISABLE_COPY_MOVE(NameMap)

    Value* find(QStringView name)
    {
        const auto entry = m_entries.find(name);
        return entry == m_entries.end() ? nullptr : &entry->second;
    }

    Value& operator[](const QString& name)
    {
        if (Value* existing = find(name))
            return *existing;
        return m_entries[m_names.emplace_front(name)];
    }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    struct Hash
    {
        size_t operator()(QStringView name) const
        {
            size_t hash = 0;
            for (const QChar c : name)
                hash = hash * 31 + foldCase(c);
            return hash;
        }
    };
    struct Equal
    {
        bool operator()(QStringView a, QStringView b) const { return sameName(a, b); }
    };

    std::forward_list<QString> m_names;
    std::unordered_map<QStringView, Value, Hash, Equal> m_entries;
};

} // namespace wlx
