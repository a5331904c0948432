/*
 * Finds fees in the cost-ratio catalogue on behalf of either a job or a bid, whichever the service
 * was built with. The catalogue file is loaded once and kept, while the view on it is filtered
 * anew for each request by the plugins. Looking up a fee first settles its name and class, then
 * searches below that class, then the whole view, and finally lets the plugins put another node in
 * place of the one found. Where m_job is null, methods either turn to m_bid or do without a
 * plugin's answer.
 */
#include "Host/Features/Fees/KPFCostRatioCatalog.h"

#include "Host/Engine/WLXFilter.h"

namespace {

// The names must equal the descriptions in the catalogue, since classNode searches by them. An
// unknown kind gives an empty name, which classNode takes as no class.
QString classNameOf(RatioCatalogKind kind)
{
    switch (kind) {
    case RatioCatalogKind::PricingProcedure:
        return "计价程序类";
    case RatioCatalogKind::Measures:
        return "措施项目类";
    case RatioCatalogKind::Unknown:
        break;
    }
    return {};
}

} // namespace

WLXRecord locateInView(const WLXView& view, const QString& filter)
{
    const QString shown = view.filter();
    // The search runs on the whole table, so the view's own filter has to be joined in. The
    // brackets keep an "or" within its side: "A or B" with "C" gives "(A or B) and (C)", whereas
    // without them B and C would bind first.
    return view.table().locateEx(shown.trimmed().isEmpty() ? filter : '(' + shown + ") and (" + filter + ')');
}

KPFBidAnalysisCodes::KPFBidAnalysisCodes(const IKPFBidService& bid)
{
    const WLXPropTable values = bid.model().findTable(ptnProjectValues);
    series = values.asInteger("BidSeriesCode");
    bqFile = values.asInteger("BQFileCode");
}

// Only the address of the job is kept, so the job must outlive the service.
IKPFCostRatioCatalogService::IKPFCostRatioCatalogService(IKPFJobService& job) : m_project(job), m_job(&job) {}

IKPFCostRatioCatalogService::IKPFCostRatioCatalogService(IKPFBidService& bid) : m_project(bid), m_bid(&bid) {}

WLXModel IKPFCostRatioCatalogService::catalog()
{
    if (!m_catalog) {
        const QString path = m_project.context().installationPath() + c_sCostRatioCatalogFile;
        const WLXModel model = KPFShareWLXUtils::loadWLXModel(path);
        if (!model.findTable(ptnRatioCatalog))
            throw KPFException(QString("费率库“%1”已损坏：缺少表“%2”。").arg(path, ptnRatioCatalog));
        // Kept only after the check, so a damaged file throws again on the next call instead of
        // being served from memory.
        m_catalog = model;
    }
    return m_catalog;
}

WLXView IKPFCostRatioCatalogService::view()
{
    // The filter stays empty when no plugin fills it in, and the view then has no restriction of
    // its own.
    QString filter;
    if (m_job) {
        m_job->plugin<IKPFCostRatioServicePlugin>().call(
            &IKPFJobQueryCostRatioShowFilterPlugin::doJobQueryCostRatioShowFilter, &m_project, catalog(), filter);
    } else {
        m_bid->plugin<IKPFBidCostRatioServicePlugin>().call(
            &IKPFBidQueryCostRatioShowFilterPlugin::doBidQueryCostRatioShowFilter, &m_project, catalog(), filter);
    }
    return nodes().createView(filter);
}

std::pair<QString, RatioCatalogKind> IKPFCostRatioCatalogService::locate(const QString& feeName)
{
    // Without a plugin the fee keeps its name and its class stays unknown, which leads findFee to
    // search the whole view.
    int kind = int(RatioCatalogKind::Unknown);
    QString name = feeName;
    if (m_job) {
        if (auto* hook = m_job->plugin<IKPFCostRatioServicePlugin>().locateRatioCatalogPlugin())
            hook->doLocateRatioCatalog(kind, name, {});
    } else if (auto* hook = m_bid->plugin<IKPFBidCostRatioServicePlugin>().bidLocateRatioCatalogPlugin()) {
        hook->doBidLocateRatioCatalog(kind, name);
    }
    return {name, RatioCatalogKind(kind)};
}

WLXRecord IKPFCostRatioCatalogService::classNode(RatioCatalogKind kind, const QString& tradeName)
{
    const QString name = classNameOf(kind);
    if (name.isEmpty())
        return {};
    const WLXView shown = view();
    // Each root of the catalogue has the class; the region says under which root the project looks.
    WLXRecord node = locateInView(shown, wlxFilter("Description = '%1'", name));
    if (!node)
        return {};
    // The node found so far is only the first with that description; the plugin gets it along with
    // the trade to settle on the right root.
    if (m_job) {
        m_job->plugin<IKPFCostRatioServicePlugin>().call(&IKPFQueryCostRatioCatalogPlugin::doQueryCostRatioCatalog,
                                                         node, nodes(), shown, tradeName);
    } else {
        m_bid->plugin<IKPFBidCostRatioServicePlugin>().call(&IKPFQueryCostRatioCatalogPlugin::doQueryCostRatioCatalog,
                                                            node, nodes(), shown, tradeName);
    }
    return node;
}

