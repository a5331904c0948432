#pragma once

#include "Host/Features/Job/KPFJobProjectService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// The edition's answers at the decision points of everyday work on a unit project.
class KPF_DORVA_EXPORT KPFDorvaJobProjectServicePlugin : public KPFDorvaFeaturePlugin<IKPFJobProjectServicePlugin>
{
public:
    KPFDorvaJobProjectServicePlugin(IZKRServicePlugin* host, IZKRService* service);
    ~KPFDorvaJobProjectServicePlugin() override;

    void doRegister() override;

private:
    /// Lives as long as the plug-in; unRegister() only takes it out of its list.
    std::unique_ptr<IKPFBQItemRegExprPlugin> m_bqCodePattern;
};

class KPF_DORVA_EXPORT KPFDorvaJobOtherFunctionServicePlugin
    : public KPFDorvaFeaturePlugin<IKPFOtherFunctionServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPF_DORVA_EXPORT KPFDorvaJobAbandonServicePlugin : public KPFDorvaFeaturePlugin<IKPFJobAbandonServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPF_DORVA_EXPORT KPFDorvaJobContextProxyPlugin : public KPFDorvaFeaturePlugin<IKPFJobContextProxyPlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPF_DORVA_EXPORT KPFDorvaIsZHDJFXNormMainMaterailByCodePlugin : public IKPFIsZHDJFXNormMainMaterailByCodePlugin
{
public:
    /// A code with a hyphen names a norm's own material, unless it says that it is the main one.
    void doIsMainMaterialByCode(const QString& code, bool& isMain) override;
};

class KPF_DORVA_EXPORT KPFDorvaJobbCustomResClassifyInfoPlugin : public KPFDorvaJobHook<IKPFJobConfirmationPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doCustomResClassifyInfo(const QString& classification, bool& confirmed) override;
};
