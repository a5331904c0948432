#include "Host/Features/Upgrade/KPFUpdateService.h"

#include "Host/Base/KPFFailureText.h"
#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Engine/WLXPersistent.h"
#include "Host/Features/Job/KPFBidProjectService.h"
#include "Host/Features/Job/KPFBidStructureService.h"
#include "Host/Project/KPFProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

constexpr char kBidFormat[] = "KPFBid";
/// The province's cost-ratio templates, which an upgrade rebuilds old trade ratios from.
constexpr char kCostRatioTemplateFile[] = "CostRatioTemplate.WLX";

/// A unit project of the old file, before and after.
struct Unit
{
    int nodeID;
    WLXModel oldModel;
    WLXModel newModel;
};

class JobProvider : public IKPFJobDataProvider
{
public:
    explicit JobProvider(QString path) : m_path(std::move(path)) {}
    QString getProjectFilePath() const override { return m_path; }
    void setNormDBSeriesID(const QString& seriesID) override { m_seriesID = seriesID; }
    QString normDBSeriesID() const override { return m_seriesID; }

private:
    QString m_path;
    QString m_seriesID;
};

class BidProvider : public IKPFBidDataProvider
{
public:
    BidProvider(QString path, WLXModel model) : m_path(std::move(path)), m_model(std::move(model)) {}
    QString getProjectFilePath() const override { return m_path; }
    QString getBidFilePath() const override { return m_path; }
    WLXModel getBidModel() const override { return m_model; }

private:
    QString m_path;
    WLXModel m_model;
};

/// Runs one step, and turns what it throws into a message that names the file and the step and says, in the user's
/// words, what happened.
template<class Step>
void runStep(const QString& path, const QString& name, Step&& step)
{
    try {
        step();
    } catch (const std::exception& failure) {
        throw KPFException(QString("文件“%1”升级失败，步骤“%2”：%3").arg(path, name, userMessageOf(failure)));
    }
}

[[noreturn]] void refuse(const QString& path, const QString& reason)
{
    throw KPFException(QString("文件“%1”不能升级：%2").arg(path, reason));
}

WLXModel oldModelOf(const QJsonValue& content, const QString& path, std::initializer_list<const char*> required)
{
    if (!content.isObject())
        refuse(path, "文件不完整。");
    const WLXModel model = WLXModelPersistent::fromJson(content.toObject(), path);
    for (const char* table : required) {
        if (!model.findTable(table))
            refuse(path, QString("缺少表“%1”。").arg(table));
    }
    return model;
}

/// Whose bid the old file is; files that do not say are bidders' own.
KPFBidType bidTypeOf(const QJsonObject& file, const QString& path)
{
    const QJsonValue type = file.value("bidType");
    if (type.isUndefined())
        return KPFBidType::Bidder;
    const int code = type.toInt(-1);
    if (!isOneOf(code, {int(KPFBidType::Tender), int(KPFBidType::Bidder), int(KPFBidType::ControlPrice),
                        int(KPFBidType::BudgetReview)}))
        refuse(path, QString("项目类型“%1”无法识别。").arg(type.toVariant().toString()));
    return KPFBidType(code);
}

WLXModel schemaModel(const IKPFContextService& context, const QString& schema)
{
    return KPFShareWLXUtils::loadWLXModel(context.installationPath() + "Schema\\" + schema);
}

/// A unit project takes the schema of its way of pricing, which the old option table tells by the estimate type.
QString jobSchemaOf(const WLXModel& oldModel)
{
    const WLXPropTable option(oldModel.findTable(ptnOption));
    return option.asInteger(pfnEstiType) == int(KPFEstiType::BQ) ? "BQJob.WLX" : "NormJob.WLX";
}

/// Copies the old records into the current layout: fields match by name, what the new layout lacks is dropped, and
/// what the old one lacked stays null or takes its default. A table that the old file lacks keeps what the schema
/// brings.
void copyModel(const WLXModel& oldModel, const WLXModel& newModel, const QStringList& ignoredTables)
{
    for (const WLXTable& target : newModel.tables()) {
        const QString name = target.nameSpace().isEmpty() ? target.name() : target.nameSpace() + ':' + target.name();
        if (name.contains('.') || isOneOf(name, ignoredTables))
            continue;
        const WLXTable source = oldModel.findTable(name);
        if (!source)
            continue;
        target.clear();
        target.appendFrom(source.records());
    }
}

