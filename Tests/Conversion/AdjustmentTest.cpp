/*
 * Drives three adjustment dialogs through the test project: batch conversion, steel adjustment and
 * concrete deduction. Each test queues its dialog handler and answers first and then triggers the
 * command, because the handler runs while the dialog is open. Messages gather in the prompt and
 * are compared in order afterwards, so an entry accepted silently shows as a missing message. The
 * stored records are read last, to prove what the dialog really changed.
 */
#include "Tests/Conversion/Converting.h"

using testing::ElementsAre;

namespace {

void batchConvert(TestProject& p, const WLXRecord& selected, const std::function<void(KPFGridDriver&)>& edit)
{
    p.grid().select(p.grid().row(selected));
    p.prompt.willRun([=](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        edit(grid);
        press(dialog, "确定");
    });
    p.press("批量换算");
}

} // namespace

TEST(BatchConversion, ReplacesInTheSelectionButNeverByAPercentage)
{
    TestProject p{Options(NormDB::Building2018)};
    // Added before the BQ item, so it does not belong to the selected one and must keep its
    // material.
    const WLXRecord outside = p.add.normItem("J2-1");
    const WLXRecord bqItem = p.add.bqItem("010401003001", 1);
    const WLXRecord inside = p.add.normItem("J2-6");
    p.add.resource("QTCL", CostType::Material, 1, "%");
    batchConvert(p, bqItem, [&](KPFGridDriver& grid) {
        // All three codes go into the same cell in turn. The percentage material and the unknown
        // code each leave a message, and the last one is accepted.
        for (const char* code : {"QTCL", "NONE", "0413A10B03BN"})
            grid.type(1, cidCode, code);
        // The replacement must not enter the project's resources while the dialog is still
        // unconfirmed.
        EXPECT_FALSE(p.resource("0413A10B03BN"));
    });
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("不能用百分比材料进行替换", Mentions("NONE")));
    EXPECT_THAT(detailsOf(inside), Mentions("0413A10B03BN=5.32"));
    EXPECT_THAT(detailsOf(outside), Mentions("0413A09B01BN=5.24"));
    EXPECT_THAT(valuesOf(IKPFNormConvService::records(inside), pfnConvString),
                ElementsAre("H0413A09B01BN 0413A10B03BN"));
}

TEST(BatchConversion, TheOldSeriesEnterThePriceWithoutTax)
{
    TestProject p{Options(NormDB::Building2006)};
    batchConvert(p, p.add.normItem("A3-7"), [](KPFGridDriver& grid) {
        EXPECT_EQ(grid.captions().mid(4).join(' '), "含税预算价 综合系数 不含税预算价 不含税市场价 供货方式");
        EXPECT_FALSE(grid.isEditable(grid.row("JZP001"), cidMarketPreTaxRate));
        // The full-width 0.8 is accepted like a plain one: only the first two entries leave a
        // message.
        for (const char* ratio : {"-1", "x", "０.８"})
            grid.type(1, "综合系数", ratio);
        for (const char* price : {"abc", "40"})
            grid.type(1, cidMarketPreTaxRate, price);
    });
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("综合系数不能为负数"), Mentions("综合系数必须是数字"),
                                                     Mentions("不是有效的数字")));
    EXPECT_EQ(p.resource("JZC010").asFloat(pfnMarketPreTaxRate), 40);
    // 40 / 0.8 = 50, so the price with tax follows from the typed price and the accepted ratio.
    EXPECT_EQ(p.resource("JZC010").asFloat(pfnMarketRate), 50);
}

TEST(SteelAdjustment, PricesTheDifferenceAndReplacesTheLastRun)
{
    TestProject p{"2000"};
    // Runs the adjustment once and returns every item coded 14-001, so that a leftover from an
    // earlier run would show as a second element.
    const auto adjust = [&](const QString& quantity, KPFAnswer answer) {
        p.prompt.willAnswer(answer);
        p.prompt.willRun([=](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            // The dialog starts from 0 each time, not from the quantity of the last run.
            EXPECT_EQ(grid.text(0, "图示用量(t)"), "0");
            grid.type(0, "图示用量(t)", quantity);
            press(dialog, "确定");
        });
        p.window()
            .getFrameByURL(KPFJobFrameURLUtils::bqGridFrameURL())
            ->getActionContainer()
            ->find("AdjustTheSteel")
            ->trigger();
        p.prompt.takeMessages();
        return p.table(ptnFBFXNormItem).locateAll(pfnCode, "14-001");
    };
    const WLXRecord item = adjust("12.5", kAnswerYes).first();
    EXPECT_EQ(item.expression(pfnQuantityExpr), "12.5 * (1+2/100) - XJGJ");
    EXPECT_EQ(item.asFloat(pfnQuantity), 10.3295); // 12.75 - 2.35 x 1.03
    EXPECT_EQ(item.masterRecord(pfnNormItemTitleID).asString(pfnCode), "0114");
    EXPECT_EQ(item.masterRecord(pfnNormItemTitleID).masterRecord(pfnPID), p.table(ptnFBFXNormItemTitle).first());

    // With No the item of the first run stays, and the 3 typed here has no effect on it.
    EXPECT_EQ(adjust("3", kAnswerNo).first(), item);
    // 2 x 1.02 - 2.35 x 1.03 = 2.04 - 2.4205 = -0.3805. A negative difference is kept, and the
    // single element shows that the old item was replaced.
    EXPECT_THAT(valuesOf(adjust("2", kAnswerYes), pfnQuantity), ElementsAre("-0.3805"));
    // A quantity of 0 removes the old item and makes no new one.
    EXPECT_TRUE(adjust("0", kAnswerYes).isEmpty());
    // The title made by the first run is used again by the later ones.
    EXPECT_EQ(p.table(ptnFBFXNormItemTitle).locateAll(pfnCode, "0114").count(), 1);
}

TEST(ConcreteDeduction, SavesFactorsAndExportsWhatItShows)
{
    TestProject p{"2000"};
    const QTemporaryDir folder;
    p.grid(KPFJobFrameURLUtils::summaryGridFrameURL());
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        EXPECT_EQ(grid.text(0, cidQuantity), "6.496"); // 6.4 x 1.015
        grid.type(0, "系数", "0.5");
        press(dialog, "非泵送");
        EXPECT_EQ(grid.rowCount(), 3);
        press(dialog, "泵送");
        EXPECT_EQ(grid.text(grid.row("合计"), "扣减金额"), "129.96"); // 25.37 + 35.99 + 68.60
        // A writable path reports success and a path in an absent folder reports failure. An empty
        // path, as from a cancelled file dialog, gives no message, hence two messages for three
        // presses.
        for (const QString& path : {folder.filePath("扣减.xls"), QString("/absent/扣减.xls"), QString()}) {
            p.prompt.willChooseFile(path);
            press(dialog, "导出Excel");
        }
        press(dialog, "确定");
    });
    p.press("现浇砼转商品砼扣减计算");
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("导出excel成功", "导出excel失败"));
    EXPECT_THAT(QString(readFile(folder.filePath("扣减.xls"))), Mentions(">129.96<"));
    EXPECT_EQ(p.table("SPTKJ_BB").first().asFloat(pfnFactor), 0.5);
    // Only the edited row's factor is stored as 0.5; the other keeps 1.
    EXPECT_EQ(p.table("SPTKJ_DV").first().asFloat(pfnFactor), 1);
}
