/*
 * Defines the edition's plug-ins for a whole unit project and a whole bid. The shared base keeps
 * the typed project and makes the feature facade on demand, while the derived classes decide what
 * registering does to the project's triggers.
 */
#pragma once

#include "Source/Entry/Facades/KPFDorvaServiceFacades.h"
#include "Source/ProjectHooks/Triggers/KPFDorvaTriggers.h"

#include <optional>

/// The edition's plug-in for a whole project, which owns the facade for that project's features.
template<class Service, class Facade>
class KPFDorvaProjectPlugin : public KPFRegionServicePlugin
{
public:
    // The cast gives null for a service of another kind, so create the plug-in only after testing
    // the service's interface.
    KPFDorvaProjectPlugin(IZKRServicePlugin* host, IZKRService* service)
        : KPFRegionServicePlugin(host, service), m_project(dynamic_cast<Service*>(service))
    {
    }

    IZKRBizServicePluginFacade* getBizServicePluginFacade() override
    {
        // Made at the first request and then reused, so repeated calls return the same facade.
        if (!m_facade)
            m_facade = std::make_unique<Facade>(m_project);
        // The plug-in keeps ownership: callers must not delete the facade or use it after the
        // plug-in is gone.
        return m_facade.get();
    }

protected:
    Service* const m_project;

private:
    std::unique_ptr<Facade> m_facade;
};

class KPFDorvaJobServicePlugin : public KPFDorvaProjectPlugin<IKPFJobService, KPFDorvaJobServiceFacade>
{
public:
    using KPFDorvaProjectPlugin::KPFDorvaProjectPlugin;

    void doRegister() override { attachTrigger(); }
    void unRegister() override { detachTrigger(); }

private:
    void attachTrigger()
    {
        // The host's rate triggers go first, before the edition's own are attached.
        detachHostRateTriggers(m_project);
        // Registering again replaces the earlier set, since emplace destroys the old value first.
        m_triggers.emplace(m_project->model());
        attachItemTriggers(*m_triggers, m_project);
        attachResourceTriggers(*m_triggers, m_project);
    }
    /// The host's rate triggers are not put back.
    void detachTrigger() { m_triggers.reset(); }

    // Holds a value from registering until unregistering, and is empty otherwise.
    std::optional<WLXTriggerSet> m_triggers;
};

class KPFDorvaBidServicePlugin : public KPFDorvaProjectPlugin<IKPFBidService, KPFDorvaBidServiceFacade>
{
public:
    using KPFDorvaProjectPlugin::KPFDorvaProjectPlugin;

    // A bid just drops the host's rate triggers and attaches none, so unregistering has nothing of
    // its own to release.
    void doRegister() override { detachHostRateTriggers(m_project); }
    void unRegister() override {}
};