/// An old unit project whose project attributes are empty takes them from the template that the region names, as a
/// new project takes them from the wizard's.
void fillProjectAttributes(IKPFUpdateService& service, const WLXModel& model)
{
    const WLXPropTable option(model.findTable(ptnOption));
    const INormDBInfo* known = service.normDBList().findNormDB(option.asInteger(pfnNormDBID));
    std::optional<INormDBInfo> entry;
    if (known)
        entry = *known;
    QString path;
    service.call(&IKPFOldJobUpdateCustomProjectAttrFilePlugin::doOldJobUpdateCustomProjectAttrFile, model,
                 entry ? &*entry : nullptr, path);
    // The region may name the file from the series' location inside the norm library.
    if (!path.isEmpty() && !fileExists(path) && entry)
        path = entry->series().fullPath(path);
    if (path.isEmpty() || !fileExists(path))
        return;
    for (const WLXTable& source : KPFShareWLXUtils::loadWLXModel(path).tables()) {
        if (const WLXTable target = model.findTable(source.name()); target && !target.first())
            target.appendFrom(source.records());
    }
}

/// A project converted from before 5.0 is marked as such, which hides the ratio settings of today's projects; the
/// region may say that it needs them all the same.
void markUpgradedFromOldGeneration(IKPFUpdateService& service, const WLXModel& model, const WLXModel& otherModel)
{
    const WLXPropTable option(model.findTable(ptnOption));
    if (!option.hasField(pfnIsUpdateFromV4))
        return;
    bool need = false;
    bool answered = false;
    service.call(&IKPFQueryNeedCostRatiosSettingPlugin::doQueryNeedCostRatiosSetting, model, otherModel, need,
                 answered);
    option.setAsBoolean(pfnIsUpdateFromV4, !(answered && need));
}

/// What a unit project's rows of the old bid's trade ratios held stays its own where the steps made the bid's ratios
/// anew: the region rebuilds the bid's own, and a unit project's ratios are the user's.
void keepUnitProjectRatios(const WLXModel& oldBid, const WLXModel& newBid, int node)
{
    const WLXTable old = oldBid.findTable(ptnTradeCostRatios);
    const WLXTable ratios = newBid.findTable(ptnTradeCostRatios);
    if (!old || !ratios || !old.hasField(pfnBidNodeID) || !old.hasField(pfnTradeSummaryID))
        return;
    for (const WLXRecord& row : old.locateAll(pfnBidNodeID, node)) {
        const WLXValue trade = row.value(pfnTradeSummaryID);
        if (ratios.locate({{pfnBidNodeID, node}, {pfnTradeSummaryID, trade}}))
            continue;
        const WLXRecord kept = ratios.appendNew({{pfnBidNodeID, node}, {pfnTradeSummaryID, trade}});
        for (int index = 0; index < row.fieldCount(); ++index) {
            const WLXField from = row.field(index);
            const WLXField to = kept.findField(from.fieldName());
            if (to && from.fieldKind() == WLXFieldKind::Data && to.fieldKind() == WLXFieldKind::Data &&
                !to.fieldSchema().isPrimaryKey())
                to.setValue(from.value());
        }
    }
}

/// A setting that the old file did not know yet takes what a new bid of its kind is set up with, rather than the bare
/// default; what the file says stands.
void setUpOptionsTheOldFileLacks(IKPFBidService& bid, const WLXModel& oldBid)
{
    const WLXPropTable oldOption(oldBid.findTable(ptnOption));
    const WLXModel fresh = WLXModelPersistent::clone(bid.model());
    bid.plugin<IKPFBidProjectServicePlugin>().call(&IKPFInitBidOptionsPlugin::doInitBidOptions, fresh);
    const WLXRecord option = bid.option().record();
    const WLXRecord setUp = WLXPropTable(fresh.findTable(ptnOption)).record();
    WLXUpdateGuard update(bid.model());
    for (int index = 0; index < option.fieldCount(); ++index) {
        const WLXField field = option.field(index);
        if (field.fieldKind() != WLXFieldKind::Data || oldOption.hasField(field.fieldName()))
            continue;
        if (const WLXValue value = setUp.value(field.fieldName()); value != field.value())
            field.setValue(value);
    }
    update.commit();
}

