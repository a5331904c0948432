#include "Host/Screens/Bid/KPFAccordanceCheckForm.h"

#include "Host/Features/EBid/KPFAccordanceCheck.h"
#include "Host/Screens/Fees/KPFModelGridFrame.h"

#include <QLabel>

namespace {

constexpr char kResultGroup[] = "AccordanceCheckSlaveGroup";

} // namespace

KPFAccordanceCheckForm::KPFAccordanceCheckForm(IZKRUIService* bidWindow, QWidget* parent) : ZKRDialog(parent, bidWindow)
{
    auto& bid = dynamic_cast<IKPFBidService&>(*bidWindow->getService());
    auto& check = bid.service<IKPFAccordanceCheckService>();
    check.run();
    const QString screens = KPFInstallPathUtils::getHostWLFPath(bid.context());

    auto* results = new KPFModelGridFrame(check.results().table(ptnCheckOption).createView(),
                                          screens + "AccordanceCheckResult.WLF");
    results->init(this, bidWindow, kResultGroup, "AccordanceCheckResult");
    m_results = results;
    auto* details = new KPFModelGridFrame(check.results().table(ptnDetailVisualItem).createView(),
                                          screens + "AccordanceCheckDetail.WLF");
    details->init(this, bidWindow, kResultGroup, "AccordanceCheckDetail");

    mainLayout()->addWidget(results, 1);
    mainLayout()->addWidget(new QLabel("检查出的问题："));
    mainLayout()->addWidget(details, 2);
    cancelButton()->hide();
    okButton()->setText("关闭");
    setWindowTitle("符合性检查");
    resize(820, 560);
}
