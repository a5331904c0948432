#pragma once

#include "Host/Engine/WLXValue.h"

#include <cstring>
#include <utility>

namespace wlx {

/// A value as a row or a cached result keeps it, in 8 bytes rather than the 16 of a `WLXValue`: a large project holds
/// millions of them, most of them prices.
///
/// A float is kept as its bits stand. The other kinds live in the patterns of negative quiet NaNs whose top 16 bits are
/// kNull to kBoxed: null, a boolean, an integer of up to 48 bits, a text as Qt's shared string data (the string
/// itself is never copied), and a value held elsewhere. A float that happens to have such a pattern, and an integer
/// too long for 48 bits, are held elsewhere, so every value comes back exactly as it went in.
class Cell
{
public:
    Cell() = default;
    [[gnu::visibility("hidden"), gnu::always_inline]] Cell(const WLXValue& value)
        : m_bits(value.isFloat() ? encodeFloat(value.asFloat()) : encode(value))
    {
    }
    Cell(const Cell& other) : m_bits(copied(other.m_bits)) {}
    Cell(Cell&& other) noexcept : m_bits(std::exchange(other.m_bits, kNullBits)) {}
    Cell& operator=(const Cell& other)
    {
        if (this != &other)
            replace(copied(other.m_bits));
        return *this;
    }
    Cell& operator=(Cell&& other) noexcept
    {
        if (this != &other)
            replace(std::exchange(other.m_bits, kNullBits));
        return *this;
    }
    [[gnu::visibility("hidden"), gnu::always_inline]] Cell& operator=(const WLXValue& value)
    {
        // Most values are prices: those are encoded in place.
        replace(value.isFloat() ? encodeFloat(value.asFloat()) : encode(value));
        return *this;
    }
    /// A price, as a calculation gives it, without making a value first. Named rather than an assignment, so that an
    /// integer or a boolean still goes in as the value it is.
    void setFloat(double number) { replace(encodeFloat(number)); }
    ~Cell() { release(m_bits); }

    /// The value as it went in. Most are prices, which are made in place; the other kinds in a call.
    operator WLXValue() const
    {
        if (tagOf(m_bits) != kFloat)
            return decode(m_bits);
        double number;
        std::memcpy(&number, &m_bits, sizeof number);
        return number;
    }

    /// As `WLXValue(*this) == value`, without making a value: a write compares what it writes with what stands.
    bool holds(const WLXValue& value) const
    {
        switch (tagOf(m_bits)) {
        case kFloat: {
            double number;
            std::memcpy(&number, &m_bits, sizeof number);
            return value.isFloat() && value.m_float == number;
        }
        case kNull:
            return value.isNull();
        case kBoolean:
            return value.isBoolean() && value.m_boolean == ((m_bits & 1) != 0);
        case kInteger:
            return value.isInteger() && value.m_integer == integerOf(m_bits);
        case kText: {
            const QStringData* const text = pointerOf<const QStringData>(m_bits);
            return value.isText() && QStringView(text->data(), text->size) == QStringView(value.m_text);
        }
        case kBoxed:
            return *pointerOf<const WLXValue>(m_bits) == value;
        }
        Q_UNREACHABLE();
    }

    /// Whether the cell holds nothing apart from its bits, which copying it then only copies: no text, no value held
    /// elsewhere.
    bool isPlain() const { return tagOf(m_bits) < kText; }
    /// Makes `count` cells at `to` that hold what the plain cells at `from` hold.
    static void copyPlain(const Cell* from, size_t count, Cell* to)
    {
        for (size_t at = 0; at < count; ++at) {
            Q_ASSERT(from[at].isPlain());
            new (to + at) Cell(Bits{from[at].m_bits});
        }
    }

    bool isNull() const { return m_bits == kNullBits; }
    /// An integer is held in place, and always within the range that compares exactly.
    bool isInteger() const { return tagOf(m_bits) == kInteger; }
    /// As `WLXValue::asFloat`, without making a value first: a price is read as it stands.
    double asFloat() const
    {
        if (tagOf(m_bits) != kFloat)
            return decode(m_bits).asFloat();
        double number;
        std::memcpy(&number, &m_bits, sizeof number);
        return number;
    }
    /// Whether both cells hold one integer in place. An integer has one pattern, and no other kind has it.
    bool isIntegerAs(const Cell& integer) const
    {
        Q_ASSERT(integer.isInteger());
        return m_bits == integer.m_bits;
    }
    /// As `WLXValue::asInt64`, without making a value first.
    qint64 asInt64() const { return tagOf(m_bits) == kInteger ? integerOf(m_bits) : decode(m_bits).asInt64(); }

private:
    enum Tag : quint16 { kFloat = 0, kNull = 0xFFF9, kBoolean, kInteger, kText, kBoxed };
    struct Bits
    {
        quint64 bits;
    };
    explicit Cell(Bits bits) : m_bits(bits.bits) {}

