/*
 * Ties the over-high, norm input and title features to the host. The three plug-ins share one
 * feature base and differ in what their doRegister adds. The over-high one also owns a service
 * that runs the host's over-high code but answers with the plug-in it was given.
 */
#pragma once

#include "Host/Features/Items/KPFTitleService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/Surcharges/KPFOverHighService.h"
#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// The host's over-high service, bound to the plug-in that the edition was made for.
class KPFDorvaOverHighService : public KPFOverHighService
{
public:
    // The job is dereferenced here already, so it must not be null.
    KPFDorvaOverHighService(IKPFJobService* job, IKPFOverHighServicePlugin* plugin)
        : KPFOverHighService(*job), m_plugin(plugin)
    {
    }

    IKPFOverHighServicePlugin& overHighPlugin() const override { return *m_plugin; }

private:
    // Not owned; overHighPlugin() dereferences it without a test.
    IKPFOverHighServicePlugin* const m_plugin;
};

class KPFDorvaOverHighServicePlugin : public KPFDorvaFeaturePlugin<IKPFOverHighServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;

private:
    // Built from m_job and m_host of the base class, which exist before this member does.
    KPFDorvaOverHighService m_overHigh{m_job, m_host};
};

class KPFDorvaOverHighGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;
    QVariant queryOption(const QString& key, const QString& argument) override;
};

class KPFDorvaNormSmartInputServicePlugin : public KPFDorvaFeaturePlugin<IKPFNormItemSmartInputPlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPFDorvaTitleServicePlugin : public KPFDorvaFeaturePlugin<IKPFTitleServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};
