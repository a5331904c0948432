/*
 * Drives the pages for other items through their grids and checks the result in the fee summary,
 * the record tables and the grid settings. The helpers look up frames, columns and the summary
 * figure, and the tests build projects for several series to compare pages, columns and rounding.
 * A button press acts on the page opened last, so a test opens a grid before it inserts there. The
 * final test calls the grid's event handler directly, without a window.
 */
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Others/KPFOtherPages.h"
#include "Source/Job/Others/KPFDorvaOtherItemsExtensions.h"
#include "Tests/Support/TestProject.h"

namespace {

using JobURL = KPFJobFrameURLUtils;

QStringList otherPages(TestProject& p)
{
    return qobject_cast<KPFGroupFrame*>(p.window().getFrameByURL(JobURL::otherModuleGroupFrameURL()))->pageCaptions();
}

double otherItemsFee(const TestProject& p)
{
    // The fee summary holds the figure for other items in the row with code "C".
    return p.table(ptnSummary).locate(pfnCode, "C").asFloat(pfnAmount);
}

ZKRGridFrame* gridFrame(TestProject& p, const QString& url)
{
    // The driver returned is dropped; the call is made for its effect on the window, ahead of the
    // lookup by the same URL.
    p.grid(url);
    return qobject_cast<ZKRGridFrame*>(p.window().getFrameByURL(url));
}

bool hasColumn(ZKRGridFrame* frame, const QString& identity)
{
    // A column that is missing from the setting gives a negative index.
    return KPFBaseGridSettingUtils::indexOfCol(frame->getDataSource()->gridSetting(), identity) >= 0;
}

} // namespace

TEST(OtherItems, EnteredAmountsRatiosAndDayWorkReachTheFeeSummary)
{
    TestProject p{Options(NormDB::Building2018)};
    KPFGridDriver provisional = p.grid(JobURL::provisionalAmountGridFrameURL());
    p.press("插入");
    provisional.type(0, "名称", "暂列金额");
    provisional.type(0, "金额", "50000");

    KPFGridDriver service = p.grid(JobURL::overallServiceCostGridFrameURL());
    p.press("插入");
    // The ratio is a percentage: 100000 at 1.5 gives 1500.
    service.type(0, "计算基数", "100000");
    service.type(0, cidCostRatio, "1.5");

    KPFGridDriver dayWork = p.grid(JobURL::dayWorkGridFrameFrameURL());
    p.press("插入");
    // 2.5 times 152 gives the 380.00 expected in the total column.
    dayWork.type(0, "数量", "2.5");
    dayWork.type(0, cidNormRate, "152");
    EXPECT_EQ(dayWork.text(0, cidTotal), "380.00");
    // The three pages together give 51880.
    EXPECT_DOUBLE_EQ(otherItemsFee(p), 50000 + 1500 + 380);

    // The list of all other items shows every line of the figure; one left out of the sum no longer counts.
    KPFGridDriver all = p.grid(JobURL::otherGridFrameURL());
    EXPECT_EQ(all.rowCount(), 3);
    EXPECT_EQ(all.text(2, "类别"), "计日工");
    EXPECT_EQ(all.text(2, "金额"), "380.00");
    // Leaving out the provisional 50000 takes the figure from 51880 to 1880, while the line itself
    // stays in the list.
    all.toggle(all.row("暂列金额"), cidNotSumToAmount);
    EXPECT_DOUBLE_EQ(otherItemsFee(p), 1500 + 380);

    // "abc" is no number and "1e400" is beyond the range of a double. Both must be refused with
    // the old quantity kept, so the total stays at 380.00. The page is opened again because the
    // list of all items was the last one shown.
    for (const char* bad : {"abc", "1e400"}) {
        KPFGridDriver again = p.grid(JobURL::dayWorkGridFrameFrameURL());
        again.type(0, "数量", bad);
        EXPECT_EQ(again.text(0, cidTotal), "380.00") << bad;
    }
    // One message for each of the two refused entries, and none from the valid entries before
    // them.
    EXPECT_THAT(p.prompt.takeMessages(), testing::SizeIs(2));
}

TEST(OtherItems, TheListOfTheSampleAddsUpToItsFigureAndInsertsTheKindsOnItsPages)
{
    TestProject p{"2018"};
    KPFGridDriver all = p.grid(JobURL::otherGridFrameURL());
    double listed = 0;
    for (int row = 0; row < all.rowCount(); ++row) {
        const WLXRecord line = all.record(row);
        // The list mixes records of two tables, so the field is looked for before it is read. A
        // line without it counts towards the sum.
        if (!(line.hasField(pfnNotSumToAmount) && line.asBoolean(pfnNotSumToAmount)))
            listed += strToFloat(all.text(row, "金额"));
    }
    // With no day work in the sample, the row count below would not show that both tables are
    // listed.
    ASSERT_GT(p.table(ptnDayWork).recordCount(), 0);
    EXPECT_EQ(all.rowCount(), p.table(ptnOtherItem).recordCount() + p.table(ptnDayWork).recordCount());
    // The sum is built from displayed text, so a difference of up to half a hundredth is allowed.
    EXPECT_NEAR(listed, otherItemsFee(p), 0.005) << "the page adds up to the fee summary's other items";

    TestProject empty{Options(NormDB::Building2018)};
    KPFGridDriver list = empty.grid(JobURL::otherGridFrameURL());
    empty.press("插入暂列金额");
    list.type(0, "金额", "50000");
    empty.press("插入计日工");
    EXPECT_EQ(list.text(1, "类别"), "计日工");
    // The plain insert button takes its kind from the current row. With row 0 current, the new
    // provisional line lands in row 1 and pushes the day work line down to row 2.
    list.select(0);
    empty.press("插入");
    EXPECT_EQ(list.text(1, "类别"), "暂列金额") << "after the current row, of its kind";
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_THAT(failureOf([&] { empty.press("插入签证及索赔"); }), Mentions("no enabled button"))
        << "a 2018 bid has no page of visas and claims";
    // The two lines without an amount add nothing to the 50000.
    EXPECT_DOUBLE_EQ(otherItemsFee(empty), 50000);
}

