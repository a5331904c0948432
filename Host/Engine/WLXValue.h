#pragma once

#include <QString>
#include <QVariant>

#include <type_traits>
#include <variant>

/// What a field holds or an expression gives: null, a boolean, an integer, a float or a text.
/// Every value reads as every type; null reads as false, 0 and the empty text.
class WLXValue
{
public:
    WLXValue() = default;
    WLXValue(bool value) : m_value(value) {}
    WLXValue(int value) : m_value(qint64(value)) {}
    WLXValue(qint64 value) : m_value(value) {}
    WLXValue(double value) : m_value(value) {}
    WLXValue(QString value) : m_value(std::move(value)) {}
    WLXValue(const char* value) : m_value(QString::fromUtf8(value)) {}
    template<class Enum, class = std::enable_if_t<std::is_enum_v<Enum>>>
    WLXValue(Enum value) : m_value(qint64(value))
    {
    }
    /// A pointer would otherwise pass for a boolean.
    WLXValue(const void*) = delete;

    // Values are copied at nearly every step of a calculation. The variant's own copy calls through a table that the
    // compiler inlines or not depending on the rest of the file; this one is a plain test of the kind.
    WLXValue(const WLXValue& other) : m_value(copied(other.m_value)) {}
    WLXValue(WLXValue&&) noexcept = default;
    WLXValue& operator=(const WLXValue&) = default;
    WLXValue& operator=(WLXValue&&) noexcept = default;

    static WLXValue fromVariant(const QVariant& value);
    QVariant toVariant() const;

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isBoolean() const { return std::holds_alternative<bool>(m_value); }
    bool isInteger() const { return std::holds_alternative<qint64>(m_value); }
    bool isFloat() const { return std::holds_alternative<double>(m_value); }
    bool isText() const { return std::holds_alternative<QString>(m_value); }

    bool asBoolean() const
    {
        const bool* value = std::get_if<bool>(&m_value);
        return value ? *value : convertToBoolean();
    }
    qint64 asInt64() const
    {
        const qint64* value = std::get_if<qint64>(&m_value);
        return value ? *value : convertToInt64();
    }
    int asInteger() const { return int(asInt64()); }
    double asFloat() const
    {
        if (const double* value = std::get_if<double>(&m_value))
            return *value;
        const qint64* value = std::get_if<qint64>(&m_value);
        return value ? double(*value) : convertToFloat();
    }
    QString asString() const;

    /// The same type and the same content.
    bool operator==(const WLXValue& other) const { return m_value == other.m_value; }
    bool operator!=(const WLXValue& other) const { return !(*this == other); }

    /// The order of the expression language, as -1, 0 or 1: null acts as the other side's empty value, a text meets a
    /// number as a number, and a text that is no number comes after every number.
    static int compare(const WLXValue& a, const WLXValue& b)
    {
        // Keys and kinds are integers, which a double holds exactly up to here: the tolerance of floats cannot tell
        // two of them apart that differ, nor join two that do not.
        constexpr qint64 kExact = qint64(1) << 53;
        const auto isExact = [](const qint64* value) { return value && -kExact < *value && *value < kExact; };
        const qint64* x = std::get_if<qint64>(&a.m_value);
        const qint64* y = std::get_if<qint64>(&b.m_value);
        if (isExact(x) && isExact(y))
            return *x < *y ? -1 : *x > *y ? 1 : 0;
        return compareAny(a, b);
    }

private:
    static int compareAny(const WLXValue& a, const WLXValue& b);

    using Storage = std::variant<std::monostate, bool, qint64, double, QString>;

    static Storage copied(const Storage& value)
    {
        if (const auto* flag = std::get_if<bool>(&value))
            return Storage(std::in_place_type<bool>, *flag);
        if (const auto* integer = std::get_if<qint64>(&value))
            return Storage(std::in_place_type<qint64>, *integer);
        if (const auto* number = std::get_if<double>(&value))
            return Storage(std::in_place_type<double>, *number);
        if (const auto* text = std::get_if<QString>(&value))
            return Storage(std::in_place_type<QString>, *text);
        return Storage();
    }

    bool convertToBoolean() const;
    qint64 convertToInt64() const;
    double convertToFloat() const;

    Storage m_value;
};
