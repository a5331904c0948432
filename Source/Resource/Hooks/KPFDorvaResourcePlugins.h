#pragma once

#include "Host/Features/Resources/KPFAdjustCostService.h"
#include "Host/Features/Resources/KPFBidResourceService.h"
#include "Host/Features/Resources/KPFMarketPriceService.h"
#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// Each group of hooks has a source file of its own.
class KPFDorvaResourceServicePlugin : public KPFDorvaFeaturePlugin<IKPFResourceServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;

    void doRegister() override
    {
        addPriceHooks();
        addSyncHooks();
        addImportHooks();
        addLinkHooks();
    }

private:
    void addPriceHooks();
    void addSyncHooks();
    void addImportHooks();
    void addLinkHooks();
};

class KPFDorvaJobMarketPriceServicePlugin : public KPFDorvaFeaturePlugin<IKPFJobMarketPriceServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPFDorvaBidMarketPriceServicePlugin : public KPFDorvaFeaturePlugin<IKPFBidMarketPriceServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPFDorvaAdjustCostServicePlugin : public KPFDorvaFeaturePlugin<IKPFAdjustCostServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// The bid's resource summary. Some hooks serve only the 2000-series norm estimate or the 2021 interface.
class KPFDorvaBidResourceServicePlugin : public KPFDorvaFeaturePlugin<IKPFBidResourceServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};
