/*
 * Drives the fee breakdown and the ratio query dialog as a user would, then checks how a changed
 * ratio is rounded, refused and carried into the trade's list of ratios. Each test builds its own
 * project, acts through a grid driver and compares the records behind the grid. What a dialog
 * should do is handed to the prompt before the button is pressed, since the press runs it. The
 * listener test instead works directly on the list of handlers that are asked when an edit ends.
 */
#include "Host/Screens/Fees/KPFRateDetailFrames.h"
#include "Host/UI/ZKRFrameExtension.h"
#include "Tests/CostRatio/FeeProject.h"

#include <QLineEdit>

namespace {

/// The fee breakdown of the project's norm item.
KPFGridDriver rateDetail(FeeProject& p)
{
    // The breakdown belongs to the selected item, so the selection has to come before the detail
    // grid is fetched.
    p.grid().select(p.grid().row(p.item));
    return p.grid(KPFJobFrameURLUtils::bqRateDetailGridFrameURL());
}

} // namespace

// The region rounds a typed ratio to six decimals in BQ estimates of the 2018 rules, before the grid checks it.
TEST(RateDetail, TypedRatioIsRoundedOnlyWhereTheRulesSaySo)
{
    // Marks a case whose text is turned away: the old ratio stays and exactly one message appears.
    const QString refused = "refused";
    struct Case
    {
        Options options;
        QString typed;
        QString stored;
    };
    const Options bq(NormDB::Building2018);
    // clang-format off
    const std::vector<Case> cases = {
        {bq, "12.3456789", "12.345679"},
        {bq, "  3.1234567 ", "3.123457"},
        {bq, "12", "12"},
        {bq, "", ""},
        {Options(bq).with(BQEstiStyle::Estimate2019), "12.3456789", "12.345679"},
        {bq, "十二", refused},
        {bq, "-1", refused},
        {Options(NormDB::Building2006), "12.3456789", refused},
        {Options(bq).with(PricingMode::Norm), "12.3456789", refused},
        {Options(NormDB::Building2006), "12.345678", "12.345678"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options.normDBID << ' ' << int(c.options.pricingMode) << " '"
                                        << c.typed.toStdString() << "'");
        FeeProject p{c.options};
        KPFGridDriver grid = rateDetail(p);
        const int overhead = grid.row("管理费");
        const WLXRecord line = grid.record(overhead);
        // Read before typing, because a refused entry must leave exactly this text in the record.
        const QString before = line.asString(pfnCostRatio);
        grid.type(overhead, "费率(%)", c.typed);
        const QStringList messages = p.prompt.takeMessages();
        // The same 12.3456789 ends as 12.345679 without a message under the 2018 BQ rules, but
        // under the 2006 rules its seventh decimal gets it refused; 12.345678 passes there
        // unchanged.
        EXPECT_EQ(line.asString(pfnCostRatio), c.stored == refused ? before : c.stored);
        EXPECT_EQ(messages.size(), c.stored == refused ? 1 : 0) << messages.join('|').toStdString();
    }
}

TEST(RateDetail, EditedRatioGoesToTheTradeOfAnOwnTemplate)
{
    FeeProject p;
    const WLXRecord grossRate = p.item.masterRecord(pfnGrossRateTempletID);
    // Points the item's own template field at the template it already uses, so the fees stay the
    // same and the edit counts as one made to an own template.
    p.item.setValue(pfn_GrossRateTempletID, grossRate.id());
    const WLXRecord trade = p.table(ptnTradeCostRatios).locate(pfnTradeSummaryID, p.item.value(pfnTradeSummaryID));
    trade.setAsString(pfnCostRatios, "Ratio600=15,Ratio700=11");
    KPFGridDriver grid = rateDetail(p);
    grid.type(grid.row("管理费"), "费率(%)", "16.5");
    // Overhead is Ratio600, so 15 becomes 16.5 while Ratio700 keeps its 11. The rewritten list
    // ends in a comma that the text set above did not have.
    EXPECT_EQ(trade.asString(pfnCostRatios), "Ratio600=16.5,Ratio700=11,");
}

