#pragma once

#include "Host/Project/KPFProject.h"

/// A provisional material is one whose price the owner fixes for the tender. The resources linked to it take its name
/// and price; each link keeps what its resource had before.
class KPFShareProvisionalUtils
{
public:
    static void connectProvisionalRelated(IKPFJobService& job, const WLXRecord& resource, const WLXRecord& material);
    static void disConnectProvisionalRelated(const WLXRecord& resource, const WLXRecord& material);
};
