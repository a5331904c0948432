// The switch that shows and hides the item features.

#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"

namespace {

constexpr char actSpecDisplay[] = "SpecDisplay";
/// From this version of the job on, the switch has a ribbon group of its own.
constexpr int kOwnGroupVersion = 4000;

} // namespace

void KPFDorvaFBFXGridFrameExtension::createSpecDisplayAction(IZKRActionContainer* actions)
{
    // Created without a caption, since text and icon depend on whether the column is shown.
    // updateSpecDisActAttr sets them, here or once a grid setting is known.
    m_specDisplay = actions->add(actSpecDisplay, {});
    m_specDisplay->setWork(this, &KPFDorvaFBFXGridFrameExtension::onSpecDisplay);
    updateSpecDisActAttr();
}

void KPFDorvaFBFXGridFrameExtension::placeSpecDisplayAction(IZKRToolBar* toolBar)
{
    if (!isBQPriced())
        return;
    if (m_jobVersion < kOwnGroupVersion) {
        toolBar->addAction(RibbonGroup::BQ, actSpecDisplay);
        return;
    }
    toolBar->addGroup(RibbonGroup::SpecDisp, "特征显隐");
    toolBar->addAction(RibbonGroup::SpecDisp, actSpecDisplay);
    toolBar->moveGroup(RibbonGroup::SpecDisp, RibbonGroup::AddCost);
}

void KPFDorvaFBFXGridFrameExtension::updateSpecDisActAttr(WLXGridSetting* setting)
{
    if (setting)
        m_gridSetting = setting;
    // The action and the setting may arrive in either order; the call that completes the pair
    // brings the switch up to date.
    if (!m_specDisplay || !m_gridSetting)
        return;
    const ZKRColSetting* column = m_gridSetting->findColSetting(m_specColumn);
    m_specDisplay->setVisible(column != nullptr);
    if (!column)
        return;
    // The state is read from the text of the condition, ignoring case, so "True" counts as shown.
    // The caption then names what a click will do, not the present state.
    const bool isShown = column->visibleCondition.contains("true", Qt::CaseInsensitive);
    m_specDisplay->setCaption(isShown ? "项目特征 隐藏" : "项目特征 显示");
    m_specDisplay->setIcon(isShown ? ":/Icons/SpecHide.png" : ":/Icons/SpecShow.png");
}

void KPFDorvaFBFXGridFrameExtension::onSpecDisplay()
{
    KPFDorvaUtils::switchColDisplay(m_gridSetting, m_job, uiService(), KPFJobFrameURLUtils::bqGridFrameURL(),
                                    m_specColumn);
    // Runs after the switch, because caption and icon are worked out from the column's condition.
    updateSpecDisActAttr();
}
