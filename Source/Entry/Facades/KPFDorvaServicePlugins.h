#pragma once

#include "Source/Entry/Facades/KPFDorvaServiceFacades.h"

/// The edition's plug-in for a whole project, which owns the facade for that project's features.
template<class Service, class Facade>
class KPFDorvaProjectPlugin : public KPFRegionServicePlugin
{
public:
    KPFDorvaProjectPlugin(IZKRServicePlugin* host, IZKRService* service)
        : KPFRegionServicePlugin(host, service), m_project(dynamic_cast<Service*>(service))
    {
    }

    IZKRBizServicePluginFacade* getBizServicePluginFacade() override
    {
        if (!m_facade)
            m_facade = std::make_unique<Facade>(m_project);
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

    void doRegister() override {}
    void unRegister() override {}
};

class KPFDorvaBidServicePlugin : public KPFDorvaProjectPlugin<IKPFBidService, KPFDorvaBidServiceFacade>
{
public:
    using KPFDorvaProjectPlugin::KPFDorvaProjectPlugin;

    void doRegister() override {}
    void unRegister() override {}
};
