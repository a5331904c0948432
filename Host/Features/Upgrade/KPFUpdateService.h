#pragma once

// Opening a file that an older version wrote. The upgrade reads its version and its models in the layout of their
// time, lets the region refuse it, copies the old models into the current schema, and lets the region bring the copies
// in line before the bid is written anew. The hooks are called in one fixed order; see KPFProjectUpgrade.

#include "Host/Features/EBid/KPFBDSData.h"
#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Project/KPFService.h"

/// Why a file of a norm classification that is no longer priced is not upgraded; %1 is the classification's name.
inline constexpr char SUpdateNormClassificationNotSupport[] = "本软件不再支持升级“%1”的工程文件。";

class IKPFRegionConfigs;
class IKPFClassificationConfig;

/// What the upgrade knows of the file that it converts.
class IKPFDataProvider
{
public:
    virtual ~IKPFDataProvider() = default;
    /// The file being converted.
    virtual QString getProjectFilePath() const = 0;
};

class IKPFJobDataProvider : public IKPFDataProvider
{
public:
    /// The series under which the unit project's norm databases are opened after the conversion.
    virtual void setNormDBSeriesID(const QString& seriesID) = 0;
    virtual QString normDBSeriesID() const = 0;
};

class IKPFBidDataProvider : public IKPFDataProvider
{
public:
    virtual QString getBidFilePath() const = 0;
    /// The bid's model as the old file holds it.
    virtual WLXModel getBidModel() const = 0;
};

KPF_HOOK(IKPFQueryCanUpdateJobPlugin,
         doQueryCanUpdateJob(IKPFJobDataProvider* provider, WLXModel model, bool& canUpdate, QString& message));
KPF_HOOK(IKPFQueryCanUpdateBidPlugin,
         doQueryCanUpdateBid(IKPFRegionConfigs* regionConfigs, IKPFClassificationConfig* classificationConfig,
                             IKPFBidDataProvider* provider, KPFBidType bidType, bool& canUpdate, QString& message));
KPF_HOOK(IKPFBeforeUpdatePlugin,
         doBeforeUpdate(IKPFDataProvider* provider, WLXModel oldModel, WLXModel newModel, const int& kind));
KPF_HOOK(IKPFAfterUpdatePlugin, doAfterUpdate(WLXModel oldModel, WLXModel newModel, const int& kind));
KPF_HOOK(IKPFAfterJobUpdatePlugin, doAfterJobUpdate(IKPFJobDataProvider* provider, WLXModel model));
KPF_HOOK(IKPFAfterBidUpdatePlugin,
         doAfterBidUpdate(IKPFBidDataProvider* provider, WLXModel newModel, KPFBidType bidType, WLXModel oldModel));
/// Told of the tables that the conversion leaves out; may only read them.
KPF_HOOK(IKPFQueryIgnoreTablesPlugin, doQueryIgnoreTables(const WLXModel& oldModel, const QStringList& tables));
/// Adds tables of an old bid that the conversion leaves out.
KPF_HOOK(IKPFQueryIgnoreTablesWhenUpdateOldBidPlugin,
         doQueryIgnoreTablesWhenUpdateOldBid(const WLXModel& oldModel, QStringList& tables));
KPF_HOOK(IKPFForceUpdateFuncDataPlugin, doForceUpdateFuncData(WLXModel model, QString fileVersion));
/// After a converted unit project has been synchronised into its bid: the old unit, the old bid, the bid synchronised
/// into (also getSyncTargetModel()), the unit synchronised from, and the unit's node.
KPF_HOOK(IKPFAfterSyncJobModelToBidPlugin,
         doAfterSyncJobModelToBid(WLXModel oldJobModel, WLXModel oldBidModel, WLXModel targetModel,
                                  WLXModel sourceModel, WLXRecord node));
KPF_HOOK(IKPFOldJobUpdateCustomProjectAttrFilePlugin,
         doOldJobUpdateCustomProjectAttrFile(WLXModel model, INormDBInfo* normDB, QString& path));
KPF_HOOK(IKPFUpdateProcessBeforeOpenNormDBPlugin, doUpdateProcessBeforeOpenNormDB(INormDBInfo* normDB, WLXModel model));
KPF_HOOK(IKPFQueryNeedCostRatiosSettingPlugin,
         doQueryNeedCostRatiosSetting(WLXModel first, WLXModel second, bool& need, bool& answered));
