#pragma once

#include "Host/Project/KPFProject.h"

class IKPFStandardBQService;

/// Copying rows when the standard BQ, or a project, replaces one row by another.
class KPFStandardReplaceUtils
{
public:
    /// The source's values into the target's fields of the same names, except the named ones and the calculated
    /// ones. Keep key: the target keeps its own id; with tag: it takes the source's transient tag too; only shared: a
    /// field that the source lacks is left alone, else it is set null.
    static void assignRecordOnlyValue(const WLXRecord& source, const WLXRecord& target, const QStringList& skipped,
                                      bool keepKey, bool withTag, bool onlyShared);
};

/// The rows of one source job for a region's table and its detail table.
struct KPFStandardBQEntry
{
    int key = 0;
    WLXRecordList masters;
    WLXRecordList details;
};
using KPFStandardBQTables = QMap<QString, QList<KPFStandardBQEntry>>;
/// For each source job, by its key: its resource ids to those of the standard job.
using KPFStandardBQResourceMaps = QMap<int, QHash<int, int>>;

/// What a region adds to the standard BQ (标准清单): the part of an item's key that is its own.
class IKPFStandardBQRegionRelationPlugin
{
public:
    virtual ~IKPFStandardBQRegionRelationPlugin() = default;
    virtual QString getRegionRelationCode(const WLXRecord& item) = 0;
};

/// Its tables and settings while the standard job is built from the source jobs.
class IKPFStandardBQRegionBuildPlugin
{
public:
    virtual ~IKPFStandardBQRegionBuildPlugin() = default;
    virtual void copyRiskScope(IKPFJobService* source) = 0;
    virtual void getRegionTableRelations(QMap<QString, QString>& relations) = 0;
    virtual void buildRegionTables(const KPFStandardBQTables& tables, const KPFStandardBQResourceMaps& resources,
                                   WLXRecordList& created) = 0;
};

/// Its tables while the standard job is applied to a unit project.
class IKPFStandardBQRegionApplyPlugin
{
public:
    virtual ~IKPFStandardBQRegionApplyPlugin() = default;
    virtual void dealJobAfterApplyStd(const WLXModel& model, IKPFJobService* target) = 0;
    virtual void getRegionApplyTableNames(QStringList& names) = 0;
    virtual void applyRegionTables(IKPFJobService* target, const WLXModel& standard,
                                   const QMap<QString, WLXRecordList>& saved, const QHash<int, int>& resources,
                                   WLXRecordList& created) = 0;
};

/// The host's bases, which keep the service and do nothing of their own.
class KPFBaseStandardBQRegionPlugin
{
public:
    explicit KPFBaseStandardBQRegionPlugin(IKPFStandardBQService* service) : m_service(service) {}
    virtual ~KPFBaseStandardBQRegionPlugin() = default;
    IKPFStandardBQService* getStandardBQService() const { return m_service; }

private:
    IKPFStandardBQService* m_service;
};

class KPFBaseStandardBQRegionRelationPlugin : public KPFBaseStandardBQRegionPlugin,
                                              public IKPFStandardBQRegionRelationPlugin
{
public:
    using KPFBaseStandardBQRegionPlugin::KPFBaseStandardBQRegionPlugin;
    QString getRegionRelationCode(const WLXRecord& /*item*/) override { return {}; }
};

class KPFBaseStandardBQRegionBuildPlugin : public KPFBaseStandardBQRegionPlugin, public IKPFStandardBQRegionBuildPlugin
{
public:
    using KPFBaseStandardBQRegionPlugin::KPFBaseStandardBQRegionPlugin;
    void copyRiskScope(IKPFJobService* /*source*/) override {}
    void getRegionTableRelations(QMap<QString, QString>& /*relations*/) override {}
    void buildRegionTables(const KPFStandardBQTables& /*tables*/, const KPFStandardBQResourceMaps& /*resources*/,
                           WLXRecordList& /*created*/) override
    {
    }
};

class KPFBaseStandardBQRegionApplyPlugin : public KPFBaseStandardBQRegionPlugin, public IKPFStandardBQRegionApplyPlugin
{
public:
    using KPFBaseStandardBQRegionPlugin::KPFBaseStandardBQRegionPlugin;
    void dealJobAfterApplyStd(const WLXModel& /*model*/, IKPFJobService* /*target*/) override {}
    void getRegionApplyTableNames(QStringList& /*names*/) override {}
    void applyRegionTables(IKPFJobService* /*target*/, const WLXModel& /*standard*/,
                           const QMap<QString, WLXRecordList>& /*saved*/, const QHash<int, int>& /*resources*/,
                           WLXRecordList& /*created*/) override
    {
    }
};

