#pragma once

#include "Host/Project/KPFProject.h"

/// The norms of a unit-price analysis, one row for each norm item.
inline constexpr char ptnUnitPriceAnalysisNorm[] = "UnitPriceAnalysisNorm";
/// The main materials of a unit-price analysis, one row for each resource.
inline constexpr char ptnUnitPriceAnalysisMaterial[] = "UnitPriceAnalysisMaterial";

/// What one unit of a BQ item's unit price (综合单价) is made of: the norm items that price it, each with its rates
/// as the project prices them, and the main materials that it takes. Quantities and amounts are those of one unit of
/// the item, so that the norms and the main-material lines add up to its unit price; an item of no quantity shows
/// them all at nothing. A norm item that stands for a single resource is a main material itself rather than a norm,
/// unless the region says otherwise by its code. Works for the sub-item works' BQ items and for the measure items.
class KPFUnitPriceAnalysis
{
public:
    explicit KPFUnitPriceAnalysis(IKPFJobService& job) : m_job(job) {}

    /// The norm items of the item, in their order, less those deleted in advance.
    WLXRecordList normItems(const WLXRecord& item) const;
    /// Whether the norm item is listed among the main materials rather than among the norms.
    bool isMainMaterialLine(const WLXRecord& normItem) const;

    /// Built anew from the item as it is now: the norms, less the main-material lines, each with its code, name and
    /// unit, its quantity in one unit of the item (its 含量), its rates and its amount in one unit of the item.
    WLXModel norms(const WLXRecord& item) const;
    /// Built anew from the item as it is now: code, description with specification, unit, the quantity that one unit
    /// of the item takes, the price that costs are built on, and the amount at the norm items' precision. A resource
    /// comes in when the unit project's main-material list holds it, or when a main-material line stands for it.
    WLXModel mainMaterials(const WLXRecord& item) const;

private:
    IKPFJobService& m_job;
};
