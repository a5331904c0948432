#pragma once

#include "Source/Entry/Common/KPFDorvaExport.h"
#include "Source/Upgrade/KPFDorvaUpgradeHooks.h"

class KPFDorvaBefore50UpdatePlugin;

/// A 2006 bid takes the quantity precisions and the pricing flags of the unit projects synchronised into it.
class KPF_DORVA_EXPORT KPFDorvaAfterSyncJobModelToBidPlugin
    : public KPFDorvaUpdateHook<IKPFAfterSyncJobModelToBidPlugin>
{
public:
    using KPFDorvaUpdateHook::KPFDorvaUpdateHook;
    void doAfterSyncJobModelToBid(WLXModel oldJobModel, WLXModel oldBidModel, WLXModel targetModel,
                                  WLXModel sourceModel, WLXRecord node) override;

private:
    void syncPrecisionTable(const WLXTable& source, const WLXTable& target);
    void syncOptionFlags(const WLXPropTable& source, const WLXPropTable& target);
};

/// The project-attribute template of an old unit project of a trade that has one.
class KPF_DORVA_EXPORT KPFDorvaOldJobUpdateCustomProjectAttrFilePlugin
    : public IKPFOldJobUpdateCustomProjectAttrFilePlugin
{
public:
    KPFDorvaOldJobUpdateCustomProjectAttrFilePlugin(IKPFContextService* context, KPFDorvaBefore50UpdatePlugin* plugin)
        : m_context(context), m_plugin(plugin)
    {
    }
    void doOldJobUpdateCustomProjectAttrFile(WLXModel model, INormDBInfo* normDB, QString& path) override;

private:
    IKPFContextService* m_context;
    KPFDorvaBefore50UpdatePlugin* m_plugin;
};

/// The precisions of an old bid come from its unit projects, so the conversion leaves the bid's own out.
class KPF_DORVA_EXPORT KPFDorvaQueryIgnoreTablesWhenUpdateOldBidPlugin_Before50
    : public IKPFQueryIgnoreTablesWhenUpdateOldBidPlugin
{
public:
    void doQueryIgnoreTablesWhenUpdateOldBid(const WLXModel& oldModel, QStringList& tables) override;
};

/// A model without a bid's node tree is a unit project, whose cost ratios must be set after the upgrade.
class KPF_DORVA_EXPORT KPFDorvaQueryNeedCostRatiosSettingPlugin : public IKPFQueryNeedCostRatiosSettingPlugin
{
public:
    void doQueryNeedCostRatiosSetting(WLXModel first, WLXModel second, bool& need, bool& answered) override;
};

class KPF_DORVA_EXPORT KPFDorvaUpdateProcessBeforeOpenNormDBPlugin : public IKPFUpdateProcessBeforeOpenNormDBPlugin
{
public:
    void doUpdateProcessBeforeOpenNormDB(INormDBInfo* normDB, WLXModel model) override;
};
