#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Features/EBid/KPFPlainXml.h"

#include <QTextCodec>
#include <QXmlStreamReader>

#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace {

/// The bytes that matter inside a tag: its end, the quotes of a value, and the sign before one.
constexpr std::array<bool, 256> kMarksInTag = [] {
    std::array<bool, 256> marks{};
    for (const char mark : {'>', '"', '\'', '='})
        marks[uchar(mark)] = true;
    return marks;
}();

/// Looks over the bytes once, so that a file which would keep the parser busy for hours is refused before it is
/// parsed: an element with more attributes than any of the interface holds, or elements nested without end. Markup
/// bytes are ASCII, and no byte of a multi-byte character of the encodings of e-bid files can be taken for one.
void checkShape(const QByteArray& content)
{
    constexpr int kMostAttributes = KPFPlainXml::kMostAttributes;
    constexpr int kDeepest = KPFPlainXml::kDeepest;
    const char* const end = content.constData() + content.size();
    const auto skipPast = [end](const char* from, const char* mark) {
        const char* found = std::search(from, end, mark, mark + std::strlen(mark));
        return found == end ? end : found + std::strlen(mark);
    };
    int depth = 0;
    for (const char* p = content.constData(); (p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p))));) {
        ++p;
        if (end - p >= 3 && std::memcmp(p, "!--", 3) == 0) {
            p = skipPast(p, "-->");
            continue;
        }
        if (end - p >= 8 && std::memcmp(p, "![CDATA[", 8) == 0) {
            p = skipPast(p, "]]>");
            continue;
        }
        if (p < end && (*p == '?' || *p == '!')) {
            p = skipPast(p, ">");
            continue;
        }
        const bool isClosing = p < end && *p == '/';
        int attributes = 0;
        for (;;) {
            while (p < end && !kMarksInTag[uchar(*p)])
                ++p;
            if (p == end || *p == '>')
                break;
            if (*p == '=') {
                if (++attributes > kMostAttributes)
                    throw KPFException(QString("一个元素的属性超过 %1 个。").arg(kMostAttributes));
                ++p;
                continue;
            }
            const char quote = *p;
            for (++p; p < end && *p != quote; ++p) {
            }
            p = p == end ? end : p + 1;
        }
        if (p == end)
            return;
        if (isClosing)
            --depth;
        else if (p[-1] != '/' && ++depth > kDeepest)
            throw KPFException(QString("元素嵌套超过 %1 层。").arg(kDeepest));
    }
}

/// Whether the bytes are UTF-8 of a kind that surely comes back unchanged from its text: every character written in
/// the fewest bytes, none a surrogate, a byte-order mark, a noncharacter or past the last. A large file is most often
/// such, and is told so in one look, without being converted twice.
bool isPlainUtf8(const QByteArray& content)
{
    constexpr uint kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    constexpr uint kLast = 0x10FFFF;
    constexpr quint64 kHighBits = 0x8080808080808080;
    const auto* p = reinterpret_cast<const uchar*>(content.constData());
    const uchar* const end = p + content.size();
    while (p < end) {
        if (end - p >= 8) {
            quint64 word = 0;
            std::memcpy(&word, p, sizeof word);
            if ((word & kHighBits) == 0) {
                p += sizeof word;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int length = (*p & 0xE0) == 0xC0 ? 2 : (*p & 0xF0) == 0xE0 ? 3 : (*p & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || end - p < length)
            return false;
        uint code = *p & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = code << 6 | (p[i] & 0x3F);
        }
        const bool isSurrogate = code >= 0xD800 && code <= 0xDFFF;
        const bool isNonCharacter = (code & 0xFFFE) == 0xFFFE || (code >= 0xFDD0 && code <= 0xFDEF);
        if (code < kLeast[length] || code > kLast || isSurrogate || isNonCharacter || code == 0xFEFF)
            return false;
        p += length;
    }
    return true;
}

/// A file in another encoding than it declares would come in garbled. Its bytes do not come back from the text.
void checkEncoding(const QByteArray& content, const QString& declared)
{
    // The number that the registry of character sets gives UTF-8, as QTextCodec::mibEnum() answers it.
    constexpr int kUtf8 = 106;
    QTextCodec* codec = declared.isEmpty() ? nullptr : QTextCodec::codecForName(declared.toLatin1());
    if (!codec || (codec->mibEnum() == kUtf8 && isPlainUtf8(content)))
        return;
    if (codec->fromUnicode(codec->toUnicode(content)) != content)
        throw KPFException(QString("文件的内容不符合它声明的编码“%1”。").arg(declared));
}

/// QXmlStreamReader, read the way KPFPlainXml is.
class FullXml
{
public:
    explicit FullXml(const QByteArray& content) : m_xml(content) {}

    QXmlStreamReader& reader() { return m_xml; }
    QStringRef name() const { return m_xml.name(); }
    bool readNextStartElement() { return m_xml.readNextStartElement(); }
    void skipCurrentElement() { m_xml.skipCurrentElement(); }

    template<typename Visit>
    void forEachAttribute(Visit visit) const
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        for (int place = 0; place < attributes.size(); ++place)
            visit(place, attributes.at(place).name(), attributes.at(place).value());
    }

private:
    QXmlStreamReader m_xml;
};

