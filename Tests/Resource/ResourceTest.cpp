/*
 * Checks how resource prices and the records tied to them react to price lists, factors, imports,
 * typed entries and deletions. The tests on projects build a TestProject, change it through a
 * service, a grid or a field, and read the result from records fetched beforehand, which therefore
 * have to stay current. Where something must remain untouched, a snapshot of the whole model taken
 * before the action is compared with one taken after it. Expected figures differ by norm series
 * and tax method, as each has its own rules for rounding and for which of the two prices leads.
 */
#include "Host/Base/KPFExprTokens.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"
#include "Host/Features/Resources/KPFAdjustCostService.h"
#include "Host/Features/Resources/KPFMarketPriceService.h"
#include "Host/Features/Resources/KPFProvisionalUtils.h"
#include "Tests/Support/TestProject.h"

namespace {

// The ratio is set after the resource is created with its price. The default of 1 makes the price
// with tax equal to the one without.
WLXRecord material(TestProject& p, const QString& code, double price, double ratio = 1)
{
    const WLXRecord resource = p.add.resource(code, CostType::Material, price);
    resource.setAsFloat(pfnTaxRatio, ratio);
    return resource;
}

} // namespace

// Loads a list, adjusts by a factor, then loads and adjusts again in the same project. The order
// matters, since each step starts from the prices that the last one left.
TEST(Prices, EachSeriesRoundsALoadedAndAnAdjustedPriceInItsOwnWay)
{
    // The list gives 90.126 without tax and 104.444 with; the ratio is 0.885 and the factor 1.033.
    const struct
    {
        int normDB;
        TaxMethod method;
        // In 2006 and 2009 the price without tax leads: 90.126 becomes 90.13, and 90.13 / 0.885
        // gives 101.84. Times 1.033 it is 93.10429, which 2006 keeps and 2009 rounds to 93.1. The
        // other two go by the price with tax: 2000 rounds 104.444 on loading, 2018 only after the
        // factor, and both reach 107.89.
        double withTax, cost, adjustedWithTax, adjustedCost;
    } cases[] = {
        {NormDB::Building2006, TaxMethod::GeneralVat, 101.84, 90.13, 105.2, 93.10429},
        {NormDB::Building2009, TaxMethod::GeneralVat, 101.84, 90.13, 105.2, 93.1},
        {NormDB::Building2000, TaxMethod::BusinessTax, 104.44, 104.44, 107.89, 107.89},
        {NormDB::Building2018, TaxMethod::SimpleVat, 104.444, 104.444, 107.89, 107.89},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normDB);
        TestProject p{Options(c.normDB).with(c.method)};
        const WLXRecord sand = material(p, "S", 100, 0.885);
        // The list has a price for L too, but a locked resource keeps its 50 through both the
        // loading and the adjustment.
        const WLXRecord locked = material(p, "L", 50);
        locked.setAsBoolean(pfnMarketRateLocked, true);
        const WLXTable prices =
            WLXModel::create().addTable(ptnResource, {"Code: text", "MarketRate: float", "MarketPreTaxRate: float"});
        for (const char* code : {"S", "L"})
            prices.appendNew({{pfnCode, code}, {pfnMarketRate, 104.444}, {pfnMarketPreTaxRate, 90.126}});

        p.bid->service<IKPFBidMarketPriceService>().loadPrices(prices, "信息价");
        EXPECT_NEAR(sand.asFloat(pfnMarketRate), c.withTax, 1e-9);
        EXPECT_NEAR(sand.asFloat(ResField::CostRate), c.cost, 1e-9);

        const auto lockMap = p.job.service<IKPFAdjustCostService>().adjustByFactor({sand, locked}, 1.033);
        EXPECT_NEAR(sand.asFloat(pfnMarketRate), c.adjustedWithTax, 1e-9);
        EXPECT_NEAR(sand.asFloat(ResField::CostRate), c.adjustedCost, 1e-9);
        EXPECT_NEAR(sand.asFloat(pfnFactor), 1.033, 1e-9);
        // The adjustment reports the locked resources it was given, by code, with the price they
        // keep.
        EXPECT_EQ(lockMap.value("L").price, 50);

        // A new list is the start of the next adjustment.
        prices.model().executeSQL("update Resource set MarketRate = 200, MarketPreTaxRate = 200");
        p.bid->service<IKPFBidMarketPriceService>().loadPrices(prices, "信息价");
        p.job.service<IKPFAdjustCostService>().adjustByFactor({sand}, 1.05);
        // 200 * 1.05 = 210. Neither the earlier price nor the earlier factor of 1.033 may still
        // count; with that factor it would be 216.93.
        EXPECT_NEAR(sand.asFloat(ResField::CostRate), 210, 1e-9);
    }
}

