#include "Source/Bid/ServicePlugin/KPFDorvaXSDChecker.h"

#include "Source/Bid/ServicePlugin/KPFDorvaErrMsgBox.h"

#include <QFile>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>

using namespace xercesc;

namespace {

constexpr char kRefusal[] = "标书不符合接口规范，请修改后重新导出！\r\n\r\n详细信息：";

QString toText(const XMLCh* text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text));
}

/// Keeps the XML library running. Made before the library's objects, it outlives them on every path.
struct XercesScope
{
    XercesScope() { XMLPlatformUtils::Initialize(); }
    ~XercesScope() { XMLPlatformUtils::Terminate(); }
    Q_DISABLE_COPY_MOVE(XercesScope)
};

/// Reads a file that Qt has opened: the library's own file access depends on the locale for Chinese names.
class FileSource : public MemBufInputSource
{
public:
    explicit FileSource(const QByteArray& content)
        : MemBufInputSource(reinterpret_cast<const XMLByte*>(content.constData()), XMLSize_t(content.size()), "file")
    {
    }
};

bool hasDuplicateTitleName(QIODevice& file)
{
    QSet<QString> names;
    for (QXmlStreamReader reader(&file); !reader.atEnd();) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("QdBt"))
            continue;
        const QString name = reader.attributes().value("Mc").toString();
        if (!name.isEmpty() && names.contains(name))
            return true;
        names.insert(name);
    }
    return false;
}

} // namespace

void KPFDorvaXSDMsgHandler::record(const SAXParseException& exception)
{
    const QString text = toText(exception.getMessage());
    if (!std::exchange(hasError, true))
        firstMessage = text;
    line = int(exception.getLineNumber());
    column = int(exception.getColumnNumber());
    message = text.contains("element '定额子目' is not allowed for content model") ? "定额子目需要输入清单行" : text;
}

bool KPFDorvaXSDChecker::validate()
{
    const QString schema = xsdFilePath();
    if (schema.isEmpty() || !fileExists(schema))
        return true;
    if (!fileExists(m_xmlPath))
        return false;
    {
        const XercesScope library;
        try {
            parse(schema);
        } catch (const XMLException& exception) {
            TXRBMessageBox::tip(toText(exception.getMessage()));
            return false;
        } catch (const SAXException& exception) {
            TXRBMessageBox::tip(toText(exception.getMessage()));
            return false;
        } catch (const OutOfMemoryException&) {
            return false;
        }
    }
    return !m_handler.hasError || reportResult();
}

QString KPFDorvaXSDChecker::xsdFilePath() const
{
    QString path = KPFInterfaceStandard::of(m_bid->context(), m_bid->interfaceStandard()).xsdFile;
    if (KPFDorvaUtils::isBAEbidding(m_bid))
        return path.replace("Dorva省2018计价接口.xsd", "Dorva省2018计价接口_备案.xsd");
    if (KPFDorvaUtils::isIndexEbidding(m_bid))
        return path.replace("Dorva省2018计价接口.xsd", "Dorva省2018计价接口_淮南指标.xsd");
    return cityVariant(m_bid, path, extractFileName(path).replace("Dorva省", KPFDorvaUtils::getKnownCityName(m_bid)));
}

void KPFDorvaXSDChecker::parse(const QString& schema)
{
    const std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    for (const XMLCh* feature : {XMLUni::fgXercesSchema, XMLUni::fgSAX2CoreValidation, XMLUni::fgSAX2CoreNameSpaces,
                                 XMLUni::fgXercesUseCachedGrammarInParse})
        reader->setFeature(feature, true);
    // Nothing that the file names is loaded: no DTD, no entity and no schema of its own choice.
    reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(XMLUni::fgXercesLoadSchema, false);
    reader->setExitOnFirstFatalError(true);
    reader->setErrorHandler(&m_handler);

    reader->loadGrammar(FileSource(readFile(schema)), Grammar::SchemaGrammarType, true);
    reader->parse(FileSource(readFile(m_xmlPath)));
}

bool KPFDorvaXSDChecker::reportResult() const
{
    const QString path = elementPathAtLine();
    const QString text = translateError(path.isEmpty() ? m_handler.message : path);
    const QString plain = QTextDocumentFragment::fromHtml(text).toPlainText() + placeAtLine();
    if (m_bidType == KPFBidType::Bidder ||
        (m_bidType == KPFBidType::ControlPrice && KPFDorvaUtils::isIndexEbidding(m_bid)))
        return KPFDorvaErrMsgBox::ask("标书不符合接口规范，是否继续导出？\r\n\r\n详细信息：" + plain);
    KPFDorvaErrMsgBox::refuse(kRefusal + plain);
    return false;
}

void runXsdCheck(IKPFBidService* bid, const QString& xmlPath, KPFBidType bidType, bool& ok)
{
    ok = KPFDorvaXSDChecker(bid, xmlPath, bidType).validate();
}

void checkDuplicateTitleNames(IKPFBidService* bid, const QString& xmlPath, KPFBidType bidType, bool& ok)
{
    if (bidType == KPFBidType::Bidder)
        return;
    QFile file(resolvePath(xmlPath));
    ok = !bid || bid->interfaceStandard() != BidStandard::Province2018 || !file.open(QIODevice::ReadOnly) ||
         !hasDuplicateTitleName(file);
    if (!ok)
        KPFDorvaErrMsgBox::refuse(
            kRefusal +
            QString(R"(\总项目\单项工程信息\单位工程信息\分部分项清单计价表\分部分项标题的属性名称的值不合法)"));
}
