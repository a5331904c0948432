#pragma once

#include "Source/Bid/ServicePlugin/KPFDorvaEBiddingCommon.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// Whether a bid may be written, what it must hold, where it goes and by which configuration.
class KPFDorvaEBiddingFileGenerateServicePlugin : public KPFDorvaFeaturePlugin<IKPFEBiddingFileGenerateServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// What the province adds to the interface data, and the checks of the written file.
class KPFDorvaEBiddingServicePlugin : public KPFDorvaFeaturePlugin<IKPFEBiddingServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// The municipal maintenance norms have no e-bid interface yet; the filing export asks this too.
class KPFDorvaQueryCanExportEbiddingFilePlugin : public KPFDorvaBidHook<IKPFQueryCanExportEbiddingFilePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    bool queryCanExport(QString& message) override;
};
