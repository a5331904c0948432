#include "Host/Features/EBid/KPFEBiddingImport.h"

#include <QTextCodec>
#include <QXmlStreamReader>

#include <cstring>
#include <map>
#include <vector>

namespace {

/// Looks over the bytes once, so that a file which would keep the parser busy for hours is refused before it is
/// parsed: an element with more attributes than any of the interface holds, or elements nested without end. Markup
/// bytes are ASCII, and no byte of a multi-byte character of the encodings of e-bid files can be taken for one.
void checkShape(const QByteArray& content)
{
    constexpr int kMostAttributes = 256;
    constexpr int kDeepest = 256;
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
        char quote = 0;
        for (; p < end && (quote || *p != '>'); ++p) {
            if (quote) {
                quote = *p == quote ? 0 : quote;
            } else if (*p == '"' || *p == '\'') {
                quote = *p;
            } else if (*p == '=' && ++attributes > kMostAttributes) {
                throw KPFException(QString("一个元素的属性超过 %1 个。").arg(kMostAttributes));
            }
        }
        if (p == end)
            return;
        if (isClosing)
            --depth;
        else if (p[-1] != '/' && ++depth > kDeepest)
            throw KPFException(QString("元素嵌套超过 %1 层。").arg(kDeepest));
    }
}

/// A file in another encoding than it declares would come in garbled. Its bytes do not come back from the text.
void checkEncoding(const QByteArray& content, const QString& declared)
{
    QTextCodec* codec = declared.isEmpty() ? nullptr : QTextCodec::codecForName(declared.toLatin1());
    if (codec && codec->fromUnicode(codec->toUnicode(content)) != content)
        throw KPFException(QString("文件的内容不符合它声明的编码“%1”。").arg(declared));
}

class Reader
{
public:
    Reader(const QByteArray& content, const KPFInterfaceStandard& standard)
        : m_standard(standard), m_config(KPFTransferConfig::load(standard.transferFile)),
          m_data{KPFShareWLXUtils::loadWLXModel(standard.bidLayout), {}}, m_content(content), m_xml(content)
    {
    }

