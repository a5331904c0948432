// The norm query form: a norm looked up by its name and taken under a BQ item of the 2018 sample, and a norm item of
// the user's own typed from the form into a BQ item of the 2009 sample.

#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Query/KPFQueryForms.h"
#include "Workbench/Tour/KPFTour.h"

#include <QDialog>
#include <QLineEdit>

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

    tour.step("A norm item of the user's own from the query form of the 2009 sample", [&] {
        tour.openSample("2009");
        const WLXRecord bqItem = tour.job().model().table(ptnFBFXBQItem).first();
        KPFTour::require(bool(bqItem), "the sample has a BQ item");
        tour.grid().select(tour.grid().row(bqItem.asString(pfnCode)));
        auto* page = tour.jobWindow().getFrameByURL<KPFBQGridFrame>(KPFJobFrameURLUtils::bqGridFrameURL());
        KPFQueryNormForm* form = page->showQueryNormForm();
        const double before = tour.total();
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            const WLXRecord row = grid.record(0);
            // A row whose composite coefficient came in per cent.
            row.setAsFloat(pfnTaxRatio, 100);
            grid.type(0, cidCode, "BC-补1");
            grid.type(0, "名称", "自拌抹灰砂浆");
            grid.type(0, "单位", "m3");
            grid.type(0, "含量", "0.23");
            grid.type(0, "预算价", "310");
            KPFTour::require(row.asFloat(pfnTaxRatio) == 1, "the coefficient of 100 is stored as 1");
            const QList<QLineEdit*> heading = dialog.findChildren<QLineEdit*>();
            KPFTour::require(heading.size() >= 3, "the dialog asks for a code, a name and a unit");
            heading[0]->setText("补1");
            heading[1]->setText("墙面抹灰 自拌砂浆");
            heading[2]->setText("m2");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        press(*form, "补充子目");
        const WLXRecord added = tour.job().model().table(ptnFBFXNormItem).locate(pfnCode, "补1");
        KPFTour::require(added && added.asInteger(pfnBQItemID) == bqItem.id(), "the norm item joins the BQ item");
        // 0.23 m3 at 310 a m3, with no price without tax typed: the resource prices itself from its own price.
        KPFTour::require(qAbs(added.asFloat(pfnRate) - 71.3) < 0.005, "the norm item is priced at 71.30");
        KPFTour::require(tour.total() > before, "the total rises");
        form->window()->close();
    });
}

const KPFTour::Chapter chapter(127, walk);

} // namespace