TEST(OtherItems, EachSeriesKeepsItsPagesAndColumns)
{
    const QString all = "其他项目 暂列金额 专业工程暂估价 总承包服务费 计日工 签证及索赔计价表";
    const std::pair<Options, QString> cases[] = {
        {Options(NormDB::Building2006), "其他项目 零星工作项目费 签证及索赔计价表"},
        {Options(NormDB::Building2018), "其他项目 暂列金额 专业工程暂估价 总承包服务费 计日工"},
        {Options(NormDB::Building2009), all},
    };
    for (const auto& [options, pages] : cases) {
        TestProject p{options};
        // Joining the captions checks their order as well as their presence.
        EXPECT_EQ(otherPages(p).join(' '), pages) << options.normDBID;
        ZKRGridFrame* list = gridFrame(p, JobURL::otherGridFrameURL());
        EXPECT_EQ(hasColumn(list, cidNotSumToAmount), !KPFDorvaUtils::is2006SeriesID(options.normDBID));
        for (const QString& url :
             {JobURL::otherGridFrameURL(), JobURL::dayWorkGridFrameFrameURL(), JobURL::provisionalAmountGridFrameURL(),
              JobURL::overallServiceCostGridFrameURL(), JobURL::projectProvisionalResGridFrameURL()}) {
            // A series without this page gives null here, and the URL is skipped.
            if (ZKRFrame* page = p.window().getFrameByURL(url)) {
                // The group must exist before its visibility means anything; otherwise a missing
                // group could pass for a hidden one.
                ASSERT_TRUE(page->getToolBar()->hasGroup(RibbonGroup::AddCost));
                EXPECT_FALSE(page->getToolBar()->isGroupVisible(RibbonGroup::AddCost)) << url.toStdString();
            }
        }
    }
}

TEST(OtherItems, DayWorkColumnsFollowTheSeries)
{
    struct Case
    {
        Options options;
        // Whether the cidRate column is present, which in these cases is so for 2006 under both
        // tax methods.
        bool hasFullRate;
        QString rateCaption;
    };
    const Case cases[] = {
        {Options(NormDB::Building2018), false, cidNormRate},
        {Options(NormDB::Building2006).with(TaxMethod::BusinessTax), true, cidNormRate},
        {Options(NormDB::Building2006).with(TaxMethod::GeneralVat), true, cidNormPreTaxRate},
    };
    for (const Case& c : cases) {
        TestProject p{c.options};
        ZKRGridFrame* frame = gridFrame(p, JobURL::dayWorkGridFrameFrameURL());
        EXPECT_EQ(hasColumn(frame, cidRate), c.hasFullRate) << c.options.normDBID;
        // Searched by caption rather than by identity, because the wording is what changes: 2006
        // shows cidNormRate under business tax and cidNormPreTaxRate under general VAT.
        EXPECT_EQ(KPFBaseGridSettingUtils::indexOfColCaption(frame->getDataSource()->gridSetting(), c.rateCaption) >= 0,
                  true)
            << c.options.normDBID;
    }
}

TEST(OtherItems, RoundsATypedRatioOnlyInA2018BQEstimate)
{
    // Six decimals turn 1.12345678 into 1.123457. The second row changes just the pricing mode and
    // the third just the series, and either is enough to keep the typed digits.
    const std::pair<Options, double> cases[] = {
        {Options(NormDB::Building2018), 1.123457},
        {Options(NormDB::Building2018).with(PricingMode::Norm), 1.12345678},
        {Options(NormDB::Building2006), 1.12345678},
    };
    for (const auto& [options, stored] : cases) {
        TestProject p{options};
        p.table(ptnOtherItem).appendNew({{pfnOtherItemTypeID, int(OtherItemType::OverallService)}});
        KPFGridDriver grid = p.grid(JobURL::otherGridFrameURL());
        grid.type(0, cidCostRatio, "1.12345678");
        // Reads the stored field, since the grid's text could be rounded for display alone.
        EXPECT_DOUBLE_EQ(p.table(ptnOtherItem).first().asFloat(pfnCostRatio), stored) << options.normDBID;
    }
}

TEST(OtherItems, ARatioEnteredWithoutAUnitProjectStaysAsEntered)
{
    // The merged bid editor's business service is not a unit project.
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.table(ptnOtherItem).appendNew({{pfnOtherItemTypeID, int(OtherItemType::OverallService)}});
    WLXGridCell cell;
    cell.record = item;
    cell.field = item.field(pfnCostRatio);
    // Both entries are cast to the interface pointer because the braced list needs a single
    // element type, which a bare nullptr would not give.
    for (IKPFJobService* job : {static_cast<IKPFJobService*>(&p.job), static_cast<IKPFJobService*>(nullptr)}) {
        KPFDorvaOtherGridFrameEventHandler handler(job);
        // Passed to the handler as the edited value and rewritten in place when it is rounded. It
        // is set afresh in each pass, so the null job does not start from a value already rounded.
        QVariant value = "1.12345678";
        bool accept = true;
        bool handled = false;
        handler.onQueryEditHide(cell, value, accept, handled);
        EXPECT_EQ(value.toString(), job ? "1.123457" : "1.12345678");
    }
}
