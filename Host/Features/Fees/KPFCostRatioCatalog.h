#pragma once

// The cost-ratio catalogue: the province's published ratios, filed as a tree of classes ("计价程序类", "措施项目类"),
// trades under a class, fees under a trade and, for overhead and profit, the kinds of work under the fee. A region
// decides which part of it a project sees and where a fee of the project stands in it.

#include "Host/Features/Fees/KPFFeeNames.h"

inline constexpr char ptnRatioCatalog[] = "RatioCatalog";
inline constexpr char pfnRatioCatalogID[] = "RatioCatalogID";
inline constexpr char pfnRatioKind[] = "RatioKind";
inline constexpr char pfnIsMajorTrade[] = "IsMajorTrade";
inline constexpr char c_sCostRatioCatalogFile[] = "Templates/CostRatioCatalog.WLX";

/// The first node of a view that also meets the filter; empty when none does.
WLXRecord locateInView(const WLXView& view, const QString& filter);

/// A hook that the host takes one of, through an operation of its own, rather than in a list.
template<class Hook>
class KPFHookSlot
{
public:
    void registerPlugin(Hook* hook) { m_hook = hook; }
    void unRegisterPlugin(Hook* hook)
    {
        if (m_hook == hook)
            m_hook = nullptr;
    }
    Hook* plugin() const { return m_hook; }

private:
    Hook* m_hook = nullptr;
};

// A unit project's catalogue

KPF_HOOK(IKPFJobQueryCostRatioShowFilterPlugin,
         doJobQueryCostRatioShowFilter(IKPFService* service, const WLXModel& catalog, QString& filter));
/// `row` is priced by a gross-rate template whose ratio rows are `ratios`; `kind` says why (`RatioSyncKind`).
KPF_HOOK(IKPFSynJobCostRatioPlugin, doSynJobCostRatio(const WLXRecord& row, const WLXTable& ratios, int kind));
KPF_HOOK(IKPFLocateRatioCatalogPlugin, doLocateRatioCatalog(int& kind, QString& feeName, const WLXRecord& record));
KPF_HOOK(IKPFQueryCostRatioTradePlugin,
         doQueryCostRatioTrade(const WLXRecord& ratio, const WLXRecord& other, QString& tradeName));
KPF_HOOK(IKPFCustomNewTradeRatiosRecPlugin, doCustomNewTradeRatiosRec(const WLXRecord& ratio, const WLXRecord& other));
KPF_HOOK(IKPFQueryCostRatioCatalogPlugin,
         doQueryCostRatioCatalog(WLXRecord& node, const WLXTable& table, const WLXView& view, const QString& text));
KPF_HOOK(IKPFGetFullMatchNamePlugin, doGetFullMatchName(QStringList& names));

class IKPFCostRatioFindNodePlugin
{
public:
    virtual ~IKPFCostRatioFindNodePlugin() = default;
    virtual bool doCostRatioFindNode(const QString& tradeName, const WLXRecord& node, WLXRecord& result) = 0;
};

class IKPFCostRatioServicePlugin
    : public KPFHookLists<IKPFJobQueryCostRatioShowFilterPlugin, IKPFSynJobCostRatioPlugin, IKPFCostRatioFindNodePlugin,
                          IKPFQueryCostRatioTradePlugin, IKPFQueryCostRatioCatalogPlugin, IKPFGetFullMatchNamePlugin>
{
public:
    void registerLocateRatioCatalogPlugin(IKPFLocateRatioCatalogPlugin* hook) { m_locate.registerPlugin(hook); }
    void unRegisterLocateRatioCatalogPlugin(IKPFLocateRatioCatalogPlugin* hook) { m_locate.unRegisterPlugin(hook); }
    void registerCustomNewTradeRatiosRecPlugin(IKPFCustomNewTradeRatiosRecPlugin* hook)
    {
        m_newRec.registerPlugin(hook);
    }
    void unRegisterCustomNewTradeRatiosRecPlugin(IKPFCustomNewTradeRatiosRecPlugin* hook)
    {
        m_newRec.unRegisterPlugin(hook);
    }
    IKPFLocateRatioCatalogPlugin* locateRatioCatalogPlugin() const { return m_locate.plugin(); }
    IKPFCustomNewTradeRatiosRecPlugin* customNewTradeRatiosRecPlugin() const { return m_newRec.plugin(); }
    int hookCount() const override
    {
        return KPFHookLists::hookCount() + int(bool(m_locate.plugin())) + int(bool(m_newRec.plugin()));
    }

private:
    KPFHookSlot<IKPFLocateRatioCatalogPlugin> m_locate;
    KPFHookSlot<IKPFCustomNewTradeRatiosRecPlugin> m_newRec;
};

// A bid's catalogue

KPF_HOOK(IKPFBidQueryCostRatioShowFilterPlugin,
         doBidQueryCostRatioShowFilter(IKPFService* service, const WLXModel& catalog, QString& filter));
KPF_HOOK(IKPFBidLocateRatioCatalogPlugin, doBidLocateRatioCatalog(int& kind, QString& feeName));
/// After changes made in a bid's summary have been applied to it.
KPF_HOOK(IKPFAfterApplyModifyToBidPlugin,
         doAfterApplyModifyToBid(const WLXModel& bid, const WLXModel& changes, int nodeID, bool allNodes));
KPF_HOOK(IKPFBidCustomNewTradeRatiosRecPlugin,
         doBidCustomNewTradeRatiosRec(const WLXRecord& ratio, const WLXRecord& unit));

