// The project information of a bid filed by the cost-index standard.

#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

// Sets the 2018 sample to this standard, then edits its project information through the grid and
// compares what the grid shows with what the model stores.
constexpr char kCostIndexStandard[] = "Dorva18清单计价规范-指标接口";

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.bid().bidOption().setAsString(pfnBidClassificationID, kCostIndexStandard);
    // Fetches the grid anew for each step, showing the summary first.
    const auto info = [&] {
        return KPFGridDriver::at(tour.window().bidWindow()->showSummary(),
                                 KPFBidFrameURLUtils::bidProjectInfoGridFrameURL());
    };
    const auto stored = [&](const QString& code) {
        return tour.bid().model().table(ptnProjectInfo).locate(pfnCode, code).asString(pfnContent);
    };
    tour.step("Pick the unit t and type a floor area of 1234.56789", [&] {
        KPFGridDriver grid = info();
        KPFTour::require(grid.choices(grid.row("计算单位"), "内容") == QStringList({"m2", "m", "t", "其他"}),
                         "four units to pick from");
        // The unit is picked before the area is typed, as the rounding checked below is that of t:
        // 1234.56789 is stored as 1234.568.
        grid.choose(grid.row("计算单位"), "内容", "t");
        grid.type(grid.row("建筑面积"), "内容", "1234.56789");
        KPFTour::require(stored(CFloorAreaID) == "1234.568", "a weight is kept to three decimals");
    });
    tour.step("The items still to fill in show a grey example", [&] {
        KPFGridDriver grid = info();
        KPFTour::require(grid.text(grid.row("项目所在地"), "内容").startsWith("示例:"), "an example is shown");
        // The example is display only; stored reads the model, where the content must still be
        // empty.
        KPFTour::require(stored("ProjectLocation").isEmpty(), "and nothing is stored");
    });
}

const KPFTour::Chapter chapter(86, walk);

} // namespace
