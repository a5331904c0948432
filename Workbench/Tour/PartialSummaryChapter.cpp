// The partial resource summary of the 2018 sample: the earthworks checked, and what they use summed apart.

#include "Host/Screens/Resources/KPFPartialSummaryForm.h"
#include "Workbench/Tour/KPFTour.h"

#include <QTableWidget>

namespace {

// Checks two earthwork items in the partial summary's dialog, has their resources summed and makes
// sure that the project's total does not move. The dialog's answers are queued before the press
// that opens it.
void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("局部汇总: the resources of 平整场地 and 挖一般土方 alone, with their market amounts", [&] {
        tour.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        const double total = tour.total();
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* form = dialog.findChild<KPFPartialSummaryForm*>();
            // A missing form ends the condition before check is called on it; both codes must be
            // found and checked.
            KPFTour::require(form && form->check("010101001001") && form->check("010101002001"),
                             "the form lists the sample's earthworks");
            form->summarize();
            KPFTour::require(form->result()->rowCount() > 0, "the checked items use resources");
            tour.photograph(dialog);
            press(dialog, "关闭");
        });
        tour.press("局部汇总");
        // Compared exactly, since a summary that only reads has no reason to recalculate anything.
        KPFTour::require(tour.total() == total, "the project's figures stay as they were");
    });
}

const KPFTour::Chapter chapter(136, walk);

} // namespace
