#pragma once

#include "Host/Project/KPFProject.h"

/// The main materials of a unit-price analysis, one row for each resource.
inline constexpr char ptnUnitPriceAnalysisMaterial[] = "UnitPriceAnalysisMaterial";

/// What a BQ item's unit price (综合单价) is made of: the norm items that price it, each with its rates as the project
/// prices them, and the main materials that it takes. A norm item that stands for a single resource is a main
/// material itself rather than a norm, unless the region says otherwise by its code. Works for the sub-item works'
/// BQ items and for the measure items alike.
class KPFUnitPriceAnalysis
{
public:
    explicit KPFUnitPriceAnalysis(IKPFJobService& job) : m_job(job) {}

    /// The norm items of the item, in their order, less those deleted in advance.
    WLXRecordList normItems(const WLXRecord& item) const;
    /// Whether the norm item is listed among the main materials rather than among the norms.
    bool isMainMaterialLine(const WLXRecord& normItem) const;

    /// Built anew from the item as it is now: code, description with specification, unit, the quantity that the
    /// whole item takes, the price that costs are built on, and the amount at the norm items' precision. A resource
    /// comes in when the unit project's main-material list holds it, or when a main-material line stands for it.
    WLXModel mainMaterials(const WLXRecord& item) const;

private:
    IKPFJobService& m_job;
};
