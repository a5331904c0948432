// The sub-item works grid's own actions for the over-high surcharge.
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Job/KPFOverHighForm.h"

#include <QScopeGuard>

namespace {

WLXField ruleTypeOf(const IKPFJobService& job)
{
    return job.model().table(ptnOverHighOption).first().field(pfnOverHighRuleType);
}

} // namespace

void KPFBQGridFrame::createOverHighActions(IZKRActionContainer* actions)
{
    IKPFJobService* job = getJobService();
    const auto show = [this, job] {
        if (job->service<KPFOverHighService>().mayRun())
            onShowOverHigh(ruleTypeOf(*job).asInteger());
    };
    actions->add(actBQOverHigh, "超高降效", ":/HostIcons/OverHigh.png")->setWork(this, show);
    actions->add(actOverHigh, "记取超高降效")->setWork(this, show);
    actions->add(actCancelOverHigh, "取消超高降效")->setWork(this, [job] {
        job->service<KPFOverHighService>().cancelOverHigh();
    });
}

void KPFBQGridFrame::onShowOverHigh(int oldRuleType)
{
    auto restoreRule = qScopeGuard([&] { ruleTypeOf(*getJobService()).setAsInteger(oldRuleType); });
    KPFOverHighForm form(*getJobService(), this, uiService());
    if (KPFCustomTitleDialog::run(form, this))
        restoreRule.dismiss();
}
