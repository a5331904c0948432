#pragma once

#include "Host/Features/Conversion/KPFNormConvService.h"
#include "Host/Features/Conversion/KPFNormStdConvService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

class KPFDorvaNormConvServicePlugin : public KPFDorvaFeaturePlugin<IKPFNormConvServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPFDorvaNormStdConvServicePlugin : public KPFDorvaFeaturePlugin<IKPFNormStdConvServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// The standard conversions of the 2000 series. The facade gives one plug-in for each feature, and never this one.
class KPF_DORVA_EXPORT KPFDorvaNormStdConvPlugin : public KPFDorvaFeaturePlugin<IKPFNormStdConvServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};
