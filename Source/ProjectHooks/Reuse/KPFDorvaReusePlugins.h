#pragma once

#include "Host/Features/Items/KPFReuseHooks.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// Copying items between unit projects, of other tax methods and other bids too.
class KPF_DORVA_EXPORT KPFDorvaReuseClipboardServicePlugin
    : public KPFDorvaFeaturePlugin<IKPFReuseClipboardServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// Taking BQ items with their norm items from a history project.
class KPF_DORVA_EXPORT KPFDorvaReuseHistoryDataServicePlugin
    : public KPFDorvaFeaturePlugin<IKPFReuseHistoryDataServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};
