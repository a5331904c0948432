#include "Host/Features/EBid/KPFPlainXml.h"

#include <QXmlStreamReader>

#include <array>
#include <cstring>
#include <functional>

namespace {

enum NameByte : uchar { kNotInName = 0, kInName = 1, kStartsName = 2 };

/// ASCII letters, digits and "_.-"; a name starts with a letter or "_". A colon would make a prefix.
constexpr std::array<uchar, 256> kNameBytes = [] {
    std::array<uchar, 256> bytes{};
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
            bytes[size_t(c)] = kStartsName | kInName;
        else if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            bytes[size_t(c)] = kInName;
    }
    return bytes;
}();

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// A character that a reference may stand for; a control character other than a blank may not.
bool isReferable(uint code)
{
    return code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

} // namespace

KPFPlainXml::KPFPlainXml(const QByteArray& content) : m_p(content.constData()), m_end(m_p + content.size()) {}

inline bool KPFPlainXml::atBlank() const
{
    return m_p < m_end && isBlank(*m_p);
}

inline void KPFPlainXml::skipBlanks()
{
    while (atBlank())
        ++m_p;
}

inline void KPFPlainXml::expect(const char* mark)
{
    const size_t length = std::strlen(mark);
    if (size_t(m_end - m_p) < length || std::memcmp(m_p, mark, length) != 0)
        decline();
    m_p += length;
}

inline std::pair<const char*, int> KPFPlainXml::readName()
{
    const char* const from = m_p;
    if (m_p == m_end || !(kNameBytes[uchar(*m_p)] & kStartsName))
        decline();
    while (++m_p < m_end && (kNameBytes[uchar(*m_p)] & kInName)) {
    }
    return {from, int(m_p - from)};
}

/// Steps into a text in quotes of either kind, and returns its closing quote.
inline const char* KPFPlainXml::openQuotes()
{
    if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
        decline();
    const char quote = *m_p++;
    const char* const close = static_cast<const char*>(std::memchr(m_p, quote, size_t(m_end - m_p)));
    if (!close)
        decline();
    return close;
}

/// One of the texts, in quotes of either kind.
void KPFPlainXml::readQuoted(const char* const* choices)
{
    const char* const close = openQuotes();
    for (; *choices; ++choices) {
        if (size_t(close - m_p) == std::strlen(*choices) && std::memcmp(m_p, *choices, size_t(close - m_p)) == 0) {
            m_p = close + 1;
            return;
        }
    }
    decline();
}

/// Only the declaration that a UTF-8 file of version 1.0 can have; QXmlStreamReader refuses another version, and an
/// encoding of another name would first be checked against the bytes.
void KPFPlainXml::readDeclaration()
{
    static const char* const kVersions[] = {"1.0", nullptr};
    static const char* const kEncodings[] = {"UTF-8", "utf-8", nullptr};
    static const char* const kStandalones[] = {"yes", "no", nullptr};
    const auto readPseudoAttribute = [this](const char* name, const char* const* choices) {
        expect(name);
        skipBlanks();
        expect("=");
        skipBlanks();
        readQuoted(choices);
    };
    expect("<?xml");
    if (!atBlank())
        decline();
    skipBlanks();
    readPseudoAttribute("version", kVersions);
    if (!atBlank())
        decline();
    skipBlanks();
    readPseudoAttribute("encoding", kEncodings);
    const bool hadBlank = atBlank();
    skipBlanks();
    if (hadBlank && m_p < m_end && *m_p == 's') {
        readPseudoAttribute("standalone", kStandalones);
        skipBlanks();
    }
    expect("?>");
}

void KPFPlainXml::readRoot()
{
    readDeclaration();
    skipBlanks();
    expect("<");
    readStartTag();
}

inline QChar* KPFPlainXml::room(int units)
{
    if (m_used + units > m_text.size())
        m_text.resize(std::max(2 * m_text.size(), m_used + units));
    QChar* const out = m_text.data() + m_used;
    return out;
}

inline KPFPlainXml::Span KPFPlainXml::copyName(std::pair<const char*, int> name)
{
    QChar* out = room(name.second);
    for (int i = 0; i < name.second; ++i)
        out[i] = QLatin1Char(name.first[i]);
    const Span span{m_used, name.second};
    m_used += name.second;
    return span;
}

/// A value in quotes, its references replaced. A blank other than a space would be turned into one by
/// QXmlStreamReader, so it is declined rather than copied.
KPFPlainXml::Span KPFPlainXml::readValue()
{
    const char* const close = openQuotes();
    QChar* const first = room(int(close - m_p));
    QChar* out = first;
    const auto* p = reinterpret_cast<const uchar*>(m_p);
    const auto* const end = reinterpret_cast<const uchar*>(close);
    while (p < end) {
        const uchar c = *p;
        if (c >= 0x20 && c < 0x80 && c != '&' && c != '<') {
            *out++ = QLatin1Char(char(c));
            ++p;
        } else if (c == '&') {
            out = readReference(reinterpret_cast<const char*>(p), close, out);
            p = reinterpret_cast<const uchar*>(m_p);
        } else if (c < 0x80) {
            decline();
        } else {
            // The caller has found every character written in the fewest bytes and within range.
            const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (end - p < length)
                decline();
            uint code = c & (0x7F >> length);
            for (int i = 1; i < length; ++i)
                code = code << 6 | (p[i] & 0x3F);
            if (QChar::requiresSurrogates(code)) {
                *out++ = QChar(QChar::highSurrogate(code));
                *out++ = QChar(QChar::lowSurrogate(code));
            } else {
                *out++ = QChar(ushort(code));
            }
            p += length;
        }
    }
    m_p = close + 1;
    const Span span{m_used, int(out - first)};
    m_used += span.size;
    return span;
}

