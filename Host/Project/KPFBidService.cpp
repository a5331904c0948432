#include "Host/Engine/WLXPersistent.h"
#include "Host/Project/KPFProject.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <set>

namespace {

constexpr char kBidFormat[] = "KPFBid";
constexpr int kBidVersion = 1;
/// The variables by which a unit project's node reads that project.
constexpr std::pair<const char*, double (*)(const IKPFJobService&)> kJobVariables[] = {
    {"JobTotal", [](const IKPFJobService& job) { return job.total(); }},
    {"JobRateType", [](const IKPFJobService& job) { return job.option().asFloat(pfnRateTypeID); }},
};

WLXModel projectModel(const QJsonValue& content, const QString& path, std::initializer_list<const char*> required)
{
    const WLXModel model = WLXModelPersistent::fromJson(content.toObject(), path);
    for (const char* table : required) {
        if (!model.findTable(table).first())
            throw KPFException(QString("文件“%1”已损坏：缺少表“%2”的内容。").arg(path, table));
    }
    return model;
}

/// Every bid that is open in this process, for telling whether a file is in use.
std::set<const IKPFBidService*>& openBids()
{
    static std::set<const IKPFBidService*> bids;
    return bids;
}

QString comparablePath(const QString& path)
{
    const QFileInfo file(resolvePath(path));
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

} // namespace

IKPFBidService::IKPFBidService(IKPFContextService& context, WLXModel model)
    : IKPFService(context, std::move(model), nullptr)
{
    openBids().insert(this);
    for (const auto& [name, read] : kJobVariables) {
        this->model().registerFunction(name, [this, read = read](const WLXRecord& node, const auto&) {
            const IKPFJobService* unit = node ? job(node.id()) : nullptr;
            return unit ? read(*unit) : 0.0;
        });
    }
}

IKPFBidService::~IKPFBidService()
{
    openBids().erase(this);
    // One by one, so that a closing job never meets a half-destroyed sibling.
    while (!m_jobs.empty())
        m_jobs.extract(std::prev(m_jobs.end()));
    stop();
    // A handle on the model may outlive the bid.
    for (const auto& [name, read] : kJobVariables)
        model().registerFunction(name, [](const WLXRecord&, const auto&) { return 0.0; });
}

std::unique_ptr<IKPFBidService> IKPFBidService::open(IKPFContextService& context, const QString& path)
{
    const QJsonObject file = readJsonFile(path, kBidFormat);
    if (file.value("version").toInt() != kBidVersion)
        throw KPFException(QString("文件“%1”的版本不受支持。").arg(path));

    auto bid = std::make_unique<IKPFBidService>(
        context, projectModel(file.value("bid"), path, {ptnOption, ptnProjectValues, ptnBidNode}));
    context.startService(*bid);
    const QJsonObject units = file.value("units").toObject();
    try {
        for (const WLXRecord& node : bid->model().table(ptnBidNode).locateAll(pfnNodeType, NodeType::UnitProject))
            context.serviceOpened(bid->startJob(
                node, projectModel(units.value(intToStr(node.id())), path, {ptnOption, ptnProjectValues})));
        bid->rootNode().id();
    } catch (const KPFException& failure) {
        throw failure.message().contains(path)
            ? failure
            : KPFException(QString("文件“%1”已损坏：%2").arg(path, failure.message()));
    }
    bid->m_filePath = path;
    bid->m_savedRevisions = bid->revisions();
    return bid;
}

bool IKPFBidService::isOpened(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString wanted = comparablePath(path);
    return std::any_of(openBids().begin(), openBids().end(), [&wanted](const IKPFBidService* bid) {
        return !bid->filePath().isEmpty() && comparablePath(bid->filePath()) == wanted;
    });
}

bool IKPFBidService::isBidFile(const QString& path)
{
    // Every bid is written with its format first, so the head of the file tells, without reading all of it.
    QFile file(resolvePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QRegularExpression head(QString(R"(^\s*\{\s*"format"\s*:\s*"%1")").arg(kBidFormat));
    return head.match(QString::fromUtf8(file.read(256))).hasMatch();
}

QByteArray IKPFBidService::fileContent(const WLXModel& bid, const std::vector<std::pair<int, WLXModel>>& units)
{
    QByteArrayList entries;
    for (const auto& [nodeID, unit] : units)
        entries << "\n\"" + QByteArray::number(nodeID) + "\": " + WLXModelPersistent::toJson(unit);

    const QString header = QString("{\"format\": \"%1\", \"version\": %2,\n").arg(kBidFormat, intToStr(kBidVersion));
    return header.toUtf8() + "\"bid\": " + WLXModelPersistent::toJson(bid) + ", \"units\": {" + entries.join(',') +
           "}}\n";
}

void IKPFBidService::save(const QString& path)
{
    std::vector<std::pair<int, WLXModel>> units;
    for (const IKPFJobService* unit : jobs())
        units.emplace_back(unit->bidNode().id(), unit->model());
    writeLocalFile(path, fileContent(model(), units));
    m_filePath = path;
    m_savedRevisions = revisions();
}

WLXPropTable IKPFBidService::bidOption() const
{
    return model().findTable(ptnBidOption);
}

ProductRole IKPFBidService::productRole() const
{
    return values().as<ProductRole>(pfnProductRole);
}

QString IKPFBidService::interfaceStandard() const
{
    return values().asString(pfnInterfaceStandard);
}

int IKPFBidService::bidKindCode() const
{
    return values().asInteger(pfnBidKindCode);
}

double IKPFBidService::total() const
{
    return rootNode().asFloat(pfnAmount);
}

WLXRecord IKPFBidService::rootNode() const
{
    return model().findTable(ptnBidNode).locate(pfnNodeType, NodeType::Bid);
}

WLXRecord IKPFBidService::addBuilding(const QString& name)
{
    return model()
        .table(ptnBidNode)
        .appendNew({{pfnPID, rootNode().id()}, {pfnNodeType, NodeType::Building}, {pfnNodeName, name}});
}

IKPFJobService& IKPFBidService::addUnitProject(const WLXRecord& parentNode, const QString& name,
                                               const WLXModel& jobModel)
{
    WLXUpdateGuard update(model());
    const WLXPropTable jobOption = jobModel.table(ptnOption);
    const WLXRecord node = model()
                               .table(ptnBidNode)
                               .appendNew({{pfnPID, parentNode.id()},
                                           {pfnNodeType, NodeType::UnitProject},
                                           {pfnNodeName, name},
                                           {pfnNormDBID, jobOption.value(pfnNormDBID)}});
    IKPFJobService& unit = startJob(node, jobModel);
    update.commit();
    return unit;
}

void IKPFBidService::removeUnitProject(const WLXRecord& node)
{
    if (!m_keepsHistory)
        abandonUnitProject(node);
    else
        node.Delete();
}

void IKPFBidService::abandonUnitProject(const WLXRecord& node)
{
    if (const auto found = m_jobs.find(node.id()); found != m_jobs.end()) {
        const std::unique_ptr<IKPFJobService> closing = std::move(found->second);
        m_jobs.erase(found);
        m_history.forget(closing->model());
    }
    node.Delete();
    m_history.clear();
}

void IKPFBidService::keepHistory()
{
    m_keepsHistory = true;
    m_history.watch(model());
    for (const IKPFJobService* unit : jobs())
        m_history.watch(unit->model());
}

IKPFJobService* IKPFBidService::job(int nodeID) const
{
    const auto found = m_jobs.find(nodeID);
    if (found == m_jobs.end())
        return nullptr;
    // A unit project whose node was deleted is kept aside for undo; it is not in the bid.
    const WLXRecord node = found->second->bidNode();
    return node && node.recNo() >= 0 ? found->second.get() : nullptr;
}

std::vector<IKPFJobService*> IKPFBidService::jobs() const
{
    std::vector<IKPFJobService*> all;
    for (const WLXRecord& node : model().findTable(ptnBidNode).records()) {
        if (IKPFJobService* unit = job(node.id()))
            all.push_back(unit);
    }
    return all;
}

QString IKPFBidService::nodePath(int nodeID, QChar separator) const
{
    QStringList names;
    const WLXTable nodes = model().findTable(ptnBidNode);
    // A tree from a file may loop; no path is longer than the table.
    for (WLXRecord node = nodes.findByID(nodeID); node && names.size() < nodes.recordCount();
         node = node.masterRecord(pfnPID))
        names.prepend(node.asString(pfnNodeName));
    return names.join(separator);
}

IKPFJobService& IKPFBidService::startJob(const WLXRecord& node, const WLXModel& jobModel)
{
    auto unit = std::make_unique<IKPFJobService>(context(), jobModel, this, node);
    context().startService(*unit);
    IKPFJobService& started = *(m_jobs[node.id()] = std::move(unit));
    if (m_keepsHistory)
        m_history.watch(jobModel);
    for (const auto& [name, read] : kJobVariables)
        model().functionFollows(name, jobModel);
    return started;
}

std::vector<quint64> IKPFBidService::revisions() const
{
    std::vector<quint64> all{model().revision()};
    for (const IKPFJobService* unit : jobs())
        all.push_back(unit->model().revision());
    return all;
}
