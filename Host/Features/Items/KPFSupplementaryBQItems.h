#pragma once

#include "Host/Project/KPFProject.h"

/// What the user writes of a supplementary BQ item (补充清单).
struct KPFSupplementaryBQItem
{
    QString code;
    QString description;
    QString unit;
    QString spec;
};

/// The supplementary items of a unit project as its region codes them: the code proposed for a new one, whether a
/// code names a standard item (whose name and unit are the library's, not the user's), and the check of one before it
/// is written. `job.service<KPFSupplementaryBQItems>()`.
class KPFSupplementaryBQItems
{
public:
    explicit KPFSupplementaryBQItems(IKPFJobService& job) : m_job(job) {}

    /// Shown beside the code, as rich text; empty where the region says nothing.
    QString tip() const;
    /// The region's beginning of a supplementary code, then the system code of the item before (the first of the
    /// national list when there is none) as the region adjusts it, then the first number of it that no item has.
    QString proposedCode(const WLXRecord& previous) const;
    /// The library's item when the code names a standard one; empty otherwise.
    WLXRecord standardItem(const QString& code) const;
    /// Writes the item into the BQ item as one update. Throws a KPFException that says what is wrong, and leaves the
    /// BQ item as it was.
    void write(const WLXRecord& bqItem, const KPFSupplementaryBQItem& item) const;

private:
    /// The code split into the additional code that stands apart and the code proper.
    std::pair<QString, QString> standardCode(const QString& code, WLXRecord& standard) const;
    QString prefix() const;

    IKPFJobService& m_job;
};

/// Puts a standard item of the library in place of the BQ item, as one update: its code, name and unit, while the
/// item keeps its quantity, features and norm items. The region is told before and after and says whether the item is
/// numbered anew; kept, its number stays unless another item of the new code has it.
void replaceBQItem(IKPFJobService& job, const WLXRecord& bqItem, const WLXRecord& standard);
