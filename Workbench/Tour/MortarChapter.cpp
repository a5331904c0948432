// Mortar conversion: from the ribbon to the changed total, and the dialogs of the older series.

#include "Workbench/Tour/KPFTour.h"

namespace {

// Converts a mortar in the 2018 sample through the dialog and checks the total, the description
// and the usages; then it opens the dialogs of the 2009 and 2006 samples, photographs them and
// cancels. The conversion is confirmed in the first step, and the second reads its results from
// the same job. Handlers are queued before the button press that raises the dialog, and they
// capture by reference, so the dialog has to run before the queuing function returns.
void showDialog(KPFTour& tour, const QString& sample, const QString& button)
{
    tour.openSample(sample);
    tour.prompt().willRun([&](QDialog& dialog) {
        press(dialog, "整个项目");
        KPFTour::require(KPFGridDriver::in(dialog).rowCount() > 0, "the masonry is listed");
        tour.photograph(dialog);
        press(dialog, "取消");
    });
    tour.press(button);
}

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    // Read before the conversion, which is confirmed and so changes the job.
    const double total = tour.total();
    tour.step("Convert the brick footing to dry-mixed mortar", [&] {
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            grid.choose(grid.row("8005A03B61BV"), "换算砂浆", "干混砌筑砂浆 DM M7.5");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("砂浆换算");
        KPFTour::require(tour.total() != total, "the total changes");
    });
    tour.step("See its description, labour and mixers", [&] {
        KPFGridDriver items = tour.grid();
        items.select(items.row("J2-1"));
        KPFTour::require(items.text(items.row("J2-1"), cidDescription).endsWith("【换为干混预拌砂浆】"),
                         "the description tells");
        const KPFGridDriver details = tour.grid(KPFJobFrameURLUtils::bqLMMDetailGridFrameURL());
        // Usages are compared as displayed text, so the number of decimals counts too. The mixer
        // keeps its row with a usage of 0, which is why it can still be looked up.
        KPFTour::require(details.text(details.row("综合工日"), cidUsage) == "1.0092", "labour is deducted");
        KPFTour::require(details.text(details.row("灰浆搅拌机"), cidUsage) == "0", "the mixer is gone");
    });
    tour.step("The mortar dialog of the 2009 series", [&] { showDialog(tour, "2009", "砂浆换算"); });
    tour.step("The mortar dialog of Chuzhou, 2006 series", [&] { showDialog(tour, "2006", "砂浆换算(滁州)"); });
}

const KPFTour::Chapter chapter(50, walk);

} // namespace
