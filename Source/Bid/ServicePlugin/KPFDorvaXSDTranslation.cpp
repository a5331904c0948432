// From the line of a schema error to the words of the bid's screens.
#include "Source/Bid/ServicePlugin/KPFDorvaXSDChecker.h"

#include <QDomDocument>
#include <QRegularExpression>

namespace {

// Leads every Path in the translations' Element table, and its 10 characters are what
// translateByModel skips when a detail begins with it.
constexpr char kRootName[] = "JingJiBiao";
// describeNode writes this text and translateByModel looks for it to swap in a rule's own wording,
// so both must use the same constant.
constexpr char kNotUnique[] = "编码或名称必须唯一";

// Used by translateError when the model gives no translation. The match is literal, quotes
// included, so a content model that changes by one character in the schema is no longer reworded.
constexpr std::pair<const char*, const char*> kContentModels[] = {
    {"'(Fywj,Bkjzf,Sj,Qdxm,Csxm,Qtxm,Zlje,Clzg,Zygczg,Jrg,Zcbfwf,Fbrgycl,(CbrgyclCef|CbrgyclZsf),Rcjhz)'",
     "'(单位工程报价汇总表,不可竞争项目清单与计价表,税金计价表,分部分项清单计价表,措施项目,其他项目,暂列金额,"
     "材料暂估价格,专业工程暂估价,计日工,总承包服务费,发包人材料供应一览表,"
     "(承包人材料造价信息差额调整法|承包人材料价格指数差额调整法),人材机汇总)'"},
    {"'QdxdezjMx'", "'分部分项定额子目'"},
    {"'(ZhaoBiaoXx?,ZhaoBiaoKzjXx?,TouBiaoXx?,Dxgcxx+)'", "'(招标信息,招标控制价信息,投标信息,单项工程信息+)'"},
};

/// Empty when the model is missing or damaged, which only makes the messages less readable.
WLXModel loadTranslations(const IKPFBidService* bid)
{
    // One model serves both the wording of the error and the column names that correctionOfItem
    // shows.
    const QString path = KPFInstallPathUtils::getJOVRegionPath(bid->context()) +
                         "InterfaceStandardFile\\Dorva18清单计价规范\\XSD解析.WLX";
    try {
        // It is loaded afresh on each call. A KPFException becomes an empty model, which both
        // callers test before they look anything up.
        return KPFShareWLXUtils::loadWLXModel(cityVariant(bid, path));
    } catch (const KPFException&) {
        return {};
    }
}

/// A quoted name that the element's attributes lack is dropped, which leaves its quotes.
QString translateQuotedNames(const QString& text, const WLXRecordList& attributes)
{
    // Splitting at the quotes puts the quoted names at odd indexes: 的属性"Bm"的值 gives three pieces
    // with Bm at index 1. The bound i + 1 leaves a last piece without a closing quote as it is.
    QStringList pieces = text.split('"');
    for (int i = 1; i + 1 < pieces.size(); i += 2) {
        const auto row = std::find_if(attributes.begin(), attributes.end(), [&](const WLXRecord& attribute) {
            return attribute.asString("Name").compare(pieces[i], Qt::CaseInsensitive) == 0;
        });
        pieces[i] = row == attributes.end() ? QString() : row->asString("BusInfo");
    }
    return pieces.join('"');
}

/// The last element that starts on the line, at any depth.
QDomElement elementOnLine(const QDomNode& node, int line)
{
    // Start lines do not decrease in document order, so the loop can stop at the first child past
    // the line. A child that starts earlier is still searched, because its descendants may reach
    // the line. Later and deeper hits replace earlier ones: with <a><b/></a><c/> all on the line,
    // c is returned.
    QDomElement found;
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.lineNumber() > line)
            break;
        if (child.lineNumber() == line)
            found = child;
        if (const QDomElement deeper = elementOnLine(child, line); !deeper.isNull())
            found = deeper;
    }
    return found;
}

/// The value of the first attribute whose name ends so ("bm" a code, "mc" a name), ignoring case.
QString attributeEndingIn(const QDomElement& element, const QString& ending)
{
    // A blank value is passed over, so another attribute with the same ending can still answer.
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (attribute.name().endsWith(ending, Qt::CaseInsensitive) && !attribute.value().trimmed().isEmpty())
            return attribute.value().trimmed();
    }
    return {};
}

} // namespace

