#pragma once

#include "Source/Entry/Common/KPFDorvaExport.h"
#include "Source/Upgrade/KPFDorvaUpgradeHooks.h"

/// Brings a model converted from a file of before 5.0 in line, in one fixed order: what the old model held is
/// carried over, what older files lacked is filled in, and the version flags mark what the file predates.
class KPF_DORVA_EXPORT KPFDorvaAfterUpdate_Before50 : public KPFDorvaUpdateHook<IKPFAfterUpdatePlugin>
{
public:
    using KPFDorvaUpdateHook::KPFDorvaUpdateHook;
    void doAfterUpdate(WLXModel oldModel, WLXModel newModel, const int& kind) override;

private:
    void updateJob(const WLXModel& oldModel, const WLXModel& newModel);
    void updateBidSeries(const WLXModel& oldModel, const WLXModel& newModel);
    void addCostIndexFromTmp(const WLXModel& model);
};