WLXRecord IKPFCostRatioCatalogService::findFee(const QString& tradeName, const QString& feeName)
{
    const auto [name, kind] = locate(feeName);
    const WLXView shown = view();
    // The same fee stands under several trades, classes and roots; the region then moves the node to the right one.
    WLXRecord node;
    // A fee stands under a trade of the class, or one level deeper under a group of fees.
    if (const WLXRecord inClass = classNode(kind, tradeName))
        node = locateInView(
            shown, wlxFilter("(Description = '%1') and ((~PID.PID = %2) or (~PID.~PID.PID = %2))", name, inClass.id()));
    // Reached when the class is unknown or not shown, or when the fee does not stand below it; the
    // first node of that name in the view is then taken.
    if (!node)
        node = locateInView(shown, wlxFilter("Description = '%1'", name));
    if (!node)
        return {};

    // Starting from the node itself makes it the answer when no plugin is registered.
    WLXRecord result = node;
    if (m_job) {
        auto& hooks = m_job->plugin<IKPFCostRatioServicePlugin>();
        // Looping over a copy of the list keeps the loop valid if a plugin changes the
        // registrations while it runs.
        for (IKPFCostRatioFindNodePlugin* hook : std::vector(hooks.hooks<IKPFCostRatioFindNodePlugin>()))
            hook->doCostRatioFindNode(tradeName, node, result);
    } else {
        auto& hooks = m_bid->plugin<IKPFBidCostRatioServicePlugin>();
        for (IKPFBidCostRatioFindNodePlugin* hook : std::vector(hooks.hooks<IKPFBidCostRatioFindNodePlugin>()))
            hook->doBidCostRatioFindNode(tradeName, node, result);
    }
    return result;
}

QString IKPFCostRatioCatalogService::tradeNameOf(const WLXRecord& tradeRatios, const WLXRecord& row)
{
    QString name;
    if (m_job) {
        m_job->plugin<IKPFCostRatioServicePlugin>().call(&IKPFQueryCostRatioTradePlugin::doQueryCostRatioTrade,
                                                         tradeRatios, row, name);
    }
    // The fallback serves bids as well, for which no plugin is asked. With neither a plugin's name
    // nor a ratio record the result is empty.
    if (name.isEmpty() && tradeRatios)
        name = tradeRatios.masterRecord(pfnTradeSummaryID).asString(pfnDescription);
    return name;
}

QStringList IKPFCostRatioCatalogService::fullMatchNames()
{
    QStringList names;
    if (m_job)
        m_job->plugin<IKPFCostRatioServicePlugin>().call(&IKPFGetFullMatchNamePlugin::doGetFullMatchName, names);
    return names;
}

WLXRecordList IKPFCostRatioCatalogService::search(const QString& text)
{
    const QString wanted = text.trimmed();
    // Names that the plugins list must match the whole description, others only a part of it. For
    // a bid the list is empty, so a part is always enough; blank text is then part of every
    // description and returns the whole view.
    const bool whole = fullMatchNames().contains(wanted);
    WLXRecordList found;
    for (const WLXRecord& node : view().records()) {
        const QString name = node.asString(pfnDescription);
        if (whole ? name == wanted : name.contains(wanted))
            found.add(node);
    }
    return found;
}

void IKPFCostRatioCatalogService::synchroniseTradeRatios(const WLXRecord& row, RatioSyncKind kind)
{
    if (!m_job || !row)
        return;
    // A row without the field, or without a linked template, still reaches the plugin, but with an
    // empty table handle, so implementations must expect one.
    const WLXRecord grossRate =
        row.hasField(pfnGrossRateTempletID) ? row.masterRecord(pfnGrossRateTempletID) : WLXRecord();
    const WLXTable ratios = grossRate ? grossRate.asTable(pfnTempletDetail) : WLXTable();
    m_job->plugin<IKPFCostRatioServicePlugin>().call(&IKPFSynJobCostRatioPlugin::doSynJobCostRatio, row, ratios,
                                                     int(kind));
}

// The record is left as it is unless a plugin is registered; this method sets nothing by itself.
void IKPFCostRatioCatalogService::newTradeRatios(const WLXRecord& tradeRatios, const WLXRecord& unit)
{
    if (m_job) {
        if (auto* hook = m_job->plugin<IKPFCostRatioServicePlugin>().customNewTradeRatiosRecPlugin())
            hook->doCustomNewTradeRatiosRec(tradeRatios, unit);
    } else if (auto* hook = m_bid->plugin<IKPFBidCostRatioServicePlugin>().bidCustomNewTradeRatiosRecPlugin()) {
        hook->doBidCustomNewTradeRatiosRec(tradeRatios, unit);
    }
}
