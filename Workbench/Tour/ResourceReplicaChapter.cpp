// A BQ item of the 2018 sample copied, and pasted into a fresh copy of the sample whose labour was repriced: the
// labour of the copy keeps its old price as a replica beside the project's own.

#include "Host/Features/Items/KPFJobClipboard.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

constexpr char kLabour[] = "0001A01B01BC";

void walk(KPFTour& tour)
{
    auto& clipboard = KPFJobClipboard::instance();
    clipboard.clear();
    tour.openSample("2018");
    tour.step("粘贴: an item copied before the labour was repriced brings its labour in as 0001A01B01BC@1", [&] {
        const WLXTable items = tour.job().model().table(ptnFBFXBQItem);
        const QString copied = items[0].asString(pfnCode);
        KPFGridDriver works = tour.grid();
        works.select(works.row(copied));
        tour.press("复制");
        tour.openSample("2018");

        KPFGridDriver summary = tour.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        const QString column = summary.captions().contains(cidMarketPreTaxRate) ? cidMarketPreTaxRate : cidMarketRate;
        summary.type(summary.row(kLabour), column, "160");

        KPFGridDriver target = tour.grid();
        target.select(target.row(copied));
        tour.press("粘贴");
        clipboard.clear();
        const WLXTable resources = tour.job().model().table(ptnResource);
        const WLXRecord own = resources.locate(pfnCode, kLabour);
        const WLXRecord replica = resources.locate(pfnCode, QString(kLabour) + "@1");
        KPFTour::require(own && replica, "the project keeps its labour and the copy's beside it");
        KPFTour::require(!sameValue(own.asFloat(pfnMarketRate), replica.asFloat(pfnMarketRate)),
                         "each keeps its own price");
        KPFGridDriver after = tour.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        after.select(after.row(replica));
    });
}

const KPFTour::Chapter chapter(143, walk);

} // namespace
