// A filing export of the 2006 business-tax sample that the user stops over what the compliance check found: the file
// is written from a copy of the bid, and the result screen shows what the check of that copy found.
#include "Host/Screens/Bid/KPFAccordanceCheckForm.h"
#include "Host/UI/Grid/WLXTableView.h"
#include "Workbench/Kit/KPFOwnTemporaryFolder.h"
#include "Workbench/Tour/KPFTour.h"

#include <QDir>

namespace {

constexpr char kAccordanceQuestion[] = "标书不符合接口规范，是否继续导出？";

void walk(KPFTour& tour)
{
    tour.step("Stop a filing export of the 2006 sample over the check's findings: their result screen opens", [&] {
        tour.openSample("2006");
        for (const char* table : {ptnProjectInfo, ptnBidderCostView}) {
            for (const WLXRecord& row : tour.bid().model().table(table).records()) {
                if (row.asString(pfnContent).isEmpty())
                    row.setAsString(pfnContent, row.asString(pfnCode) == "BidderDuration" ? "360" : "20000");
            }
        }
        // A section without its code is what the check finds.
        const WLXRecordList sections =
            tour.bid().jobs().front()->model().table(ptnFBFXBQItemTitle).createRecordList("PID <> NULL");
        KPFTour::require(!sections.isEmpty(), "the sample has sections");
        sections.first().setAsString(pfnCode, "");
        tour.bid().save(tour.scratchPath("粮库.kpf"));
        const KPFOwnTemporaryFolder temporary;
        const QString folder = tour.scratchPath("declined");
        tour.prompt().willChooseFile(folder);
        bool asked = false;
        tour.prompt().onMessage = [&](const KPFMessage& message) {
            if (message.text.startsWith(kAccordanceQuestion)) {
                asked = true;
                tour.prompt().willAnswer(kAnswerNo);
            }
        };
        int findings = 0;
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* form = dynamic_cast<KPFAccordanceCheckForm*>(&dialog);
            if (!form)
                form = dialog.findChild<KPFAccordanceCheckForm*>();
            KPFTour::require(form, "the result screen of the check");
            findings = form->resultFrame()->getGrid()->model()->rowCount();
            tour.photograph(dialog);
            press(dialog, "关闭");
        });
        tour.press("导出备案接口");
        tour.prompt().onMessage = nullptr;
        tour.prompt().takeMessages();
        KPFTour::require(asked, "the user is asked about the findings");
        KPFTour::require(findings > 0, "the result screen lists the checks that ran");
        KPFTour::require(QDir(folder).isEmpty(), "and nothing is written");
    });
}

const KPFTour::Chapter chapter(116, walk);

} // namespace
