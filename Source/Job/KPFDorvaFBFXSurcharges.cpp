// The actions for vertical transport and for the over-high surcharge.
#include "Host/Features/Surcharges/KPFOverHighService.h"
#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"
#include "Source/VerticalTransport/KPFDorvaBatchSetForms.h"
#include "Source/VerticalTransport/KPFDorvaVerticalTransForm.h"

namespace {

using Extension = KPFDorvaFBFXGridFrameExtension;
using Utils = KPFDorvaUtils;

constexpr char actVerticalTransMain[] = "VDQ_VerticalTransMainAction";
constexpr char actVerticalTrans[] = "VDQ_VerticalTransAction";
constexpr char actCancelVerticalTrans[] = "VDQ_CancelVerticalTransAction";
constexpr char actAvgOverHigh[] = "AvgOverHigh";
constexpr char actBatchSetOverHighFilterType[] = "batchSetOverHighFilterType";

constexpr char kTakeVerticalTrans[] = "记取垂直运输";
constexpr char kCancelVerticalTrans[] = "取消垂直运输";

/// The two databases that know both rules, and what they call them.
struct OverHighCaptions
{
    int normDB;
    const char* byEavesHeight;
    const char* averaged;
};
// Looked up by the job's main norm database. With a database that is not listed,
// placeOverHighActions adds neither the averaged rule nor the batch setting.
constexpr OverHighCaptions kOverHighCaptions[] = {
    {NormDB::Building2006, "单檐高记取超高降效", "多檐高记取超高降效"},
    {NormDB::Building2009, "按檐高记取超高降效", "按面积记取超高降效"},
};

} // namespace

void KPFDorvaFBFXGridFrameExtension::createVerticalTransActions(IZKRActionContainer* actions)
{
    // The three actions are created together or not at all, which lets placeVerticalTransActions
    // test the main one on behalf of the others.
    if (!isOneOf(m_job->mainNormDBID(), verticalTransNormDBIDs) || isStandardEsti() ||
        Utils::is18BQEstiStyle(m_job->model()))
        return;
    actions->add(actVerticalTransMain, "装饰垂直 运输", ":/Module/Icons/Common/VerticalTransport.png")
        ->setWork(this, &Extension::onShowVerticalTrans);
    // Does the same work as the main button, so that the menu offers taking and cancelling side by
    // side.
    actions->add(actVerticalTrans, kTakeVerticalTrans)->setWork(this, &Extension::onShowVerticalTrans);
    actions->add(actCancelVerticalTrans, kCancelVerticalTrans)->setWork(this, &Extension::onCancelVerticalTrans);
}

void KPFDorvaFBFXGridFrameExtension::placeVerticalTransActions(IZKRToolBar* toolBar)
{
    ZKRAction* main = toolBar->getActionContainer()->find(actVerticalTransMain);
    if (!main)
        return;
    toolBar->addAction(RibbonGroup::AddCost, actVerticalTransMain);
    // The entries hang on the main button, which is therefore put on the ribbon first.
    toolBar->addMenuEntry(actVerticalTransMain, actVerticalTrans);
    toolBar->addMenuEntry(actVerticalTransMain, actCancelVerticalTrans);
    if (Utils::is2021SeriesID(m_job))
        main->setCaption("垂直运输");
}

