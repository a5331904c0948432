// The 2006 sample's fee summary: a line's base picked from the list of cost codes.

#include "Host/Screens/Fees/KPFCostCodeForm.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

// Gives the dust-control line of the fee summary a base chosen from a list of cost codes, then
// checks the base text and the bid's total. The dialog's handler is queued before the edit button
// is pressed, and the checks after the press read what the confirmed dialog has left in the line.
void walk(KPFTour& tour)
{
    tour.openSample("2006");
    tour.step("费用代码: the works' labour picked into the base of the dust-control line", [&] {
        KPFGridDriver summary = tour.grid(KPFJobFrameURLUtils::summaryGridFrameURL());
        const int line = summary.row("扬尘治理费");
        // Read before the base changes, as the last check asks for a strictly higher total than
        // this one.
        const double total = tour.total();
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* form = dialog.findChild<KPFCostCodeForm*>();
            KPFTour::require(form && form->pick("分部分项人工费"), "the list holds the works' labour");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        summary.pressEditButton(line, cidBaseAmount);
        KPFTour::require(summary.text(line, cidBaseAmount).contains("分部分项人工费"), "the code joins the base");
        KPFTour::require(tour.total() > total, "the line is priced from it");
    });
}

const KPFTour::Chapter chapter(140, walk);

} // namespace
