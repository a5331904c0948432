/*
 * Checks what the measures page offers under different norm databases and estimate styles, and
 * what a norm or a BQ item inserted there turns into. The page is opened first, then its actions,
 * ribbon and query form are used, and the result is read from the measure tables.
 */
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Measures/KPFMeasureGridFrame.h"
#include "Host/Screens/Query/KPFQueryForms.h"
#include "Tests/Support/TestProject.h"

namespace {

using JobURL = KPFJobFrameURLUtils;

KPFMeasureGridFrame* measureFrame(TestProject& p)
{
    p.grid(JobURL::measureGridFrameURL());
    // Opening the grid comes first; the frame is then looked up in the window by the same URL.
    return qobject_cast<KPFMeasureGridFrame*>(p.window().getFrameByURL(JobURL::measureGridFrameURL()));
}

} // namespace

// What the series answers decides what the page offers: the query and BQ insertion, and never the additional costs.
TEST(MeasureOptions, ThePageOffersTheQueryAndBQItemsAsTheSeriesAnswers)
{
    // After the options come the expected query and the expected BQ insertion. The 2018 database
    // offers neither by itself but both once the 2019 estimate style is added.
    const std::tuple<Options, bool, bool> cases[] = {
        {Options(NormDB::Building2006), true, false},
        {Options(NormDB::Building2009), true, true},
        {Options(NormDB::Building2018), false, false},
        {Options(NormDB::Building2018).with(BQEstiStyle::Estimate2019), true, true},
    };
    for (const auto& [options, query, bqItems] : cases) {
        TestProject p{options};
        KPFMeasureGridFrame* frame = measureFrame(p);
        const IZKRToolBar* toolBar = frame->getToolBar();
        EXPECT_EQ(bool(frame->getActionContainer()->find(actMeasureQuery)), query) << options.normDBID;
        EXPECT_EQ(toolBar->hasActionInGroup(RibbonGroup::Norm, actMeasureQuery), query) << options.normDBID;
        EXPECT_EQ(bool(frame->getActionContainer()->find(actMeasureInsertBQItem)), bqItems) << options.normDBID;
        EXPECT_EQ(toolBar->hasActionInGroup(RibbonGroup::Norm, actMeasureInsertBQItem), bqItems) << options.normDBID;
        EXPECT_FALSE(toolBar->hasGroup(RibbonGroup::AddCost)) << options.normDBID;
    }
}

TEST(MeasureOptions, AMeasureBQItemIsPricedByANormPickedFromTheQuery)
{
    TestProject p{Options(NormDB::Building2006)};
    p.add.measure("011701001001", 1, "综合脚手架", "项");
    KPFMeasureGridFrame* frame = measureFrame(p);
    KPFGridDriver grid = p.grid(JobURL::measureGridFrameURL());
    grid.select(grid.row("综合脚手架"));
    const WLXRecord formwork = p.add.measure("011702001001", 20, "模板", "m2");
    // The norm goes to the item that is current when it is inserted, so the selection moves from
    // the scaffold to the formwork first.
    grid.select(grid.row(formwork));

    KPFQueryNormForm* form = frame->showQueryNormForm();
    KPFGridDriver norms(*form->grid()->getGrid());
    form->search("木模板 矩形");
    ASSERT_EQ(norms.rowCount(), 1);
    norms.select(0);
    press(*form, "插入");
    const WLXRecord normItem = p.table(ptnCSXMNormItem).first();
    ASSERT_TRUE(normItem);
    EXPECT_EQ(normItem.asString(pfnCode), "A10-21");
    EXPECT_EQ(normItem.asInteger(pfnMeasureItemID), formwork.id());
    // 20 m2 are 0.2 of the norm's 100 m2 at 2511.08.
    EXPECT_DOUBLE_EQ(normItem.asFloat(pfnQuantity), 0.2);
    // 0.2 at 2511.08 is 502.216, but the item's rate is rounded to 25.11, and 20 m2 of it make
    // 502.20.
    EXPECT_NEAR(formwork.asFloat(pfnAmount), 502.20, 0.005);
    EXPECT_EQ(p.table(ptnFBFXNormItem).recordCount(), 0) << "nothing goes to the sub-item works";

    TestProject estimate{Options(NormDB::Building2009)};
    measureFrame(estimate)->getActionContainer()->find(actMeasureInsertBQItem)->trigger();
    const WLXTable measures = estimate.table(ptnCSXMMeasureItem);
    // The inserted item is appended, so it is the last record.
    const WLXRecord added = measures[measures.recordCount() - 1];
    ASSERT_TRUE(added);
    EXPECT_TRUE(added.asBoolean(pfnIsQuantifiableBill));
    EXPECT_EQ(added.asInteger(pfnEstiStyle), int(MeasureEstiStyle::ByNormItems));
    EXPECT_TRUE(added.asString(pfnUnit).isEmpty()) << "the estimator gives the BQ item's unit";
}
