#pragma once

#include "Host/Plugin/ZKRService.h"
#include "Host/Project/KPFContext.h"
#include "Host/Project/KPFHistory.h"

#include <map>
#include <typeindex>

/// A line of a project's operation log, which lasts while the project is open.
struct KPFOperation
{
    QString text;
    QString detail;
};

/// An open project, bid or unit project: its model and the values that the host holds about it.
class IKPFService : public IZKRService
{
public:
    IKPFContextService& context() const { return m_context; }
    WLXModel model() const { return m_model; }
    WLXPropTable option() const;

    /// Fixed when the project is made; the option table has an estimate type of its own.
    KPFEstiType estiType() const;
    PricingMode pricingMode() const;
    ProjectType projectType() const;
    int mainNormDBID() const;
    /// Null when the installation lacks it.
    INormDBInfo* mainNormDB() const { return m_context.normDBList().findNormDB(mainNormDBID()); }
    TaxMethod taxMethod() const;
    bool isVat() const { return taxMethod() == TaxMethod::GeneralVat || taxMethod() == TaxMethod::VatShownAsSimple; }
    /// The price of the whole project.
    virtual double total() const = 0;

    /// Integers that are saved with the project; one never written reads as 0.
    int property(const QString& group, const QString& key) const;
    void setProperty(const QString& group, const QString& key, int value);

    OperationState operationState() const { return m_operationState; }
    void setOperationState(OperationState state) { m_operationState = state; }
    void logOperation(const QString& text, const QString& detail = {}) { m_operationLog.push_back({text, detail}); }
    const std::vector<KPFOperation>& operationLog() const { return m_operationLog; }

protected:
    IKPFService(IKPFContextService& context, WLXModel model, IZKRService* parent);

    WLXPropTable values() const;

    template<class Feature, class Owner>
    Feature& feature(Owner& owner)
    {
        std::shared_ptr<void>& slot = m_features[typeid(Feature)];
        if (!slot)
            slot = std::make_shared<Feature>(owner);
        return *static_cast<Feature*>(slot.get());
    }
    /// For the destructor of the most derived class.
    void stop();

private:
    IKPFContextService& m_context;
    WLXModel m_model;
    OperationState m_operationState = OperationState::Idle;
    std::vector<KPFOperation> m_operationLog;
    std::map<std::type_index, std::shared_ptr<void>> m_features;
};

/// A unit project: one trade's work on one building.
class IKPFJobService : public IKPFService
{
public:
    /// A job that belongs to no bid has neither a bid nor a node.
    IKPFJobService(IKPFContextService& context, WLXModel model, IKPFBidService* bid = nullptr, WLXRecord node = {});
    ~IKPFJobService() override;

    IKPFBidService* bid() const;
    WLXRecord bidNode() const { return m_node; }

    FileKind fileKind() const;
    JobMode jobMode() const;
    int jobVersion() const;
    /// The place whose prices the job uses, such as a city.
    QString location() const;
    double total() const override;

    /// The job's one instance of a host service, made on first use from the job.
    template<class Service>
    Service& service()
    {
        return feature<Service>(*this);
    }

private:
    WLXRecord m_node;
};

/// A bid: a tree of buildings and unit projects, kept in one file.
class IKPFBidService : public IKPFService
{
public:
    IKPFBidService(IKPFContextService& context, WLXModel model);
    ~IKPFBidService() override;

    /// Throws a KPFException that names the file.
    static std::unique_ptr<IKPFBidService> open(IKPFContextService& context, const QString& path);
    /// Whether the file holds a bid, whatever its name: tells a bid saved without its extension from an e-bid.
    static bool isBidFile(const QString& path);
    /// Whether a bid of this process has the file open.
    static bool isOpened(const QString& path);
    /// A failure throws, and leaves the old file whole and the bid marked as changed.
    void save(const QString& path);
    /// What save() writes, for a bid model and the models of its unit projects by their nodes' ids.
    static QByteArray fileContent(const WLXModel& bid, const std::vector<std::pair<int, WLXModel>>& units);
    QString filePath() const { return m_filePath; }
    bool isModified() const { return revisions() != m_savedRevisions; }
    /// After changes that the saved file can do without, such as the choices of an e-bid export.
    void markUnmodified() { m_savedRevisions = revisions(); }

    WLXPropTable bidOption() const;
    ProductRole productRole() const;
    QString interfaceStandard() const;
    int bidKindCode() const;
    double total() const override;

    WLXRecord rootNode() const;
    /// The node that the window in front is about (a building of the building summary); empty when none is.
    WLXRecord currentNode() const { return m_currentNode; }
    void setCurrentNode(const WLXRecord& node) { m_currentNode = node; }
    WLXRecord addBuilding(const QString& name);
    /// Adds a node below the parent, and starts a job on the model. In a bid that keeps its history, undoing the
    /// step takes the node away again and redoing it brings the same unit project back.
    IKPFJobService& addUnitProject(const WLXRecord& parentNode, const QString& name, const WLXModel& jobModel);
    /// Deletes the unit project's node. A bid that keeps its history keeps the unit project aside, as its node may come
    /// back by undo; any other bid closes it.
    void removeUnitProject(const WLXRecord& node);
    /// Closes a unit project that could not be made whole and deletes its node, for good: no undo brings it back.
    void abandonUnitProject(const WLXRecord& node);
    /// Null for a node that is no unit project, or is no longer in the bid.
    IKPFJobService* job(int nodeID) const;
    /// In the order of their nodes.
    std::vector<IKPFJobService*> jobs() const;
    /// The names of the node and of the nodes above it, the bid's first; empty for no node.
    QString nodePath(int nodeID, QChar separator) const;

    template<class Service>
    Service& service()
    {
        return feature<Service>(*this);
    }

    /// The user's undo and redo over the bid and its unit projects, empty until keepHistory().
    KPFHistory& history() { return m_history; }
    /// From now on, each user action can be undone. Adding or removing a unit project forgets what was kept.
    void keepHistory();

private:
    IKPFJobService& startJob(const WLXRecord& node, const WLXModel& jobModel);
    std::vector<quint64> revisions() const;

    std::map<int, std::unique_ptr<IKPFJobService>> m_jobs;
    QString m_filePath;
    std::vector<quint64> m_savedRevisions;
    KPFHistory m_history;
    bool m_keepsHistory = false;
    WLXRecord m_currentNode;
};

// A project and its project service are one object here.
using IKPFProjectService = IKPFService;
using IKPFJobProjectService = IKPFJobService;
using IKPFBidProjectService = IKPFBidService;

/// Puts a project into an operation state for its own lifetime.
class [[nodiscard]] KPFOperationScope
{
public:
    KPFOperationScope(IKPFService& service, OperationState state)
        : m_service(service), m_previous(service.operationState())
    {
        service.setOperationState(state);
    }
    ~KPFOperationScope() { m_service.setOperationState(m_previous); }
    Q_DISABLE_COPY_MOVE(KPFOperationScope)

private:
    IKPFService& m_service;
    OperationState m_previous;
};
