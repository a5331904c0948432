#pragma once

#include "Host/Features/Job/KPFBidProjectService.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// The tax-reform switch of a bid's unit projects, its fee-watch files and the market-price synchronisation.
class KPF_DORVA_EXPORT KPFDorvaBidOtherFunctionServicePlugin
    : public KPFDorvaFeaturePlugin<IKPFOtherFunctionServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// Checks the durations that the user types into a bid.
class KPF_DORVA_EXPORT KPFDorvaBidAbandonServicePlugin : public KPFDorvaFeaturePlugin<IKPFBidAbandonServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// Offers only the visible macros when the preface of a bid is edited.
class KPF_DORVA_EXPORT KPFDorvaProjectInfoServicePlugin : public KPFDorvaFeaturePlugin<IKPFProjectInfoServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// The bid's structure, imports and comparisons, and the answers to its settings. Each group of hooks has a source
/// file of its own.
class KPF_DORVA_EXPORT KPFDorvaBidProjectServicePlugin : public KPFDorvaFeaturePlugin<IKPFBidProjectServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};
