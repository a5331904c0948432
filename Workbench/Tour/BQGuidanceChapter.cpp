// The BQ guidance: an item of the 2018 sample opens the query form on the norms that its list guides it to, and the
// estimator takes one of them under the item.

#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Query/KPFQueryForms.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("查询清单指引 on 挖一般土方: the guided norms of the 2018 list, one of them taken under the item", [&] {
        const WLXRecord bqItem = tour.job().model().table(ptnFBFXBQItem).locate(pfnCode, "010101002001");
        KPFTour::require(bool(bqItem), "the sample has 挖一般土方");
        tour.grid().select(tour.grid().row("010101002001"));
        tour.press("查询清单指引");
        auto* page = tour.jobWindow().getFrameByURL<KPFBQGridFrame>(KPFJobFrameURLUtils::bqGridFrameURL());
        KPFQueryNormForm* form = page->showQueryNormForm(true);
        KPFGridDriver norms(*form->grid()->getGrid());
        KPFTour::require(norms.rowCount() == 2 && norms.text(1, "编码") == "J1-20",
                         "the list guides to J1-5 and J1-20");
        norms.select(1);
        const double before = tour.total();
        press(*form, "插入");
        KPFTour::require(tour.job().model().table(ptnFBFXNormItem).locateAll(pfnBQItemID, bqItem.id()).count() == 2,
                         "the guided norm comes in beside the item's own");
        KPFTour::require(tour.total() > before, "the total rises");
        tour.photograph(*form->window());
        form->window()->close();
    });
}

const KPFTour::Chapter chapter(135, walk);

} // namespace
