// An estimator replaces a BQ item of the 2018 sample by another of the BQ library, and writes a supplementary item
// whose code the region proposes.

#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Job/KPFBQItemCodeForms.h"
#include "Workbench/Tour/KPFTour.h"

#include <QLineEdit>

namespace {

// Both steps work on the one job opened here and share its current item. The first step selects
// 010101002001 and replaces it; the second selects nothing, so the code it expects rests on the
// selection that the first leaves behind.
void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step(
        "替换清单: the BQ library narrowed to 场地 puts 平整场地 in place of 挖一般土方, which keeps its norm item",
        [&] {
            KPFGridDriver grid = tour.grid();
            grid.select(grid.row("010101002001"));
            // The record is taken before the replacement because its code is about to change. The
            // same handle then reads the new code and description, where a lookup by the old code
            // would no longer lead to it.
            const WLXRecord item = tour.job().model().table(ptnFBFXBQItem).locate(pfnCode, "010101002001");
            tour.prompt().willRun([&](QDialog& dialog) {
                auto* form = dialog.findChild<KPFReplaceBQItemForm*>();
                KPFTour::require(form, "the library form opens");
                form->findChild<QLineEdit*>()->setText("场地");
                KPFTour::require(form->choose("010101001"), "the library has 平整场地");
                tour.photograph(dialog);
                press(dialog, "确定");
            });
            tour.press("替换清单");
            // The nine digits chosen in the library, 010101001, gain a three-digit serial. The
            // suffix 002 is expected because 001 counts as taken.
            KPFTour::require(item.asString(pfnDescription) == "平整场地" && item.asString(pfnCode) == "010101001002",
                             "the item is numbered after the one of its code: " + item.asString(pfnCode));
            KPFTour::require(item.isNull(pfnLimitingRate), "the control price of the item before is dropped");
        });
    tour.step("补充清单: the region proposes a ZB code after the current item, and says how such codes are made", [&] {
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* form = dialog.findChild<KPFSupplementaryBQItemForm*>();
            // The code is read before anything is typed, so it is the form's own proposal: ZB,
            // then the nine digits 010101001 that the first step gave the current item, then the
            // serial 001.
            KPFTour::require(form && form->codeEdit()->text() == "ZB010101001001",
                             "the code follows the current item: " + form->codeEdit()->text());
            form->nameEdit()->setText("场地硬化");
            form->unitEdit()->setText("m2");
            form->specEdit()->setText("C20混凝土 厚150mm");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        // The entry of the 其他 menu, not the button that numbers a supplementary item at once.
        tour.jobWindow()
            .getFrameByURL(KPFJobFrameURLUtils::bqGridFrameURL())
            ->getActionContainer()
            ->find(actMakeUpBQItem)
            ->trigger();
        // The handler fills in name, unit and specification but leaves the code alone, so finding
        // this code shows that the proposal itself was written.
        KPFTour::require(bool(tour.job().model().table(ptnFBFXBQItem).locate(pfnCode, "ZB010101001001")),
                         "the supplementary item is written");
    });
}

const KPFTour::Chapter chapter(134, walk);

} // namespace
