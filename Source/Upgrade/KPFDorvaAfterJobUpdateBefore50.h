#pragma once

#include "Source/Entry/Common/KPFDorvaExport.h"
#include "Source/Upgrade/KPFDorvaUpgradeHooks.h"

/// The repairs of an old unit project that depend on its norm series, then its cost ratios anew.
class KPF_DORVA_EXPORT KPFDorvaAfterJobUpdate_Before50 : public KPFDorvaUpdateHook<IKPFAfterJobUpdatePlugin>
{
public:
    using KPFDorvaUpdateHook::KPFDorvaUpdateHook;
    void doAfterJobUpdate(IKPFJobDataProvider* provider, WLXModel model) override;

private:
    void dealCostIndex(const WLXModel& model);
};
