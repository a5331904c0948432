#pragma once

#include "Host/Project/KPFService.h"

/// The ratios of a unit project's trades, set in a form on a working copy: the region may order the copy as it shows
/// the trades, and the project takes only the ratios that changed, when the user confirms.
class KPFJobCostRatioSettings
{
public:
    explicit KPFJobCostRatioSettings(IKPFJobService& job) : m_job(job) {}

    /// A copy of the project whose trade ratios the form edits.
    WLXModel populate() const;
    /// Takes the changed ratios over into the project, in one step, and reprices by them. Answers the names changed.
    QStringList save(const WLXModel& settings) const;

private:
    IKPFJobService& m_job;
};
