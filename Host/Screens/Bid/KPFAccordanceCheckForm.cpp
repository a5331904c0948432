/*
 * Shows the outcome of a bid's compliance check and leads from a finding to the row it is about.
 * The check service owns the result model; the form, after running the check if asked, opens views
 * on its tables, so the run has to come before the views and the interface pages. Findings without
 * an interface table go on the first page, the others on a page for each table. A double click
 * hands the finding to goToFinding(), and the form closes if the row was reached.
 */
#include "Host/Screens/Bid/KPFAccordanceCheckForm.h"

#include "Host/Features/EBid/KPFAccordanceCheck.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/Fees/KPFModelGridFrame.h"
#include "Host/Screens/KPFFrameURLs.h"

#include <QTabWidget>

namespace {

constexpr char kResultGroup[] = "AccordanceCheckSlaveGroup";

} // namespace

KPFAccordanceCheckForm::KPFAccordanceCheckForm(IZKRUIService* bidWindow, QWidget* parent, Results results)
    : ZKRDialog(parent, bidWindow)
{
    // The cast to a reference throws std::bad_cast if the window's service is not a bid, before
    // anything is built.
    auto& bid = dynamic_cast<IKPFBidService&>(*bidWindow->getService());
    auto& check = bid.service<IKPFAccordanceCheckService>();
    // With OfLastRun the results that the service already holds are shown as they are, which keeps
    // the interface findings of an export in view.
    if (results == Results::RunCheck)
        check.run();
    const QString screens = KPFInstallPathUtils::getHostWLFPath(bid.context());

    auto* resultFrame = new KPFModelGridFrame(check.results().table(ptnCheckOption).createView(),
                                              screens + "AccordanceCheckResult.WLF");
    resultFrame->init(this, bidWindow, kResultGroup, "AccordanceCheckResult");
    m_results = resultFrame;
    // The filter is the counterpart of the one in addInterfacePages(): a finding that names an
    // interface table is left to that table's page.
    auto* details = new KPFModelGridFrame(
        check.results().table(ptnDetailVisualItem).createView(wlxFilter("%1 = NULL", WLXName{pfnInterfaceTable})),
        screens + "AccordanceCheckDetail.WLF");
    details->init(this, bidWindow, kResultGroup, "AccordanceCheckDetail");
    m_pages = new QTabWidget;
    m_pages->addTab(details, "检查出的问题");
    // A finding of the project leads to its row: the form closes, and the unit project shows it.
    if (auto* bidScreen = dynamic_cast<KPFBidWindow*>(bidWindow)) {
        WLXTableView* list = details->getGrid();
        connect(list, &QAbstractItemView::doubleClicked, this, [this, bidScreen, list](const QModelIndex& index) {
            const WLXRecord finding = list->dataSource()->recordAt(index.row());
            if (finding && goToFinding(*bidScreen, finding))
                accept();
        });
    }
    addInterfacePages(bid, bidWindow);

    mainLayout()->addWidget(resultFrame, 1);
    mainLayout()->addWidget(m_pages, 2);
    cancelButton()->hide();
    okButton()->setText("关闭");
    setWindowTitle("符合性检查");
    resize(820, 560);
}

// Unit projects are matched by node name, and the first match decides the result. The job window
// and the frame are brought up before the row is looked for, so they stay in front even when the
// answer is false.
bool KPFAccordanceCheckForm::goToFinding(KPFBidWindow& bidScreen, const WLXRecord& finding)
{
    for (IKPFJobService* job : static_cast<IKPFBidService*>(bidScreen.getService())->jobs()) {
        if (job->bidNode().asString(pfnNodeName) != finding.asString(pfnNodeName))
            continue;
        KPFJobWindow& window = bidScreen.showJob(*job);
        // A finding that names no frame is taken to lie in the BQ grid.
        const QString url = finding.asString(pfnFrameURL).isEmpty() ? KPFJobFrameURLUtils::bqGridFrameURL()
                                                                    : finding.asString(pfnFrameURL);
        auto* frame = window.getFrameByURL<ZKRGridFrame>(url);
        if (!frame)
            return false;
        frame->activate();
        // The row of the found id that reads as the finding does, titles and items having ids of their own.
        const WLXGridDataSource& rows = *frame->getGrid()->dataSource();
        for (int row = 0; row < rows.rowCount(); ++row) {
            const WLXRecord record = rows.recordAt(row);
            if (record.id() == finding.asInteger(pfnFoundID) &&
                record.asString(pfnDescription) == finding.asString(pfnDescription)) {
                frame->getGrid()->setCurrentRecord(record);
                return true;
            }
        }
        return false;
    }
    return false;
}

void KPFAccordanceCheckForm::addInterfacePages(IKPFBidService& bid, IZKRUIService* bidWindow)
{
    const WLXTable findings = bid.service<IKPFAccordanceCheckService>().results().table(ptnDetailVisualItem);
    // Collects each table name once, in the order in which the findings first mention it: rows for
    // A, B, A give the pages A, B.
    QStringList tables;
    for (const WLXRecord& row : findings.records()) {
        if (const QString table = row.asString(pfnInterfaceTable); !table.isEmpty() && !tables.contains(table))
            tables << table;
    }
    for (const QString& table : tables) {
        // The region may lay out the findings of a table as its own screens show that table.
        QString layout = KPFInstallPathUtils::getHostWLFPath(bid.context()) + "AccordanceCheckInterface.WLF";
        // The layout goes in holding the host's file, so that file stays in use unless the
        // region's hook puts another in its place.
        bid.plugin<IKPFEBiddingServicePlugin>().call(&IKPFCustomizeReportWLFFileNamePlugin::reportLayoutFile, table,
                                                     layout);
        auto* page =
            new KPFModelGridFrame(findings.createView(wlxFilter("%1 = %2", WLXName{pfnInterfaceTable}, table)), layout);
        page->init(this, bidWindow, kResultGroup, "AccordanceCheckInterface");
        m_pages->addTab(page, "接口数据：" + interfaceTableCaption(table));
    }
}
