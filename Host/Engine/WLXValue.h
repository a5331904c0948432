#pragma once

#include <QString>
#include <QVariant>

#include <new>
#include <type_traits>
#include <utility>

namespace wlx {
class Cell;
}

/// What a field holds or an expression gives: null, a boolean, an integer, a float or a text.
/// Every value reads as every type; null reads as false, 0 and the empty text.
class WLXValue
{
public:
    WLXValue() : m_integer(0) {}
    WLXValue(bool value) : m_kind(Kind::Boolean), m_integer(0) { m_boolean = value; }
    WLXValue(int value) : m_kind(Kind::Integer), m_integer(value) {}
    WLXValue(qint64 value) : m_kind(Kind::Integer), m_integer(value) {}
    WLXValue(double value) : m_kind(Kind::Float), m_float(value) {}
    // The whole word is set first, so that a copy, which takes the word as it stands, never reads bytes left unset
    // where a string's pointer is narrower than it (a 32-bit build).
    WLXValue(QString value) : m_kind(Kind::Text), m_integer(0) { new (&m_text) QString(std::move(value)); }
    WLXValue(const char* value) : WLXValue(QString::fromUtf8(value)) {}
    template<class Enum, class = std::enable_if_t<std::is_enum_v<Enum>>>
    WLXValue(Enum value) : WLXValue(qint64(value))
    {
    }
    /// A pointer would otherwise pass for a boolean.
    WLXValue(const void*) = delete;

    // Values are made, copied and dropped at nearly every step of a calculation, so each of these is a plain test of
    // the kind, which the compiler inlines: only a text has anything to hold or give back.
    WLXValue(const WLXValue& other) : m_kind(other.m_kind), m_integer(other.m_integer)
    {
        if (m_kind == Kind::Text)
            new (&m_text) QString(other.m_text);
    }
    WLXValue(WLXValue&& other) noexcept : m_kind(other.m_kind), m_integer(other.m_integer)
    {
        // The text's reference moves along with its pointer.
        other.m_kind = Kind::Null;
    }
    WLXValue& operator=(const WLXValue& other)
    {
        if (this != &other)
            *this = WLXValue(other);
        return *this;
    }
    WLXValue& operator=(WLXValue&& other) noexcept
    {
        if (this != &other) {
            release();
            m_kind = std::exchange(other.m_kind, Kind::Null);
            m_integer = other.m_integer;
        }
        return *this;
    }
    ~WLXValue() { release(); }

    static WLXValue fromVariant(const QVariant& value);
    QVariant toVariant() const;

    bool isNull() const { return m_kind == Kind::Null; }
    bool isBoolean() const { return m_kind == Kind::Boolean; }
    bool isInteger() const { return m_kind == Kind::Integer; }
    bool isFloat() const { return m_kind == Kind::Float; }
    bool isText() const { return m_kind == Kind::Text; }

    bool asBoolean() const { return m_kind == Kind::Boolean ? m_boolean : convertToBoolean(); }
    qint64 asInt64() const { return m_kind == Kind::Integer ? m_integer : convertToInt64(); }
    int asInteger() const { return int(asInt64()); }
    double asFloat() const
    {
        if (m_kind == Kind::Float)
            return m_float;
        return m_kind == Kind::Integer ? double(m_integer) : convertToFloat();
    }
    QString asString() const;

    /// The same type and the same content.
    bool operator==(const WLXValue& other) const
    {
        if (m_kind != other.m_kind)
            return false;
        switch (m_kind) {
        case Kind::Null:
            return true;
        case Kind::Boolean:
            return m_boolean == other.m_boolean;
        case Kind::Integer:
            return m_integer == other.m_integer;
        case Kind::Float:
            return m_float == other.m_float;
        case Kind::Text:
            return m_text == other.m_text;
        }
        return false;
    }
    bool operator!=(const WLXValue& other) const { return !(*this == other); }

    /// The order of the expression language, as -1, 0 or 1: null acts as the other side's empty value, a text meets a
    /// number as a number, and a text that is no number comes after every number.
    static int compare(const WLXValue& a, const WLXValue& b)
    {
        // Keys and kinds are integers, which a double holds exactly up to here: the tolerance of floats cannot tell
        // two of them apart that differ, nor join two that do not.
        constexpr qint64 kExact = qint64(1) << 53;
        const auto isExact = [](const WLXValue& value) {
            return value.m_kind == Kind::Integer && -kExact < value.m_integer && value.m_integer < kExact;
        };
        if (isExact(a) && isExact(b))
            return a.m_integer < b.m_integer ? -1 : a.m_integer > b.m_integer ? 1 : 0;
        return compareAny(a, b);
    }

private:
    /// A cell compares itself with a value without making one.
    friend class wlx::Cell;

    enum class Kind : quint8 { Null, Boolean, Integer, Float, Text };

    static int compareAny(const WLXValue& a, const WLXValue& b);
    bool convertToBoolean() const;
    qint64 convertToInt64() const;
    double convertToFloat() const;
    void release()
    {
        if (m_kind == Kind::Text)
            m_text.~QString();
    }

    Kind m_kind = Kind::Null;
    union {
        bool m_boolean;
        qint64 m_integer;
        double m_float;
        /// A text is Qt's shared string, a pointer that holds a reference.
        QString m_text;
    };
};
