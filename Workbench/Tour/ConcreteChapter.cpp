// Concrete: its conversion, its formwork, and the adjustments of the 2000 series.

#include "Workbench/Tour/KPFTour.h"

#include <QComboBox>

namespace {

/// Prepares the next dialog to be filled in, photographed and confirmed.
void willConfirm(KPFTour& tour, const std::function<void(QDialog&)>& fillIn)
{
    // The function is captured by value because the handler runs after this call has returned,
    // when a reference to the caller's temporary lambda would dangle. The tour outlives the
    // handler, so a reference is enough for it.
    tour.prompt().willRun([&tour, fillIn](QDialog& dialog) {
        fillIn(dialog);
        tour.photograph(dialog);
        press(dialog, "确定");
    });
}

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    // This is a running level, not a constant: it is read again before each change that is to be
    // measured, so each check sees the effect of its own change.
    double total = tour.total();
    tour.step("Convert the footings to commercial concrete", [&] {
        willConfirm(tour, [](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            grid.choose(grid.row("8021A01B59BV"), "混凝土材料", "商品混凝土 C30");
        });
        tour.press("混凝土 换算");
        // Only a difference is required, since the conversion may make the concrete dearer or
        // cheaper.
        KPFTour::require(tour.total() != total, "the total changes");
    });

    // Read after the conversion and compared two steps later, so the rise found there is due to
    // the formwork and not to the concrete.
    total = tour.total();
    tour.step("Extract the formwork into BQ items of its own", [&] {
        willConfirm(tour, [](QDialog& dialog) { dialog.findChild<QComboBox*>()->setCurrentIndex(1); });
        // The press brings up a question as well as the dialog, so both answers are prepared
        // before it.
        tour.prompt().willAnswer(kAnswerYes);
        tour.press("提取模板 项目");
        tour.prompt().takeMessages();
    });
    tour.step("Find it priced", [&] {
        tour.grid().select(tour.grid().row("J8-26"));
        KPFTour::require(tour.total() > total, "the total rises");
    });
    tour.step("List the resources of the masonry for a batch conversion", [&] {
        tour.grid().select(tour.grid().row("砌筑工程"));
        // Nothing is filled in: the dialog is photographed and confirmed just as it opens.
        willConfirm(tour, [](QDialog&) {});
        tour.press("批量换算");
    });

    tour.openSample("2000");
    // A different sample is open now, so the level from the 2018 sample no longer applies.
    total = tour.total();
    tour.step("Adjust the steel of the 2000 sample", [&] {
        willConfirm(tour, [](QDialog& dialog) { KPFGridDriver::in(dialog).type(0, "图示用量(t)", "2.8"); });
        tour.prompt().willAnswer(kAnswerYes);
        tour.jobWindow()
            .getFrameByURL(KPFJobFrameURLUtils::bqGridFrameURL())
            ->getActionContainer()
            ->find("AdjustTheSteel")
            ->trigger();
        tour.prompt().takeMessages();
        KPFTour::require(tour.total() > total, "the extra steel is priced");
    });
    tour.step("Work out the commercial-concrete deduction, and export it", [&] {
        // The driver is not used; the call is made to bring up the summary page before its button
        // is pressed.
        tour.grid(KPFJobFrameURLUtils::summaryGridFrameURL());
        tour.prompt().willChooseFile(tour.outputPath("ConcreteDeduction.xls"));
        // The export is pressed while the dialog is being filled in, so the file is written before
        // the dialog is photographed and confirmed. Its file choice has to be prepared earlier
        // still.
        willConfirm(tour, [](QDialog& dialog) { press(dialog, "导出Excel"); });
        tour.press("现浇砼转商品砼扣减计算");
        KPFTour::require(tour.prompt().takeMessages() == QStringList{"导出excel成功"}, "the file is written");
    });
}

const KPFTour::Chapter chapter(60, walk);

} // namespace