class PlainXml : public KPFPlainXml
{
public:
    using KPFPlainXml::KPFPlainXml;

    template<typename Visit>
    void forEachAttribute(Visit visit) const
    {
        for (int place = 0; place < attributeCount(); ++place)
            visit(place, attributeName(place), attributeValue(place));
    }
};

class Reader
{
public:
    Reader(const QByteArray& content, const KPFInterfaceStandard& standard)
        : m_standard(standard), m_config(KPFTransferConfig::load(standard.transferFile)),
          m_data{KPFShareWLXUtils::loadWLXModel(standard.bidLayout), {}}, m_content(content)
    {
    }

    /// Through QXmlStreamReader, which tells every fault of a file and its line.
    KPFBDSData read()
    {
        FullXml xml(m_content);
        try {
            readDocument(xml);
        } catch (const KPFException& failure) {
            throw KPFException(QString("第 %1 行：%2").arg(intToStr(xml.reader().lineNumber()), failure.message()));
        }
        return m_data;
    }

    /// Through KPFPlainXml, for a file of plain UTF-8. Throws on anything that the full parser may answer otherwise.
    KPFBDSData readPlain()
    {
        PlainXml xml(m_content);
        xml.readRoot();
        if (xml.name() != m_config.root().name)
            throw KPFPlainXml::Declined();
        readElement(xml, m_config.root(), m_data.bid, {}, 0);
        xml.readEnd();
        return m_data;
    }

private:
    void readDocument(FullXml& full)
    {
        QXmlStreamReader& xml = full.reader();
        while (!xml.atEnd()) {
            xml.readNext();
            // No e-bid file has one, and its entities can fill all memory.
            if (xml.isDTD())
                throw KPFException("标书文件不能含有文档类型定义。");
            if (xml.isStartDocument())
                checkEncoding(m_content, xml.documentEncoding().toString());
            if (!xml.isStartElement())
                continue;
            if (xml.name() != m_config.root().name)
                throw KPFException("这不是本地区的标书文件。");
            readElement(full, m_config.root(), m_data.bid, {}, 0);
        }
        if (xml.hasError())
            throw KPFException("文件不完整，或不是有效的 XML。");
    }

    /// What the names in an element of a kind stand for: its attributes' fields, and the kinds of its children that
    /// are read. Worked out once for each kind, as a large file has many thousand elements of one.
    struct Kind
    {
        const KPFTransferElement* element = nullptr;
        QHash<QString, QString> fields;
        /// In the order of the transfer file; a kind has few.
        std::vector<std::pair<QString, const KPFTransferElement*>> children;

