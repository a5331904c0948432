// The resource summary's batch form on the 2006 sample: the chosen materials' prices without tax raised by a tenth.

#include "Host/Screens/Resources/KPFBatchModifyResourcesForm.h"
#include "Workbench/Tour/KPFTour.h"

#include <QTableWidget>

namespace {

// The total is read after the rows are selected and before the button is pressed, so the last
// check compares the bid just before and just after the batch change.
void walk(KPFTour& tour)
{
    tour.openSample("2006");
    tour.step("批量修改: the first three resources' prices times 1.1, their supply type left", [&] {
        KPFGridDriver grid = tour.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        // Both ends of the range count: rows 0, 1 and 2 are the three resources that the form must
        // list.
        grid.selectRange(0, 2, "编码");
        const double total = tour.total();
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* form = dialog.findChild<KPFBatchModifyResourcesForm*>();
            KPFTour::require(form && form->resources()->rowCount() == 3, "the form lists the three chosen resources");
            form->setFactor("1.1");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("批量修改");
        const QStringList told = tour.prompt().takeMessages();
        // Exactly one message is accepted, and only its opening words are compared, so the rest of
        // its text may vary.
        KPFTour::require(told.size() == 1 && told.front().startsWith("已修改"),
                         "the form tells how many prices changed");
        KPFTour::require(tour.total() != total, "the new prices reach the bid");
    });
}

const KPFTour::Chapter chapter(141, walk);

} // namespace
