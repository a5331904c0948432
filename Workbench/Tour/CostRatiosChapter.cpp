// The ratios of a whole bid, set once for each trade.

#include "Workbench/Tour/KPFTour.h"

#include <QLineEdit>

namespace {

// Walks through the ratios of a bid: raising one trade's overhead throughout, editing and looking
// up the ratio of a single norm item's fee, and checking the dust-control fees. walkAll runs the
// three parts in order. The first two open the sample themselves, while the last opens none and
// works on the bid that the second leaves open.
void walk(KPFTour& tour)
{
    tour.openSample("2018");
    const double total = tour.total();
    const double building = tour.job().total();
    tour.step("Raise the overhead of the trade 民用建筑 to 30 % in every unit project", [&] {
        tour.window().bidWindow()->showSummary();
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver ratios = KPFGridDriver::in(dialog);
            ratios.type(ratios.row("民用建筑"), "管理费", "30");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("统一设置费率");
        KPFTour::require(tour.job().total() > building, "the building's unit project follows");
        // Compares the two rises and not the totals: if the building gains 100, the bid has to
        // gain 100 too, within 0.005. This holds as long as no other unit project gains from the
        // change.
        KPFTour::require(sameValue(tour.total() - total, tour.job().total() - building, 0.005),
                         "the bid follows by as much");
    });
    tour.step("The cost analysis totals each trade", [&] {
        KPFGridDriver analysis = KPFGridDriver::at(tour.window().bidWindow()->showSummary(),
                                                   KPFBidFrameURLUtils::bidCostAnalysisGridFrameURL());
        // Row 0 would fail as well: the total has to stand below at least one other line.
        KPFTour::require(analysis.row("专业合计") > 0, "the trade totals follow the unit projects");
    });
}

void walkRateDetail(KPFTour& tour)
{
    tour.openSample("2018");
    // Selects the norm item before opening the detail grid, which shows that item's fees, and
    // returns the grid together with the row of the overhead so that a step can bind both.
    const auto overhead = [&] {
        KPFGridDriver items = tour.grid();
        items.select(items.row("J1-1"));
        KPFGridDriver lines = tour.grid(KPFJobFrameURLUtils::bqRateDetailGridFrameURL());
        return std::pair{lines, lines.row("管理费")};
    };
    tour.step("Type 12.3456789 as the overhead of a norm item's fees", [&] {
        auto [lines, row] = overhead();
        lines.type(row, "费率(%)", "12.3456789");
        // The seventh decimal rounds the sixth up: 12.3456789 becomes 12.345679, where cutting off
        // would give 12.345678.
        KPFTour::require(lines.record(row).asString(pfnCostRatio) == "12.345679", "six decimals are kept");
    });
    tour.step("Look a ratio up by a name with an apostrophe and a %1", [&] {
        auto [lines, row] = overhead();
        // The overhead line is selected before the lookup, since the ratio found goes into it.
        lines.select(row);
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* search = dialog.findChild<QLineEdit*>();
            // An apostrophe can end a quoted text in a filter, and %1 is a placeholder for
            // QString::arg, so the name is found only if the search takes both literally.
            search->setText("材料'检验%1");
            emit search->returnPressed();
            KPFGridDriver found = KPFGridDriver::in(dialog);
            // Starts as false for an empty result, so that a search without a hit does not pass as
            // finding only that fee.
            bool onlyThatFee = found.rowCount() > 0;
            for (int each = 0; each < found.rowCount(); ++each)
                onlyThatFee = onlyThatFee && found.record(each).asString(pfnDescription) == "材料'检验%1试验费";
            KPFTour::require(onlyThatFee, "only that fee is found, under each trade");
            found.select(0);
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("查询费率");
        // The ratio picked replaces the 12.345679 typed in the step before.
        KPFTour::require(lines.record(row).asString(pfnCostRatio) == "0.4", "its ratio is taken");
    });
}

void walkDustControl(KPFTour& tour)
{
    tour.step("The dust-control fees of the building: a share of the labour, and a price for each washing set", [&] {
        KPFGridDriver fees = tour.grid(KPFJobFrameURLUtils::dustControlGridFrameURL());
        // Two sets at 80 make exactly 160.00. Row 0 depends on the labour, so it is only required
        // to be above zero.
        KPFTour::require(fees.rowCount() == 2 && fees.text(1, "金额") == "160.00", "two sets at 80");
        KPFTour::require(strToFloat(fees.text(0, "金额")) > 0, "the share follows the labour");
    });
}

void walkAll(KPFTour& tour)
{
    walk(tour);
    walkRateDetail(tour);
    walkDustControl(tour);
}

const KPFTour::Chapter chapter(85, walkAll);

} // namespace