class IKPFBidCostRatioFindNodePlugin
{
public:
    virtual ~IKPFBidCostRatioFindNodePlugin() = default;
    virtual bool doBidCostRatioFindNode(const QString& tradeName, const WLXRecord& node, WLXRecord& result) = 0;
};

class IKPFBidCostRatioServicePlugin
    : public KPFHookLists<IKPFBidQueryCostRatioShowFilterPlugin, IKPFBidCostRatioFindNodePlugin,
                          IKPFAfterApplyModifyToBidPlugin, IKPFQueryCostRatioCatalogPlugin>
{
public:
    void registerBidLocateRatioCatalogPlugin(IKPFBidLocateRatioCatalogPlugin* hook) { m_locate.registerPlugin(hook); }
    void unRegisterBidLocateRatioCatalogPlugin(IKPFBidLocateRatioCatalogPlugin* hook)
    {
        m_locate.unRegisterPlugin(hook);
    }
    void registerBidCustomNewTradeRatiosRecPlugin(IKPFBidCustomNewTradeRatiosRecPlugin* hook)
    {
        m_newRec.registerPlugin(hook);
    }
    void unRegisterBidCustomNewTradeRatiosRecPlugin(IKPFBidCustomNewTradeRatiosRecPlugin* hook)
    {
        m_newRec.unRegisterPlugin(hook);
    }
    IKPFBidLocateRatioCatalogPlugin* bidLocateRatioCatalogPlugin() const { return m_locate.plugin(); }
    IKPFBidCustomNewTradeRatiosRecPlugin* bidCustomNewTradeRatiosRecPlugin() const { return m_newRec.plugin(); }
    int hookCount() const override
    {
        return KPFHookLists::hookCount() + int(bool(m_locate.plugin())) + int(bool(m_newRec.plugin()));
    }

private:
    KPFHookSlot<IKPFBidLocateRatioCatalogPlugin> m_locate;
    KPFHookSlot<IKPFBidCustomNewTradeRatiosRecPlugin> m_newRec;
};

// A bid's cost analysis

/// The host's layouts of the cost analysis: a reviewer's, one of a BQ estimate, one of a norm estimate.
inline constexpr char c_sRQZlbic[] = "Bid\\RQZ_lookbidcost.WLF";
inline constexpr char c_sQMRHlbc[] = "Bid\\QMRH_lookbidcost.WLF";
inline constexpr char c_sNormEstilbc[] = "Bid\\NormEsti_lookbidcost.WLF";

/// The codes by which the host lays a bid's cost analysis out: the rules of the bid (1 the 2006 rules, 4 the 2018
/// rules) and the kind of its BQ file (2 one by the region's trade types).
struct KPFBidAnalysisCodes
{
    explicit KPFBidAnalysisCodes(const IKPFBidService& bid);

    int series = 0;
    int bqFile = 0;
};
inline constexpr int c_nBidSeries2006 = 1;
inline constexpr int c_nBidSeries2018 = 4;
inline constexpr int c_nBidBQFileRegionType3 = 2;

class IKPFQueryBidAnalysisGridWLFFilePlugin
{
public:
    virtual ~IKPFQueryBidAnalysisGridWLFFilePlugin() = default;
    virtual QString doQueryBidAnalysisGridWLFFile() = 0;
};

class IKPFAddRegionTradeTotalPlugin
{
public:
    virtual ~IKPFAddRegionTradeTotalPlugin() = default;
    virtual bool doAddRegionTradeTotal(const WLXTable& analysis, const WLXTable& trades) = 0;
};

class IKPFBidCostServicePlugin
    : public KPFHookLists<IKPFQueryBidAnalysisGridWLFFilePlugin, IKPFAddRegionTradeTotalPlugin>
{};

/// The catalogue as one project sees it: a unit project asks its region's job hooks, a bid its bid hooks.
class IKPFCostRatioCatalogService
{
public:
    explicit IKPFCostRatioCatalogService(IKPFJobService& job);
    explicit IKPFCostRatioCatalogService(IKPFBidService& bid);

    /// Read on first use; a missing or damaged file throws and names it.
    WLXModel catalog();
    WLXTable nodes() { return catalog().table(ptnRatioCatalog); }
    /// The part of the catalogue that the project is shown.
    WLXView view();
    /// The fee's name as the catalogue files it, and the class in which it lies.
    std::pair<QString, RatioCatalogKind> locate(const QString& feeName);
    /// The class node of the view under the root that the region chooses; empty for an unknown class.
    WLXRecord classNode(RatioCatalogKind kind, const QString& tradeName = {});
    /// The node whose ratio a fee of this trade takes; empty when the catalogue has none.
    WLXRecord findFee(const QString& tradeName, const QString& feeName);
    /// The trade under which a ratio is looked up: that of a trade's ratios, or of the row that holds the ratio.
    QString tradeNameOf(const WLXRecord& tradeRatios, const WLXRecord& row);
    /// The names that a search must match whole.
    QStringList fullMatchNames();
    /// Nodes of the view whose name holds the text, or equals it when it is a full-match name.
    WLXRecordList search(const QString& text);

    /// A trade takes over the ratios that a row's gross-rate template now holds.
    void synchroniseTradeRatios(const WLXRecord& row, RatioSyncKind kind);
    /// Lets the region mark a trade's new ratio record; `unit` holds a bid's unit project options.
    void newTradeRatios(const WLXRecord& tradeRatios, const WLXRecord& unit = {});

private:
    IKPFService& m_project;
    IKPFJobService* m_job = nullptr;
    IKPFBidService* m_bid = nullptr;
    WLXModel m_catalog;
};
