#pragma once

#include "Host/Project/KPFProject.h"

/// The type of a norm item that stands for a single resource.
inline constexpr auto kResourceNormItem = NormItemType(300);
/// Marks the code of a resource's copy.
inline constexpr char CReproductionSign[] = "@";
/// A database's templates of additional costs, for norm and for BQ estimates.
inline constexpr const char* c_EstiAddiCostTpls[] = {"定额安装费用", "清单安装费用"};
/// A series' settings of norm pricing, which hold its installation costs too.
inline constexpr char CNormSysConfigFileName[] = "NormSysConfig.WLX";

/// The norm databases as one unit project sees them.
class KPFNormLibrary
{
public:
    using Databases = std::vector<const INormDB*>;

    explicit KPFNormLibrary(IKPFJobService& job) : m_job(job) {}

    /// The other databases of the same series.
    Databases relatedTo(const INormDB& normDB) const;
    /// The databases of the region's other series.
    Databases otherSeries(const INormDB& normDB) const;

    /// Makes the item one unit of a resource of the database.
    void fillFromResource(const WLXRecord& normItem, const INormDB& normDB, const WLXRecord& entry);
    /// Makes the item one unit of a resource that the project has.
    void fillFromResource(const WLXRecord& normItem, const WLXRecord& resource);
    /// Adds the additional costs and rules of a template to the project's.
    void applyAddiCostTemplate(const WLXModel& addiCosts);

private:
    Databases others(const INormDB& normDB, bool ofSameSeries) const;

    IKPFJobService& m_job;
};
