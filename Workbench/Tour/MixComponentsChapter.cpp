// The resource summary's page of mixes on the 2018 sample: more cement typed into a mortar, whose price follows.

#include "Host/Screens/KPFFrameURLs.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

using JobURL = KPFJobFrameURLUtils;

// Adds 20 kg of cement to the first mix of the 2018 sample and checks that the mix's price and the
// total follow. The old price, the cement's price and the total are read before the typing; the
// mix's record is then read again, which relies on it showing the model's present values.
constexpr char kCement[] = "0401A13B52BT";

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("配合比明细: 20 kg more cement in the first mix, its price up by 20 × the cement's", [&] {
        KPFGridDriver mixes = tour.grid(JobURL::mixResGridFrameURL());
        KPFTour::require(mixes.rowCount() > 0, "the sample uses mixes");
        mixes.select(0);
        const WLXRecord mix = mixes.record(0);
        KPFGridDriver components = tour.grid(JobURL::mixResComponentGridFrameURL());
        const int cement = components.row(kCement);
        KPFTour::require(cement >= 0, "the first mix holds cement");
        const WLXRecord component = components.record(cement);
        const double price = mix.asFloat(pfnMarketRate);
        const double cementPrice = component.masterRecord(pfnResID).asFloat(pfnMarketRate);
        const double total = tour.total();
        components.type(cement, "含量", floatToStr(component.asFloat(pfnUsage) + 20));
        // At a cement price of 0.50 the mix must rise by 20 × 0.50 = 10.00. The tolerance sits
        // just above 0.005, the most by which rounding one price to two decimals can shift it.
        KPFTour::require(qAbs(mix.asFloat(pfnMarketRate) - price - 20 * cementPrice) < 0.0051,
                         "the mix's price follows");
        KPFTour::require(tour.total() > total, "the bid costs more");
    });
}

const KPFTour::Chapter chapter(137, walk);

} // namespace