// Climbs from the element on the error's line to the nearest one with a code or name, then to its
// unit project. The text begins with a line break, ready to follow another message, and ends with
// the advice of correctionOfItem. It is empty when the file cannot be parsed or no such item is
// found.
QString KPFDorvaXSDChecker::placeAtLine() const
{
    QDomDocument document;
    if (!document.setContent(readFile(m_xmlPath), false))
        return {};
    // With the handler's initial line of -1 no element is found, and the method returns empty
    // below.
    QDomElement item = elementOnLine(document, m_handler.line);
    // A row without a code or name of its own belongs to the nearest one above it that has them.
    while (!item.isNull() && attributeEndingIn(item, "bm").isEmpty() && attributeEndingIn(item, "mc").isEmpty())
        item = item.parentNode().toElement();
    // Climbing past the root gives a null element. The root itself stands for the whole file and
    // names no item, so it counts as no place either.
    if (item.isNull() || item == document.documentElement())
        return {};
    QString unit;
    // The search starts at the item itself, so an error on a unit project names that project. Its
    // code and name are then left out below, where they would repeat it.
    for (QDomElement above = item; !above.isNull(); above = above.parentNode().toElement()) {
        if (above.tagName().compare("Dwgcxx", Qt::CaseInsensitive) == 0) {
            unit = above.attribute("Dwgcmc");
            break;
        }
    }
    QStringList place;
    if (!unit.isEmpty())
        place << QString("单位工程“%1”").arg(unit);
    if (const QString code = attributeEndingIn(item, "bm"); !code.isEmpty() && item.tagName() != "Dwgcxx")
        place << "编码 " + code;
    if (const QString name = attributeEndingIn(item, "mc"); !name.isEmpty() && item.tagName() != "Dwgcxx")
        place << "名称 " + name;
    return place.isEmpty() ? QString() : "\r\n位置：" + place.join("，") + "。" + correctionOfItem();
}

// The advice depends on the parser's latest message: a missing attribute is to be filled in, a
// faulty one corrected, and a message that names no attribute gets a general request.
QString KPFDorvaXSDChecker::correctionOfItem() const
{
    static const QRegularExpression missing("missing required attribute '([^']+)'");
    static const QRegularExpression anyAttribute("attribute '([^']+)'");
    const QRegularExpressionMatch absent = missing.match(m_handler.message);
    // The narrower pattern goes first because the wider one fits its messages too: missing
    // required attribute 'Bm' matches both, and would otherwise be worded as a value to correct.
    const QRegularExpressionMatch faulty = absent.hasMatch() ? absent : anyAttribute.match(m_handler.message);
    if (!faulty.hasMatch())
        return "请在这一项上改正后再导出。";
    // The schema names the attribute; the translations know it by the column that the user fills in.
    QString field = faulty.captured(1);
    // The attribute is looked up by name alone, without its element. Its schema name stays when
    // there is no model, no row or no wording.
    const WLXModel translations = loadTranslations(m_bid);
    if (const WLXTable attributes = translations ? translations.findTable("Attribute") : WLXTable()) {
        if (const WLXRecord row = attributes.locate("Name", field); row && !row.asString("BusInfo").isEmpty())
            field = row.asString("BusInfo");
    }
    return absent.hasMatch() ? QString("请填写这一项的“%1”后再导出。").arg(field)
                             : QString("请改正这一项的“%1”后再导出。").arg(field);
}

// The path leaves out the root unless the error is on the root's own line; translateByModel puts
// the root back in front of its key. It is empty when the file cannot be parsed or no node fits.
QString KPFDorvaXSDChecker::elementPathAtLine() const
{
    QDomDocument document;
    if (!document.setContent(readFile(m_xmlPath), false))
        return {};
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.lineNumber() == m_handler.line)
            return describeNode(node);
        if (QString path; searchChildren(node, path))
            return path;
    }
    return {};
}

