// The tax-reform switch of the 2018 sample: the adjustment files offered for general VAT, the 2019 file chosen, and
// the resources priced without tax by its ratios; the bid summary's 调整税率 opens the same choice, and a unit
// project's resource summary lets it follow another file of its tax method alone.

#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/Bid/KPFTaxReformForm.h"
#include "Workbench/Tour/KPFTour.h"

#include <QDialog>

namespace {

// Chooses a file for the whole bid, looks at the same choice from the bid summary without changing
// it, then lets one unit project differ. The last step relies on the bid still following the 2019
// file.
void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("税改切换: the 2019 rate adjustment; bricks are priced without tax by its ratio of 0.885", [&] {
        // Read while the sample still has its own prices, before the file is chosen.
        const double total = tour.total();
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* form = dialog.findChild<KPFTaxReformForm*>();
            // findChild gives null when the dialog holds no such form, so the pointer is tested
            // before its files are counted.
            KPFTour::require(form && form->files().size() == 3, "the 2018 series offers every general-VAT file");
            // chooseFile reports whether the named file is there, so choosing it and checking that
            // it is offered are one call.
            KPFTour::require(form->chooseFile("建标〔2019〕44号 增值税税率调整"), "the 2019 file is offered");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("税改切换");
        const WLXRecord bricks = tour.job().model().table(ptnResource).locate(pfnCode, "0413A09B01BN");
        // By this ratio a brick price of 100 with tax becomes 100 × 0.885 = 88.5 without it, which
        // is why the total must fall below.
        KPFTour::require(bricks.asFloat(pfnTaxRatio) == 0.885, "the bricks take the file's ratio");
        KPFTour::require(tour.total() < total, "the bid is priced again without the tax");
    });
    tour.step("The bid summary keeps 调整税率 in a 2018 bid: it offers the same files, the bid's own chosen", [&] {
        tour.window().bidWindow()->showSummary();
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* form = dialog.findChild<KPFTaxReformForm*>();
            KPFTour::require(form && form->files().size() == 3, "the same files are offered");
            tour.photograph(dialog);
            // Cancelled so that the bid keeps the 2019 file, which the next step compares against.
            press(dialog, "取消");
        });
        tour.press("调整税率");
    });
    tour.step("The resource summary's 调整税率: the unit project alone follows Hefei's file of its tax method", [&] {
        // Leaves the bid summary for the first unit project; the button on its resource summary
        // has the same caption but acts on this project alone.
        tour.showJob(0);
        tour.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* form = dialog.findChild<KPFTaxReformForm*>();
            KPFTour::require(form && form->chooseFile("2018年 合肥市增值税税率调整"), "Hefei's file is offered");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("调整税率");
        const WLXRecord bricks = tour.job().model().table(ptnResource).locate(pfnCode, "0413A09B01BN");
        // The ratio moves from 0.885 to 0.862, so the value cannot be left over from the first
        // step.
        KPFTour::require(bricks.asFloat(pfnTaxRatio) == 0.862, "the bricks take Hefei's ratio");
        // The second project must still hold the id of the bid's file; at() also throws if the
        // sample has no second project.
        KPFTour::require(tour.bid().jobs().at(1)->option().asInteger(pfnTaxAdjustID) == 11,
                         "the other unit project keeps the bid's file");
    });
}

const KPFTour::Chapter chapter(137, walk);

} // namespace
