#include "Host/Features/EBid/KPFEBiddingImport.h"

#include <QXmlStreamReader>

namespace {

class Reader
{
public:
    Reader(const QByteArray& content, const KPFInterfaceStandard& standard)
        : m_standard(standard), m_config(KPFTransferConfig::load(standard.transferFile)),
          m_data{KPFShareWLXUtils::loadWLXModel(standard.bidLayout), {}}, m_xml(content)
    {
    }

    KPFBDSData read()
    {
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

        while (m_xml.readNextStartElement()) {
            const QString name = m_xml.name().toString();
            if (element.children.contains(name) && !m_config.element(name)->isDerived)
                readElement(*m_config.element(name), model, row, depth + 1);
            else
                m_xml.skipCurrentElement();
        }
    }

    WLXRecord readRow(const KPFTransferElement& element, const WLXTable& table, const WLXRecord& parent)
    {
        WLXFieldValues values = element.where;
        if (!element.link.isEmpty())
            values.emplace_back(element.link, parent.id());
        for (const QXmlStreamAttribute& attribute : m_xml.attributes()) {
            const QString name = attribute.name().toString();
            if (const QString field = element.attributes.value(name, element.prices.value(name)); !field.isEmpty())
                values.emplace_back(field, attribute.value().toString());
        }
        return table.appendNew(values);
    }

    const KPFInterfaceStandard& m_standard;
    const KPFTransferConfig m_config;
    KPFBDSData m_data;
    QXmlStreamReader m_xml;
};

} // namespace

KPFBDSData readEBiddingXml(const QByteArray& content, const KPFInterfaceStandard& standard)
{
    return Reader(content, standard).read();
}