        const KPFTransferElement* child(const QStringRef& name) const
        {
            for (const auto& [childName, child] : children) {
                if (childName == name)
                    return child;
            }
            return nullptr;
        }
    };

    const Kind& kindOf(const KPFTransferElement& element)
    {
        const auto [entry, isNew] = m_kinds.try_emplace(&element);
        Kind& kind = entry->second;
        if (isNew) {
            kind.element = &element;
            // An attribute that names a field and a price is the field.
            for (const QMap<QString, QString>* map : {&element.prices, &element.attributes}) {
                for (auto pair = map->begin(); pair != map->end(); ++pair)
                    kind.fields.insert(pair.key(), pair.value());
            }
            for (const QString& name : element.children) {
                if (const KPFTransferElement* child = readAs(*m_config.element(name)))
                    kind.children.emplace_back(name, child);
            }
        }
        return kind;
    }

    /// The element as it is read: a derived one only where it names a table of its own, as that table's rows and
    /// nothing below them; null when it is passed over.
    const KPFTransferElement* readAs(const KPFTransferElement& element)
    {
        if (!element.isDerived)
            return &element;
        if (element.readTable.isEmpty())
            return nullptr;
        const auto [entry, isNew] = m_readAs.try_emplace(&element);
        if (isNew) {
            entry->second.name = element.name;
            entry->second.table = element.readTable;
            entry->second.attributes = element.readAttributes;
        }
        return &entry->second;
    }

    template<typename Xml>
    void readElement(Xml& xml, const KPFTransferElement& element, WLXModel model, const WLXRecord& parent, int depth)
    {
        constexpr int kDeepest = 64;
        if (depth > kDeepest)
            throw KPFException("元素嵌套过深。");
        const Kind& kind = kindOf(element);
        const WLXRecord row = element.table.isEmpty() ? parent : readRow(xml, kind, model, parent);
        if (element.isUnit)
            model = m_data.units[row.id()] = KPFShareWLXUtils::loadWLXModel(m_standard.unitLayout);

        while (xml.readNextStartElement()) {
            if (const KPFTransferElement* child = kind.child(xml.name()))
                readElement(xml, *child, model, row, depth + 1);
            else
                xml.skipCurrentElement();
        }
    }

    template<typename Xml>
    WLXRecord readRow(const Xml& xml, const Kind& kind, const WLXModel& model, const WLXRecord& parent)
    {
        Targets& targets = targetsOf(kind, model);
        const WLXRecord row = targets.table.newRecord();
        for (const auto& [field, value] : targets.where)
            field.write(row, value);
        if (targets.link)
            targets.link.write(row, parent.id());
        xml.forEachAttribute([&](int place, const QStringRef& name, const QStringRef& value) {
            if (const Target* target = targets.find(place, name))
                target->write(row, target->takesNumber ? numberText(value) : target->text(value));
        });
        targets.table.append(row);
        return row;
    }

    /// A field of a table that an element fills, found once for each kind of element and table.
    struct Target
    {
        QString name;
        /// Empty when the table lacks the field: writing by name then fails with the message that names it.
        WLXFieldSchema schema;
        /// The field turns the text that it is given into a number at once and keeps none of it.
        bool takesNumber = false;
        /// The text written last: a file repeats units, kinds and names from row to row, and rows that hold the same
        /// text share it.
        mutable QString last;

        QString text(const QStringRef& value) const
        {
            if (value.isEmpty())
                return value.toString();
            if (value != last)
                last = value.toString();
            return last;
        }

        explicit operator bool() const { return !name.isEmpty(); }

        void write(const WLXRecord& row, const WLXValue& value) const
        {
            if (schema)
                WLXField(row, schema.part()).setValue(value);
            else
                row.setValue(name, value);
        }
    };