TEST(QueryCostRatio, FindsAFeeByItsOwnNameAndTakesItsRatio)
{
    FeeProject p;
    KPFGridDriver grid = rateDetail(p);
    const int overhead = grid.row("管理费");
    grid.select(overhead);
    p.prompt.willRun([&](QDialog& dialog) {
        auto* form = dialog.findChild<KPFQueryCostRatioForm*>();
        // A failed ASSERT leaves just this lambda; the test itself goes on after the press.
        ASSERT_TRUE(form);
        EXPECT_EQ(form->tradeBox()->text(), "民用建筑");
        EXPECT_TRUE(form->tradeBox()->isEnabled()) << "the region lets the user choose the trade";
        // The quote and the %1 are part of the fee's name. They would upset a filter that pastes
        // the text in unescaped or passes it through QString::arg, so they show that the search
        // takes the text literally.
        form->searchBox()->setText("材料'检验%1");
        emit form->searchBox()->returnPressed();
        KPFGridDriver found(*form->frame()->getGrid());
        ASSERT_EQ(found.rowCount(), 12) << "once under each trade of both roots, and not 材料检验试验费";
        for (int row = 0; row < found.rowCount(); ++row)
            EXPECT_EQ(found.record(row).asString(pfnDescription), "材料'检验%1试验费");
        found.select(0);
        press(dialog, "确定");
    });
    p.press("查询费率");
    EXPECT_EQ(grid.record(overhead).asFloat(pfnCostRatio), 0.4);
}

TEST(QueryCostRatio, OtherOptionsAreTheHosts)
{
    FeeProject p;
    p.window();
    const QString url = KPFURLUtils::connectURL({KPFJobFrameURLUtils::summaryGridFrameURL(), fnQueryCostRatioFrame});
    ZKRFrameExtension* extension = p.window().getFrameExtension(url);
    ASSERT_TRUE(extension);
    // The option answers to its lower-case name; the mixed-case spelling below gets an invalid
    // QVariant, the sign that the region has no answer.
    EXPECT_EQ(extension->queryOption("jocostratioisallowsettradename", {}), QVariant(true));
    EXPECT_FALSE(extension->queryOption("joCostRatioIsAllowSetTrade", {}).isValid());
}

TEST(RateDetail, HandlerStandsOnceAtTheFrontAndGoesWhenDetached)
{
    FeeProject p;
    rateDetail(p);
    auto* frame = p.window().getFrameByURL<ZKRGridFrame>(KPFJobFrameURLUtils::bqRateDetailGridFrameURL());
    ASSERT_TRUE(frame);
    auto* extension = qobject_cast<ZKRGridFrameExtension*>(frame->getFrameExtension());
    ASSERT_TRUE(extension);
    WLXListenerList& listeners = frame->getDataSource()->editHideListeners();
    const QList<ZKRGridEventHandler*> attached = listeners.handlers();
    ASSERT_EQ(attached.size(), 2);
    EXPECT_EQ(attached.back(), frame->getEventHandler()) << "the region's runs before the frame's own";

    // A second attach must change nothing, or the region's handler would stand in the list twice.
    extension->attachGridEvent(frame->getEventHandler());
    EXPECT_EQ(listeners.handlers(), attached);
    extension->detachGridEvent(frame->getEventHandler());
    EXPECT_EQ(listeners.handlers(), QList<ZKRGridEventHandler*>{frame->getEventHandler()});
    extension->attachGridEvent(frame->getEventHandler());
    EXPECT_EQ(listeners.handlers().size(), 2);
}

TEST(QueryCostRatio, RatioTakenIntoTheFeeSummaryGoesToTheMainTrade)
{
    FeeProject p;
    KPFGridDriver summary = p.summary();
    const int tax = summary.row(p.line(900));
    summary.select(tax);
    p.prompt.willRun([&](QDialog& dialog) {
        auto* form = dialog.findChild<KPFQueryCostRatioForm*>();
        form->searchBox()->setText("安全文明施工费");
        emit form->searchBox()->returnPressed();
        KPFGridDriver::in(dialog).select(0);
        press(dialog, "确定");
    });
    p.press("查询费率");
    EXPECT_EQ(p.line(900).asFloat(pfnCostRatio), 3.3);
    EXPECT_THAT(p.mainRatios(), Mentions("Ratio900=3.3"));
}