void KPFDorvaFBFXGridFrameExtension::placeOverHighActions(IZKRToolBar* toolBar)
{
    IZKRActionContainer* actions = toolBar->getActionContainer();
    ZKRAction* main = actions->find(actBQOverHigh);
    if (!main)
        return;
    // The first test that matches decides the caption; a job of another series keeps the host's.
    if (Utils::is2006SeriesID(m_job) || Utils::is2009SeriesID(m_job) || Utils::is2021SeriesID(m_job))
        main->setCaption("超高降效");
    else if (Utils::is2018SeriesIDOr2019BQEsti(m_job))
        main->setCaption("装饰超高 降效");
    // A job that fails this test may have a new caption by now, but gets no new placement, work or
    // menu entries.
    if (!Utils::canExcuteOverHighAndVerticalTransport(m_job))
        return;

    if (Utils::is2006NormDBJZGC(m_job))
        main->clearWork();
    if (Utils::is2006SeriesID(m_job) || Utils::is2018SeriesIDOr2019BQEsti(m_job))
        toolBar->addAction(RibbonGroup::AddCost, actBQOverHigh);

    // The entries name different databases, so at most one of them applies to a job.
    for (const OverHighCaptions& captions : kOverHighCaptions) {
        if (captions.normDB != m_job->mainNormDBID())
            continue;
        if (ZKRAction* byEavesHeight = actions->find(actOverHigh)) {
            byEavesHeight->setCaption(captions.byEavesHeight);
            byEavesHeight->setWork(this, &Extension::onOverHighExecute);
        }
        // Both actions are added to the container here, during placement, and have to be there
        // before the menu entries below refer to them by name.
        actions->add(actAvgOverHigh, captions.averaged)->setWork(this, &Extension::onAvgOverHighExecute);
        actions->add(actBatchSetOverHighFilterType, "批量设置超高过滤类别")
            ->setWork(this, &Extension::onBatchSetAvgOverHighFilterType);
        toolBar->addMenuEntry(actBQOverHigh, actAvgOverHigh, "取消超高降效");
        toolBar->addMenuEntry(actBQOverHigh, actBatchSetOverHighFilterType);
    }
}

void KPFDorvaFBFXGridFrameExtension::onShowVerticalTrans()
{
    ZKRGridFrame* frame = getGridFrame();
    KPFDorvaVerticalTransController controller(m_job, frame);
    KPFDorvaVerticalTransForm form(&controller, frame, uiService());
    // A dialog that does not end in acceptance stops here, so nothing is expanded or logged.
    if (!KPFCustomTitleDialog::run(form, frame))
        return;
    // The norm items flagged as vertical transport are opened only if the job's option asks for
    // details to be shown. The dialog has closed by now, so the search also covers items that it
    // added.
    if (frame && m_job->option().asBoolean(pfnShowLMMDetail)) {
        for (const WLXRecord& item : m_job->model().table(ptnFBFXNormItem).locateAll(pfnIsCZYSNormItem, 1))
            frame->getDataSource()->setExpanded(item, true);
    }
    m_job->logOperation(kTakeVerticalTrans);
}

void KPFDorvaFBFXGridFrameExtension::onCancelVerticalTrans()
{
    KPFDorvaVerticalTransController::cancelVerticalTrans(m_job);
    m_job->logOperation(kCancelVerticalTrans);
}

void KPFDorvaFBFXGridFrameExtension::onOverHighExecute()
{
    // The service is asked before showOverHigh writes the rule, so a refusal leaves the stored
    // rule unchanged.
    if (m_job->service<KPFOverHighService>().mayRun())
        showOverHigh(OverHighRule::ByEavesHeight);
}

void KPFDorvaFBFXGridFrameExtension::onAvgOverHighExecute()
{
    showOverHigh(OverHighRule::Averaged);
}

// Stores the chosen rule in the job's over-high options and then hands over to the host's frame.
// Both rules come through here and differ only in the value written.
void KPFDorvaFBFXGridFrameExtension::showOverHigh(OverHighRule rule)
{
    const WLXField ruleType = WLXPropTable(m_job->model().findTable(ptnOverHighOption)).findField(pfnOverHighRuleType);
    auto* frame = qobject_cast<KPFBQGridFrame*>(getFrame());
    // Both are checked before the rule is written, so a frame of another type does not leave a
    // changed rule behind with nothing run for it.
    if (!ruleType || !frame)
        return;
    // Read before setValue overwrites it: the host's frame receives the former rule as an
    // argument, while the field already holds the new one.
    const int oldRuleType = ruleType.asInteger();
    ruleType.setValue(rule);
    frame->onShowOverHigh(oldRuleType);
}

void KPFDorvaFBFXGridFrameExtension::onBatchSetAvgOverHighFilterType()
{
    // Works on the rows selected at the time of the click.
    KPFDorvaBatchSetOverHighFilterTypeForm form(nullptr, getGridFrame()->selectedRecords(), m_job->model(),
                                                uiService());
    KPFCustomTitleDialog::run(form, getFrame());
}
