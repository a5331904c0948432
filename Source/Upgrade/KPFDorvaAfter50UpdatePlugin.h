#pragma once

#include "Source/Entry/Common/KPFDorvaExport.h"
#include "Source/Upgrade/KPFDorvaUpgradeHooks.h"

class KPFDorvaAfter50UpdatePlugin;

class KPF_DORVA_EXPORT KPFDorvaBeforeUpdate_After50 : public IKPFBeforeUpdatePlugin
{
public:
    explicit KPFDorvaBeforeUpdate_After50(KPFDorvaAfter50UpdatePlugin* plugin) : m_plugin(plugin) {}
    void doBeforeUpdate(IKPFDataProvider*, WLXModel, WLXModel, const int&) override {}

private:
    KPFDorvaAfter50UpdatePlugin* m_plugin;
};

/// Brings every converted model of the newer generation in line: the tax adjustment, and for a unit project its
/// series, trade summaries, gross-rate types and the cost conditions of the simple-tax display.
class KPF_DORVA_EXPORT KPFDorvaAfterUpdate_After50 : public KPFDorvaUpdateHook<IKPFAfterUpdatePlugin>
{
public:
    using KPFDorvaUpdateHook::KPFDorvaUpdateHook;
    void doAfterUpdate(WLXModel oldModel, WLXModel newModel, const int& kind) override;
};

/// The bid's own steps: tax adjustment, cost-way style, the bidder's cost view, trade ratios and classification.
class KPF_DORVA_EXPORT KPFDorvaAfterBidUpdate_After50 : public KPFDorvaUpdateHook<IKPFAfterBidUpdatePlugin>
{
public:
    using KPFDorvaUpdateHook::KPFDorvaUpdateHook;
    void doAfterBidUpdate(IKPFBidDataProvider* provider, WLXModel newModel, KPFBidType bidType,
                          WLXModel oldModel) override;

private:
    void addCostRatio(const WLXModel& model);
    void dealBidTradeCostRatiosTable(const WLXModel& model);
    void copyCostRatioToBid(const WLXTable& tradeCostRatios, const WLXModel& costRatioTemplate, int tradeSummaryID);
    void dealOptionTbl(const WLXModel& model, IKPFBidDataProvider* provider);
};

/// A unit project's own steps.
class KPF_DORVA_EXPORT KPFDorvaAfterJobUpdate_After50 : public KPFDorvaUpdateHook<IKPFAfterJobUpdatePlugin>
{
public:
    using KPFDorvaUpdateHook::KPFDorvaUpdateHook;
    void doAfterJobUpdate(IKPFJobDataProvider* provider, WLXModel model) override;

private:
    void dealCostIndex(const WLXModel& model);
    void dealDustControl(const WLXModel& model);
    void mergeBQTradeSummary(const WLXModel& model);
    void dealSJResource(IKPFJobDataProvider* provider, const WLXModel& model);
    void importProjectInfoData(const WLXModel& model);
    void dealProjectCostStandard(const WLXModel& model);
};

class KPF_DORVA_EXPORT KPFDorvaGetIngnoreTablesPlugin : public IKPFQueryIgnoreTablesPlugin
{
public:
    void doQueryIgnoreTables(const WLXModel&, const QStringList&) override {}
};

/// Report choices that name the 2020 or 2021 series are dropped from files up to the version that stopped writing them.
class KPF_DORVA_EXPORT KPFDorvaForceUpdateFuncDataPlugin_After50 : public IKPFForceUpdateFuncDataPlugin
{
public:
    void doForceUpdateFuncData(WLXModel model, QString fileVersion) override;
};

/// The step set of files from 5.0 on.
class KPF_DORVA_EXPORT KPFDorvaAfter50UpdatePlugin : public KPFUpdateServicePlugin
{
public:
    explicit KPFDorvaAfter50UpdatePlugin(IZKRService* service);
    ~KPFDorvaAfter50UpdatePlugin() override;

    void doRegister() override;
    void unRegister() override;

private:
    KPFDorvaBeforeUpdate_After50* m_beforeUpdate = nullptr;
    KPFDorvaAfterUpdate_After50* m_afterUpdate = nullptr;
    KPFDorvaAfterBidUpdate_After50* m_afterBidUpdate = nullptr;
    KPFDorvaAfterJobUpdate_After50* m_afterJobUpdate = nullptr;
    KPFDorvaGetIngnoreTablesPlugin* m_ignoreTables;
    KPFDorvaForceUpdateFuncDataPlugin_After50* m_forceUpdateFuncData = nullptr;
};
