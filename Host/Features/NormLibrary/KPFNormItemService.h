#pragma once

#include "Host/Project/KPFProject.h"

/// The norm items of a unit project, sub-item works and measures alike, and their resource details.
class IKPFNormItemService
{
public:
    explicit IKPFNormItemService(IKPFJobService& job) : m_job(job) {}

    static WLXRecordList details(const WLXRecord& normItem);
    /// Leaves the item in its place with its quantity, but without a norm, details or conversions.
    void clear(const WLXRecord& normItem);
    WLXRecord addResource(const WLXRecord& normItem, const WLXRecord& resource, double usage);
    /// Rounds to the project's precision, and keeps the norm's own usage on record.
    void setUsage(const WLXRecord& detail, double usage);
    /// Gives the detail's place and usage to a new detail of the other resource, and gives that. Throws a KPFException
    /// and changes nothing when the detail or the resource is gone, or the resource is not one of the project's.
    WLXRecord replaceResource(const WLXRecord& detail, const WLXRecord& resource);
    /// Puts the norm item with its details under another BQ item of the sub-item works, and gives it there.
    WLXRecord moveToBQItem(const WLXRecord& normItem, const WLXRecord& bqItem);

private:
    IKPFJobService& m_job;
};

KPF_HOOK(IKPFAfterNormItemInputPlugin, doAfterNormItemInput(const WLXRecord& normItem));
/// What the user may leave out in front of a database's codes: their prefix, and the usual chapter.
KPF_HOOK(IKPFdoCustomDirTypeNormCodePlugin, doCustomDirTypeNormCode(int normDBID, QString& prefix, QString& chapter));
/// The norms that a code has found; the first one is entered.
KPF_HOOK(IKPFCustomizeQueriedNormItemsPlugin, doCustomizeQueriedNormItems(std::vector<WLXRecord>& hits));

class IKPFNormItemSmartInputPlugin
    : public KPFHookLists<IKPFAfterNormItemInputPlugin, IKPFdoCustomDirTypeNormCodePlugin,
                          IKPFCustomizeQueriedNormItemsPlugin>
{};

/// A norm that a typed code finds, and the database it stands in.
struct KPFNormCandidate
{
    const INormDB* normDB;
    WLXRecord norm;
};

/// Fills norm items from the norm library.
class IKPFNormItemSmartInput
{
public:
    explicit IKPFNormItemSmartInput(IKPFJobService& job) : m_job(job) {}

    /// Every norm that the code finds, the job's main database first; `fillByCode` takes the first.
    std::vector<KPFNormCandidate> candidates(const QString& code);

    /// Looks in the job's main database first, then in the others of its series. An unknown code throws a KPFException
    /// and changes nothing. The item must stand in its table.
    void fillByCode(const WLXRecord& normItem, const QString& code);
    /// A code typed into the item's row. Typing its own code again leaves it be: filling it anew would wipe its
    /// conversions.
    void enterCode(const WLXRecord& normItem, const QString& typed);
    void fill(const WLXRecord& normItem, const INormDB& normDB, const WLXRecord& norm);

private:
    std::vector<KPFNormCandidate> find(const QString& code, bool firstOnly);

    IKPFJobService& m_job;
};
