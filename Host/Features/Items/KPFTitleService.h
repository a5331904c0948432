#pragma once

#include "Host/Project/KPFProject.h"

KPF_HOOK(IKPFAfterSettleTitlePlugin, doAfterSettleTitle());
KPF_HOOK(IKPFAfterSettleTitleEndUpdatePlugin, doAfterSettleTitleEndUpdate());
KPF_HOOK(IKPFQueryTitleMaxLevelPlugin, doQueryTitleMaxLevel(int& level));

class IKPFTitleServicePlugin
    : public KPFHookLists<IKPFAfterSettleTitlePlugin, IKPFAfterSettleTitleEndUpdatePlugin, IKPFQueryTitleMaxLevelPlugin>
{};

/// The titles of a unit project's sub-item works.
class IKPFTitleService
{
public:
    explicit IKPFTitleService(IKPFJobService& job) : m_job(job) {}

    /// Replaces all titles below the root by the chapters that the items' codes belong to. All or nothing.
    void settleTitles();

private:
    void regroup(int maxLevel);

    IKPFJobService& m_job;
};
