// The form that sets the ratios of all trades at once, on a working copy of the project.

#include "Host/Features/Job/KPFJobCostRatioSettings.h"
#include "Tests/CostRatio/FeeProject.h"

namespace {

QList<int> idsOf(const WLXTable& table)
{
    QList<int> ids;
    for (const WLXRecord& record : table.records())
        ids << record.id();
    return ids;
}

} // namespace

TEST(CostRatioSettings, TheFormOrdersItsCopyAsTheSeriesShowsTradesAndTheProjectTakesOnlyWhatChanged)
{
    const struct
    {
        int db;
        QList<int> shown;
    } cases[] = {
        // The 2006 series shows the main trade first; the others keep the project's order.
        {NormDB::Building2006, {1, 2, 3, 4, 5}},
        {NormDB::Building2009, {2, 3, 4, 5, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        FeeProject p{Options(c.db).with(TaxMethod::BusinessTax)};
        // The project keeps its main trade, 1, last.
        const WLXTable trades = p.table(ptnTradeCostRatios);
        ASSERT_EQ(idsOf(trades), (QList<int>{1, 2, 3, 4, 5}));
        for (const WLXRecord& trade : trades.records())
            trade.setTag(trade.asBoolean("IsMajorTrade") ? 1 : 0);
        trades.sort("@Tag");
        const QList<int> stored = idsOf(trades);
        ASSERT_EQ(stored, (QList<int>{2, 3, 4, 5, 1}));
        ASSERT_EQ(p.item.asFloat(pfnRate), 589); // 550, and 15 % and 11 % of 150 for overhead and profit

        const KPFJobCostRatioSettings settings(p.job);
        const WLXModel copy = settings.populate();
        EXPECT_EQ(idsOf(copy.table(ptnTradeCostRatios)), c.shown);
        EXPECT_EQ(idsOf(trades), stored);

        KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(
            copy.table(ptnTradeCostRatios), trades.findByID(1).asInteger(pfnTradeSummaryID), "Ratio600=20");
        EXPECT_EQ(p.item.asFloat(pfnRate), 589); // nothing reaches the project before the form is confirmed
        EXPECT_EQ(settings.save(copy), QStringList{"Ratio600"});
        EXPECT_EQ(p.item.asFloat(pfnRate), 596.5); // overhead now 20 % of 150
        EXPECT_EQ(trades.findByID(1).asFloat("Ratio600"), 20);
        EXPECT_EQ(idsOf(trades), stored);
        // Confirming an unchanged copy changes nothing.
        EXPECT_EQ(settings.save(settings.populate()), QStringList{});
    }
}

TEST(CostRatioSettings, TheRatioPagesFormRaisesTheOverheadOnOK)
{
    FeeProject p{Options(NormDB::Building2006).with(TaxMethod::BusinessTax)};
    p.ratios();
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver ratios = KPFGridDriver::in(dialog);
        ratios.type(0, "管理费", "20");
        EXPECT_EQ(p.item.asFloat(pfnRate), 589);
        press(dialog, "确定");
    });
    press(*p.window().rootFrame(), "设置费率");
    EXPECT_EQ(p.item.asFloat(pfnRate), 596.5);
}
