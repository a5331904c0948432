#include "Source/Resource/Materials/KPFDorvaBidAdjustableMaterials.h"

#include "Host/Screens/Bid/KPFBidResourceWindow.h"
#include "Host/Screens/Bid/KPFMergedBidEditorWindow.h"

#include "Source/Entry/Common/KPFDorvaNormDBs.h"

#include <QBoxLayout>

namespace {

constexpr char kAdjustableParam[] = "AdjustableEvaluationMaterialParam";

template<class Factory>
std::unique_ptr<IZKRFrameFactory> page()
{
    return std::make_unique<Factory>();
}

} // namespace

void KPFDorvaBidResSumGroupFrameExtension::customFrameFactory(IZKRFrameFactories* factories)
{
    if (m_bid && m_bid->interfaceStandard() == c_s18NewInterface2021 && m_bid->productRole() == ProductRole::Owner)
        factories->insert(-1, page<KPFDorvaBidAdjustableEvaluationMaterialFrameFactory>());
}

void KPFDorvaBidAdjustableEvaluationMaterialFrame::registerFrameFactory(IZKRFrameFactories* frames)
{
    frames->insert(-1, page<KPFDorvaBidAdjustableEvaluationMaterialGridFrameFactory>());
    frames->insert(-1, page<KPFDorvaBidAdjustableEvaluationMaterialSlaveGroupFrameFactory>());
}

void KPFDorvaBidAdjustableEvaluationMaterialGridFrame::initialize()
{
    // A price still being typed in the summary is written before the list reads the resources.
    if (auto* summary = uiService()->getFrameByURL<ZKRFrame>(KPFBidFrameURLUtils::bidResSumGroupFramURL()))
        summary->leaveQuery();
    KPFDorvaAdjustableEvaluationMaterialGridFrame::initialize();
}

void KPFDorvaBidAdjustableEvaluationMaterialGridFrame::showNormItem()
{
    const WLXRecord current = currentRecord();
    if (!current || current.asTable(ResField::ResourceDetail).recordCount() == 0)
        return;
    try {
        if (auto* summary = dynamic_cast<KPFBidResourceWindow*>(uiService()))
            summary->showNormItemForm(current.id(), 0);
        else if (auto* editor = dynamic_cast<KPFMergedBidEditorWindow*>(uiService()))
            editor->showNormItemForm(current.id(), 0);
    } catch (const KPFException& refusal) {
        TXRBMessageBox::tip(refusal.message());
    }
}

void KPFDorvaBidAdjustableEvaluationMaterialGridFrame::selectFromResSummary()
{
    WLXRecordList current;
    for (const WLXRecord& resource : m_view.records())
        current.add(resource);
    KPFBidSelectFromResController controller(getService(), current, getCurrentModel());
    KPFDorvaBidSelectFromResSummaryForm form(uiService(), getCurrentModel(), this, &controller);
    form.initialize();
    if (!KPFCustomTitleDialog::run(form, this))
        return;
    runShowingErrors([&] {
        applyAdjustableEvaluationMaterials(getCurrentModel(), controller.getNeedFillRecords());
        clearAutoSetSelection(getCurrentModel().table(kAdjustableParam));
    });
}

void KPFDorvaBidAdjustableEvaluationMaterialSlaveGroupFrame::registerFrameFactory(IZKRFrameFactories* pages)
{
    pages->insert(-1, page<KPFDorvaBidAdjustableEvaluationMaterialSlaveFrameFactory>());
}

void KPFDorvaBidAdjustableEvaluationMaterialSlaveFrame::createFrameLayout(QBoxLayout* layout)
{
    KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrameFactory factory;
    m_grid = static_cast<KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrame*>(factory.createFrame().release());
    m_grid->init(this, uiService(), getFrameURL(), factory.getFrameInfo().name);
    layout->addWidget(m_grid);
}

/// The host's own handling of the master's change is not wanted: the grid takes the resource itself.
void KPFDorvaBidAdjustableEvaluationMaterialSlaveFrame::innerDoMasterRecordChange(const WLXRecord& record)
{
    if (!m_grid)
        return;
    m_grid->setMasterResource(record);
    m_grid->activate();
}

void KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrame::setMasterResource(const WLXRecord& record)
{
    m_master = record;
    recreateViews();
    if (m_master && m_master.asTable(ResField::ResourceDetail).first())
        getGrid()->setCurrentRecord(m_master.asTable(ResField::ResourceDetail).first());
}

std::vector<WLXView> KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrame::createViews()
{
    if (!m_master)
        return {};
    const WLXTable details = m_master.asTable(ResField::ResourceDetail);
    details.sort(pfnBidNodeID);
    return {details.createView()};
}

QString KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrame::getGridSettingFileName()
{
    return KPFInstallPathUtils::getRegionWLFPath(uiService()->getService()->context()) +
           "Bid/Summary/QMRH_BidAdjustableEvaluationMaterialDetail.WLF";
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFDorvaBidAdjustableEvaluationMaterialDetailEventHandler>(getBidService());
}

void KPFDorvaBidAdjustableEvaluationMaterialDetailEventHandler::onQueryCellValue(const WLXGridCell& cell,
                                                                                 QVariant& value, bool& handled)
{
    if (!m_bid || !cell.record || !cell.isField(pfnBidNodeID))
        return;
    value = m_bid->nodePath(cell.record.asInteger(pfnBidNodeID), '/');
    handled = true;
}
