#pragma once

// What a regional edition implements. Whoever receives a pointer from a facade or an entry function owns the object.

#include "Host/Plugin/KPFHooks.h"

#include <QString>

class IZKRBizServicePluginFacade;
class IZKRService;
class IZKRUIService;
class ZKRFrameExtension;

/// The host calls doRegister() once, and unRegister() before it deletes the plug-in.
class IZKRRegionServicePlugin
{
public:
    virtual ~IZKRRegionServicePlugin() = default;

    /// The facade for the service's features, which the plug-in keeps; null for the plug-in of a feature.
    virtual IZKRBizServicePluginFacade* getBizServicePluginFacade() = 0;
    virtual void doRegister() = 0;
    virtual void unRegister() = 0;
};

class KPFRegionServicePlugin : public IZKRRegionServicePlugin
{
public:
    KPFRegionServicePlugin(IZKRServicePlugin* hostPlugin, IZKRService* service)
        : m_hostPlugin(hostPlugin), m_service(service)
    {
    }
    Q_DISABLE_COPY_MOVE(KPFRegionServicePlugin)

    IZKRBizServicePluginFacade* getBizServicePluginFacade() override { return nullptr; }

protected:
    IZKRServicePlugin* hostPlugin() const { return m_hostPlugin; }
    IZKRService* service() const { return m_service; }

private:
    IZKRServicePlugin* m_hostPlugin;
    IZKRService* m_service;
};

class IZKRServicePluginFacade
{
public:
    virtual ~IZKRServicePluginFacade() = default;
    virtual IZKRRegionServicePlugin* createServicePlugin(IZKRService* service, IZKRServicePlugin* hostPlugin) = 0;
};

class IZKRBizServicePluginFacade
{
public:
    virtual ~IZKRBizServicePluginFacade() = default;
    virtual IZKRRegionServicePlugin* createServicePlugin(IZKRServicePlugin* hostPlugin) = 0;
};

class IZKRUIPlugin
{
public:
    virtual ~IZKRUIPlugin() = default;
    /// Null when the frame has none. The plug-in keeps the extension.
    virtual ZKRFrameExtension* getFrameExtension(const QString& url) = 0;
};

class IZKRUIPluginFacade
{
public:
    virtual ~IZKRUIPluginFacade() = default;
    virtual IZKRUIPlugin* createUIPlugin(IZKRUIService* uiService) = 0;
};

class IKPFNewWizardUIPlugin
{
public:
    virtual ~IKPFNewWizardUIPlugin() = default;
};

class IKPFNewWizardUIPluginFacade
{
public:
    virtual ~IKPFNewWizardUIPluginFacade() = default;

    virtual IKPFNewWizardUIPlugin* createNewWizardUIPlugin() = 0;
    virtual void beforeWizard() = 0;
    virtual void afterWizard() = 0;
    virtual int extraPageCount() const = 0;
    virtual bool replacesJobWizard() const = 0;
    virtual bool replacesBidWizard() const = 0;
};

class KPFServiceWLXEngineLoader
{
public:
    virtual ~KPFServiceWLXEngineLoader() = default;
    /// The engine is part of the host library, so there is nothing to load.
    virtual void initEngine(const QString& /*installationPath*/) {}
};
