#pragma once

#include "Host/Project/KPFService.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// Answers each host feature plug-in of a unit project with the edition's own.
class KPF_DORVA_EXPORT KPFDorvaJobServiceFacade : public IZKRBizServicePluginFacade
{
public:
    explicit KPFDorvaJobServiceFacade(IKPFJobService* job) : m_job(job) {}

    IZKRRegionServicePlugin* createServicePlugin(IZKRServicePlugin* hostPlugin) override;
    /// How many of the feature rows would answer this host plug-in: never more than one.
    static int rowsServing(IZKRServicePlugin* hostPlugin);

private:
    IKPFJobService* m_job;
};

/// Answers each host feature plug-in of a bid with the edition's own.
class KPF_DORVA_EXPORT KPFDorvaBidServiceFacade : public IZKRBizServicePluginFacade
{
public:
    explicit KPFDorvaBidServiceFacade(IKPFBidService* bid) : m_bid(bid) {}

    IZKRRegionServicePlugin* createServicePlugin(IZKRServicePlugin* hostPlugin) override;
    /// How many of the feature rows would answer this host plug-in: never more than one.
    static int rowsServing(IZKRServicePlugin* hostPlugin);

private:
    IKPFBidService* m_bid;
};
