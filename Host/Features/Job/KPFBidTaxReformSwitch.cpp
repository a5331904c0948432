#include "Host/Features/Job/KPFBidTaxReformSwitch.h"

#include "Host/Engine/WLXFilter.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Project/KPFHistory.h"

#include <algorithm>
#include <deque>

namespace {

IKPFOtherFunctionServicePlugin& hooksOf(IKPFBidService& bid)
{
    return bid.plugin<IKPFOtherFunctionServicePlugin>();
}

void moveOptions(IKPFService& project, TaxMethod method, int adjustmentID)
{
    const WLXPropTable option = project.option();
    option.setValue(pfnTaxMethod, int(method));
    if (option.hasField(pfnTaxAdjustID))
        option.setAsInteger(pfnTaxAdjustID, adjustmentID);
}

} // namespace

WLXRecordList KPFBidTaxReformSwitch::adjustments(TaxMethod method) const
{
    const WLXTable files = KPFTaxAdjustments::of(m_bid.context());
    if (!files)
        return {};
    QString filter = wlxFilter("%1 = %2", WLXName{pfnTaxMethod}, int(method));
    hooksOf(m_bid).call(&IKPFBidCustomTaxAdjustFilterPlugin::doBidCustomTaxAdjustFilter, filter, int(method));
    return files.createRecordList(filter);
}

bool KPFBidTaxReformSwitch::run(TaxMethod method, int adjustmentID)
{
    const WLXRecordList offered = adjustments(method);
    if (std::none_of(offered.begin(), offered.end(),
                     [&](const WLXRecord& file) { return file.id() == adjustmentID; })) {
        TXRBMessageBox::tip("所选调价文件不适用于该计税方式，请重新选择。");
        return false;
    }
    bool stop = false;
    hooksOf(m_bid).call(&IKPFDoBeforeExcutePlugin::doBeforeExcute, stop);
    if (stop)
        return false;
    // The bid and its unit projects move together or not at all, and one undo takes them all back.
    const KPFHistory::Action action("税改切换");
    std::deque<WLXUpdateGuard> updates;
    updates.emplace_back(m_bid.model());
    moveOptions(m_bid, method, adjustmentID);
    for (IKPFJobService* job : m_bid.jobs()) {
        updates.emplace_back(job->model());
        moveOptions(*job, method, adjustmentID);
    }
    for (WLXUpdateGuard& update : updates)
        update.commit();
    return true;
}