/// The bid's feature that holds the region's three plug-ins. It owns none of them.
class IKPFStandardBQServicePlugin : public virtual IZKRServicePlugin
{
public:
    void addRelationPlugin(IKPFStandardBQRegionRelationPlugin* plugin) { add(m_relations, plugin); }
    void addBuildPlugin(IKPFStandardBQRegionBuildPlugin* plugin) { add(m_builds, plugin); }
    void addApplyPlugin(IKPFStandardBQRegionApplyPlugin* plugin) { add(m_applies, plugin); }
    void removeRelationPlugin(IKPFStandardBQRegionRelationPlugin* plugin) { remove(m_relations, plugin); }
    void removeBuildPlugin(IKPFStandardBQRegionBuildPlugin* plugin) { remove(m_builds, plugin); }
    void removeApplyPlugin(IKPFStandardBQRegionApplyPlugin* plugin) { remove(m_applies, plugin); }

    const std::vector<IKPFStandardBQRegionRelationPlugin*>& relations() const { return m_relations; }
    const std::vector<IKPFStandardBQRegionBuildPlugin*>& builds() const { return m_builds; }
    const std::vector<IKPFStandardBQRegionApplyPlugin*>& applies() const { return m_applies; }
    int hookCount() const override { return int(m_relations.size() + m_builds.size() + m_applies.size()); }

private:
    template<class Plugin>
    static void add(std::vector<Plugin*>& list, Plugin* plugin)
    {
        if (plugin && std::find(list.begin(), list.end(), plugin) == list.end())
            list.push_back(plugin);
    }
    template<class Plugin>
    static void remove(std::vector<Plugin*>& list, Plugin* plugin)
    {
        list.erase(std::remove(list.begin(), list.end(), plugin), list.end());
    }

    std::vector<IKPFStandardBQRegionRelationPlugin*> m_relations;
    std::vector<IKPFStandardBQRegionBuildPlugin*> m_builds;
    std::vector<IKPFStandardBQRegionApplyPlugin*> m_applies;
};

class KPFStandardBQUtils
{
public:
    /// Copies the values of the fields that both records have; the flags are the host's and change nothing here.
    static void assignRecord(const WLXRecord& source, const WLXRecord& target, bool keepID, bool withDetails,
                             bool onlyValues);
    /// Adds the resource's code to the material's list of related codes.
    static void appendRelatedResCode(const WLXRecord& material, const WLXRecord& resource);
};

class KPFMaterialForEvaluationUtils
{
public:
    /// A material linked by its resources takes their quantity.
    static void syncEvaluateMaterial(const WLXRecordList& resources, const WLXRecord& material, int relationshipType,
                                     bool recalculate, IKPFJobService* job);
    /// Lists the codes of the resources that the material's link records still reach, in their order.
    static void rebuildCode(const WLXRecordList& links, const WLXRecord& material);
};

/// The standard BQ of a bid: one standard job built from the BQ and measures of chosen unit projects, which is then
/// applied back onto unit projects so that their BQ items read alike.
class IKPFStandardBQService
{
public:
    explicit IKPFStandardBQService(IKPFBidService& bid) : m_bid(bid) {}
    ~IKPFStandardBQService();

    /// Null before the first build.
    IKPFJobService* standardJob() const { return m_standard.get(); }
    /// The job whose settings the standard takes: the first source job.
    IKPFJobService* referenceJob() const { return m_reference; }

    void build(const std::vector<IKPFJobService*>& sources);
    /// Gives the target's BQ and measure items the standard's descriptions, brings in the standard's measure items
    /// that it lacks, and its region tables. Throws before a build.
    void apply(IKPFJobService& target);

private:
    IKPFStandardBQServicePlugin& plugin() const { return m_bid.plugin<IKPFStandardBQServicePlugin>(); }
    QString keyOf(const WLXRecord& item) const;
    void applyMeasures(const WLXModel& standard, const WLXModel& target) const;

    IKPFBidService& m_bid;
    std::unique_ptr<IKPFJobService> m_standard;
    IKPFJobService* m_reference = nullptr;
};