    KPFBDSData read()
    {
        checkShape(m_content);
        try {
            readDocument();
        } catch (const KPFException& failure) {
            throw KPFException(QString("第 %1 行：%2").arg(intToStr(m_xml.lineNumber()), failure.message()));
        }
        return m_data;
    }

private:
    void readDocument()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            // No e-bid file has one, and its entities can fill all memory.
            if (m_xml.isDTD())
                throw KPFException("标书文件不能含有文档类型定义。");
            if (m_xml.isStartDocument())
                checkEncoding(m_content, m_xml.documentEncoding().toString());
            if (!m_xml.isStartElement())
                continue;
            if (m_xml.name() != m_config.root().name)
                throw KPFException("这不是本地区的标书文件。");
            readElement(m_config.root(), m_data.bid, {}, 0);
        }
        if (m_xml.hasError())
            throw KPFException("文件不完整，或不是有效的 XML。");
    }

    void readElement(const KPFTransferElement& element, WLXModel model, const WLXRecord& parent, int depth)
    {
        constexpr int kDeepest = 64;
        if (depth > kDeepest)
            throw KPFException("元素嵌套过深。");
        const WLXRecord row = element.table.isEmpty() ? parent : readRow(element, model.table(element.table), parent);
        if (element.isUnit)
            model = m_data.units[row.id()] = KPFShareWLXUtils::loadWLXModel(m_standard.unitLayout);

        const Names& names = namesOf(element);
        while (m_xml.readNextStartElement()) {
            if (const KPFTransferElement* child = names.children.value(nameIn(m_xml.name())))
                readElement(*child, model, row, depth + 1);
            else
                m_xml.skipCurrentElement();
        }
    }

    WLXRecord readRow(const KPFTransferElement& element, const WLXTable& table, const WLXRecord& parent)
    {
        const WLXRecord row = table.newRecord();
        for (const auto& [field, value] : element.where)
            row.setValue(field, value);
        if (!element.link.isEmpty())
            row.setValue(element.link, parent.id());
        Targets& targets = targetsOf(element, table.tableSchema());
        const QXmlStreamAttributes attributes = m_xml.attributes();
        for (int place = 0; place < attributes.size(); ++place) {
            const QXmlStreamAttribute& attribute = attributes.at(place);
            if (const Target* target = targets.find(place, attribute.name()))
                write(row, *target, attribute.value().toString());
        }
        table.append(row);
        return row;
    }

    /// The field that an attribute fills, by its place in the table when the table has it.
    struct Target
    {
        QString field;
        int index;
    };

    /// Where the attributes of an element of a kind go. A file writes the attributes of one kind in one order, so the
    /// name at a place is compared first with the one that stood there last, before it is looked up as a text.
    struct Targets
    {
        QHash<QString, Target> byName;
        /// The name last met at each place, and what it fills; null for a name that fills nothing.
        std::vector<std::pair<QString, const Target*>> lastAt;

        const Target* find(int place, const QStringRef& name)
        {
            if (size_t(place) < lastAt.size() && lastAt[size_t(place)].first == name)
                return lastAt[size_t(place)].second;
            const QString text = name.toString();
            const auto found = byName.constFind(text);
            const Target* target = found == byName.cend() ? nullptr : &*found;
            if (size_t(place) >= lastAt.size())
                lastAt.resize(size_t(place) + 1);
            lastAt[size_t(place)] = {text, target};
            return target;
        }
    };

    static void write(const WLXRecord& row, const Target& target, const QString& value)
    {
        if (target.index < 0)
            row.setValue(target.field, value); // fails, naming the field that the table lacks
        else
            row.field(target.index).setValue(value);
    }

    /// Where the attributes of an element of a kind go, worked out once for each kind and the table it fills.
    Targets& targetsOf(const KPFTransferElement& element, const WLXTableSchema& layout)
    {
        auto& [known, kept] = m_targets[&element];
        if (known == layout)
            return kept;
        known = layout;
        kept.lastAt.clear();
        QHash<QString, Target>& targets = kept.byName;
        targets.clear();
        const QHash<QString, QString>& fields = namesOf(element).fields;
        for (auto name = fields.cbegin(); name != fields.cend(); ++name) {
            if (name.value().isEmpty())
                continue;
            int index = -1;
            if (const WLXFieldSchema field = layout.findFieldSchema(name.value())) {
                for (int i = 0; i < layout.fieldCount() && index < 0; ++i)
                    index = layout.fieldSchema(i) == field ? i : -1;
            }
            targets.insert(name.key(), {name.value(), index});
        }
        return kept;
    }

    /// What the names in an element of a kind stand for: its attributes' fields, and the kinds of its children that
    /// are read. Worked out once for each kind, as a large file has many thousand elements of one.
    struct Names
    {
        QHash<QString, QString> fields;
        QHash<QString, const KPFTransferElement*> children;
    };

    const Names& namesOf(const KPFTransferElement& element)
    {
        const auto [entry, isNew] = m_names.try_emplace(&element);
        Names& names = entry->second;
        if (isNew) {
            // An attribute that names a field and a price is the field.
            for (const QMap<QString, QString>* map : {&element.prices, &element.attributes}) {
                for (auto pair = map->begin(); pair != map->end(); ++pair)
                    names.fields.insert(pair.key(), pair.value());
            }
            for (const QString& name : element.children) {
                if (const KPFTransferElement* child = m_config.element(name); !child->isDerived)
                    names.children.insert(name, child);
            }
        }
        return names;
    }

    /// The name as a text to look up, in a buffer that is reused rather than allocated for each attribute.
    const QString& nameIn(const QStringRef& name)
    {
        m_name.resize(0);
        m_name.append(name);
        return m_name;
    }

    const KPFInterfaceStandard& m_standard;
    const KPFTransferConfig m_config;
    KPFBDSData m_data;
    const QByteArray m_content;
    QXmlStreamReader m_xml;
    std::map<const KPFTransferElement*, Names> m_names;
    std::map<const KPFTransferElement*, std::pair<WLXTableSchema, Targets>> m_targets;
    QString m_name;
};

} // namespace

KPFBDSData readEBiddingXml(const QByteArray& content, const KPFInterfaceStandard& standard)
{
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
