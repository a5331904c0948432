// What the measures page offers by series: a measure BQ item priced from the norm query in a 2009 bid, and neither in
// a 2018 bid, whose single-rate measures belong on the sub-item works.
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Measures/KPFMeasureGridFrame.h"
#include "Host/Screens/Query/KPFQueryForms.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

using URL = KPFJobFrameURLUtils;

// Adds a measure item to the 2009 sample, prices it with a norm found by search, and then checks
// that the 2018 sample's measures page lacks those actions. The helper opens the page's grid
// before it fetches the frame by the same URL and dereferences it. The second step takes the
// page's current record as its item, so it must follow the insertion directly, with the selection
// unchanged.
KPFMeasureGridFrame& measures(KPFTour& tour)
{
    tour.grid(URL::measureGridFrameURL());
    return *tour.jobWindow().getFrameByURL<KPFMeasureGridFrame>(URL::measureGridFrameURL());
}

void walk(KPFTour& tour)
{
    tour.openSample("2009");
    tour.step("Insert a measure BQ item for column formwork in the 2009 sample", [&] {
        KPFMeasureGridFrame& page = measures(tour);
        tour.press("插入 清单");
        KPFGridDriver grid = tour.grid(URL::measureGridFrameURL());
        const WLXRecord item = page.currentRecord();
        KPFTour::require(item.isSelfName(ptnCSXMMeasureItem), "a new measure item is current");
        // The row is looked up from the new record, so the typing does not depend on where the
        // page inserted it.
        const int row = grid.row(item);
        grid.type(row, "序号", "011702002001");
        grid.type(row, cidDescription, "矩形柱模板");
        grid.type(row, cidUnit, "m2");
        grid.type(row, cidQuantity, "50");
        KPFTour::require(item.asFloat(pfnQuantity) == 50, "50 m2 of formwork");
    });
    tour.step("Price it from the norm query: the formwork norm comes in for 0.5 of its 100 m2", [&] {
        KPFMeasureGridFrame& page = measures(tour);
        const WLXRecord item = page.currentRecord();
        KPFQueryNormForm* form = page.showQueryNormForm();
        form->search("复合木模板 矩形柱");
        KPFGridDriver norms(*form->grid()->getGrid());
        KPFTour::require(norms.rowCount() > 0, "the search finds the formwork norm");
        norms.select(0);
        press(*form, "插入");
        // Finds the norm item through the measure item's id, which proves that the form inserted
        // it under the right parent. The record is tested before its fields are read. The norm is
        // counted per 100 m2, so 50 m2 gives 50 / 100 = 0.5.
        const WLXRecord normItem = tour.job().model().table(ptnCSXMNormItem).locate(pfnMeasureItemID, item.id());
        KPFTour::require(normItem && normItem.asString(pfnCode) == "10-21" && normItem.asFloat(pfnQuantity) == 0.5,
                         "the norm item is 50 m2 in 100 m2, not " + normItem.asString(pfnQuantity));
        tour.photograph(*form->window());
        form->window()->close();
    });
    tour.step("The 2018 sample's measures offer no query, no measure BQ items and no additional costs", [&] {
        tour.openSample("2018");
        KPFMeasureGridFrame& page = measures(tour);
        // Checks for the absence of the two actions and of the ribbon group, since a disabled
        // button would still be found.
        KPFTour::require(!page.getActionContainer()->find(actMeasureQuery) &&
                             !page.getActionContainer()->find(actMeasureInsertBQItem) &&
                             !page.getToolBar()->hasGroup(RibbonGroup::AddCost),
                         "the 2018 measures keep to formulas");
    });
}

const KPFTour::Chapter chapter(86, walk);

} // namespace
