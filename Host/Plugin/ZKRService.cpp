#include "Host/Plugin/ZKRService.h"

#include "Host/Base/KPFException.h"

IZKRService::~IZKRService()
{
    unregisterRegion();
}

void IZKRService::registerRegion(IZKRServicePluginFacade& facade)
{
    IZKRRegionServicePlugin* servicePlugin = adopt(facade.createServicePlugin(this, &m_ownPlugin));
    IZKRBizServicePluginFacade* features = servicePlugin ? servicePlugin->getBizServicePluginFacade() : nullptr;
    if (!features)
        return;
    for (const auto& hostPlugin : m_plugins)
        adopt(features->createServicePlugin(hostPlugin.get()));
}

void IZKRService::unregisterRegion()
{
    for (; !m_regionPlugins.empty(); m_regionPlugins.pop_back())
        m_regionPlugins.back()->unRegister();
}

void IZKRService::throwMissingPlugin(const char* name)
{
    throw KPFException(QString("该工程没有功能“%1”。").arg(name));
}

IZKRRegionServicePlugin* IZKRService::adopt(IZKRRegionServicePlugin* plugin)
{
    if (plugin)
        m_regionPlugins.emplace_back(plugin)->doRegister();
    return plugin;
}
