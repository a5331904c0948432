#pragma once

#include "Host/Features/Conversion/KPFNormConvStrings.h"
#include "Host/Project/KPFProject.h"

KPF_HOOK(IKPFdoBeforeSingleReExecuteConvInfoPlugin,
         doBeforeSingleReExecuteConvInfo(const WLXRecord& normItem, KPFNormConvInfo& info));

class IKPFNormConvServicePlugin : public KPFHookLists<IKPFdoBeforeSingleReExecuteConvInfoPlugin>
{};

/// Stands in a description in front of each remark that a conversion has added.
inline constexpr QChar kConvRemarkSeparator(0x7F);

/// Whether two resource codes are the same, letter case aside, as sameText() tells. Codes are written in ASCII, where
/// folding the case is lower-casing a letter, and a conversion compares some for every detail it visits; only codes
/// with other characters need the full comparison.
inline bool sameResourceCode(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (int i = 0; i < a.size(); ++i) {
        const char16_t p = x[i].unicode();
        const char16_t q = y[i].unicode();
        if (p == q)
            continue;
        if (p >= 0x80 || q >= 0x80)
            return sameText(a, b);
        const char16_t lower = p | 0x20;
        if (lower != (q | 0x20) || lower < 'a' || lower > 'z')
            return false;
    }
    return true;
}

/// Carries out, records, undoes and repeats the conversions of norm items.
class IKPFNormConvService
{
public:
    explicit IKPFNormConvService(IKPFJobService& job) : m_job(job) {}

    /// In the order in which they were made.
    static WLXRecordList records(const WLXRecord& normItem);
    static std::vector<KPFNormConvInfo> getConvInfos(const WLXRecord& normItem);
    /// The details that have a resource and do not await deletion.
    static WLXRecordList liveDetails(const WLXRecord& normItem);

    /// Records a change that the caller has made.
    static WLXRecord addConvInfo(const WLXRecord& normItem, const KPFNormConvInfo& info);
    /// Makes the change and records it. A faulty string or an unknown resource throws, and changes nothing.
    void execute(const WLXRecord& normItem, const KPFNormConvInfo& info);
    /// Adds a detail that goes again when its conversion is undone.
    WLXRecord insertResource(const WLXRecord& normItem, const WLXRecord& resource, double usage);
    /// Folds the item's records that insert this resource into the first of them, for a caller that has merged
    /// their details: a re-run then brings back the whole usage, in one detail.
    static void mergeInsertions(const WLXRecord& normItem, const QString& code);

    /// Records the resources and usages that were changed by hand, so that a re-run keeps them. Gives the item's live
    /// details, which it visits anyway, as liveDetails() would give them afterwards.
    WLXRecordList recordManualChanges(const WLXRecord& normItem);
    /// Gives the item its original details and description back.
    void cancelAll(const WLXRecord& normItem);
    /// Afterwards these conversions stand on the item, and no others.
    void reExecute(const WLXRecord& normItem, std::vector<KPFNormConvInfo> infos);

private:
    void restoreDetails(const WLXRecord& normItem);
    void apply(const WLXRecord& normItem, const QString& convString);
    void applyStep(const WLXRecord& normItem, const QString& step);
    void replace(const WLXRecord& normItem, const QString& codes);
    void changeUsage(const WLXRecordList& details, double change);
    void setUsage(const WLXRecord& detail, double usage);
    WLXRecord requireResource(const WLXRecord& normItem, const QString& code);

    IKPFJobService& m_job;
};
