// The bid's resource summary takes a published price into both unit projects that use the sand, and saves the bid's
// market prices to a workbook.

#include "Host/Features/Resources/KPFBidResourceService.h"
#include "Host/Screens/Bid/KPFBidResourceWindow.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Workbench/Tour/KPFTour.h"
#include "Workbench/Tour/PublishedSandChoice.h"

namespace {

// One code finds the sand both in the bid's own resource table and in the table of each unit
// project.
constexpr char kSand[] = "0403A17B01BV";

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    // Each call shows the resource window again and returns a driver for its summary grid. The
    // second step calls it for that effect alone and drops the driver.
    const auto summary = [&] {
        return KPFGridDriver::at(tour.window().bidWindow()->showResources(),
                                 KPFBidFrameURLUtils::bidResSumGridFrameURL());
    };
    // Looks in the unit project's own table, not in the bid's summary, so the checks show that a
    // price set on the bid has travelled down.
    const auto sandIn = [](IKPFJobService* job) { return job->model().table(ptnResource).locate(pfnCode, kSand); };

    tour.step("信息价 on the bid: 中(粗)砂 of both unit projects takes November's 145.50 without tax", [&] {
        KPFGridDriver grid = summary();
        grid.select(grid.row(tour.bid().model().table(ptnResource).locate(pfnCode, kSand)));
        const double total = tour.total();
        // The choice in the price dialog is prepared before the button is pressed, because the
        // dialog is answered while the press is still running.
        willTakeNovembersSand(tour);
        tour.press("信息价");
        for (IKPFJobService* job : tour.bid().jobs()) {
            // The comparison is exact, with no tolerance: the published figures must arrive
            // unrounded and unconverted in every unit project.
            KPFTour::require(sandIn(job).asFloat(pfnMarketPreTaxRate) == 145.5 &&
                                 sandIn(job).asFloat(pfnTaxRatio) == 0.97,
                             "each unit project's sand is priced as published");
        }
        KPFTour::require(tour.total() > total, "dearer sand raises the bid");
    });
    tour.step("导出市场价 on the bid: the market prices go to a workbook that another project can load", [&] {
        const QString path = tour.scratchPath("全部市场价.xls");
        tour.prompt().willChooseFile(path);
        tour.press("导出市场价");
        KPFTour::require(tour.prompt().takeMessages() == QStringList{"市场价已导出。"}, "the workbook is written");
        KPFTour::require(QFileInfo::exists(resolvePath(path)), "the workbook is there");
        summary();
    });
}

const KPFTour::Chapter chapter(144, walk);

} // namespace
