// The measures, other items and day-work of a bid, and what they add to the fee summary.
#include "Host/Screens/Bid/KPFMergedBidEditorWindow.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

using URL = KPFJobFrameURLUtils;

// Checks how measures, other items and day-work are priced in the 2018 sample, then turns its unit
// projects into 2019 estimates and follows them into the merged editor. The helper adds up the
// measure items' stored amounts, so that a change of cost standard can be seen as a change of one
// sum. The steps build on each other: the edits stay in the open bid, and the merged editor steps
// need the pricing style that an earlier one sets on the jobs.
double measuresTotal(const KPFTour& tour)
{
    double sum = 0;
    for (const WLXRecord& item : tour.job().model().table(ptnCSXMMeasureItem).records())
        sum += item.asFloat(pfnAmount);
    return sum;
}

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("Open the measures of the 2018 sample: two pricing styles are left out", [&] {
        KPFGridDriver grid = tour.grid(URL::measureGridFrameURL());
        // Reads the pricing styles that the cell offers for a formula item, not the style it has
        // now.
        const QStringList styles = grid.choices(grid.row("夜间施工增加费"), cidEstiStyle);
        KPFTour::require(!styles.contains("定额组价") && !styles.contains("清单组价"), "only formula styles");
        KPFTour::require(grid.text(grid.row("综合脚手架"), cidAmount).toDouble() > 0, "the scaffold is priced");
    });
    tour.step("Below the measures, the rate of the scaffold and of a formula item, line by line", [&] {
        KPFGridDriver grid = tour.grid(URL::measureGridFrameURL());
        grid.select(grid.row("综合脚手架"));
        KPFTour::require(tour.grid(URL::measureRateDetailGridFrameURL()).rowCount() > 0, "the scaffold's fee lines");
        grid.select(grid.row("夜间施工增加费"));
        // The detail grid is fetched again after the selection moves, because it lists the fee
        // lines of the selected measure: several may stand for the scaffold, exactly one for the
        // formula item.
        KPFGridDriver detail = tour.grid(URL::measureRateDetailGridFrameURL());
        KPFTour::require(detail.rowCount() == 1 && !detail.text(0, "金额").isEmpty(), "the formula and its amount");
    });
    tour.step("Type a cost ratio with eight decimals: it is kept to six", [&] {
        KPFGridDriver grid = tour.grid(URL::measureGridFrameURL());
        const WLXRecord formula = tour.job().model().table(ptnCSXMFormulaEstiItem).first();
        // The seventh decimal is a 5, so rounding gives 0.555556 where cutting off would give
        // 0.555555. The check thus tells the two apart.
        grid.type(grid.row(formula), cidCostRatio, "0.55555555");
        KPFTour::require(formula.asFloat(pfnCostRatio) == 0.555556, "rounded to six decimals");
    });
    // Taken after the cost ratio was edited, so that the difference found below comes from the
    // switch of standard alone.
    const double before = measuresTotal(tour);
    tour.step("Switch the cost standard: the measures follow the new template", [&] {
        KPFGridDriver conditions = tour.grid(URL::jobCostConditionGridFrameURL());
        // Choosing another standard asks for confirmation, so the answer is queued before the
        // choice is made.
        tour.prompt().willAnswer(kAnswerYes);
        conditions.choose(conditions.row("取费标准"), "内容", "工业建筑");
        tour.prompt().takeMessages();
        tour.grid(URL::measureGridFrameURL());
        KPFTour::require(measuresTotal(tour) != before, "the measures' total changes with the ratios");
    });
    tour.step("Day-work and the other items", [&] {
        KPFGridDriver dayWork = tour.grid(URL::dayWorkGridFrameFrameURL());
        // Compares the displayed text, so it covers the two decimals as well as the product 20 ×
        // 152 = 3040.
        KPFTour::require(dayWork.text(dayWork.row("普工"), cidTotal) == "3040.00", "20 days at 152");
        tour.grid(URL::otherGridFrameURL());
    });
    tour.step("The fee summary carries measures, other items and day-work", [&] {
        KPFGridDriver summary = tour.grid(URL::summaryGridFrameURL());
        // A lower bound rather than an exact sum. Text that does not parse as a number becomes 0
        // and fails the check too.
        KPFTour::require(summary.text(summary.row("其他项目费"), "金额").toDouble() > 92000,
                         "other items and day-work");
    });
    tour.step("Make the unit projects 2019 estimates: the merged editor shows all their measures and other items", [&] {
        // The style is set on the bid's jobs one by one before the merged editor is asked for,
        // since the editor depends on it.
        for (IKPFJobService* job : tour.bid().jobs())
            job->option().setAsInteger(pfnBQEstiStyle, int(BQEstiStyle::Estimate2019));
        // A provisional and an evaluation material of the first unit project, so that their lists show a row each.
        const WLXModel first = tour.bid().jobs().front()->model();
        // Both rows are written straight into the first job's tables, before the editor is opened,
        // so that its lists can gather them from there.
        first.table(ptnProvisionalResource)
            .appendNew({{pfnSequenceNo, 1},
                        {pfnCode, "ZG-01"},
                        {pfnDescription, "花岗岩石材"},
                        {pfnUnit, "m2"},
                        {pfnQuantity, 86},
                        {pfnRate, 260}});
        first.table(ptnMaterialForEvaluation)
            .appendNew({{pfnCode, "PS-01"},
                        {pfnDescription, "防水卷材"},
                        {pfnUnit, "m2"},
                        {pfn_Quantity, 420},
                        {pfn_Rate, 38.5}});
        KPFMergedBidEditorWindow* editor = tour.window().bidWindow()->showMergedEditor();
        KPFTour::require(editor, "a bid of 2019 estimates has the merged editor");
        // The editor is a window of its own, so its grids are reached through it and not through
        // tour.grid(), which serves the job's pages.
        const auto measures =
            KPFGridDriver::at(*editor, KPFMergeBidEditorFrameURLUtils::mergedBidEditorMeasureGridFrameURL());
        KPFTour::require(measures.text(measures.row("综合脚手架"), cidEstiStyle) == "定额组价",
                         "the measures of the unit projects, with their pricing styles");
        const auto evaluations =
            KPFGridDriver::at(*editor, KPFMergeBidEditorFrameURLUtils::mergedBidMaterialForEvaluationGridFrameURL());
        // 38.5 has an exact binary form, so the comparison needs no tolerance.
        KPFTour::require(evaluations.text(evaluations.row("PS-01"), "单价").toDouble() == 38.5,
                         "the evaluation material with its price");
    });
    tour.step("In the merged editor's resource summary, a price typed for cement reaches the unit project that uses it",
              [&] {
                  KPFMergedBidEditorWindow* editor = tour.window().bidWindow()->showMergedEditor();
                  KPFGridDriver summary =
                      KPFGridDriver::at(*editor, KPFMergeBidEditorFrameURLUtils::mergedBidResSumGridFrameURL());
                  // Looked up in the bid's own model, not in a unit project's: the price is typed
                  // on the bid's level and has to travel down to count in the total.
                  const WLXRecord cement = tour.bid().model().table(ptnResource).locate(pfnCode, "0401A13B52BT");
                  KPFTour::require(bool(cement), "the sample's cement is in the bid's summary");
                  // The bid's total, unlike the outer variable of the same name, which holds the
                  // sum of the measures.
                  const double before = tour.bid().total();
                  const int row = summary.row(cement);
                  summary.select(row, cidMarketPreTaxRate);
                  summary.type(row, cidMarketPreTaxRate, "0.6");
                  // A strict rise, which holds only while the cement's earlier price lies below
                  // the 0.6 typed here.
                  KPFTour::require(tour.bid().total() > before, "the bid's total follows the dearer cement");
              });
    // The bid left by the steps above has other pricing styles, added rows and a dearer cement, so
    // the walk does not end on it.
    tour.openSample("2018");
}

const KPFTour::Chapter chapter(85, walk);

} // namespace
