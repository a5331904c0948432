#pragma once

#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Features/Surcharges/KPFAddiCostService.h"
#include "Host/Project/KPFProject.h"

#include <QHash>

// Taking the data of another project file into the open unit project: the BQ items and norm items of its sub-item
// works, its resources, cost ratios and supply types. The region takes part at fixed points of the import.

template<class Key, class Value>
using ZKRHash = QHash<Key, Value>;

/// Whether the file may come in at all; the message tells the user why not.
KPF_HOOK(IKPFQueryCanImportPlugin, doQueryCanImport(bool& canImport, WLXModel sourceModel, QString& message));
/// Before the file's data are read, on the project that takes them.
KPF_HOOK(IKPFbeforeImportKPFFileDataPlugin, doBeforeImportKPFFileData(IKPFJobService* service));
/// The importer starts, with the file's data and the open project; the last flag keeps the open project's prices.
KPF_HOOK(IKPFImporterInitializePlugin,
         doInitialize(WLXModel& source, WLXModel& target, bool keepsQuantities, bool useCurrentProjectPrice));
/// Each record that the importer puts into the open project, beside the file's record that it came from.
KPF_HOOK(IKPFImporterAfterInsertPlugin,
         doAfterInsert(WLXRecord sourceRecord, WLXRecord insertedRecord, const QString& tableName));
KPF_HOOK(IKPFImporterAfterInsertTitlePlugin, doAfterInsertTitle(WLXRecord sourceTitle, WLXRecord insertedTitle));
/// The importer is done, with the ids that the file's resources and norm items took in the open project.
KPF_HOOK(IKPFImporterFinalizePlugin, doFinalize(WLXModel& source, WLXModel& target, ZKRHash<int, int>& resourceIDs,
                                                ZKRHash<int, int>& normItemIDs));
/// The file's resources, before they come across; `carried` is non-zero when their supply types come with them.
KPF_HOOK(IKPFDealImportFileMaterialSupplyTypePlugin, doDealMaterialSupplyType(WLXTable& resources, int carried));
KPF_HOOK(IKPFCustomImportMeasureItemCostRatiosPlugin,
         doCustomImportMeasureItemCostRatios(WLXModel source, WLXModel target));
/// After the file's trade cost ratios came into the open project.
KPF_HOOK(IKPFAfterImportJobCostRatioPlugin, doAfterImportJobCostRatio(int tradeSummaryID, IKPFJobService* service));
/// Whether a file may be transferred; the region tells the user itself.
KPF_HOOK(IKPFQueryCanImportProjectPlugin,
         doQueryCanImportProject(IKPFJobService* target, bool& canImport, QString importFile));

/// The points that every run of the importer has.
class IKPFImporterServicePlugin : public KPFHookLists<IKPFImporterInitializePlugin, IKPFImporterAfterInsertPlugin,
                                                      IKPFImporterAfterInsertTitlePlugin, IKPFImporterFinalizePlugin>
{};

using KPFImportFileHookLists =
    KPFHookLists<IKPFQueryCanImportPlugin, IKPFbeforeImportKPFFileDataPlugin,
                 IKPFDealImportFileMaterialSupplyTypePlugin, IKPFCustomImportMeasureItemCostRatiosPlugin,
                 IKPFAfterImportJobCostRatioPlugin>;

/// 导入工程文件.
class IKPFImportFileServicePlugin : public IKPFImporterServicePlugin, public KPFImportFileHookLists
{
public:
    IKPFImporterServicePlugin& importer() { return *this; }
    KPFImportFileHookLists& own() { return *this; }
    int hookCount() const override
    {
        return IKPFImporterServicePlugin::hookCount() + KPFImportFileHookLists::hookCount();
    }
};

/// The project-file transfer, which runs the same importer.
class IKPFTransKPFFileToHJXFileServicePlugin : public IKPFImporterServicePlugin,
                                               public KPFHookLists<IKPFQueryCanImportProjectPlugin>
{
public:
    IKPFImporterServicePlugin& importer() { return *this; }
    KPFHookLists<IKPFQueryCanImportProjectPlugin>& own() { return *this; }
    int hookCount() const override
    {
        return IKPFImporterServicePlugin::hookCount() + KPFHookLists<IKPFQueryCanImportProjectPlugin>::hookCount();
    }
};

/// What an import brought in.
struct KPFProjectFileImportResult
{
    int titles = 0;
    int bqItems = 0;
    int normItems = 0;
    int measures = 0;
    int otherItems = 0;
    int dayWork = 0;
    int resources = 0;
    /// The region refused the file and told the user why.
    bool refused = false;
};

/// Imports unit projects of a project file whole into a unit project, as one step of the history: the titles, BQ
/// items and norm items of their sub-item works, their measures with titles, items and norm items, other items, day
/// work, resources and trade ratios, after the open unit project's own. The file is read as a bid of its own, which
/// is never saved. A file that cannot be read, the open bid's own file, or a refusal of the region throws a
/// KPFException with the message for the user, and the unit project stays as it was.
class KPFProjectFileImporter
{
public:
    /// The names of the file's unit projects, in the file's order; the import chooses them by their place here.
    static QStringList unitProjectsIn(IKPFContextService& context, const QString& path);
    static KPFProjectFileImportResult importProjectFile(IKPFJobService& job, const QString& path,
                                                        bool useCurrentProjectPrice, const QList<int>& chosen = {0});
    /// The same import, asked of the transfer's hooks. Into a norm-priced unit project, the file's norm items come
    /// under the titles of their BQ items, and a quantity that referred to its BQ item arrives as that figure.
    static KPFProjectFileImportResult transferProjectFile(IKPFJobService& job, const QString& path,
                                                          const QList<int>& chosen = {0});
};
