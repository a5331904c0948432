// The sub-item works grid's own actions for the over-high surcharge and the installation costs.
#include "Host/Features/Surcharges/KPFAddiCostService.h"
#include "Host/Screens/Job/KPFAddiCostForm.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Job/KPFOverHighForm.h"

#include <QScopeGuard>

namespace {

// Gives the field itself, not its value, so that the same access serves for reading the rule type
// and for writing it back. The setting stands in the first record of the option table.
WLXField ruleTypeOf(const IKPFJobService& job)
{
    return job.model().table(ptnOverHighOption).first().field(pfnOverHighRuleType);
}

} // namespace

void KPFBQGridFrame::createOverHighActions(IZKRActionContainer* actions)
{
    IKPFJobService* job = getJobService();
    // The rule type is read before the form opens, which gives onShowOverHigh the value to put
    // back. When mayRun() says no, the action ends without a form.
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

void KPFBQGridFrame::createAddiCostActions(IZKRActionContainer* actions)
{
    IKPFJobService* job = getJobService();
    const auto show = [this, job] {
        KPFAddiCostForm form(*job, this, uiService());
        KPFCustomTitleDialog::run(form, this);
    };
    actions->add(actAddiCost, "安装费用", ":/HostIcons/OverHigh.png")->setWork(this, show);
    actions->add(actGenerateAddiCost, "记取安装费用")->setWork(this, show);
    actions->add(actRemoveAddiCost, "清除安装费用")->setWork(this, [job] {
        job->service<KPFAddiCostService>().remove();
    });
}

void KPFBQGridFrame::onShowOverHigh(int oldRuleType)
{
    // Armed before the form exists, so the old rule type returns on cancelling and also when the
    // form throws. With an old type of 1 and a 2 chosen in the form, cancelling writes 1 again,
    // while accepting dismisses the guard and the 2 stays.
    auto restoreRule = qScopeGuard([&] { ruleTypeOf(*getJobService()).setAsInteger(oldRuleType); });
    KPFOverHighForm form(*getJobService(), this, uiService());
    if (KPFCustomTitleDialog::run(form, this))
        restoreRule.dismiss();
}
