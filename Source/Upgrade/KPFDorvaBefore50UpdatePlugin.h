/*
 * Declares the hooks that run before the conversion or may refuse it, and the plugin that
 * registers them along with the hooks from the included headers. The plugin holds one pointer for
 * each hook, which links registration to removal.
 */
#pragma once

#include "Source/Entry/Common/KPFDorvaExport.h"
#include "Source/Upgrade/KPFDorvaAfterBidUpdateBefore50.h"
#include "Source/Upgrade/KPFDorvaAfterJobUpdateBefore50.h"
#include "Source/Upgrade/KPFDorvaAfterUpdateBefore50.h"
#include "Source/Upgrade/KPFDorvaBefore50SmallHooks.h"

// Declared ahead because the first hook stores a pointer to the plugin, which is defined only at
// the end.
class KPFDorvaBefore50UpdatePlugin;

// Repairs the norm database selection in the options of the new unit project or bid before the
// update proper starts.
class KPF_DORVA_EXPORT KPFDorvaBeforeUpdate_Before50 : public IKPFBeforeUpdatePlugin
{
public:
    explicit KPFDorvaBeforeUpdate_Before50(KPFDorvaBefore50UpdatePlugin* plugin) : m_plugin(plugin) {}
    void doBeforeUpdate(IKPFDataProvider* provider, WLXModel oldModel, WLXModel newModel, const int& kind) override;

private:
    KPFDorvaBefore50UpdatePlugin* m_plugin;
};

/// Refuses a bid whose classification the region no longer prices, or a simple-tax bid from before the reform.
class KPF_DORVA_EXPORT KPFDorvaKPFQueryCanUpdateBidPlugin : public KPFDorvaUpdateHook<IKPFQueryCanUpdateBidPlugin>
{
public:
    using KPFDorvaUpdateHook::KPFDorvaUpdateHook;
    // Sets canUpdate and message only on refusal, so the caller must initialise canUpdate.
    void doQueryCanUpdateBid(IKPFRegionConfigs* regionConfigs, IKPFClassificationConfig* classificationConfig,
                             IKPFBidDataProvider* provider, KPFBidType bidType, bool& canUpdate,
                             QString& message) override;

private:
    // Empty when the region has no list or it cannot be read.
    WLXModel getNotSupportBQAndNormModel();
    // An empty result means that the classification is not listed and the bid may go on to the tax
    // check.
    QString getNotSupportNormSeriesName(const QString& classificationID);
};

/// Refuses a simple-tax unit project from before the reform, and one of the 2000 series.
class KPF_DORVA_EXPORT KPFDorvaKPFQueryCanUpdateJobPlugin : public IKPFQueryCanUpdateJobPlugin
{
public:
    // Leaves both outputs alone for an empty model or an accepted project.
    void doQueryCanUpdateJob(IKPFJobDataProvider* provider, WLXModel model, bool& canUpdate, QString& message) override;
};

/// The step set of files written before 5.0.
class KPF_DORVA_EXPORT KPFDorvaBefore50UpdatePlugin : public KPFUpdateServicePlugin
{
public:
    // The service passed here is the one whose update service receives the hooks.
    explicit KPFDorvaBefore50UpdatePlugin(IZKRService* service);

    void doRegister() override;
    void unRegister() override;

private:
    // These are null until doRegister hands them over; each must be registered and unregistered
    // under the same interface.
    KPFDorvaBeforeUpdate_Before50* m_beforeUpdate = nullptr;
    KPFDorvaAfterUpdate_Before50* m_afterUpdate = nullptr;
    KPFDorvaAfterBidUpdate_Before50* m_afterBidUpdate = nullptr;
    KPFDorvaAfterJobUpdate_Before50* m_afterJobUpdate = nullptr;
    KPFDorvaKPFQueryCanUpdateBidPlugin* m_queryCanUpdateBid = nullptr;
    KPFDorvaKPFQueryCanUpdateJobPlugin* m_queryCanUpdateJob = nullptr;
    KPFDorvaOldJobUpdateCustomProjectAttrFilePlugin* m_customProjectAttrFile = nullptr;
    KPFDorvaQueryIgnoreTablesWhenUpdateOldBidPlugin_Before50* m_ignoreTablesOfOldBid = nullptr;
    KPFDorvaAfterSyncJobModelToBidPlugin* m_afterSyncJobModelToBid = nullptr;
    KPFDorvaQueryNeedCostRatiosSettingPlugin* m_needCostRatiosSetting = nullptr;
    KPFDorvaUpdateProcessBeforeOpenNormDBPlugin* m_beforeOpenNormDB = nullptr;
};
