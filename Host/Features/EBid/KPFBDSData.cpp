#include "Host/Features/EBid/KPFBDSData.h"

#include <QJsonArray>

namespace {

QMap<QString, QString> textsOf(const QJsonValue& value)
{
    QMap<QString, QString> texts;
    const QJsonObject object = value.toObject();
    for (auto member = object.begin(); member != object.end(); ++member)
        texts[member.key()] = member->toString();
    return texts;
}

KPFTransferElement parseElement(const QJsonObject& object)
{
    KPFTransferElement element;
    element.name = object["name"].toString();
    element.table = object["table"].toString();
    element.link = object["link"].toString();
    const QJsonObject where = object["where"].toObject();
    for (auto member = where.begin(); member != where.end(); ++member)
        element.where.emplace_back(member.key(),
                                   member->isNull() ? WLXValue() : WLXValue::fromVariant(member->toVariant()));
    element.attributes = textsOf(object["attributes"]);
    element.prices = textsOf(object["prices"]);
    element.children = object["children"].toVariant().toStringList();
    element.isUnit = object["unit"].toBool();
    element.isDerived = object["derived"].toBool();
    element.isPriced = object["priced"].toBool();
    const QJsonObject read = object["read"].toObject();
    element.readTable = read["table"].toString();
    element.readAttributes = textsOf(read["attributes"]);
    for (const QJsonValue& type : object["bidTypes"].toArray())
        element.bidTypes.push_back(KPFBidType(type.toInt()));
    return element;
}

} // namespace

KPFInterfaceStandard KPFInterfaceStandard::of(const IKPFContextService& context, const QString& name)
{
    const QString folder = KPFInstallPathUtils::getJOVRegionPath(context) + "InterfaceStandardFile\\";
    const WLXTable standards = KPFShareWLXUtils::loadWLXModel(folder + "Standards.WLX").table("Standard");
    const WLXRecord listed = standards.locate(pfnName, name);
    const WLXRecord row = listed ? listed : standards[0];
    const auto file = [&](const char* field) { return row.isNull(field) ? QString() : folder + row.asString(field); };
    return {file("TransferFile"), file("XSDFile"), file("BidLayout"), file("UnitLayout"),
            listed && listed.asBoolean("PriceComposition")};
}

QString interfaceCaption(const IKPFContextService& context, const QString& name)
{
    if (name.isEmpty())
        return "未指定";
    return name + (KPFInterfaceStandard::of(context, name).carriesComposition ? "（带组价）" : "（不带组价）");
}

KPFTransferConfig KPFTransferConfig::load(const QString& path)
{
    KPFTransferConfig config;
    config.read(path, 0);
    QStringList named{config.m_root};
    for (const auto& [name, element] : config.m_elements)
        named << element.children;
    for (const QString& name : std::as_const(named)) {
        if (!config.element(name))
            throw KPFException(QString("文件“%1”有误：没有定义元素“%2”。").arg(path, name));
    }
    return config;
}

const KPFTransferElement* KPFTransferConfig::element(const QString& name) const
{
    const auto found = m_elements.find(name);
    return found == m_elements.end() ? nullptr : &found->second;
}

void KPFTransferConfig::read(const QString& path, int depth)
{
    constexpr int kDeepestExtension = 8;
    if (depth > kDeepestExtension)
        throw KPFException(QString("文件“%1”直接或间接地扩展了它自己。").arg(path));
    const QJsonObject content = readJsonFile(path, "EBidTransfer");
    if (content.contains("extends"))
        read(extendedFile(path, content["extends"].toString()), depth + 1);
    m_root = content["root"].toString(m_root);
    for (const QJsonValue& value : content["elements"].toArray()) {
        const KPFTransferElement element = parseElement(value.toObject());
        m_elements[element.name] = element;
    }
}
