#pragma once

#include "Host/Project/KPFProject.h"

/// A provisional material is one whose price the owner fixes for the tender. The resources linked to it take its name
/// and price; each link keeps what its resource had before.
class KPFShareProvisionalUtils
{
public:
    static void connectProvisionalRelated(IKPFJobService& job, const WLXRecord& resource, const WLXRecord& material);
    static void disConnectProvisionalRelated(const WLXRecord& resource, const WLXRecord& material);
    /// A tender states a provisional material's price with tax only. Its price without tax follows by the row's own
    /// ratio, since that is the price a VAT project gives the resources linked to it.
    static void takePreTaxRateFromRate(const WLXRecord& material);
};
