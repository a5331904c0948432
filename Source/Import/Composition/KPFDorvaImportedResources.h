#pragma once

#include "Host/Project/KPFProject.h"
#include "Source/Import/Composition/KPFDorvaImportOrigin.h"

#include <unordered_map>

// Adjustment resources of the province's norms, which stand for a sum of money or a share of a cost.
inline constexpr char kSundryMaterials[] = "0000A33B01CM";
inline constexpr char kSundryCosts[] = "0000A37B01CM";

bool isPercent(const WLXRecord& resource);
/// Whether the resource's code holds one of these.
bool hasCode(const WLXRecord& resource, std::initializer_list<const char*> codes);
/// A change of an item's labour, material or machine cost by a sum.
bool isCostAdjustment(const WLXRecord& resource);
WLXRecordList componentsOf(const WLXRecord& mix);
void copyPrices(const WLXRecord& source, const WLXRecord& resource);
/// Of the file's resources that a project's resource may stand for, the one whose price it has, else the first.
/// Other makers use one code for several prices.
WLXRecord sourceOfPrice(const WLXRecordList& sources, const WLXRecord& resource, KPFDorvaImportOrigin origin);

/// What the import reads of a resource of the file for each detail that names it.
struct KPFDorvaSourceResource
{
    QString code;
    bool isPercent = false;
    WLXValue marketRate;
    WLXValue budgetRate;
};

/// The file's resources as the import reads them. Nothing of the import changes them, and each is named by many
/// details, so each is read once per unit project.
class KPFDorvaSourceResources
{
public:
    /// Stays valid while the set lives.
    const KPFDorvaSourceResource& of(const WLXRecord& resource);
    void clear() { m_read.clear(); }

private:
    struct Hash
    {
        size_t operator()(const WLXRecord& record) const { return qHash(record); }
    };

    std::unordered_map<WLXRecord, KPFDorvaSourceResource, Hash> m_read;
};

/// Finds or makes the project's resource for a resource of the file.
class KPFDorvaImportedResources
{
public:
    KPFDorvaImportedResources(IKPFJobService& job, const INormDB* normDB, KPFDorvaImportOrigin origin,
                              KPFDorvaSourceResources& sources)
        : m_job(job), m_normDB(normDB), m_origin(origin), m_sources(sources),
          m_resources(job.model().table(ptnResource))
    {
    }

    /// The code without the suffix that marks a copy.
    QString resourceCodeKey(const WLXRecord& resource) const;
    QString resourceCodeKey(const QString& code) const;
    /// Makes the row's resource that of the file, which is the same or a copy of it.
    void syncMatchedResource(const WLXRecord& source, const WLXRecord& row);
    WLXRecord findOrCreateProjectResource(const WLXRecord& source);
    /// Empty when the norm's database lacks the code.
    WLXRecord insertFromDatabase(const QString& code);

private:
    WLXRecord copyAs(const WLXRecord& resource, const WLXRecord& source);
    WLXRecord findProjectResource(const QString& code, double price) const;
    WLXRecord createProjectResource(const QString& code, const WLXRecord& source);
    void copyResourceFields(const WLXRecord& source, const WLXRecord& resource) const;
    bool shouldCopyPrice(const WLXRecord& source) const;
    bool shouldCopyPrice(const KPFDorvaSourceResource& source) const;
    void fillFromDatabase(const WLXRecord& resource) const;

    IKPFJobService& m_job;
    const INormDB* m_normDB;
    KPFDorvaImportOrigin m_origin;
    KPFDorvaSourceResources& m_sources;
    WLXTable m_resources;
};
