// A norm item of the 2006 sample taken out of the sub-item works into a measure item that the user chooses.

#include "Host/Screens/Job/KPFMoveNormForm.h"
#include "Workbench/Tour/KPFTour.h"

#include <QListWidget>

namespace {

// Adds an empty measure item to the 2006 sample, moves a norm item into it through the form, and
// compares the two amounts. The measure item is created first because the form has to list it as a
// target. Its record is kept and read again after the move.
void walk(KPFTour& tour)
{
    tour.openSample("2006");
    tour.step("子目移到措施项目: A3-1 goes under 综合脚手架, which then costs what A3-1 cost", [&] {
        const WLXRecord scaffolding = tour.job()
                                          .model()
                                          .table(ptnCSXMMeasureItem)
                                          .appendNew({{pfnIsQuantifiableBill, true},
                                                      {pfnCode, "011701001001"},
                                                      {pfnDescription, "综合脚手架"},
                                                      {pfnUnit, "项"},
                                                      {pfnQuantityExpr, 1}});
        KPFGridDriver items = tour.grid();
        items.select(items.row("A3-1"));
        // Taken before the move, because the norm item then leaves the sub-item works.
        const double amount = items.view().currentRecord().asFloat(pfnAmount);
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* form = dynamic_cast<KPFMoveNormToMeasureForm*>(&dialog);
            // The cast gives null for a different dialog, and the test of form comes first, so the
            // count is not read through a null pointer.
            KPFTour::require(form && form->list()->count() >= 2, "the form offers a new measure item and 综合脚手架");
            // The target appended above is expected in the last row, after the entry for a new
            // measure item.
            form->list()->setCurrentRow(form->list()->count() - 1);
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("子目移到措施项目");
        // The measure item has a quantity of 1 and no other content, so its amount must equal that
        // of the moved norm item exactly.
        KPFTour::require(scaffolding.asFloat(pfnAmount) == amount, "the measure item costs what the norm item cost");
        tour.grid(KPFJobFrameURLUtils::measureGridFrameURL());
    });
}

const KPFTour::Chapter chapter(101, walk);

} // namespace
