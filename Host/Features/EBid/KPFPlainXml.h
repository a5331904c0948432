// A quick reader of the one narrow kind of XML that e-bid files are written in.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringRef>

#include <utility>
#include <vector>

/// Reads a document that is surely well formed and plain: declared and written as UTF-8 (the caller has looked the
/// bytes over: every character in the fewest bytes and within range), with a root and elements of ASCII names without a
/// prefix, attributes in quotes that hold no literal blank but a space, only the five named entities and character
/// references, and nothing but blanks between tags. It gives the elements and attributes in the order and with the
/// texts that QXmlStreamReader gives them, several times faster. Anything else, well formed or not, it declines at once
/// by throwing `Declined`: the caller then reads the file from the start with QXmlStreamReader, which gives every other
/// file its message and line.
class KPFPlainXml
{
public:
    struct Declined
    {};

    /// Beyond these a file would keep a parser busy for hours; they are refused by their own messages before the
    /// full parser reads them, so this one declines them.
    static constexpr int kMostAttributes = 256;
    static constexpr int kDeepest = 256;

    explicit KPFPlainXml(const QByteArray& content);

    /// Reads the declaration and the root's start tag.
    void readRoot();
    /// As QXmlStreamReader::readNextStartElement(): true at the start of the current element's next child, false at
    /// the current element's end.
    bool readNextStartElement();
    void skipCurrentElement();
    /// Reads what follows the root: blanks only.
    void readEnd();

    /// Of the element whose start was read last; valid until the next read.
    QStringRef name() const { return ref(m_name); }
    int attributeCount() const { return int(m_attributes.size()); }
    QStringRef attributeName(int place) const { return ref(m_attributes[size_t(place)].name); }
    QStringRef attributeValue(int place) const { return ref(m_attributes[size_t(place)].value); }

private:
    /// A text in the buffer.
    struct Span
    {
        int from = 0;
        int size = 0;
    };
    struct Attribute
    {
        Span name;
        Span value;
        const char* bytes = nullptr;
        int length = 0;
    };

    QStringRef ref(Span span) const { return QStringRef(&m_text, span.from, span.size); }
    [[noreturn]] static void decline() { throw Declined{}; }

    void skipBlanks();
    bool atBlank() const;
    void expect(const char* mark);
    std::pair<const char*, int> readName();
    void readStartTag();
    void readDeclaration();
    const char* openQuotes();
    void readQuoted(const char* const* choices);
    QChar* room(int units);
    Span copyName(std::pair<const char*, int> name);
    Span readValue();
    QChar* readReference(const char* from, const char* end, QChar* out);

    const char* m_p;
    const char* const m_end;
    /// The names and values of the last start tag, reused from tag to tag.
    QString m_text;
    int m_used = 0;
    Span m_name;
    std::vector<Attribute> m_attributes;
    /// The names of the open elements, as they stand in the file.
    std::vector<std::pair<const char*, int>> m_open;
    /// The last start tag closed itself: its end is the next thing read.
    bool m_endsAtOnce = false;
};

/// QXmlStreamReader, or KPFPlainXml where it can.
enum class KPFXmlParser { Plain, Full };

/// Every element of a document of plain UTF-8 as one parser reads it: "<name a=value ...>" at its start and "</>" at
/// its end, then "error" when the full parser fails; "declined" alone when the plain one declines. For comparing the
/// two.
QStringList listXmlElements(const QByteArray& content, KPFXmlParser parser);