    static constexpr int kPayloadBits = 48;
    static constexpr quint64 kPayloadMask = (quint64(1) << kPayloadBits) - 1;
    static constexpr quint64 kNullBits = quint64(kNull) << kPayloadBits;
    static constexpr qint64 kLargestInteger = (qint64(1) << (kPayloadBits - 1)) - 1;

    static quint64 tagged(Tag tag, quint64 payload) { return quint64(tag) << kPayloadBits | (payload & kPayloadMask); }
    static Tag tagOf(quint64 bits)
    {
        const auto top = quint16(bits >> kPayloadBits);
        return top >= kNull && top <= kBoxed ? Tag(top) : kFloat;
    }
    static qint64 integerOf(quint64 bits)
    {
        // Shifted up and back, the payload's top bit gives the sign.
        return qint64(bits << (64 - kPayloadBits)) >> (64 - kPayloadBits);
    }
    template<class Pointer>
    static quint64 pointerBits(Tag tag, Pointer* pointer)
    {
        const auto address = quint64(quintptr(pointer));
        Q_ASSERT((address & ~kPayloadMask) == 0);
        return tagged(tag, address);
    }
    template<class Pointer>
    static Pointer* pointerOf(quint64 bits)
    {
        return reinterpret_cast<Pointer*>(quintptr(bits & kPayloadMask));
    }

    [[gnu::visibility("hidden"), gnu::always_inline]] static quint64 encode(const WLXValue& value)
    {
        if (value.isFloat())
            return encodeFloat(value.asFloat());
        if (value.isNull())
            return kNullBits;
        if (value.isBoolean())
            return tagged(kBoolean, value.asBoolean());
        if (value.isInteger()) {
            const qint64 integer = value.asInt64();
            return integer >= -kLargestInteger - 1 && integer <= kLargestInteger ? tagged(kInteger, quint64(integer))
                                                                                 : boxed(value);
        }
        // The cell takes over the reference of a copy of the text.
        QString text = value.asString();
        return pointerBits(kText, std::exchange(text.data_ptr(), QString().data_ptr()));
    }
    static quint64 encodeFloat(double number)
    {
        quint64 bits;
        std::memcpy(&bits, &number, sizeof bits);
        return tagOf(bits) == kFloat ? bits : boxed(number);
    }
    static quint64 boxed(const WLXValue& value) { return pointerBits(kBoxed, new WLXValue(value)); }

    [[gnu::visibility("hidden")]] static WLXValue decode(quint64 bits)
    {
        switch (tagOf(bits)) {
        case kFloat: {
            double number;
            std::memcpy(&number, &bits, sizeof number);
            return number;
        }
        case kNull:
            return {};
        case kBoolean:
            return (bits & 1) != 0;
        case kInteger:
            return integerOf(bits);
        case kText: {
            QStringData* const text = pointerOf<QStringData>(bits);
            text->ref.ref();
            return QString(QStringDataPtr{text});
        }
        case kBoxed:
            return *pointerOf<const WLXValue>(bits);
        }
        Q_UNREACHABLE();
    }

    static quint64 copied(quint64 bits)
    {
        switch (tagOf(bits)) {
        case kText:
            pointerOf<QStringData>(bits)->ref.ref();
            return bits;
        case kBoxed:
            return boxed(*pointerOf<const WLXValue>(bits));
        default:
            return bits;
        }
    }
    static void release(quint64 bits)
    {
        if (tagOf(bits) == kText) {
            const QString givenBack(QStringDataPtr{pointerOf<QStringData>(bits)});
        } else if (tagOf(bits) == kBoxed) {
            delete pointerOf<const WLXValue>(bits);
        }
    }
    void replace(quint64 bits) { release(std::exchange(m_bits, bits)); }

    quint64 m_bits = kNullBits;
};
static_assert(sizeof(Cell) == 8);

} // namespace wlx
