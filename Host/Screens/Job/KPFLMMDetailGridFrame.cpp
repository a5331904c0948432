#include "Host/Screens/Job/KPFLMMDetailGridFrame.h"

#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Resources/KPFBatchReplaceForm.h"
#include "Host/Screens/Resources/KPFMixComponentGridFrame.h"
#include "Host/Screens/Resources/KPFNewResourceForm.h"
#include "Host/Screens/Resources/KPFResourcePage.h"

namespace {

constexpr char actReplaceLMM[] = "LMM_Replace";
constexpr char actNewLMM[] = "LMM_NewResource";

} // namespace

std::vector<WLXView> KPFBaseLMMDetailGridFrame::createViews()
{
    const WLXRecord item = masterRecord();
    if (!item.isSelfName(ptnNormItem))
        return {getJobService()->model().table(ptnFBFXLMMDetail).createView("false")};
    QString filter = "(NormItemID = %1)";
    getJobService()->plugin<IKPFResourceServicePlugin>().call(
        &IKPFLMMDetailGridViewFilterPlugin::doLMMDetailGridViewFilter, filter);
    return {item.table().sibling(ptnLMMDetail).createView(wlxFilter(filter + " and (not IsPreDeleted)", item.id()))};
}

std::unique_ptr<ZKRGridEventHandler> KPFBaseLMMDetailGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFResourceGridHandler>(*getJobService());
}

void KPFBaseLMMDetailGridFrame::createActions(IZKRActionContainer* actions)
{
    KPFGridFrame::createActions(actions);
    actions->add(actReplaceLMM, "替换人材机", ":/HostIcons/Link.png")->setWork(this, [this] {
        const WLXRecord detail = currentRecord();
        if (!detail)
            return tip("请先选中要替换的人材机。");
        KPFBatchReplaceForm form(*getJobService(), detail.masterRecord(pfnResID), this, uiService(), detail);
        if (KPFCustomTitleDialog::run(form, this))
            recreateViews();
    });
    // A resource of the user's own goes straight into the norm item, whose usage is typed in the grid after.
    actions->add(actNewLMM, "补充人材机", ":/HostIcons/InsertNormItem.png")->setWork(this, [this] {
        const WLXRecord item = masterRecord();
        if (!item.isSelfName(ptnNormItem))
            return tip("请先选中要补充人材机的子目。");
        KPFNewResourceForm form(*getJobService(), this, uiService(), fnJob, fnNewResTempResourceFrame);
        if (!KPFCustomTitleDialog::run(form, this))
            return;
        getJobService()->service<IKPFNormItemService>().addResource(item, form.added(), 0);
        recreateViews();
    });
}

IZKRToolBar* KPFBaseLMMDetailGridFrame::createToolBar()
{
    IZKRToolBar* toolBar = newToolBar();
    toolBar->addAction(RibbonGroup::Edit, actReplaceLMM);
    toolBar->addAction(RibbonGroup::Edit, actNewLMM);
    return toolBar;
}

void KPFBaseLMMDetailGridFrame::createPopupMenu(IZKRMenuBar* menu)
{
    KPFGridFrame::createPopupMenu(menu);
    menu->insertAction(actReplaceLMM);
    menu->insertAction(actNewLMM);
}

void KPFLMMDetailPage::registerFrameFactory(IZKRFrameFactories* frames)
{
    const QString group = getFrameURL().section('|', 0, -2);
    frames->insert(-1, std::make_unique<ZKRFrameFactory<KPFBaseLMMDetailGridFrame>>(
                           ZKRFrameInfo{fnLMMDetailGridFrame, {}, group}));
    frames->insert(-1, std::make_unique<ZKRFrameFactory<KPFMixComponentGridFrame>>(
                           ZKRFrameInfo{fnMixResLMMDetailGridFrame, {}, group}));
}

void KPFLMMDetailPage::createFrameLayout(QBoxLayout* layout)
{
    KPFModuleFrame::createFrameLayout(layout);
    m_details = findChild<ZKRGridFrame*>(fnLMMDetailGridFrame);
    m_components = findChild<ZKRFrame*>(fnMixResLMMDetailGridFrame);
    if (m_details && m_components) {
        connect(m_details, &ZKRFrame::currentRecordChanged, this, &KPFLMMDetailPage::showComponentsOf);
        showComponentsOf(m_details->currentRecord());
    }
}

void KPFLMMDetailPage::innerDoMasterRecordChange(const WLXRecord& record)
{
    if (m_details)
        m_details->setMasterRecord(record);
}

/// A plain resource has no components, and an empty grid below it would only take room from the details.
void KPFLMMDetailPage::showComponentsOf(const WLXRecord& detail)
{
    m_components->setVisible(bool(KPFMixComponentGridFrame::mixOf(detail)));
}