// The source is under simple tax and the target is not, so the import has to take the source's
// other set of figures: the backup budget price becomes the budget price, and the usage without
// tax becomes the usage.
TEST(Prices, AnImportFromSimpleTaxSwitchesBudgetPricesAndMixUsages)
{
    TestProject from{Options(NormDB::Building2018).with(TaxMethod::SimpleVat)};
    from.add.normItem("J2-1");
    from.resource("0401A13B52BT").setAsFloat(kBackupBudgetPreTaxRate, 0.37);
    from.table(ptnMixResLMMDetail).first().setAsFloat(pfnPreTaxUsage, 199);
    // Taken after the source has been prepared, so the last check covers only what the import
    // itself might change.
    const std::string before = snapshot(from.job.model());

    TestProject to{Options(NormDB::Building2018)};
    // Gives the target a resource of its own first, so the import does not fill an empty table.
    material(to, "own", 1);
    to.job.service<IKPFResourceService>().importResources(from.job.model());
    EXPECT_EQ(to.resource("0401A13B52BT").asFloat(pfnBudgetRate), 0.37);
    EXPECT_EQ(to.resource("0401A13B52BT").asFloat(pfnMarketRate), 0.37);
    const WLXRecord component = to.table(ptnMixResLMMDetail).first();
    EXPECT_EQ(component.asFloat(pfnUsage), 199);
    // The component has to refer to the target's copy of the mix, not to a record of the source.
    EXPECT_EQ(component.masterRecord(pfnResID), to.resource("0401A13B52BT"));
    EXPECT_EQ(snapshot(from.job.model()), before);
}

TEST(ResourceSummary, TakesAPriceDifferenceAndRefusesToSupplyAProvisionalResource)
{
    TestProject p{Options(NormDB::Building2006)};
    p.add.normItem("A3-1");
    const WLXRecord brick = p.resource("JZC010");
    KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
    EXPECT_THAT(grid.captions(), testing::IsSupersetOf({QString("综合系数"), QString(cidBudgetTaxRate)}));
    // The cell takes an expression, here with a full-width digit. The difference of 3 is added to
    // the budget price without tax, 26.94 + 3 = 29.94, and the price with tax follows, rounded to
    // the cent.
    grid.type(grid.row(brick), cidBalance, "１+2");
    EXPECT_NEAR(brick.asFloat(pfnMarketPreTaxRate), 29.94, 1e-9);
    EXPECT_EQ(brick.asFloat(pfnMarketRate), 35.03);

    brick.setAsBoolean(pfnIsProvisional, true);
    brick.setAsFloat(pfnTaxRatio, 1);
    const std::string before = snapshot(p.job.model());
    grid.choose(grid.row(brick), "供货方式", "甲供材料");
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"该材料已被关联暂估或甲方评标材料，请先取消关联，再设置甲供材料."});
    // The refusal comes before anything is written, so not only the supply type but the whole
    // model is as it was.
    EXPECT_EQ(snapshot(p.job.model()), before);
}

TEST(ResourceSummary, ANegativeMarketPriceIsTakenOnlyWhenTheUserConfirmsIt)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.normItem("J1-1");
    const WLXRecord labour = p.table(ptnResource).first();
    const double total = p.job.total();
    KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
    // Which market price column can be edited depends on the project's settings, so the test takes
    // the one without tax if the grid has it.
    const QString column = grid.captions().contains(cidMarketPreTaxRate) ? cidMarketPreTaxRate : cidMarketRate;
    const std::string before = snapshot(p.job.model());
    // The answer is set before the typing, because the question comes up while the entry is being
    // made.
    p.prompt.willAnswer(kAnswerNo);
    grid.type(grid.row(labour), column, "-80");
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("是负数，会使工程造价减少")));
    EXPECT_EQ(snapshot(p.job.model()), before);

    p.prompt.willAnswer(kAnswerYes);
    grid.type(grid.row(labour), column, "-80");
    // Clears away the question just confirmed, so that the last check sees only what typing 90
    // brings up.
    p.prompt.takeMessages();
    EXPECT_LT(p.job.total(), total) << "taken once the user confirms";
    grid.type(grid.row(labour), column, "90");
    EXPECT_THAT(p.prompt.takeMessages(), testing::IsEmpty()) << "a price above nought is taken without a question";
}

