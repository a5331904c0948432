// The published prices in the 2009 sample's resource summary: sand priced from November's 信息价, keeping the
// project's ratio as that series does.

#include "Workbench/Tour/KPFTour.h"
#include "Workbench/Tour/PublishedSandChoice.h"

namespace {

void walk(KPFTour& tour)
{
    tour.openSample("2009");
    tour.step("信息价: 中(粗)砂 takes November's 145.50 without tax; the 2009 series keeps the ratio 0.8547", [&] {
        KPFGridDriver grid = tour.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        grid.select(grid.row("GJC002"));
        const double total = tour.total();
        willTakeNovembersSand(tour);
        tour.press("信息价");
        const WLXRecord sand = tour.job().model().table(ptnResource).locate(pfnCode, "GJC002");
        KPFTour::require(sand.asFloat(pfnMarketPreTaxRate) == 145.5 && sand.asFloat(pfnTaxRatio) == 0.8547,
                         "the sand is priced without tax as published, at the project's ratio");
        KPFTour::require(tour.total() > total, "dearer sand raises the bid");
    });
}

const KPFTour::Chapter chapter(139, walk);

} // namespace