    /// Where the rows of a kind of element go in one model. A file writes the attributes of one kind in one order, so
    /// the name at a place is compared first with the one that stood there last, before it is looked up as a text.
    struct Targets
    {
        const void* model = nullptr;
        WLXTable table;
        std::vector<std::pair<Target, WLXValue>> where;
        Target link;
        QHash<QString, Target> byAttribute;
        /// The name last met at each place, and what it fills; null for a name that fills nothing.
        std::vector<std::pair<QString, const Target*>> lastAt;

        const Target* find(int place, const QStringRef& name)
        {
            if (size_t(place) < lastAt.size() && lastAt[size_t(place)].first == name)
                return lastAt[size_t(place)].second;
            const QString text = name.toString();
            const auto found = byAttribute.constFind(text);
            const Target* target = found == byAttribute.cend() ? nullptr : &*found;
            if (size_t(place) >= lastAt.size())
                lastAt.resize(size_t(place) + 1);
            lastAt[size_t(place)] = {text, target};
            return target;
        }
    };

    static Target targetOf(const WLXTableSchema& layout, const QString& name)
    {
        const WLXFieldSchema schema = layout.findFieldSchema(name);
        const bool isStored =
            schema && isOneOf(schema.fieldKind(), {WLXFieldKind::Data, WLXFieldKind::CalculatedUnlessSet});
        return {name,
                schema,
                isStored &&
                    isOneOf(schema.dataType(), {WLXDataType::Integer, WLXDataType::Float, WLXDataType::Boolean}),
                {}};
    }

    /// Where the rows of a kind of element go in a model, worked out when its first row there is read.
    Targets& targetsOf(const Kind& kind, const WLXModel& model)
    {
        Targets& targets = m_targets[kind.element];
        if (targets.model == model.identity())
            return targets;
        targets = {model.identity(), model.table(kind.element->table), {}, {}, {}, {}};
        const WLXTableSchema layout = targets.table.tableSchema();
        for (const auto& [field, value] : kind.element->where)
            targets.where.emplace_back(targetOf(layout, field), value);
        if (!kind.element->link.isEmpty())
            targets.link = targetOf(layout, kind.element->link);
        for (auto name = kind.fields.cbegin(); name != kind.fields.cend(); ++name) {
            if (!name.value().isEmpty())
                targets.byAttribute.insert(name.key(), targetOf(layout, name.value()));
        }
        return targets;
    }

    /// The text for a number field, in a buffer that is reused rather than allocated for each value: the field keeps
    /// none of it.
    WLXValue numberText(const QStringRef& text)
    {
        m_numberText.setUnicode(text.unicode(), text.size());
        return m_numberText;
    }

    const KPFInterfaceStandard& m_standard;
    const KPFTransferConfig m_config;
    KPFBDSData m_data;
    const QByteArray m_content;
    std::map<const KPFTransferElement*, Kind> m_kinds;
    std::map<const KPFTransferElement*, KPFTransferElement> m_readAs;
    std::map<const KPFTransferElement*, Targets> m_targets;
    QString m_numberText;
};

} // namespace

KPFBDSData readEBiddingXml(const QByteArray& content, const KPFInterfaceStandard& standard, KPFXmlParser parser)
{
    // Whatever stops the plain parser, a fault of the file or of a value, is read again from the start by the full one,
    // so that the user is told what is wrong and on which line. The plain parser declines what the shape check refuses.
    if (parser == KPFXmlParser::Plain && isPlainUtf8(content)) {
        try {
            return Reader(content, standard).readPlain();
        } catch (...) {
        }
    }
    checkShape(content);
    return Reader(content, standard).read();
}

void checkEBiddingXmlBytes(const QByteArray& content)
{
    checkShape(content);
    if (content.contains("<!DOCTYPE"))
        throw KPFException("标书文件不能含有文档类型定义。");
    QXmlStreamReader xml(content);
    while (!xml.atEnd() && !xml.isStartDocument() && !xml.isStartElement())
        xml.readNext();
    if (xml.isStartDocument())
        checkEncoding(content, xml.documentEncoding().toString());
}
