#pragma once

#include "Host/Project/KPFProject.h"

/// The norm guidance of the BQ index databases (清单指引): the norms that an index database proposes for a BQ item of
/// a system code, in the order it proposes them. A job's instance is `job.service<KPFBQGuidance>()`.
class KPFBQGuidance
{
public:
    explicit KPFBQGuidance(IKPFJobService& job);

    /// The norm codes that the index database guides the BQ code to; its last three digits only number items.
    QStringList normCodes(int indexDBID, const QString& bqCode) const;
    /// The index database that guides a BQ item of the job: the job's own BQ database.
    int indexDBOf(const WLXRecord& bqItem) const;

private:
    IKPFJobService& m_job;
    WLXTable m_guides;
};
