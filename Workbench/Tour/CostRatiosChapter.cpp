// The ratios of a whole bid, set once for each trade.

#include "Workbench/Tour/KPFTour.h"

namespace {

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    const double total = tour.total();
    const double building = tour.job().total();
    tour.step("Raise the overhead of the trade 民用建筑 to 30 % in every unit project", [&] {
        tour.window().bidWindow()->showSummary();
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver ratios = KPFGridDriver::in(dialog);
            ratios.type(ratios.row("民用建筑"), "管理费", "30");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("统一设置费率");
        KPFTour::require(tour.job().total() > building, "the building's unit project follows");
        KPFTour::require(sameValue(tour.total() - total, tour.job().total() - building, 0.005),
                         "the bid follows by as much");
    });
    tour.step("The cost analysis totals each trade", [&] {
        KPFGridDriver analysis = KPFGridDriver::at(tour.window().bidWindow()->showSummary(),
                                                   KPFBidFrameURLUtils::bidCostAnalysisGridFrameURL());
        KPFTour::require(analysis.row("专业合计") > 0, "the trade totals follow the unit projects");
    });
}

const KPFTour::Chapter chapter(85, walk);

} // namespace
