#pragma once

#include "Source/Entry/Common/KPFDorvaExport.h"
#include "Source/Upgrade/KPFDorvaUpgradeHooks.h"

/// Moves the bidder's data of an old bid to where today's layout keeps it, and names the 2006 job template type.
class KPF_DORVA_EXPORT KPFDorvaAfterBidUpdate_Before50 : public KPFDorvaUpdateHook<IKPFAfterBidUpdatePlugin>
{
public:
    using KPFDorvaUpdateHook::KPFDorvaUpdateHook;
    void doAfterBidUpdate(IKPFBidDataProvider* provider, WLXModel newModel, KPFBidType bidType,
                          WLXModel oldModel) override;

private:
    void dealTplTypes(const WLXModel& newModel);
    void handleCostRatios(IKPFBidDataProvider* provider, const WLXModel& newModel, const WLXModel& oldModel);
    WLXTable getJobTplTypeDict();
};