/// The reference at `from`, up to `end` at most, written at `out`; leaves m_p past it and returns where writing goes
/// on.
QChar* KPFPlainXml::readReference(const char* from, const char* end, QChar* out)
{
    static const std::pair<const char*, char> kEntities[] = {
        {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
    const char* p = from + 1;
    if (p < end && *p == '#') {
        ++p;
        const bool isHex = p < end && *p == 'x';
        p += isHex;
        constexpr int kMostDigits = 8;
        uint code = 0;
        const char* const digits = p;
        for (; p < end && p - digits < kMostDigits; ++p) {
            const char c = *p;
            const int digit = c >= '0' && c <= '9'            ? c - '0'
                              : isHex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : isHex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                              : -1;
            if (digit < 0)
                break;
            code = code * (isHex ? 16 : 10) + uint(digit);
        }
        if (p == digits || p == end || *p != ';' || !isReferable(code))
            decline();
        m_p = p + 1;
        if (QChar::requiresSurrogates(code)) {
            *out++ = QChar(QChar::highSurrogate(code));
            *out++ = QChar(QChar::lowSurrogate(code));
        } else {
            *out++ = QChar(ushort(code));
        }
        return out;
    }
    for (const auto& [name, character] : kEntities) {
        const size_t length = std::strlen(name);
        if (size_t(end - p) >= length && std::memcmp(p, name, length) == 0) {
            m_p = p + length;
            *out++ = QLatin1Char(character);
            return out;
        }
    }
    decline();
}

void KPFPlainXml::readStartTag()
{
    m_used = 0;
    m_attributes.clear();
    const auto name = readName();
    m_name = copyName(name);
    m_open.push_back(name);
    if (m_open.size() > size_t(kDeepest))
        decline();
    // One bit for each of 64 classes of names, so that most tags are told free of a repeated attribute at once.
    quint64 seen = 0;
    for (;;) {
        const bool hadBlank = atBlank();
        skipBlanks();
        if (m_p == m_end)
            decline();
        if (*m_p == '>') {
            ++m_p;
            return;
        }
        if (*m_p == '/') {
            expect("/>");
            m_endsAtOnce = true;
            return;
        }
        if (!hadBlank || m_attributes.size() == size_t(kMostAttributes))
            decline();
        Attribute attribute;
        std::tie(attribute.bytes, attribute.length) = readName();
        // A namespace declaration, which QXmlStreamReader does not list among the attributes.
        if (attribute.length == 5 && std::memcmp(attribute.bytes, "xmlns", 5) == 0)
            decline();
        const quint64 bit = quint64(1) << ((uint(attribute.length) * 7 + uchar(attribute.bytes[0]) +
                                            uchar(attribute.bytes[attribute.length - 1]) * 3) &
                                           63);
        if (seen & bit) {
            for (const Attribute& other : m_attributes) {
                if (other.length == attribute.length &&
                    std::memcmp(other.bytes, attribute.bytes, size_t(attribute.length)) == 0)
                    decline();
            }
        }
        seen |= bit;
        attribute.name = copyName({attribute.bytes, attribute.length});
        skipBlanks();
        expect("=");
        skipBlanks();
        attribute.value = readValue();
        m_attributes.push_back(attribute);
    }
}

bool KPFPlainXml::readNextStartElement()
{
    if (m_endsAtOnce) {
        m_endsAtOnce = false;
        m_open.pop_back();
        return false;
    }
    skipBlanks();
    expect("<");
    if (m_p < m_end && *m_p == '/') {
        ++m_p;
        if (m_open.empty())
            decline();
        const auto [name, length] = m_open.back();
        if (m_end - m_p < length || std::memcmp(m_p, name, size_t(length)) != 0)
            decline();
        m_p += length;
        if (m_p < m_end && (kNameBytes[uchar(*m_p)] & kInName))
            decline();
        skipBlanks();
        expect(">");
        m_open.pop_back();
        return false;
    }
    readStartTag();
    return true;
}

void KPFPlainXml::skipCurrentElement()
{
    for (int depth = 1; depth > 0;)
        depth += readNextStartElement() ? 1 : -1;
}

void KPFPlainXml::readEnd()
{
    skipBlanks();
    if (m_p != m_end || !m_open.empty())
        decline();
}

namespace {

QString startText(const QStringRef& name, int count, const std::function<std::pair<QStringRef, QStringRef>(int)>& at)
{
    QString text = "<" + name.toString();
    for (int place = 0; place < count; ++place) {
        const auto [attribute, value] = at(place);
        text += " " + attribute.toString() + "=" + value.toString();
    }
    return text + ">";
}

QStringList listPlain(const QByteArray& content)
{
    QStringList elements;
    KPFPlainXml xml(content);
    const std::function<void()> listElement = [&] {
        elements << startText(xml.name(), xml.attributeCount(), [&](int place) {
            return std::pair(xml.attributeName(place), xml.attributeValue(place));
        });
        while (xml.readNextStartElement())
            listElement();
        elements << "</>";
    };
    try {
        xml.readRoot();
        listElement();
        xml.readEnd();
    } catch (const KPFPlainXml::Declined&) {
        return {"declined"};
    }
    return elements;
}

QStringList listFull(const QByteArray& content)
{
    QStringList elements;
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            elements << startText(xml.name(), attributes.size(), [&](int place) {
                return std::pair(attributes[place].name(), attributes[place].value());
            });
        } else if (xml.isEndElement()) {
            elements << "</>";
        }
    }
    if (xml.hasError())
        elements << "error";
    return elements;
}

} // namespace

QStringList listXmlElements(const QByteArray& content, KPFXmlParser parser)
{
    return parser == KPFXmlParser::Plain ? listPlain(content) : listFull(content);
}
