#pragma once

#include "Host/Project/KPFProject.h"

/// Prices a unit project's BQ items as a saved project priced the same items: each BQ item whose code the history
/// project has takes that item's norm items in the place of its own.
class IKPFReuseHistoryService
{
public:
    explicit IKPFReuseHistoryService(IKPFJobService& job) : m_job(job) {}

    /// The question to put to the user first.
    QString prompt() const;
    /// Gives the number of BQ items that took the history's norm items. Throws a KPFException naming the file, and
    /// changes nothing, when the file holds no project.
    int reuse(const QString& historyPath);

private:
    IKPFJobService& m_job;
};
