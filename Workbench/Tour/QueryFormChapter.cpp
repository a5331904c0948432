// The norm query form: a norm looked up by its name and taken under a BQ item of the 2018 sample.

#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Query/KPFQueryForms.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

void walk(KPFTour& tour)
{
    tour.step("Search a norm in the query form and take it into the 2018 sample", [&] {
        tour.openSample("2018");
        const WLXRecord bqItem = tour.job().model().table(ptnFBFXBQItem).first();
        KPFTour::require(bool(bqItem), "the sample has a BQ item");
        tour.grid().select(tour.grid().row(bqItem.asString(pfnCode)));
        auto* page = tour.jobWindow().getFrameByURL<KPFBQGridFrame>(KPFJobFrameURLUtils::bqGridFrameURL());
        KPFQueryNormForm* form = page->showQueryNormForm();
        form->search("砖");
        KPFGridDriver norms(*form->grid()->getGrid());
        KPFTour::require(norms.rowCount() > 0, "the search finds brick norms");
        norms.select(0);

        const double before = tour.total();
        const int count = tour.job().model().table(ptnFBFXNormItem).recordCount();
        press(*form, "插入");
        KPFTour::require(tour.job().model().table(ptnFBFXNormItem).recordCount() == count + 1,
                         "one norm item comes in");
        KPFTour::require(tour.total() > before, "the total rises");
        tour.photograph(*form->window());
        form->window()->close();
    });
}

const KPFTour::Chapter chapter(127, walk);

} // namespace