/// Each unit project joins the upgraded bid as one that comes into a bid does, so that the bid shows what it shows of
/// the others: its node's figures and its trades' ratio rows.
void joinUnitProjects(IKPFBidService& bid)
{
    auto& structure = bid.service<IKPFBidStructureService>();
    for (IKPFJobService* job : bid.jobs())
        structure.syncUnitProjectToBid(*job);
}

/// Runs the work, and takes the file away when it fails.
template<class Work>
void removingOnFailure(const QString& file, Work&& work)
{
    try {
        work();
    } catch (...) {
        QFile::remove(file);
        throw;
    }
}

} // namespace

WLXModel IKPFUpdateService::getCostRatioTemplateModel() const
{
    if (m_projectRatioFile)
        return m_projectRatioFile;
    if (!m_costRatioTemplateRead) {
        m_costRatioTemplateRead = true;
        const QString path = KPFInstallPathUtils::getRegionWLXPath(m_context) + kCostRatioTemplateFile;
        if (fileExists(path))
            m_costRatioTemplate = KPFShareWLXUtils::loadWLXModel(path);
    }
    return m_costRatioTemplate;
}

void IKPFUpdateService::chooseRatioFile(const WLXModel& model, const WLXModel& otherModel, UpdateModelKind kind)
{
    m_projectRatioFile = {};
    if (!model)
        return;
    std::vector<KPFRatioFile> files;
    call(&IKPFQueryCustomRatioFileArrayPlugin::doQueryCustomRatioFileArray, model, otherModel, files, int(kind));
    const auto found =
        std::find_if(files.begin(), files.end(), [](const KPFRatioFile& file) { return fileExists(file.path); });
    if (found != files.end())
        m_projectRatioFile = KPFShareWLXUtils::loadWLXModel(found->path);
}

QString KPFFileUtils::getProjVersionInfo(const QString& path)
{
    try {
        const QJsonValue version = readJsonFile(path, kBidFormat).value("version");
        return version.isString() ? version.toString() : QString();
    } catch (const KPFException&) {
        return {};
    }
}

WLXModel KPFFileUtils::getJobModel(const QString& path)
{
    try {
        const QJsonObject units = readJsonFile(path, kBidFormat).value("units").toObject();
        return units.isEmpty() ? WLXModel() : WLXModelPersistent::fromJson(units.begin().value().toObject(), path);
    } catch (const std::exception&) {
        return {};
    }
}

bool KPFProjectUpgrade::isOldProjectFile(const QString& path)
{
    return IKPFBidService::isBidFile(path) && !KPFFileUtils::getProjVersionInfo(path).isEmpty();
}

