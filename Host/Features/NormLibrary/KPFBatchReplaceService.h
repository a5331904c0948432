#pragma once

#include "Host/Project/KPFProject.h"

/// Puts one resource in the place of another across a range of a unit project's norm items.
class IKPFBatchReplaceService
{
public:
    explicit IKPFBatchReplaceService(IKPFJobService& job) : m_job(job) {}

    /// Gives the norm items whose details changed. Throws a KPFException and changes nothing when a resource is not
    /// one of the project's, is gone, or both are the same.
    WLXRecordList replaceResource(const WLXRecord& oldResource, const WLXRecord& newResource,
                                  const WLXRecordList& normItems);

private:
    IKPFJobService& m_job;
};
