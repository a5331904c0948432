#include "Host/Screens/Bid/KPFAccordanceCheckForm.h"

#include "Host/Features/EBid/KPFAccordanceCheck.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Fees/KPFModelGridFrame.h"

#include <QTabWidget>

namespace {

constexpr char kResultGroup[] = "AccordanceCheckSlaveGroup";

} // namespace

KPFAccordanceCheckForm::KPFAccordanceCheckForm(IZKRUIService* bidWindow, QWidget* parent, Results results)
    : ZKRDialog(parent, bidWindow)
{
    auto& bid = dynamic_cast<IKPFBidService&>(*bidWindow->getService());
    auto& check = bid.service<IKPFAccordanceCheckService>();
    if (results == Results::RunCheck)
        check.run();
    const QString screens = KPFInstallPathUtils::getHostWLFPath(bid.context());

    auto* resultFrame = new KPFModelGridFrame(check.results().table(ptnCheckOption).createView(),
                                              screens + "AccordanceCheckResult.WLF");
    resultFrame->init(this, bidWindow, kResultGroup, "AccordanceCheckResult");
    m_results = resultFrame;
    auto* details = new KPFModelGridFrame(
        check.results().table(ptnDetailVisualItem).createView(wlxFilter("%1 = NULL", WLXName{pfnInterfaceTable})),
        screens + "AccordanceCheckDetail.WLF");
    details->init(this, bidWindow, kResultGroup, "AccordanceCheckDetail");
    m_pages = new QTabWidget;
    m_pages->addTab(details, "检查出的问题");
    addInterfacePages(bid, bidWindow);

    mainLayout()->addWidget(resultFrame, 1);
    mainLayout()->addWidget(m_pages, 2);
    cancelButton()->hide();
    okButton()->setText("关闭");
    setWindowTitle("符合性检查");
    resize(820, 560);
}

void KPFAccordanceCheckForm::addInterfacePages(IKPFBidService& bid, IZKRUIService* bidWindow)
{
    const WLXTable findings = bid.service<IKPFAccordanceCheckService>().results().table(ptnDetailVisualItem);
    QStringList tables;
    for (const WLXRecord& row : findings.records()) {
        if (const QString table = row.asString(pfnInterfaceTable); !table.isEmpty() && !tables.contains(table))
            tables << table;
    }
    for (const QString& table : tables) {
        // The region may lay out the findings of a table as its own screens show that table.
        QString layout = KPFInstallPathUtils::getHostWLFPath(bid.context()) + "AccordanceCheckInterface.WLF";
        bid.plugin<IKPFEBiddingServicePlugin>().call(&IKPFCustomizeReportWLFFileNamePlugin::reportLayoutFile, table,
                                                     layout);
        auto* page =
            new KPFModelGridFrame(findings.createView(wlxFilter("%1 = %2", WLXName{pfnInterfaceTable}, table)), layout);
        page->init(this, bidWindow, kResultGroup, "AccordanceCheckInterface");
        m_pages->addTab(page, "接口数据：" + interfaceTableCaption(table));
    }
}
