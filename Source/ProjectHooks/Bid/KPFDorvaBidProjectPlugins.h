#pragma once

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
