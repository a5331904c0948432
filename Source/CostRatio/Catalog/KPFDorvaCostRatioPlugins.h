#pragma once

#include "Host/Features/Fees/KPFCostRatioCatalog.h"
#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// Files a unit project's fees in the catalogue by the province's rules.
class KPF_DORVA_EXPORT KPFDorvaCostRatioServicePlugin : public KPFDorvaFeaturePlugin<IKPFCostRatioServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// Files a bid's fees in the catalogue, and carries the bid's cost-ratio way back into its options.
class KPF_DORVA_EXPORT KPFDorvaBidCostRatioServicePlugin : public KPFDorvaFeaturePlugin<IKPFBidCostRatioServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// Names the layout of the bid's cost analysis, and has it show the province's trade totals.
class KPF_DORVA_EXPORT KPFDorvaBidCostServicePlugin : public KPFDorvaFeaturePlugin<IKPFBidCostServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// Keeps the tax adjustments of a project taxed by VAT shown as simple out of the ratios that follow each other.
class KPF_DORVA_EXPORT KPFDorvaCostRatioSettingServicePlugin
    : public KPFDorvaFeaturePlugin<IKPFCostRatioSettingServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};