KPF_HOOK(IKPFQueryCustomRatioFileArrayPlugin,
         doQueryCustomRatioFileArray(WLXModel model, WLXModel otherModel, std::vector<KPFRatioFile>& ratioFiles,
                                     const int& kind));

using KPFUpdateHookLists =
    KPFHookLists<IKPFQueryCanUpdateJobPlugin, IKPFQueryCanUpdateBidPlugin, IKPFBeforeUpdatePlugin,
                 IKPFAfterUpdatePlugin, IKPFAfterJobUpdatePlugin, IKPFAfterBidUpdatePlugin, IKPFQueryIgnoreTablesPlugin,
                 IKPFQueryIgnoreTablesWhenUpdateOldBidPlugin, IKPFForceUpdateFuncDataPlugin,
                 IKPFAfterSyncJobModelToBidPlugin, IKPFOldJobUpdateCustomProjectAttrFilePlugin,
                 IKPFUpdateProcessBeforeOpenNormDBPlugin, IKPFQueryNeedCostRatiosSettingPlugin,
                 IKPFQueryCustomRatioFileArrayPlugin>;

/// The conversion of one old file, with the hook lists through which the region takes part. It lives for one upgrade.
class IKPFUpdateService : public IZKRService, public KPFUpdateHookLists
{
public:
    IKPFUpdateService(IKPFContextService& context, UpdateKind kind) : m_context(context), m_kind(kind) {}
    ~IKPFUpdateService() override { unregisterRegion(); }

    int getUpdateKind() const { return int(m_kind); }
    IKPFContextService* getContextService() const { return &m_context; }
    KPFNormDBList& normDBList() const { return m_context.normDBList(); }
    /// The cost-ratio templates of the project being converted: the ratio file that the region names for it, or else
    /// the province's, read on first use; null when the installation lacks them.
    WLXModel getCostRatioTemplateModel() const;
    /// Lets the region name the ratio files of a converted model (kind 1 a unit project, 2 a bid); the first one that
    /// exists serves as the cost-ratio templates until the next call. Without one the province's serve again.
    void chooseRatioFile(const WLXModel& model, const WLXModel& otherModel, UpdateModelKind kind);
    /// The bid model that the unit projects are being synchronised into; null outside the synchronisation.
    WLXModel getSyncTargetModel() const { return m_syncTarget; }
    void setSyncTargetModel(const WLXModel& model) { m_syncTarget = model; }

private:
    IKPFContextService& m_context;
    UpdateKind m_kind;
    mutable WLXModel m_costRatioTemplate;
    mutable bool m_costRatioTemplateRead = false;
    WLXModel m_projectRatioFile;
    WLXModel m_syncTarget;
};

/// The base of a region's plug-in for the update service.
class KPFUpdateServicePlugin : public KPFRegionServicePlugin
{
public:
    using KPFRegionServicePlugin::KPFRegionServicePlugin;

    IKPFUpdateService* getUpdateService() const { return dynamic_cast<IKPFUpdateService*>(service()); }
};

/// Files' versions, as "6.3000.1.10".
class KPFFileUtils
{
public:
    /// The version that a project file was written by; empty when the file is current or holds no version text.
    static QString getProjVersionInfo(const QString& path);
    /// The model of the first unit project of a bid file, read without opening the bid; empty when the file holds
    /// no readable unit project.
    static WLXModel getJobModel(const QString& path);
};

/// Where the upgraded bid goes.
enum class UpgradePlacement {
    /// A new file beside the old one, which stays as it was.
    Beside,
    /// Into the old file's place, once the new one is saved; the old one is kept as a backup.
    Replace,
};

/// Converts a bid file of an older version. A refusal or a failure throws a KPFException that names the file and
/// the step; the old file then stays byte for byte as it was, and nothing is written.
class KPFProjectUpgrade
{
public:
    /// Whether the file is a bid that an older version wrote.
    static bool isOldProjectFile(const QString& path);
    /// The file that the upgraded bid was written to.
    static QString upgrade(IKPFContextService& context, IZKRServicePluginFacade& facade, const QString& path,
                           UpgradePlacement placement = UpgradePlacement::Beside);
    /// The name of the new file beside the old one.
    static QString upgradedPath(const QString& path);
    static QString backupPath(const QString& path);
};
