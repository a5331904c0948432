// The resource summary, and norm quantities that follow their BQ item.

#include "Workbench/Tour/KPFTour.h"

#include <QDialog>
#include <QLineEdit>

namespace {

// The steps build on one another in a single open sample: the price is raised, then the budget
// price forced, and the quantity is taken to 0 and back. Their order cannot be changed freely.
void walk(KPFTour& tour)
{
    const QString summary = KPFJobFrameURLUtils::resSumGridFrameURL();
    tour.step("Raise the market price of bricks", [&] {
        tour.openSample("2018");
        const double total = tour.total();
        KPFGridDriver grid = tour.grid(summary);
        // The price is typed as a sum, 50+18.5, which makes 68.5, so the cell has to take an
        // expression.
        grid.type(grid.row("0413A09B01BN"), cidMarketPreTaxRate, "50+18.5");
        KPFTour::require(tour.total() > total, "the total rises");
    });

    tour.step("Force their budget price", [&] {
        KPFGridDriver grid = tour.grid(summary);
        grid.select(grid.row("0413A09B01BN"));
        tour.prompt().willRun([&](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText("45.5");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("强制修改预算价");
        KPFTour::require(grid.record(grid.row("0413A09B01BN")).asFloat(pfnBudgetRate) == 45.5, "the price is forced");
    });

    // Read between the steps, after both price changes and before the quantity is touched, as the
    // value the last step must restore.
    const double total = tour.total();
    tour.step("Set a BQ quantity to 0", [&] {
        KPFGridDriver grid = tour.grid();
        grid.type(grid.row("010401001001"), cidQuantity, "0");
        // The old expression stays inside the brackets with *0 behind it, so it is not lost while
        // the quantity is 0.
        KPFTour::require(grid.record(grid.row("J2-1")).expression(pfnQuantityExpr).endsWith(")*0"),
                         "the norm's quantity is wrapped");
    });

    tour.step("Bring the quantity back", [&] {
        KPFGridDriver grid = tour.grid();
        grid.type(grid.row("010401001001"), cidQuantity, "38.6");
        // Compared exactly: the way through 0 may leave no rounding behind.
        KPFTour::require(tour.total() == total, "the total is the old one");
    });
}

const KPFTour::Chapter chapter(90, walk);

} // namespace
