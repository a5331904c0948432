#pragma once

#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// The province's part in making a bid of an e-bid file.
class KPF_DORVA_EXPORT KPFDorvaBidBDSBuildServicePlugin : public KPFDorvaFeaturePlugin<IKPFBidBDSBuildServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};
