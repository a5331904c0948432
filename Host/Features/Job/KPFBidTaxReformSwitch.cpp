/*
 * Switches a bid, or one unit project, to a tax adjustment file. Both run methods follow the same
 * path: the chosen id must be among the records that adjustments gives after the region's hook has
 * seen the filter, then the options are written, then each resource gets the ratio of its cost
 * type. Nothing is written before the checks have passed, and the changes count only once their
 * update guards are committed.
 */
#include "Host/Features/Job/KPFBidTaxReformSwitch.h"

#include "Host/Engine/WLXFilter.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Project/KPFHistory.h"

#include <QHash>
#include <algorithm>
#include <deque>

namespace {

IKPFOtherFunctionServicePlugin& hooksOf(IKPFBidService& bid)
{
    return bid.plugin<IKPFOtherFunctionServicePlugin>();
}

// The tax method is written in every case, the adjustment id only where the option table has a
// field for it.
void moveOptions(IKPFService& project, TaxMethod method, int adjustmentID)
{
    const WLXPropTable option = project.option();
    option.setValue(pfnTaxMethod, int(method));
    if (option.hasField(pfnTaxAdjustID))
        option.setAsInteger(pfnTaxAdjustID, adjustmentID);
}

/// The tax ratio that the adjustment file gives each cost type; a cost type it does not name keeps its ratios.
QHash<int, double> ratiosOf(const IKPFContextService& context, int adjustmentID)
{
    // Without the ratio file the hash stays empty: the options still move, but no resource ratio
    // changes. When two rows name the same cost type, the later one wins.
    QHash<int, double> ratios;
    const QString path = context.installationPath() + "Templates\\TaxAdjustRatios.WLX";
    if (!fileExists(path))
        return ratios;
    for (const WLXRecord& row :
         KPFShareWLXUtils::loadWLXModel(path).table("TaxAdjustRatio").locateAll("TaxAdjustDictID", adjustmentID))
        ratios.insert(row.asInteger(pfnCostTypeID), row.asFloat(pfnTaxRatio));
    return ratios;
}

void repriceTaxRatios(IKPFJobService& job, const QHash<int, double>& ratios)
{
    for (const WLXRecord& resource : job.model().table(ptnResource).records()) {
        // With ratios {2: 9.0}, a resource of cost type 2 gets 9.0 and one of cost type 3 keeps
        // what it has.
        if (const auto ratio = ratios.find(resource.asInteger(pfnCostTypeID)); ratio != ratios.end())
            resource.setAsFloat(pfnTaxRatio, *ratio);
    }
}

/// Whether the file is one of those offered; the user is told when it is not.
bool isOffered(const WLXRecordList& offered, int adjustmentID)
{
    if (std::any_of(offered.begin(), offered.end(), [&](const WLXRecord& file) { return file.id() == adjustmentID; }))
        return true;
    TXRBMessageBox::tip("所选调价文件不适用于该计税方式，请重新选择。");
    return false;
}

} // namespace

WLXRecordList KPFBidTaxReformSwitch::adjustments(TaxMethod method) const
{
    const WLXTable files = KPFTaxAdjustments::of(m_bid.context());
    if (!files)
        return {};
    QString filter = wlxFilter("%1 = %2", WLXName{pfnTaxMethod}, int(method));
    // The hook gets the filter by reference and may rewrite it, so it has to run before the
    // records are selected.
    hooksOf(m_bid).call(&IKPFBidCustomTaxAdjustFilterPlugin::doBidCustomTaxAdjustFilter, filter, int(method));
    return files.createRecordList(filter);
}

bool KPFBidTaxReformSwitch::run(TaxMethod method, int adjustmentID)
{
    if (!isOffered(adjustments(method), adjustmentID))
        return false;
    bool stop = false;
    hooksOf(m_bid).call(&IKPFDoBeforeExcutePlugin::doBeforeExcute, stop);
    if (stop)
        return false;
    // The bid and its unit projects move together or not at all, and one undo takes them all back.
    const KPFHistory::Action action("税改切换");
    // One guard for each model, held until the end. A deque leaves its elements in place when it
    // grows at the back, so the guards need not be movable.
    std::deque<WLXUpdateGuard> updates;
    updates.emplace_back(m_bid.model());
    moveOptions(m_bid, method, adjustmentID);
    const QHash<int, double> ratios = ratiosOf(m_bid.context(), adjustmentID);
    for (IKPFJobService* job : m_bid.jobs()) {
        updates.emplace_back(job->model());
        moveOptions(*job, method, adjustmentID);
        repriceTaxRatios(*job, ratios);
    }
    // Committing starts only after the last unit project is written; an exception in the loop
    // above therefore leaves no guard committed.
    for (WLXUpdateGuard& update : updates)
        update.commit();
    return true;
}

WLXRecordList KPFJobTaxAdjustment::adjustments() const
{
    const WLXTable files = KPFTaxAdjustments::of(m_job.context());
    if (!files)
        return {};
    const int method = int(m_job.taxMethod());
    QString filter = wlxFilter("%1 = %2", WLXName{pfnTaxMethod}, method);
    m_job.plugin<IKPFOtherFunctionServicePlugin>().call(&IKPFJobCustomTaxAdjustFilterPlugin::doCustomTaxAdjustFilter,
                                                        filter, method);
    return files.createRecordList(filter);
}

// The unit project's own tax method is written back unchanged, so only the adjustment id and the
// resource ratios can differ afterwards. One model is touched, hence a single guard.
bool KPFJobTaxAdjustment::run(int adjustmentID)
{
    if (!isOffered(adjustments(), adjustmentID))
        return false;
    const KPFHistory::Action action("调整税率");
    WLXUpdateGuard update(m_job.model());
    moveOptions(m_job, m_job.taxMethod(), adjustmentID);
    repriceTaxRatios(m_job, ratiosOf(m_job.context(), adjustmentID));
    update.commit();
    return true;
}
