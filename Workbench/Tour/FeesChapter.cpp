// From the cost standard to the last line of the fee summary.

#include "Workbench/Tour/KPFTour.h"

namespace {

using URL = KPFJobFrameURLUtils;

// Follows a bid's total through changes to its conditions and fees, in the 2018 sample and then in
// the 2006 one. walk calls walkConditions, which opens the first sample, before walkSummary, which
// opens none and goes on with the new cost standard and the tax in force. The steps compare the
// total with a baseline that is read again whenever an earlier step has moved it.
void walkConditions(KPFTour& tour)
{
    tour.openSample("2018");
    double total = tour.total();
    tour.step("Switch the cost standard to industrial buildings", [&] {
        KPFGridDriver conditions = tour.grid(URL::jobCostConditionGridFrameURL());
        // Queued before the choice, for the question that changing the cost standard raises.
        tour.prompt().willAnswer(kAnswerYes);
        conditions.choose(conditions.row("取费标准"), "内容", "工业建筑");
        tour.prompt().takeMessages();
        KPFTour::require(tour.total() > total, "the higher ratios raise the total");
        KPFTour::require(bool(tour.job().model().table(ptnCSXMMeasureItem).locate(pfnDescription, "赶工措施费")),
                         "the measures are those of the new template");
    });

    total = tour.total();
    tour.step("Charge the environmental protection tax", [&] {
        KPFGridDriver conditions = tour.grid(URL::jobCostConditionGridFrameURL());
        conditions.choose(conditions.row("环境保护税"), "内容", "按规定");
        tour.grid(URL::summaryGridFrameURL()).row("环境保护税");
        KPFTour::require(tour.total() > total, "the tax is charged");
    });
}

void walkSummary(KPFTour& tour)
{
    double total = tour.total();
    tour.step("Add an after-tax independent fee of 8000", [&] {
        KPFGridDriver items = tour.grid();
        // The BQ item is selected before the button is pressed, as the fee goes into that item and
        // its unit price.
        items.select(items.row("010101001001"));
        tour.press("增加税后独立费");
        items.type(items.row("SHDLF_001"), cidQuantity, "1");
        // 1 × 8000 has to raise the total by 8000. Tax at 9 % would add another 720, far outside
        // the tolerance of 5 that is left for rounding.
        items.type(items.row("SHDLF_001"), cidNormRate, "8000");
        // The BQ item's unit price is rounded to the cent before it is multiplied.
        KPFTour::require(sameValue(tour.total(), total + 8000, 5), "the fee bears no tax");
    });

    total = tour.total();
    tour.step("Exempt the provisional sum of 50000 from tax", [&] {
        tour.grid(URL::summaryGridFrameURL());
        tour.press("暂列金额 不计税");
        // 50000 × 9 % = 4500, which is what the total has to lose.
        KPFTour::require(sameValue(tour.total(), total - 4500, 0.011), "the tax falls by 9 % of it");
    });

    tour.step("Work out the advance payment", [&] {
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver payment = KPFGridDriver::in(dialog);
            payment.choose(0, "工程类型", "公共建筑");
            payment.type(0, "面积(m2)", "1420");
            payment.type(0, "工期(天)", "300");
            // 1420 × 320 = 454400.00; the 300 days do not enter into this product.
            KPFTour::require(payment.text(0, "预付款") == "454400.00", "320 for each square metre");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("工程预付款");
    });
}

void walk(KPFTour& tour)
{
    walkConditions(tour);
    walkSummary(tour);

    tour.openSample("2006");
    const double total = tour.total();
    tour.step("Adjust the labour cost of the 2006 sample", [&] {
        tour.grid(URL::summaryGridFrameURL());
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver::in(dialog).type(0, "调整单价", "80");
            // Queued inside the handler, because the file chooser belongs to the export button of
            // this dialog and opens while the dialog is still up.
            tour.prompt().willChooseFile(tour.outputPath("人工费调整.xls"));
            press(dialog, "导出Excel");
            // The message is taken here, during the dialog, which shows that the file was written
            // before the adjustment is confirmed.
            KPFTour::require(tour.prompt().takeMessages() == QStringList{"导出excel成功"}, "the grid is exported");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("人工费调整");
        KPFTour::require(tour.total() > total, "the adjustment is charged");
    });
}

const KPFTour::Chapter chapter(80, walk);

} // namespace