QString KPFProjectUpgrade::upgradedPath(const QString& path)
{
    // A copy upgraded earlier may hold the user's work since, so a later upgrade takes the next free name.
    const QFileInfo file(path);
    for (int copy = 1;; ++copy) {
        const QString name =
            QString("%1(升级%2).%3")
                .arg(file.completeBaseName(), copy == 1 ? QString() : QString::number(copy), file.suffix());
        const QString candidate = file.dir().filePath(name);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString KPFProjectUpgrade::backupPath(const QString& path)
{
    return path + ".bak";
}

QString KPFProjectUpgrade::upgrade(IKPFContextService& context, IZKRServicePluginFacade& facade, const QString& path,
                                   UpgradePlacement placement)
{
    const QJsonObject file = readJsonFile(path, kBidFormat);
    const QJsonValue versionValue = file.value("version");
    if (!versionValue.isString())
        refuse(path, "它不是旧版本的文件。");
    const QString version = versionValue.toString();
    const qint64 versionNumber = KPFInstallPathUtils::versionStrToInt64(version);
    if (versionNumber < 0)
        refuse(path, QString("版本号“%1”无法识别。").arg(version));
    const KPFBidType bidType = bidTypeOf(file, path);
    const UpdateKind kind =
        versionNumber >= KPFInstallPathUtils::versionStrToInt64("5") ? UpdateKind::After50 : UpdateKind::Before50;

    // Read the old layout.
    const WLXModel oldBid = oldModelOf(file.value("bid"), path, {ptnOption, ptnBidOption, ptnBidNode});
    std::vector<Unit> units;
    const QJsonObject unitContents = file.value("units").toObject();
    for (const WLXRecord& node : oldBid.table(ptnBidNode).locateAll(pfnNodeType, NodeType::UnitProject))
        units.push_back({node.id(), oldModelOf(unitContents.value(intToStr(node.id())), path, {ptnOption}), {}});

    IKPFUpdateService service(context, kind);
    service.registerRegion(facade);

    // The region may refuse the file, before anything is converted.
    BidProvider bidProvider(path, oldBid);
    std::vector<std::unique_ptr<JobProvider>> jobProviders;
    bool canUpdate = true;
    QString message;
    runStep(path, "检查能否升级", [&] {
        service.call(&IKPFQueryCanUpdateBidPlugin::doQueryCanUpdateBid, static_cast<IKPFRegionConfigs*>(nullptr),
                     static_cast<IKPFClassificationConfig*>(nullptr), &bidProvider, bidType, canUpdate, message);
        for (Unit& unit : units) {
            if (!canUpdate)
                break;
            jobProviders.push_back(std::make_unique<JobProvider>(path));
            service.call(&IKPFQueryCanUpdateJobPlugin::doQueryCanUpdateJob, jobProviders.back().get(), unit.oldModel,
                         canUpdate, message);
        }
    });
    if (!canUpdate)
        refuse(path, message);

    const WLXModel newBid = schemaModel(context, "Bid.WLX");
    runStep(path, "转换数据", [&] {
        // The tables left out of an old bid are those that its unit projects bring to it in the sync.
        QStringList ignored;
        service.call(&IKPFQueryIgnoreTablesPlugin::doQueryIgnoreTables, oldBid, ignored);
        QStringList ignoredInBid = ignored;
        service.call(&IKPFQueryIgnoreTablesWhenUpdateOldBidPlugin::doQueryIgnoreTablesWhenUpdateOldBid, oldBid,
                     ignoredInBid);
        const int bidKind = int(UpdateModelKind::Bid);
        service.call(&IKPFBeforeUpdatePlugin::doBeforeUpdate, static_cast<IKPFDataProvider*>(&bidProvider), oldBid,
                     newBid, bidKind);
        copyModel(oldBid, newBid, ignoredInBid);
        for (std::size_t index = 0; index < units.size(); ++index) {
            Unit& unit = units[index];
            unit.newModel = schemaModel(context, jobSchemaOf(unit.oldModel));
            const int jobKind = int(UpdateModelKind::Job);
            service.call(&IKPFBeforeUpdatePlugin::doBeforeUpdate,
                         static_cast<IKPFDataProvider*>(jobProviders[index].get()), unit.oldModel, unit.newModel,
                         jobKind);
            copyModel(unit.oldModel, unit.newModel, ignored);
        }
    });

    runStep(path, "升级后处理", [&] {
        const int jobKind = int(UpdateModelKind::Job);
        const int bidKind = int(UpdateModelKind::Bid);
        for (const Unit& unit : units)
            service.call(&IKPFAfterUpdatePlugin::doAfterUpdate, unit.oldModel, unit.newModel, jobKind);
        service.call(&IKPFAfterUpdatePlugin::doAfterUpdate, oldBid, newBid, bidKind);
    });
    runStep(path, "工程概况", [&] {
        for (const Unit& unit : units)
            fillProjectAttributes(service, unit.newModel);
    });
    runStep(path, "单位工程升级", [&] {
        for (std::size_t index = 0; index < units.size(); ++index) {
            service.chooseRatioFile(units[index].newModel, units[index].oldModel, UpdateModelKind::Job);
            service.call(&IKPFAfterJobUpdatePlugin::doAfterJobUpdate,
                         static_cast<IKPFJobDataProvider*>(jobProviders[index].get()), units[index].newModel);
        }
    });
    runStep(path, "项目升级", [&] {
        service.chooseRatioFile(newBid, oldBid, UpdateModelKind::Bid);
        service.call(&IKPFAfterBidUpdatePlugin::doAfterBidUpdate, static_cast<IKPFBidDataProvider*>(&bidProvider),
                     newBid, bidType, oldBid);
        service.chooseRatioFile({}, {}, UpdateModelKind::Bid);
    });
    runStep(path, "同步单位工程到项目", [&] {
        service.setSyncTargetModel(newBid);
        for (const Unit& unit : units) {
            const WLXRecord node = newBid.table(ptnBidNode).findByID(unit.nodeID);
            service.call(&IKPFAfterSyncJobModelToBidPlugin::doAfterSyncJobModelToBid, unit.oldModel, oldBid, newBid,
                         unit.newModel, node);
            keepUnitProjectRatios(oldBid, newBid, unit.nodeID);
        }
        service.setSyncTargetModel({});
    });
    runStep(path, "更新功能数据", [&] {
        for (const Unit& unit : units)
            service.call(&IKPFForceUpdateFuncDataPlugin::doForceUpdateFuncData, unit.newModel, version);
        service.call(&IKPFForceUpdateFuncDataPlugin::doForceUpdateFuncData, newBid, version);
    });

    if (kind == UpdateKind::Before50) {
        runStep(path, "标记旧版本工程", [&] {
            for (const Unit& unit : units)
                markUpgradedFromOldGeneration(service, unit.newModel, newBid);
            markUpgradedFromOldGeneration(service, newBid, units.empty() ? WLXModel() : units.front().newModel);
        });
    }

    // Opening the new bid opens its norm databases. The region may repair each unit project and the entry it opens
    // with; the entry is a copy, so that an upgrade never moves the catalogue of the projects open beside it.
    runStep(path, "打开定额库前处理", [&] {
        for (const Unit& unit : units) {
            const WLXPropTable option(unit.newModel.findTable(ptnOption));
            const INormDBInfo* known = context.normDBList().findNormDB(option.asInteger(pfnNormDBID));
            std::optional<INormDBInfo> entry;
            if (known)
                entry = *known;
            service.call(&IKPFUpdateProcessBeforeOpenNormDBPlugin::doUpdateProcessBeforeOpenNormDB,
                         entry ? &*entry : nullptr, unit.newModel);
        }
    });

    std::vector<std::pair<int, WLXModel>> newUnits;
    for (const Unit& unit : units)
        newUnits.emplace_back(unit.nodeID, unit.newModel);
    const QByteArray content = IKPFBidService::fileContent(newBid, newUnits);

    // The new file must open before it takes any name that a user sees.
    const QString target = placement == UpgradePlacement::Beside ? upgradedPath(path) : path;
    const QString trial = target + ".upgrading";
    std::unique_ptr<IKPFBidService> upgraded;
    runStep(path, "保存", [&] {
        writeLocalFile(trial, content);
        removingOnFailure(trial, [&] { upgraded = IKPFBidService::open(context, trial); });
    });
    runStep(path, "单位工程加入项目", [&] {
        removingOnFailure(trial, [&] {
            setUpOptionsTheOldFileLacks(*upgraded, oldBid);
            // What a unit project hands to its bid in the sync is the file's word, over a new bid's set-up.
            service.setSyncTargetModel(upgraded->model());
            for (IKPFJobService* job : upgraded->jobs()) {
                const auto unit = std::find_if(units.begin(), units.end(),
                                               [&](const Unit& each) { return each.nodeID == job->bidNode().id(); });
                if (unit != units.end())
                    service.call(&IKPFAfterSyncJobModelToBidPlugin::doAfterSyncJobModelToBid, unit->oldModel, oldBid,
                                 upgraded->model(), job->model(), job->bidNode());
            }
            service.setSyncTargetModel({});
            joinUnitProjects(*upgraded);
            upgraded->save(trial);
            upgraded->total();
        });
    });
    upgraded.reset();
    runStep(path, "替换文件", [&] {
        if (placement == UpgradePlacement::Replace) {
            // The backup replaces an earlier one only once it is whole.
            try {
                writeLocalFile(backupPath(path), readFile(path));
            } catch (const KPFException& failure) {
                QFile::remove(trial);
                throw KPFException(QString("原文件未能备份，因此没有被替换：%1请检查磁盘空间和文件夹的权限后重试，"
                                           "或选择把升级后的工程保存在原文件旁。")
                                       .arg(failure.message()));
            } catch (...) {
                QFile::remove(trial);
                throw;
            }
        }
        // Renaming replaces the target in one step, so the old file is whole until the new one stands in its place.
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(trial).toStdString(), QFile::encodeName(target).toStdString(), error);
        if (error) {
            QFile::remove(trial);
            throw KPFException(QString("无法写入“%1”。").arg(target));
        }
    });
    return target;
}
