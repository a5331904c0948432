#pragma once

#include "Host/Features/ProjectFile/KPFProjectFileImport.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <map>

/// The province's part in importing another project file into a unit project: which files may come in, the tax
/// ratios that no longer agree with the norm databases, the items and prices that do not travel, the trade of each
/// inserted row, the supply types, the measure ratios and, between tax methods, the prices of the resources.
///
/// Not copyable: the plug-in owns its hooks, and a copy would take them out of the host's lists a second time.
class KPF_DORVA_EXPORT KPFDorvaJobImportFileServicePlugin : public KPFDorvaFeaturePlugin<IKPFImportFileServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// Files of another tax method (older series) or of another norm-database choice are refused.
class KPFDorvaJobQueryCanImportPlugin : public KPFDorvaJobHook<IKPFQueryCanImportPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doQueryCanImport(bool& canImport, WLXModel sourceModel, QString& message) override;
};

/// Flags the resources of the file whose tax ratio is no longer the one of their norm database, so that the
/// resource import keeps the file's ratio for them.
class KPFDorvaBeforeImportKPFFileDataPlugin : public KPFDorvaJobHook<IKPFbeforeImportKPFFileDataPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doBeforeImportKPFFileData(IKPFJobService* service) override;

private:
    /// The resources of each norm database, read once for one import. Emptied at the start of every import: an entry
    /// holds only the resources that its import asked for.
    std::map<int, WLXModel> m_normResources;
};

/// Vertical-transport surcharges and the owner's control prices stay behind; the user's choice of keeping the open
/// project's prices is remembered.
class KPF_DORVA_EXPORT KPFDorvaImporterInitializePlugin : public KPFDorvaJobHook<IKPFImporterInitializePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doInitialize(WLXModel& source, WLXModel& target, bool keepsQuantities, bool useCurrentProjectPrice) override;
};

class KPFDorvaImportAfterInsertPlugin : public KPFDorvaJobHook<IKPFImporterAfterInsertPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doAfterInsert(WLXRecord sourceRecord, WLXRecord insertedRecord, const QString& tableName) override;
};

/// The file's supply type 2 comes in as supply type 1.
class KPFDorvaDealImportFileMaterialSupplyTypePlugin : public IKPFDealImportFileMaterialSupplyTypePlugin
{
public:
    void doDealMaterialSupplyType(WLXTable& resources, int carried) override;
};

/// The ratio of each non-quantifiable measure of the file becomes the open project's trade ratio for its kind.
class KPFDorvaCustomImportMeasureItemCostRatiosPlugin
    : public KPFDorvaJobHook<IKPFCustomImportMeasureItemCostRatiosPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doCustomImportMeasureItemCostRatios(WLXModel source, WLXModel target) override;
    /// The ratio field of the measure's kind, or of its parent's kind; empty when the ratio map names neither.
    QString costRatioFieldName(const WLXRecord& measureItem) const;
};

/// The project cost standard points at the trade's ratios again, and the fee templates follow the cost-ratio way.
class KPFDorvaAfterImportJobCostRatioPlugin : public IKPFAfterImportJobCostRatioPlugin
{
public:
    void doAfterImportJobCostRatio(int tradeSummaryID, IKPFJobService* service) override;
};

/// After a file of another tax method came in, the resources take the budget prices of the open project's tax
/// method, the mixes their usages, and the norm items new hash codes.
class KPF_DORVA_EXPORT KPFDorvaImporterFinalizePlugin : public KPFDorvaJobHook<IKPFImporterFinalizePlugin>,
                                                        public IKPFQueryDefTokenPlugin
{
public:
    explicit KPFDorvaImporterFinalizePlugin(IKPFJobService* job) : KPFDorvaJobHook(job) {}

    void doFinalize(WLXModel& source, WLXModel& target, ZKRHash<int, int>& resourceIDs,
                    ZKRHash<int, int>& normItemIDs) override;
    /// Asks the unit project's own token hooks, in their order.
    void doQueryDefToken(const QString& queryName, QString& tokens) override;
    void doQueryNormDBToken(int normDBID, QString& token);

    void dealDiffRTaxMethod(const WLXModel& source, const WLXModel& target);
    /// The file's resource that a resource of the open project came from; empty when there is none.
    static WLXRecord getSrcRecord(const WLXTable& sourceResources, const WLXRecord& resource);

private:
    void reSetResourcePrice(const WLXTable& sourceResources, const WLXRecord& resource, bool notSimple) const;
    void refreshNormItemHashCode(const WLXModel& target);
};
