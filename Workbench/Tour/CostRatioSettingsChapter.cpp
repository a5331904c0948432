// The ratios of a unit project's trades, set in a form and taken over when it is confirmed.

#include "Workbench/Tour/KPFTour.h"

namespace {

// Raises the overhead of the main trade and checks the unit project's total at two moments: inside
// the form it must still equal the starting total, and after the confirmation it must exceed it.
// This shows that typing alone changes nothing in the project. The handler is queued before the
// button that opens the form is pressed.
void walk(KPFTour& tour)
{
    tour.openSample("2006");
    const double total = tour.job().total();
    tour.step("Raise the overhead of the main trade to 25.5 % in the ratio settings form", [&] {
        tour.grid(KPFJobFrameURLUtils::jobCostRatioGridFrameURL());
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver ratios = KPFGridDriver::in(dialog);
            KPFTour::require(ratios.record(0).asBoolean("IsMajorTrade"), "the main trade comes first");
            ratios.type(0, "管理费", "25.5");
            KPFTour::require(ratios.text(0, "管理费") == "25.5", "the form shows the new overhead");
            KPFTour::require(sameValue(tour.job().total(), total), "the project waits for the confirmation");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("设置费率");
        KPFTour::require(tour.job().total() > total, "the higher overhead raises the unit project");
    });
}

const KPFTour::Chapter chapter(138, walk);

} // namespace
