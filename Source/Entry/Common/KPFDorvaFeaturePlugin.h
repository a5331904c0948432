#pragma once

#include "Host/Project/KPFService.h"
#include "Source/Entry/Common/KPFDorvaExport.h"
#include "Source/Entry/Common/KPFDorvaHookSet.h"

/// The base of the edition's answer to one host feature plug-in. A subclass only lists its hooks in doRegister().
template<class HostPlugin>
class KPFDorvaFeaturePlugin : public KPFRegionServicePlugin
{
public:
    using Host = HostPlugin;

    KPFDorvaFeaturePlugin(IZKRServicePlugin* host, IZKRService* service)
        : KPFRegionServicePlugin(host, service), m_host(dynamic_cast<HostPlugin*>(host)),
          m_job(dynamic_cast<IKPFJobService*>(service)), m_bid(dynamic_cast<IKPFBidService*>(service))
    {
    }

    void unRegister() override { m_hooks.clear(); }

protected:
    HostPlugin* const m_host;
    /// The one of the two that the service is not is null.
    IKPFJobService* const m_job;
    IKPFBidService* const m_bid;
    KPFDorvaHookSet m_hooks;
};

/// The base of a hook that needs its unit project.
template<class Interface>
class KPFDorvaJobHook : public Interface
{
public:
    explicit KPFDorvaJobHook(IKPFJobService* job) : m_job(job) {}

protected:
    IKPFJobService* const m_job;
};

/// The base of a hook that needs its bid.
template<class Interface>
class KPFDorvaBidHook : public Interface
{
public:
    explicit KPFDorvaBidHook(IKPFBidService* bid) : m_bid(bid) {}

protected:
    IKPFBidService* const m_bid;
};
