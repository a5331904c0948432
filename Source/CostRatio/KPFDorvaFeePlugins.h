/*
 * Declares the plugins through which the Dorva side joins the host's fee features, from ratio
 * files, gross rates and measures to the fee summary and cost codes. Six of them share one shape:
 * they inherit their base's constructors and override doRegister() as the one place where they
 * hook in. The last stands on a job hook instead and answers a request for a WLF file.
 */
#pragma once

#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Features/Fees/KPFTemplateService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

class KPF_DORVA_EXPORT KPFDorvaRatioFilesServicePlugin : public KPFDorvaFeaturePlugin<IKPFRatioFilesServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/* Implements the same host interface as the class above, so the two differ only in what their
   doRegister() does. */
class KPF_DORVA_EXPORT KPFDorvaBidRatioFilesServicePlugin : public KPFDorvaFeaturePlugin<IKPFRatioFilesServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPF_DORVA_EXPORT KPFDorvaGrossRateServicePlugin : public KPFDorvaFeaturePlugin<IKPFGrossRateServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPF_DORVA_EXPORT KPFDorvaMeasureServicePlugin : public KPFDorvaFeaturePlugin<IKPFMeasureServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPF_DORVA_EXPORT KPFDorvaSummaryServicePlugin : public KPFDorvaFeaturePlugin<IKPFSummaryServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPF_DORVA_EXPORT KPFDorvaJobCostCodeServicePlugin : public KPFDorvaFeaturePlugin<IKPFCostCodeServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPF_DORVA_EXPORT KPFDorvaJobGetWLFFilePlugin : public KPFDorvaJobHook<IKPFGetWLFFilePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doGetWLFFile(QString& file) override;
};
