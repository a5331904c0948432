#include "Host/Features/EBid/KPFBDSData.h"

#include <QXmlStreamWriter>

namespace {

/// Never with an exponent, which a schema's decimal does not allow.
QString decimalText(double value)
{
    constexpr int kMostDecimals = 10;
    constexpr int kSignificantDigits = 15;
    const int wholeDigits = QString::number(std::abs(value), 'f', 0).size();
    QString text = QString::number(value, 'f', std::clamp(kSignificantDigits - wholeDigits, 1, kMostDecimals));
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? "0" : text;
}

/// The first character that XML cannot carry; -1 when there is none.
int forbiddenCharacter(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || c.unicode() >= 0xFFFE || (c < ' ' && c != '\t' && c != '\n' && c != '\r'))
            return c.unicode();
    }
    return -1;
}

QString attributeText(const WLXValue& value)
{
    /// Stands in a description in front of each remark that a conversion has added.
    constexpr QChar kRemarkSeparator(0x7F);
    if (value.isFloat())
        return decimalText(value.asFloat());
    if (value.isBoolean())
        return value.asBoolean() ? "true" : "false";
    QString text = value.asString().replace(kRemarkSeparator, ' ');
    if (const int code = forbiddenCharacter(text); code >= 0)
        throw KPFException(QString("“%1”中含有标书文件不能保存的控制字符(编码 %2)，请删除后重新导出。")
                               .arg(text.replace(QChar(code), "□"), intToStr(code)));
    return text;
}

class Writer
{
public:
    Writer(const KPFBDSData& data, const KPFTransferConfig& config, KPFBidType bidType)
        : m_data(data), m_config(config), m_bidType(bidType)
    {
    }

    QByteArray write()
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(1);
        m_xml.writeStartDocument();
        writeAll(m_config.root(), m_data.bid, {});
        m_xml.writeEndDocument();
        if (m_unitsWritten != m_data.units.size())
            throw KPFException("有单位工程不在单项工程之下，无法写入标书，请调整项目结构后重新导出。");
        return m_content;
    }

private:
    bool hasPrices() const { return m_bidType != KPFBidType::Tender; }

    void writeAll(const KPFTransferElement& element, const WLXModel& model, const WLXRecord& parent)
    {
        if ((element.isPriced && !hasPrices()) || (!element.bidTypes.empty() && !isOneOf(m_bidType, element.bidTypes)))
            return;
        if (element.table.isEmpty()) {
            writeOne(element, model, parent);
            return;
        }
        const WLXTable table = model.table(element.table);
        for (const WLXRecord& row :
             element.link.isEmpty() ? table.records() : table.locateAll(element.link, parent.id())) {
            const auto holds = [&](const auto& condition) {
                const WLXValue value = row.value(condition.first);
                return condition.second.isNull() ? value.isNull() : WLXValue::compare(value, condition.second) == 0;
            };
            if (std::all_of(element.where.begin(), element.where.end(), holds))
                writeOne(element, model, row);
        }
    }

    void writeOne(const KPFTransferElement& element, const WLXModel& model, const WLXRecord& row)
    {
        m_xml.writeStartElement(element.name);
        writeAttributes(element.attributes, row);
        if (hasPrices())
            writeAttributes(element.prices, row);
        m_unitsWritten += element.isUnit;
        for (const QString& child : element.children)
            writeAll(*m_config.element(child), element.isUnit ? m_data.units.at(row.id()) : model, row);
        m_xml.writeEndElement();
    }

    void writeAttributes(const QMap<QString, QString>& fields, const WLXRecord& row)
    {
        for (auto field = fields.begin(); field != fields.end(); ++field) {
            if (const WLXValue value = row.value(*field); !value.isNull())
                m_xml.writeAttribute(field.key(), attributeText(value));
        }
    }

    const KPFBDSData& m_data;
    const KPFTransferConfig& m_config;
    const KPFBidType m_bidType;
    QByteArray m_content;
    QXmlStreamWriter m_xml{&m_content};
    size_t m_unitsWritten = 0;
};

} // namespace

QByteArray writeEBiddingXml(const KPFBDSData& data, const KPFTransferConfig& config, KPFBidType bidType)
{
    return Writer(data, config, bidType).write();
}
