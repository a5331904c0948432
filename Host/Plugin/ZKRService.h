#pragma once

#include "Host/Plugin/KPFRegionPlugin.h"

#include <memory>

/// A host service that a region can extend. It owns the host's feature plug-ins and the region's answers to them.
class IZKRService
{
public:
    explicit IZKRService(IZKRService* parent = nullptr) : m_parent(parent) {}
    virtual ~IZKRService();
    Q_DISABLE_COPY_MOVE(IZKRService)

    IZKRService* parentService() const { return m_parent; }

    void addPlugin(std::unique_ptr<IZKRServicePlugin> plugin) { m_plugins.push_back(std::move(plugin)); }
    const std::vector<std::unique_ptr<IZKRServicePlugin>>& plugins() const { return m_plugins; }
    /// The host feature plug-in of this type. Throws when the service has none.
    template<class Plugin>
    Plugin& plugin() const
    {
        for (const auto& candidate : m_plugins) {
            if (auto* found = dynamic_cast<Plugin*>(candidate.get()))
                return *found;
        }
        throwMissingPlugin(typeid(Plugin).name());
    }

    /// Asks the region for its plug-in for this service, then that plug-in's facade for one for each feature.
    void registerRegion(IZKRServicePluginFacade& facade);
    /// Unregisters and deletes the region's plug-ins, the last one first. The most derived service calls this in its
    /// destructor, while hooks can still ask it questions.
    void unregisterRegion();
    const std::vector<std::unique_ptr<IZKRRegionServicePlugin>>& regionPlugins() const { return m_regionPlugins; }

private:
    [[noreturn]] static void throwMissingPlugin(const char* name);
    IZKRRegionServicePlugin* adopt(IZKRRegionServicePlugin* plugin);

    IZKRService* m_parent;
    IZKRServicePlugin m_ownPlugin;
    std::vector<std::unique_ptr<IZKRServicePlugin>> m_plugins;
    std::vector<std::unique_ptr<IZKRRegionServicePlugin>> m_regionPlugins;
};
