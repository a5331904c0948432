#pragma once

#include "Host/Project/KPFProject.h"

/// One resource of a partial summary: what the chosen items use of it, at the project's market price.
struct KPFPartialSummaryRow
{
    QString code;
    QString description;
    QString spec;
    QString unit;
    double quantity = 0;
    double marketRate = 0;
    double amount = 0;
};

/// The resources of some BQ items or norm items of a unit project, summed apart from the rest (局部汇总). The sum is
/// worked out in a copy of the project that keeps those norm items alone; the region settles the copy's material
/// links first. The project itself is not changed.
class KPFPartialSummary
{
public:
    /// A BQ item stands for all its norm items; other rows are passed over.
    KPFPartialSummary(IKPFJobService& job, const WLXRecordList& items);

    const std::vector<KPFPartialSummaryRow>& rows() const { return m_rows; }
    double total() const;
    /// The copy that was summed.
    WLXModel model() const { return m_model; }

private:
    WLXModel m_model;
    std::vector<KPFPartialSummaryRow> m_rows;
};
