#pragma once

#include "Source/Import/Composition/KPFDorvaImportedResources.h"

#include <QSet>

class IKPFNormItemService;

/// The base of a detail that is a share of the machine operators' labour.
inline constexpr char kMachineLabourBase[] = "DE_JXJS_RG";

/// 1 where the detail has none.
double factorOf(const WLXRecord& detail);
void setBaseQuantities(const WLXRecord& detail, const QString& market, const QString& budget);

/// Brings the details of one norm item, and the components of its mixes, from what the library gives to what the file
/// says: rows of both take the file's usage, the others go or come.
class KPFDorvaNormResourceImporter
{
public:
    /// `sourceMixes` holds the ids of the file's resources that have components; `sources` and `uses` serve the unit
    /// project.
    KPFDorvaNormResourceImporter(IKPFJobService& job, WLXRecord sourceNorm, WLXRecord norm, KPFDorvaImportOrigin origin,
                                 const QSet<int>& sourceMixes, KPFDorvaSourceResources& sources,
                                 KPFDorvaResourceUses& uses);

    void importNormResources();

private:
    /// The file's details of the norm item, which nothing of the import changes.
    const WLXRecordList& sourceDetails() const { return m_sourceDetails; }
    WLXRecordList details() const;

    void matchRows(const WLXRecordList& sourceRows, const WLXRecordList& rows);
    void transferUsage(const WLXRecord& source, const WLXRecord& row) const;
    void transferBasedUsage(const WLXRecord& sourceResource, const WLXRecord& row, double ratio) const;
    /// Under the mix, or without one under the norm item.
    void addRows(const WLXRecordList& sourceRows, const WLXRecordList& rows, const WLXRecord& mix);
    /// `wanted` is the resource of the file's row `source`.
    void addDetail(const WLXRecord& source, const WLXRecord& wanted, const WLXRecord& resource);
    bool addShare(const WLXRecord& source, const WLXRecord& wanted, const WLXRecord& resource);
    WLXRecord appendDetail(const WLXRecord& resource, double usage);

    void syncMixedCompositions();
    void syncComposition(const WLXRecord& sourceMix, const WLXRecord& mix);

    bool isPricedWithoutDetails() const;
    /// The one detail of an ordinary norm item; empty for any other.
    WLXRecord onlyDetail() const;
    void standFor(const WLXRecord& resource);
    bool makeResourceNorm();
    /// Given the item's one detail.
    void markMixedResourceNorm(const WLXRecord& row);
    void makeResourceNormFromSource();
    void markSingleResourceNorm(const WLXRecord& row);

    IKPFJobService& m_job;
    /// Asked for each detail that the item gains.
    IKPFNormItemService& m_normItems;
    WLXRecord m_sourceNorm;
    WLXRecordList m_sourceDetails;
    WLXRecord m_norm;
    KPFDorvaImportOrigin m_origin;
    KPFDorvaSourceResources& m_sources;
    KPFDorvaResourceUses& m_uses;
    KPFDorvaImportedResources m_resources;
    const QSet<int>& m_sourceMixes;
    QList<WLXRecord> m_openMixes;
    /// Whether the item has been made a resource's.
    bool m_hasStoodFor = false;
};
