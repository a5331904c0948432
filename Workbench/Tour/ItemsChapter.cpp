// The sub-item works grid: its columns by series, and a quantity from the keyboard to the file and back.

#include "Workbench/Tour/KPFTour.h"

namespace {

// The steps build on each other: the quantity typed in the second is what the third saves and
// finds again.
void walk(KPFTour& tour)
{
    tour.step("Open the 2018 sample", [&] {
        tour.openSample("2018");
        tour.grid().select(tour.grid().row("J2-1"));
        KPFTour::require(tour.grid().captions().contains("招标控制价"), "a bidder sees the control price");
    });

    // Lives outside the steps because two of them compare against it; it is refreshed after the
    // quantity has changed.
    double total = tour.total();
    tour.step("Type a quantity for the brick footing", [&] {
        KPFGridDriver grid = tour.grid();
        // The cell takes an expression: 38.6 + 12.4 = 51, the text expected after reopening.
        grid.type(grid.row("010401001001"), cidQuantity, "38.6+12.4");
        KPFTour::require(tour.total() > total, "the total rises");
    });

    total = tour.total();
    tour.step("Save, reopen, and find it still there", [&] {
        // The same path is prepared twice, once for saving and once for opening, each just before
        // its press.
        tour.prompt().willChooseFile(tour.scratchPath("bid.kpf"));
        tour.press("保存");
        tour.prompt().willChooseFile(tour.scratchPath("bid.kpf"));
        tour.press("打开");
        // Taken anew after opening, so that it drives the reopened bid's window.
        const KPFGridDriver grid = tour.grid();
        KPFTour::require(grid.text(grid.row("010401001001"), cidQuantity) == "51", "the quantity is kept");
        KPFTour::require(tour.total() == total, "the total is kept");
    });

    tour.step("Open the 2006 sample, which has other columns", [&] {
        tour.openSample("2006");
        const QStringList captions = tour.grid().captions();
        KPFTour::require(captions.contains(cidOverHighStatType) && !captions.contains("招标控制价"),
                         "the columns differ");
    });
}

const KPFTour::Chapter chapter(10, walk);

} // namespace
