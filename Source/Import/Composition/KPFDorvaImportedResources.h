#pragma once

#include "Host/Project/KPFProject.h"
#include "Source/Entry/Common/KPFDorvaExport.h"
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

/// Whether the project's resources are in use, as their field `IsRefered` tells: a resource is in use while a detail
/// or a mix's component names it. The import asks that for every detail it adds, and adds those details itself, so it
/// keeps a row that it added for each resource: while that row stands in its table and names the resource, the
/// resource is in use without counting every row that names it. Rows are kept only while the field counts exactly
/// such rows; any other answer comes from the field itself.
class KPF_DORVA_EXPORT KPFDorvaResourceUses
{
public:
    /// Serves the resources of the model's unit project and forgets every row kept before.
    void reset(const WLXModel& model);
    /// The row of a detail or a component, which names the resource.
    void note(const WLXRecord& resource, const WLXRecord& row);
    bool isReferred(const WLXRecord& resource);

private:
    struct Hash
    {
        size_t operator()(const WLXRecord& record) const { return qHash(record); }
    };
    struct Use
    {
        WLXTable table;
        WLXRecord row;
    };

    bool m_countsRows = false;
    std::unordered_map<WLXRecord, Use, Hash> m_rows;
};

/// Finds or makes the project's resource for a resource of the file.
class KPFDorvaImportedResources
{
public:
    KPFDorvaImportedResources(IKPFJobService& job, const INormDB* normDB, KPFDorvaImportOrigin origin,
                              KPFDorvaSourceResources& sources, KPFDorvaResourceUses& uses)
        : m_job(job), m_normDB(normDB), m_origin(origin), m_sources(sources), m_uses(uses),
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
    KPFDorvaResourceUses& m_uses;
    WLXTable m_resources;
};
