/*
 * Declares the entry points through which the edition adds its option answers to the host: one for
 * a unit project, one for a bid and one for the system options, each adding its hooks in
 * doRegister.
 */
#pragma once

#include "Host/Features/Options/KPFOptionService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

class KPFDorvaJobOptionPlugin : public KPFDorvaFeaturePlugin<IKPFJobOptionPlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPFDorvaBidOptionPlugin : public KPFDorvaFeaturePlugin<IKPFBidOptionPlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPFDorvaBidSysOptionServicePlugin : public KPFDorvaFeaturePlugin<IKPFSysOptionServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};
