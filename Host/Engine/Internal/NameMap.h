#pragma once

#include <QString>

#include <cstring>
#include <forward_list>
#include <string>
#include <unordered_map>
#include <vector>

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

/// Answers for names spelled out in the code, UTF-8 and ended by a zero, remembered by their address. Such a name lies
/// at the same address from one call to the next; the bytes kept with the answer tell it apart from another name that
/// has come to lie where one that went out of scope was.
template<class Value>
class SpelledCache
{
public:
    /// The answer remembered for the name, else the one that `lookUp` gives for it as a QString, then remembered.
    template<class LookUp>
    Value find(const char* name, LookUp&& lookUp)
    {
        // Most names are met again where they were first placed, or in the slot after it when another name had
        // taken that place; only those go without a call. No name is kept for null, which an empty slot holds.
        if (m_mask != 0) {
            const size_t home = place(name);
            const Entry* entry = &m_slots[home];
            if (entry->address != name)
                entry = &m_slots[(home + 1) & m_mask];
            if (entry->address == name && name && spells(entry->spelling, name))
                return entry->value;
        }
        return findAgain(name, lookUp);
    }

    void clear()
    {
        m_slots.clear();
        m_mask = 0;
        m_used = 0;
    }

private:
    struct Entry
    {
        const char* address = nullptr;
        std::string spelling;
        Value value{};
    };

    static constexpr size_t kFirstSize = 32;
    // Names on the stack could otherwise fill it without end.
    static constexpr size_t kLargestSize = 4096;

    /// The kept spelling ends at a zero, and so the comparison stops at the end of the shorter one.
    static bool spells(const std::string& spelling, const char* name)
    {
        return std::strncmp(spelling.c_str(), name, spelling.size() + 1) == 0;
    }

    template<class LookUp>
    [[gnu::noinline]] Value findAgain(const char* name, LookUp& lookUp)
    {
        if (!name)
            return lookUp(QString());
        Entry& entry = slotFor(name);
        if (entry.address == name && spells(entry.spelling, name))
            return entry.value;

        std::string spelling(name);
        Value value = lookUp(QString::fromUtf8(spelling.data(), int(spelling.size())));
        remember(entry, name, std::move(spelling), value);
        return value;
    }

    /// Open addressing by the name's address, which needs no more than a multiplication to place.
    Entry& slotFor(const char* address)
    {
        if (m_slots.empty())
            resize(kFirstSize);
        for (size_t slot = place(address);; slot = (slot + 1) & m_mask) {
            Entry& entry = m_slots[slot];
            if (entry.address == address || !entry.address)
                return entry;
        }
    }

    void remember(Entry& entry, const char* address, std::string spelling, Value value)
    {
        const bool isNew = !entry.address;
        entry.address = address;
        entry.spelling = std::move(spelling);
        entry.value = value;
        if (isNew && ++m_used * 2 > m_slots.size())
            grow();
    }

    size_t place(const char* address) const
    {
        constexpr quint64 kGoldenRatio = 0x9E3779B97F4A7C15ull;
        return size_t((quint64(quintptr(address)) * kGoldenRatio) >> 40) & m_mask;
    }

    void resize(size_t size)
    {
        m_slots.resize(size);
        m_mask = size - 1;
    }

    void grow()
    {
        std::vector<Entry> old;
        old.swap(m_slots);
        // No slots until the new ones are made, should making them fail: the cache then starts again empty.
        m_mask = 0;
        m_used = 0;
        if (old.size() >= kLargestSize) {
            resize(kFirstSize);
            return;
        }
        resize(old.size() * 2);
        for (Entry& entry : old) {
            if (entry.address) {
                Entry& moved = slotFor(entry.address);
                moved = std::move(entry);
                ++m_used;
            }
        }
    }

    std::vector<Entry> m_slots;
    /// The number of slots less one, as they are a power of two; 0 while there are none.
    size_t m_mask = 0;
    size_t m_used = 0;
};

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

    /// As find(), for a name spelled out in the code (see SpelledCache).
    Value* find(const char* name)
    {
        return m_spelled.find(name, [this](const QString& spelled) { return find(QStringView(spelled)); });
    }

    Value& operator[](const QString& name)
    {
        if (Value* existing = find(name))
            return *existing;
        // The new name may be one that was missing, or the alias of another entry.
        m_spelled.clear();
        ++m_generation;
        return m_entries[m_names.emplace_front(name)];
    }

    /// Changes whenever a name is added, so that answers kept elsewhere can tell they may be out of date.
    quint64 generation() const { return m_generation; }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    struct Hash
    {
        size_t operator()(QStringView name) const
        {
            // Only the case of a letter is ignored, and setting the bit that tells 'a' from 'A' in every unit keeps
            // such names together. Four units go in at a time.
            constexpr quint64 kCaseBits = 0x0020002000200020ull;
            constexpr quint64 kMultiplier = 0x9E3779B97F4A7C15ull;
            const char16_t* unit = name.utf16();
            qsizetype left = name.size();
            quint64 hash = quint64(left);
            for (; left >= 4; left -= 4, unit += 4) {
                quint64 four = 0;
                std::memcpy(&four, unit, sizeof four);
                hash = (hash ^ (four | kCaseBits)) * kMultiplier;
            }
            for (; left > 0; --left, ++unit)
                hash = (hash ^ (*unit | 0x20u)) * kMultiplier;
            return size_t(hash ^ (hash >> 32));
        }
    };
    struct Equal
    {
        bool operator()(QStringView a, QStringView b) const
        {
            // Most names come in the case they were declared in.
            return a.size() == b.size() &&
                   (std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(QChar)) == 0 || sameName(a, b));
        }
    };

    std::forward_list<QString> m_names;
    std::unordered_map<QStringView, Value, Hash, Equal> m_entries;
    SpelledCache<Value*> m_spelled;
    quint64 m_generation = 0;
};

} // namespace wlx
