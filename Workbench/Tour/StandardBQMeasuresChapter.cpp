// The standard BQ carries the measures: a measure of the building that the decoration lacks comes in priced alike.
#include "Host/Features/Items/KPFStandardBQService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Workbench/Kit/KPFJobBuilder.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

using URL = KPFJobFrameURLUtils;

// The description serves as the key throughout: it finds the measure in the grid and in the tables
// of both projects, so the text must be the same everywhere.
constexpr char kMachineMoves[] = "大型机械设备进出场及安拆";

// The measure is put into the first project only, and the second step then looks for it in the
// second. The list of jobs is fetched once, after the sample is open, and serves both steps.
void walk(KPFTour& tour)
{
    tour.openSample("2018");
    const std::vector<IKPFJobService*> jobs = tour.bid().jobs();
    tour.step("Give the building of the 2018 sample a measure for the excavator, priced by 100 m3 of its norm", [&] {
        KPFJobBuilder building(*jobs[0]);
        building.measure("011705001001", 1, kMachineMoves, "项");
        // The quantity is given in m3 while the norm is priced by 100 m3, so 100 / 100 = 1 is the
        // quantity the decoration must show later.
        building.normItem("J1-5", 100);
        KPFGridDriver grid = tour.grid(URL::measureGridFrameURL());
        // A row below 0 means that the grid has no such measure.
        KPFTour::require(grid.row(kMachineMoves) >= 0, "the measure is on the building's page");
    });
    tour.step("Build the standard BQ from the building and apply it to the decoration: the measure comes along", [&] {
        tour.prompt().willRun([&](QDialog& dialog) {
            tour.photograph(dialog);
            press(dialog, "生成并应用");
        });
        tour.press("标准清单");
        const WLXRecord source = jobs[0]->model().table(ptnCSXMMeasureItem).locate(pfnDescription, kMachineMoves);
        const WLXRecord taken = jobs[1]->model().table(ptnCSXMMeasureItem).locate(pfnDescription, kMachineMoves);
        KPFTour::require(bool(taken), "the decoration has the measure");
        // Located through the id of the decoration's own measure, so a norm item that still
        // pointed to the building's measure would not be found.
        const WLXRecord normItem = jobs[1]->model().table(ptnCSXMNormItem).locate(pfnMeasureItemID, taken.id());
        // One 100 m3 of the norm, by the labour and the excavator at the decoration's own prices.
        KPFTour::require(normItem && normItem.asFloat(pfnQuantity) == 1 &&
                             IKPFNormItemService::details(normItem).count() == 2,
                         "the excavator's norm with its two resources");
        // The two amounts are held to a lower bound and not to each other, as each project prices
        // the norm with its own resources.
        KPFTour::require(taken.asFloat(pfnAmount) > 368 && source.asFloat(pfnAmount) > 368, "both are priced");
        tour.showJob(1);
        KPFGridDriver grid = tour.grid(URL::measureGridFrameURL());
        grid.select(grid.row(kMachineMoves));
    });
}

const KPFTour::Chapter chapter(7, walk);

} // namespace
