#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"

#include "Host/Features/Surcharges/KPFSurcharges.h"
#include "Source/Job/KPFDorvaFBFXHandlers.h"
#include "Source/Job/KPFRiskScopeFrame.h"

namespace {

void setActionEnable(IZKRAction* action, bool enabled)
{
    if (action)
        action->setEnabled(enabled);
}

} // namespace

KPFDorvaFBFXGridFrameExtension::KPFDorvaFBFXGridFrameExtension(IZKRUIService* uiService)
    : KPFGridFrameExtension(uiService), m_job(getJobService()), m_pricingMode(m_job->pricingMode()),
      m_jobVersion(m_job->jobVersion())
{
}

void KPFDorvaFBFXGridFrameExtension::customizeAction(IZKRActionContainer* actions)
{
    createExtraExpenseActions(actions);
    createVerticalTransActions(actions);
    createConversionActions(actions);
    createSpecDisplayAction(actions);
    createItemToolActions(actions);
}

void KPFDorvaFBFXGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    toolBar->setGroupVisible(RibbonGroup::AddCost, true);
    placeOverHighActions(toolBar);
    placeVerticalTransActions(toolBar);
    placeExtraExpenseActions(toolBar);
    placeFormboardLink(toolBar);
    adaptHostActions(toolBar);
    placeConversionActions(toolBar);

    const char* itemGroup = isBQPriced() ? RibbonGroup::BQ : RibbonGroup::Norm;
    toolBar->moveGroup(RibbonGroup::RegionPlugin,
                       toolBar->hasGroup(RibbonGroup::AddCost) ? RibbonGroup::AddCost : itemGroup);
    placeSpecDisplayAction(toolBar);
    placeItemToolActions(toolBar);
}

void KPFDorvaFBFXGridFrameExtension::updateActionState(IZKRActionContainer* actions)
{
    updateExtraExpenseActions(actions);
    // A transport item means nothing apart from the run that made it.
    if (ownHandler() && isVerticalTransItem(getGridFrame()->currentRecord())) {
        for (const char* name : {actCopy, actCut, actCreateMainMatByBQ, actCreateMainMatByNorm})
            setActionEnable(actions->find(name), false);
    }
    updateSpecDisActAttr();
    if (ZKRAction* makeUp = actions->find(actMakeUpBQItem); makeUp && KPFDorvaUtils::is2006SeriesID(m_job))
        makeUp->setVisible(false);
}

void KPFDorvaFBFXGridFrameExtension::customizePopupMenu(IZKRMenuBar* menu)
{
    menu->insertAction(actGCLMXHide, "删除");
    menu->insertAction(actAdjustTheSteel, "钢筋调整");
}

void KPFDorvaFBFXGridFrameExtension::customizeClipboard(IKPFClipboard* clipboard)
{
    clipboard->replaceHandler(std::make_unique<KPFDorvaCopyBQItemHandler>(m_job));
    clipboard->replaceHandler(std::make_unique<KPFDorvaCopyBQItemTitleHandler>(m_job));
}

QVariant KPFDorvaFBFXGridFrameExtension::queryOption(const QString& key, const QString&)
{
    if (sameText(key, c_sNeedLetoutPrimaryBQActions))
        return false;
    if (sameText(key, c_sIsNeedImportFWQNTZF))
        return KPFDorvaUtils::is2018SeriesIDOr2019BQEsti(m_job) || !KPFDorvaUtils::is2006SeriesID(m_job);
    return {};
}

void KPFDorvaFBFXGridFrameExtension::onTableDoubleClick()
{
    KPFRiskScopeFrame::execute(m_job, uiService(), 0, getFrame());
    m_job->logOperation(zkrTr("VDQ_LOG_RiskScope"));
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaFBFXGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaFBFXGridFrameExtensionHandler>(m_job, this);
}
