/*
 * Replaces resources across several norm items at once. execute() gathers the norm items among and
 * below the selected rows, the form lists their resources in m_rows, and a code typed into the
 * grid goes through importResource() on the row. Nothing is written to the norm items until
 * accept() hands both the rows and the items to the service.
 */
#include "Host/Screens/Conversion/KPFResBatchConvForm.h"

#include "Host/Features/Conversion/KPFResBatchConvService.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

#include <QBoxLayout>

namespace {

class KPFResBatchConvGridEventHandler : public KPFGridEventHandler
{
public:
    void onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool& accept, bool& handled) override
    {
        if (!cell.isField(pfnCode))
            return;
        // The service decides whether the code is accepted; spaces around it are dropped first.
        accept = getOwnerGrid()->getJobService()->service<IKPFResBatchConvService>().importResource(
            cell.record, value.toString().trimmed());
        handled = true;
    }
};

class KPFResBatchConvGridFrame : public KPFGridFrame
{
public:
    explicit KPFResBatchConvGridFrame(WLXTable rows) : m_rows(std::move(rows)) {}

protected:
    std::vector<WLXView> createViews() override { return {m_rows.createView()}; }
    QString getGridSettingFileName() override { return hostSettingFile("ResBatchConv.WLF"); }
    std::unique_ptr<ZKRGridEventHandler> createGridEventHandler() override
    {
        return std::make_unique<KPFResBatchConvGridEventHandler>();
    }

private:
    WLXTable m_rows;
};

} // namespace

void KPFResBatchConvForm::execute(ZKRGridFrame& items)
{
    // A set, because an item selected together with its parent is met twice.
    QSet<WLXRecord> chosen;
    for (const WLXRecord& selected : items.selectedRecords()) {
        std::vector<WLXCustomRowNode*> nodes{items.getDataSource()->findNode(selected)};
        nodes.front()->allRowNodes(nodes);
        for (const WLXCustomRowNode* node : nodes)
            chosen << node->record();
    }
    // The nodes also include sections and BQ items; filtering the norm item table leaves just the
    // norm items.
    const WLXRecordList normItems =
        items.getJobService()->model().table(ptnFBFXNormItem).createRecordList({}, [&](const WLXRecord& item) {
            return chosen.contains(item);
        });
    if (normItems.isEmpty())
        return items.tip("请先选择要换算的子目，或其所在的清单、分部。");
    KPFResBatchConvForm form(items, normItems);
    KPFCustomTitleDialog::run(form, &items);
}

// The initialisers build on one another: m_rows needs m_service and m_normItems, so the order of
// declaration matters.
KPFResBatchConvForm::KPFResBatchConvForm(ZKRGridFrame& items, WLXRecordList normItems)
    : ZKRDialog(&items, items.uiService()), m_service(items.getJobService()->service<IKPFResBatchConvService>()),
      m_normItems(std::move(normItems)), m_rows(m_service.listResources(m_normItems))
{
    setWindowTitle("批量换算");
    resize(980, 520);
    auto* frame = new KPFResBatchConvGridFrame(m_rows);
    frame->init(this, uiService(), fnJob, fnResBatchConvGridFrame);
    mainLayout()->addWidget(frame);
}

void KPFResBatchConvForm::accept()
{
    // If this throws, the dialog is not closed and the typed codes are kept.
    m_service.execute(m_rows, m_normItems);
    ZKRDialog::accept();
}