TEST(ResourceSummary, FillingDownOwnerSupplyPassesOverAProvisionalResource)
{
    TestProject p{Options(NormDB::Building2006)};
    p.add.normItem("A3-1");
    KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
    int top = 0;
    const auto isMaterial = [&](int row) { return grid.record(row).as<CostType>(pfnCostTypeID) == CostType::Material; };
    // Looks for three materials in a row: one to copy from, one to pass over and one beyond it. It
    // relies on A3-1 bringing such a run.
    while (!(isMaterial(top) && isMaterial(top + 1) && isMaterial(top + 2)))
        ++top;
    const WLXRecord supplied = grid.record(top), provisional = grid.record(top + 1), ordinary = grid.record(top + 2);
    supplied.setValue(pfnSupplyTypeID, int(SupplyType::Owner));
    provisional.setAsBoolean(pfnIsProvisional, true);

    grid.selectRange(top, top + 2, "供货方式");
    // The top row of the selection supplies the value. The fill has to go on after the provisional
    // row instead of stopping there, which the third row shows.
    grid.view().fillDown();
    EXPECT_EQ(provisional.as<SupplyType>(pfnSupplyTypeID), SupplyType::Contractor);
    EXPECT_EQ(ordinary.as<SupplyType>(pfnSupplyTypeID), SupplyType::Owner);
}

TEST(Triggers, NormQuantitiesFollowAZeroBQQuantity)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.bqItem("010101001001", 5);
    const WLXRecord norm = p.add.customNormItem("B-1", "(2)+(3)*0");
    item.setValue(pfnQuantityExpr, 0);
    // A zero quantity wraps the whole expression and multiplies it by 0, which keeps the user's
    // formula. The formula's own *0 on the last term must survive when the wrapping is taken off
    // again.
    EXPECT_EQ(norm.expression(pfnQuantityExpr), "((2)+(3)*0)*0");
    item.setValue(pfnQuantityExpr, 5);
    EXPECT_EQ(norm.expression(pfnQuantityExpr), "(2)+(3)*0");

    item.setValue(pfnQuantityExpr, 0);
    const std::pair<QString, QString> cases[] = {{"(2*4)*0+3", "((2*4)+3)*0"},
                                                 {"(4)*0.5", "((4)*0.5)*0"},
                                                 {"(2)*0+(3)*0.5", "((2)+(3)*0.5)*0"},
                                                 {"(8)*0", "(8)*0"}};
    // Typed while the quantity is 0. A *0 after a bracket is taken out and put back around the
    // whole, so it is not counted twice: (8)*0 stays as it is. The start of *0.5 looks the same
    // but belongs to a real factor and has to stay.
    for (const auto& [typed, kept] : cases) {
        norm.setExpression(pfnQuantityExpr, typed);
        EXPECT_EQ(norm.expression(pfnQuantityExpr), kept);
    }
}

TEST(Triggers, AnEvaluationGroupSharesPriceAndSource)
{
    TestProject p{Options(NormDB::Building2006)};
    const WLXRecord group = p.table(ptnMaterialForEvaluation).appendNew({});
    // The factor also serves as the resource's code, so resource \"2\" is the one with a factor of
    // 2.
    for (const int factor : {1, 2, 4, 0})
        p.table(ptnEvaluationDetailResource)
            .appendNew({{pfnMaterialForEvaluationID, group.id()},
                        {pfnResID, material(p, intToStr(factor), 7).id()},
                        {pfnUnitFactor, factor}});
    p.resource("2").setAsString(pfnPriceSource, "询价");
    p.resource("2").setAsFloat(pfn_MarketPreTaxRate, 10);
    // Price times factor is the same across the group: 10 * 2 = 20, which gives 20 / 1, 20 / 2 and
    // 20 / 4. The factor of 0 cannot be divided by, so that resource keeps its 7, though it does
    // take the source.
    EXPECT_EQ(valuesOf(p.table(ptnResource).records(), pfnMarketPreTaxRate), (QStringList{"20", "10", "5", "7"}));
    EXPECT_THAT(valuesOf(p.table(ptnResource).records(), pfnPriceSource), testing::Each(QString("询价")));

    p.job.service<IKPFAdjustCostService>().adjustByFactor({p.resource("1"), p.resource("2")}, 1.5);
    // Both resources are in the same group, so adjusting one already moves the other. 20 * 1.5 =
    // 30 is right; applying it for each would give 45.
    EXPECT_EQ(p.resource("1").asFloat(pfnMarketPreTaxRate), 30) << "the factor counts once";
}

