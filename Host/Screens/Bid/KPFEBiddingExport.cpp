/*
 * Leads the user through the export of a bid, the findings of its check and the editing of its
 * required information. The export service does the work and calls back for missing rows; its
 * returned folder decides what is shown next.
 */
#include "Host/Screens/Bid/KPFEBiddingExport.h"

#include "Host/Features/EBid/KPFAccordanceCheck.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Bid/KPFAccordanceCheckForm.h"
#include "Host/Screens/Bid/KPFBidInfoForm.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/ZKRUIService.h"

// Stops early when the region's answer equals false; no answer, or another kind of window, lets
// the export go on.
void exportEBiddingFile(IZKRUIService& bidWindow, QWidget* parent)
{
    auto& bid = dynamic_cast<IKPFBidService&>(*bidWindow.getService());
    // A region that cannot write this bid's file has said why.
    if (const auto* window = dynamic_cast<const KPFBidWindow*>(&bidWindow);
        window && window->workspaceOption(c_sCustomEbiddingQueryCheck) == QVariant(false))
        return;
    // Captures by reference, so the service may call it only while this function runs.
    const auto complete = [&](const WLXRecordList& rows) {
        KPFBidInfoForm form(bid, rows, &bidWindow);
        form.setWindowTitle("请填写标书的必填信息");
        return KPFCustomTitleDialog::run(form, parent);
    };
    // An empty folder means that nothing was exported. Findings appear only if the check was the
    // cause; otherwise it ends silently.
    const QString folder = bid.service<KPFEBiddingService>().exportEBiddingFile(&bidWindow, parent, complete);
    if (!folder.isEmpty())
        TXRBMessageBox::tip(QString("标书已导出到“%1”。").arg(folder), parent);
    // Whoever stops an export over what the compliance check found wants to see it.
    else if (bid.service<IKPFAccordanceCheckService>().stoppedExport())
        showAccordanceFindings(bidWindow, parent);
}

void showAccordanceFindings(IZKRUIService& bidWindow, QWidget* parent)
{
    KPFAccordanceCheckForm form(&bidWindow, parent, KPFAccordanceCheckForm::Results::OfLastRun);
    KPFCustomTitleDialog::run(form, parent);
}

bool editBidInformation(IZKRUIService& bidWindow, QWidget* parent)
{
    auto& bid = dynamic_cast<IKPFBidService&>(*bidWindow.getService());
    KPFBidInfoForm form(bid, KPFEBiddingGenerateExecutor(bid).requiredRows(), &bidWindow);
    return KPFCustomTitleDialog::run(form, parent);
}
