#pragma once

#include "Host/Features/NormLibrary/KPFNormHooks.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// What the edition does to a norm item after the host imported, converted, moved or edited it.
class KPF_DORVA_EXPORT KPFDorvaNormServicePlugin : public KPFDorvaFeaturePlugin<IKPFNormServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPF_DORVA_EXPORT KPFDorvaItemsFillerServicePlugin : public KPFDorvaFeaturePlugin<IKPFItemsFillerServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPF_DORVA_EXPORT KPFDorvaBatchReplaceServicePlugin : public KPFDorvaFeaturePlugin<IKPFBatchReplaceServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// The norm and resource query forms. The two hooks that name setting files live as long as the plug-in.
class KPF_DORVA_EXPORT KPFDorvaQueryFormServicePlugin : public KPFDorvaFeaturePlugin<IKPFQueryFormServicePlugin>
{
public:
    KPFDorvaQueryFormServicePlugin(IZKRServicePlugin* host, IZKRService* service);
    ~KPFDorvaQueryFormServicePlugin() override;
    void doRegister() override;

private:
    std::shared_ptr<IKPFResourceQueryFrameRegionWLFFilePathPlugin> m_resourceSettingFile;
    std::shared_ptr<IKPFNormDBQueryFrameRegionWLFFilePathPlugin> m_normSettingFile;
};