TEST(Triggers, DeletingAProvisionalMaterialGivesItsResourcesBackTheirOwn)
{
    for (const int normDB : {NormDB::Building2006, NormDB::Building2009}) {
        SCOPED_TRACE(normDB);
        TestProject p{Options(normDB)};
        const WLXRecord stone = material(p, "石材", 100, 0.8);
        // Remembered before the link is made, because connecting overwrites the resource's own
        // price.
        const double price = stone.asFloat(pfnMarketPreTaxRate);
        const WLXRecord listed =
            p.table(ptnProvisionalResource).appendNew({{pfnUnit, "t"}, {pfnMarketPreTaxRate, 120}});
        KPFShareProvisionalUtils::connectProvisionalRelated(p.job, stone, listed);
        // Changed after the link was made, so this tests that later edits of the listed material
        // reach the resource too.
        listed.setAsString(pfnDescription, "花岗岩");
        EXPECT_EQ(stone.asString(pfnDescription), "花岗岩");
        EXPECT_EQ(stone.asFloat(pfnMarketPreTaxRate), 120);
        // The price with tax is worked out back from the listed one, 120 / 0.8 = 150, and
        // multiplied by the ratio gives 120 again.
        EXPECT_EQ(stone.asFloat(pfnMarketRate) * stone.asFloat(pfnTaxRatio), 120);

        // Deleting the listed material is all that is done; the link is not undone first. Name,
        // unit, price and flag all have to come back from that alone.
        listed.Delete();
        EXPECT_EQ(stone.asString(pfnDescription), "石材");
        EXPECT_EQ(stone.asString(pfnUnit), "m3");
        EXPECT_EQ(stone.asFloat(pfnMarketPreTaxRate), price);
        EXPECT_FALSE(stone.asBoolean(pfnIsProvisional));
    }
}

TEST(Expressions, VariablesAreWholeTokens)
{
    const QString text = "RGF+DERGF*1e3+Pos('RGF', 人工费)";
    // The function name, the quoted text and the e in 1e3 are no variables, and the RGF within
    // DERGF is not a match of its own.
    EXPECT_EQ(KPFExprVarsParser::parseExpression(text), (QStringList{"RGF", "DERGF", "人工费"}));
    // All replacements are made in one pass: the RGF that takes the place of 人工费 is not in turn
    // replaced by 2.
    EXPECT_EQ(KPFExprReplacer::replaceVar(text, {"人工费", "RGF"}, {"RGF", "2"}), "2+DERGF*1e3+Pos('RGF', RGF)");
}

TEST(Prices, MarketPriceFromTheBudgetPriceKeepsTheOldSeriesPriceWithoutTax)
{
    // Budget 100 with tax and 90 without, at a ratio of 0.885; the market price was 120.
    for (const auto& [normDB, withTax, withoutTax] :
         {std::tuple{NormDB::Building2009, 101.69, 90.0}, {NormDB::Building2018, 100.0, 88.5}}) {
        TestProject p{Options(normDB)};
        const WLXRecord sand = material(p, "S", 100, 0.885);
        // Deliberately not 100 * 0.885 = 88.5, so the result shows which budget price was used.
        // 2009 keeps the 90 and works out 90 / 0.885 = 101.69; 2018 keeps the 100 and works out
        // 88.5.
        sand.setAsFloat(pfn_BudgetPreTaxRate, 90);
        sand.setAsFloat(pfn_MarketRate, 120);
        const WLXRecord locked = material(p, "L", 50);
        locked.setAsFloat(pfn_MarketRate, 60);
        locked.setAsBoolean(pfnMarketRateLocked, true);
        p.job.service<IKPFJobMarketPriceService>().setMarketPriceFromBudget({sand, locked});
        EXPECT_NEAR(sand.asFloat(pfnMarketRate), withTax, 1e-9) << normDB;
        EXPECT_NEAR(sand.asFloat(pfnMarketPreTaxRate), withoutTax, 1e-9) << normDB;
        // The locked resource has a budget price of 50 but stays at its own 60.
        EXPECT_EQ(locked.asFloat(pfnMarketRate), 60);
    }
}
