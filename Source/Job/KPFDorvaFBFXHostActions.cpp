// The host's own actions that the province renames, moves, hides or rewires.
#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"
#include "Source/Job/KPFDorvaSteelBarLinkForm.h"

namespace {

using Utils = KPFDorvaUtils;

} // namespace

void KPFDorvaFBFXGridFrameExtension::adaptHostActions(IZKRToolBar* toolBar)
{
    const IZKRActionContainer* actions = toolBar->getActionContainer();
    const bool is2000NormEsti = Utils::is2000SeriesAndNormEsti(m_job);

    if (ZKRAction* steelBar = actions->find(actSteelBar)) {
        // Rewired before the series are tested, so the province's form opens wherever the action
        // exists.
        steelBar->setWork(this, &KPFDorvaFBFXGridFrameExtension::showSteerBarForm);
        if (!isStandardEsti() && Utils::isFormboardLinkVisible(m_job)) {
            steelBar->setIcon(":/Icons/SteelBar.png");
            steelBar->setHint({});
            steelBar->setCaption("提取钢筋 项目");
            // The 2020 test comes on top of the second one, so a 2020 job does not get the button
            // in this group even if the second test accepts it.
            if (!Utils::is2020SeriesID(m_job) && Utils::is2018SeriesIDOr2019BQEsti(m_job))
                toolBar->addAction(RibbonGroup::RegionPlugin, actSteelBar);
        }
        // Comes after the renaming and placing, so the action ends up hidden in these jobs
        // whatever the branch above did.
        if (is2000NormEsti || Utils::is2022SeriesID(m_job))
            steelBar->setVisible(false);
    }

    if (ZKRAction* moveNorm = actions->find(actFBFXMoveNormToMeasure); moveNorm && Utils::is2006SeriesID(m_job))
        moveNorm->setIcon({});
    if (!isStandardEsti() && Utils::isMoveNormOrMeasureVisible(m_job))
        toolBar->addMenuEntry(actBQOther, actFBFXMoveNormToMeasure);

    if (ZKRAction* overHigh = actions->find(actBQOverHigh); overHigh && is2000NormEsti)
        overHigh->setVisible(false);
    if (Utils::is2000SeriesID(m_job) || Utils::is2009SeriesID(m_job))
        toolBar->removeAction("AdjustTaxRatio");
}

void KPFDorvaFBFXGridFrameExtension::showSteerBarForm()
{
    KPFDorvaSteelBarLinkForm::execute(uiService(), m_job, getFrame());
    getGridFrame()->refresh();
    // Logs the caption that the action has now, which adaptHostActions may have replaced. The grid
    // is refreshed and the entry written whatever the form returned.
    m_job->logOperation(getFrame()->getActionContainer()->find(actSteelBar)->getCaption());
}
