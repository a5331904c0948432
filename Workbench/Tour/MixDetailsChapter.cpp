// A mix below the details of a norm item on the 2018 sample: the brick footing's mortar, with more cement typed in;
// then the resources of the footing's BQ item summed.

#include "Host/Screens/KPFFrameURLs.h"
#include "Workbench/Tour/KPFTour.h"

#include <QSplitter>

namespace {

using JobURL = KPFJobFrameURLUtils;

// Follows a mortar through the detail pages below the sub-item works of the 2018 sample. The first
// step selects a norm item, then its mortar, then types more cement into the mortar's components;
// each grid depends on the selection in the one above it. The second step selects the BQ item and
// compares the merged quantity of the same mortar with a sum worked out from the model. The cement
// typed earlier does not disturb that sum, because it counts mortar and not its components.
constexpr char kMortar[] = "8005A03B61BV";
constexpr char kCement[] = "0401A13B52BT";

/// Drags the line between the items and the pages below them up, as an estimator does to see details and mix at once.
void makeRoomBelowTheItems(KPFTour& tour)
{
    auto* module = tour.jobWindow().getFrameByURL<ZKRFrame>(JobURL::bqModuleFrameURL());
    // A missing frame and a frame without a splitter both end as a null pointer, which the check
    // below reports before the pointer is used.
    auto* splitter = module ? module->findChild<QSplitter*>() : nullptr;
    KPFTour::require(splitter != nullptr, "the sub-item works have items above their pages");
    // QSplitter shares out its actual height in proportion to these sizes, so they act as 30 to 70
    // parts and not as pixels.
    splitter->setSizes({30, 70});
}

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step(
        "工料机显示: J2-1's mortar chosen, its components below; 20 kg more cement, J2-1 dearer by 0.24 m3 × 20 kg",
        [&] {
            KPFGridDriver items = tour.grid();
            const int footing = items.row("J2-1");
            KPFTour::require(footing >= 0, "the sample has a brick footing");
            items.select(footing);
            items.view().scrollTo(items.index(footing, "编码"), QAbstractItemView::PositionAtCenter);
            makeRoomBelowTheItems(tour);
            const WLXRecord item = items.record(footing);
            KPFGridDriver details = tour.grid(JobURL::bqLMMDetailGridFrameURL());
            details.select(details.row(kMortar));
            KPFGridDriver components = tour.grid(JobURL::lmmDetailGridFrameURLs(fnMixResLMMDetailGridFrame).first());
            const int cement = components.row(kCement);
            KPFTour::require(cement >= 0, "the mortar holds cement");
            const WLXRecord component = components.record(cement);
            const double cementPrice = component.masterRecord(pfnResID).asFloat(pfnMarketPreTaxRate);
            // Read before the cement is typed, since the record gives the new rate afterwards.
            const double materials = item.asFloat(pfnMaterialRate);
            components.type(cement, "含量", floatToStr(component.asFloat(pfnUsage) + 20));
            // The norm item uses 0.24 m3 of mortar, so 20 kg more per m3 means 4.8 kg of cement;
            // at 0.50 per kg the material rate rises by 2.40. The tolerance leaves room for
            // rounding on the way from mix to norm item.
            KPFTour::require(qAbs(item.asFloat(pfnMaterialRate) - materials - 0.24 * 20 * cementPrice) < 0.0151,
                             "the norm item's materials follow");
            components.select(cement, "含量");
            details.view().scrollTo(details.index(details.row(kMortar), "编码"));
        });
    tour.step("工料机汇总: the brick footing's BQ item, its norm items' resources summed", [&] {
        KPFGridDriver items = tour.grid();
        const int footing = items.row("010401001001");
        KPFTour::require(footing >= 0, "the sample has the brick footing's BQ item");
        items.select(footing);
        KPFGridDriver merged = tour.grid(JobURL::lmmDetailGridFrameURLs(fnMergedLMMDetailGridFrame).first());
        double mortar = 0;
        // Goes from the BQ item to its norm items and from each of them to its resource details,
        // through the ids that link the tables.
        for (const WLXRecord& normItem :
             tour.job().model().table(ptnFBFXNormItem).locateAll(pfnBQItemID, items.record(footing).id())) {
            for (const WLXRecord& detail :
                 normItem.table().sibling(ptnLMMDetail).locateAll(pfnNormItemID, normItem.id()))
                mortar += detail.masterRecord(pfnResID).asString(pfnCode) == kMortar ? detail.asFloat(pfnQuantity) : 0;
        }
        const int row = merged.row(kMortar);
        // The row is tested first, so a mortar missing from the merged list fails here without a
        // record being read at a negative row. The small tolerance allows for the order in which
        // the quantities were added.
        KPFTour::require(row >= 0 && qAbs(merged.record(row).asFloat(pfnQuantity) - mortar) < 1e-9,
                         "the mortar of all its norm items");
    });
}

const KPFTour::Chapter chapter(138, walk);

} // namespace