// Walks depth first and returns true as soon as the line is reached or passed, which also stops
// the callers' loops. On the way back each level puts its own name in front, as in
// Dxgcxx\Dwgcxx异常.
bool KPFDorvaXSDChecker::searchChildren(const QDomNode& node, QString& path) const
{
    QDomNode previous;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // When no sibling begins on the line itself, the one before it is named. If there is none,
        // the path stays empty and the callers add nothing to it.
        if (child.lineNumber() >= m_handler.line) {
            path = describeNode(child.lineNumber() == m_handler.line ? child : previous);
            return true;
        }
        if (searchChildren(child, path)) {
            if (!path.isEmpty())
                path.prepend(describeNode(child) + '\\');
            return true;
        }
        previous = child;
    }
    return false;
}

// A node away from the error's line gives its bare name, as the upper parts of a path need. On the
// line a verdict follows: an invalid value when the whole message is the name of one of its
// attributes, else a duplicate when the message speaks of unique, else 异常.
QString KPFDorvaXSDChecker::describeNode(const QDomNode& node) const
{
    QString name = node.toElement().tagName();
    QString faultyAttribute;
    const QDomNamedNodeMap attributes = node.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (attribute.name().contains("名称"))
            name += ':' + attribute.value().trimmed();
        if (attribute.name().compare(m_handler.message.trimmed(), Qt::CaseInsensitive) == 0)
            faultyAttribute = attribute.name();
    }
    if (node.isNull() || node.lineNumber() != m_handler.line)
        return name;
    if (!faultyAttribute.isEmpty())
        return QString("%1的属性\"%2\"的值不合法").arg(name, faultyAttribute);
    return name + (m_handler.message.contains("unique") ? kNotUnique : "异常");
}

// Details under other interface standards come back unchanged. For the three listed, the
// translation model has precedence and the fixed content models are the fallback.
QString KPFDorvaXSDChecker::translateError(const QString& detail) const
{
    if (!QStringList{BidStandard::Province2018, BidStandard::Repair2021, c_s18NewInterface2021}.contains(
            m_bid->interfaceStandard()))
        return detail;
    if (const QString translated = translateByModel(detail); !translated.isEmpty())
        return translated;
    QString text = detail;
    for (const auto& [contentModel, wording] : kContentModels)
        text.replace(contentModel, wording);
    return text;
}

// Splits the detail into an element path and the words after it, then replaces the path by the
// element's InfoPath and the quoted names by their wording. An empty result sends translateError
// to its fallback.
QString KPFDorvaXSDChecker::translateByModel(const QString& detail) const
{
    const WLXModel model = loadTranslations(m_bid);
    if (!model || !model.findTable("Attribute"))
        return {};

    // The path ends at the first Chinese character. Dxgcxx\Dwgcxx异常 has it at index 13, so the key
    // becomes \JingJiBiao\Dxgcxx\Dwgcxx and the text goes on with 异常. Without one, the whole
    // detail serves as path and is also kept as text.
    QString key = QString('\\') + kRootName;
    int start = int(qstrlen(kRootName));
    if (!detail.startsWith(kRootName, Qt::CaseInsensitive)) {
        const int ideograph = detail.indexOf(QRegularExpression(R"([\x{4E00}-\x{9FA5}])"));
        key += '\\' + detail.left(ideograph);
        start = std::max(ideograph, 0);
    }
    const WLXRecord element = model.findTable("Element").locate("Path", key);
    if (!element)
        return {};
    QString text =
        element.asString("InfoPath") +
        translateQuotedNames(detail.mid(start), model.table("Attribute").locateAll("ElementID", element.id()));

    const QString tagName = key.section('\\', -1);
    // A first message without the word unique is tried as an attribute name: for Dwgcmc on a
    // Dwgcxx element the rule sought has XPath .//Dwgcxx and Field @Dwgcmc. Without a rule the
    // general wording stays.
    if (!m_handler.firstMessage.contains("unique", Qt::CaseInsensitive)) {
        if (const WLXRecord rule = model.findTable("Unique").locate(
                {{"XPath", QString(".//" + tagName)}, {"Field", QString('@' + m_handler.firstMessage)}}))
            text.replace(kNotUnique, rule.asString("BusInfo"));
    }
    // This must follow the rule's replacement, since it changes the first word of kNotUnique,
    // which would then no longer be found.
    if (tagName.compare("Dwgcxx", Qt::CaseInsensitive) == 0)
        text.replace("编码", "编号");
    return text;
}
