// Vertical transport from the height bands to the priced items and back, and the over-high surcharge.
#include "Workbench/Tour/KPFTour.h"

#include <QDialog>

namespace {

// Sets transport, looks at the priced items and cancels it again within the 2021 sample, then
// turns to the 2006 sample for the surcharge. The first three steps depend on one another in that
// order.
void walk(KPFTour& tour)
{
    // Declared outside the steps because the first one fills it and the third compares with it;
    // the last step gives it a new value for its own sample.
    double total = 0;
    tour.step("Set height bands on the titles of the 2021 sample, and confirm the new BQ item", [&] {
        tour.openSample("2021");
        total = tour.total();
        // The yes is for the question whether to add the new BQ item, and it must be queued before
        // the press, like the dialog's handler.
        tour.prompt().willAnswer(kAnswerYes);
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            grid.choose(grid.row("拆除及砌筑"), cidOverHighStatType, "人力运输高度12m以内");
            grid.choose(grid.row("屋面及抹灰"), cidOverHighStatType, "人力+现有电梯运输高度18m以内");
            // The band was chosen on the title alone; the row below shows the same text in square
            // brackets, which mark it as inherited.
            KPFTour::require(grid.text(grid.row("X-3-2"), cidOverHighStatType) == "[人力运输高度12m以内]",
                             "the rows below inherit");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("记取垂直运输");
        tour.prompt().takeMessages();
    });
    tour.step("Find the priced transport items in the grid", [&] {
        KPFGridDriver grid = tour.grid();
        grid.select(grid.row("X-14-21"));
        KPFTour::require(grid.text(grid.row("X-14-22-2"), cidAmount).toDouble() > 0, "the items carry a cost");
    });
    tour.step("Cancel vertical transport", [&] {
        tour.press("取消垂直运输");
        // Compared exactly, so cancelling has to take away all that the first step added.
        KPFTour::require(tour.total() == total, "the earlier total is back");
    });
    tour.step("Take the over-high surcharge in the 2006 sample", [&] {
        tour.openSample("2006");
        total = tour.total();
        tour.prompt().willAnswer(kAnswerYes);
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver::in(dialog).choose(0, cidOverHighStatType, "土建 檐高40m以内");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("单檐高记取超高降效");
        tour.prompt().takeMessages();
        KPFTour::require(tour.total() > total, "the total rises");
    });
}

const KPFTour::Chapter chapter(70, walk);

} // namespace
