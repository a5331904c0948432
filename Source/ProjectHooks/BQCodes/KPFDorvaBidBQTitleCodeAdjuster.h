#pragma once

#include "Source/Entry/Common/KPFDorvaUtils.h"

/// Gives every section title of the sub-item works a code by its place in the tree: 1, 2, … at the first level,
/// 1.1, 1.2, … below the first, whatever codes they had. The province's e-bid check wants no section without a code.
class KPF_DORVA_EXPORT KPFDorvaBidBQTitleCodeAdjuster
{
public:
    /// The whole bid when there is one, else the one unit project. False when a unit project could not be renumbered;
    /// the others are renumbered all the same.
    static bool adjustTitleCodes(IKPFBidService* bid, IKPFJobService* job);

    KPFDorvaBidBQTitleCodeAdjuster(IKPFBidService* bid, IKPFJobService* job) : m_bid(bid), m_job(job) {}
    virtual ~KPFDorvaBidBQTitleCodeAdjuster() = default;

    bool adjustBid();
    void adjustJob(IKPFJobService* job);
    void renumberChildren(const WLXRecord& title, const QString& parentCode);
    void saveJob(IKPFJobService* job);

private:
    IKPFBidService* m_bid;
    IKPFJobService* m_job;
    WLXTable m_titles;
};
