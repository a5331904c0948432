#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"

KPFDorvaFBFXGridFrameExtension::KPFDorvaFBFXGridFrameExtension(IZKRUIService* uiService)
    : KPFGridFrameExtension(uiService), m_job(getJobService()), m_pricingMode(m_job->pricingMode()),
      m_jobVersion(m_job->jobVersion())
{
}

void KPFDorvaFBFXGridFrameExtension::customizeAction(IZKRActionContainer* actions)
{
    createExtraExpenseActions(actions);
    createSpecDisplayAction(actions);
}

void KPFDorvaFBFXGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    toolBar->setGroupVisible(RibbonGroup::AddCost, true);
    placeExtraExpenseActions(toolBar);

    const char* itemGroup = isBQPriced() ? RibbonGroup::BQ : RibbonGroup::Norm;
    toolBar->moveGroup(RibbonGroup::RegionPlugin,
                       toolBar->hasGroup(RibbonGroup::AddCost) ? RibbonGroup::AddCost : itemGroup);
    placeSpecDisplayAction(toolBar);
}

void KPFDorvaFBFXGridFrameExtension::updateActionState(IZKRActionContainer* actions)
{
    updateExtraExpenseActions(actions);
    updateSpecDisActAttr();
}
