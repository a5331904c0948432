/*
 * Prices small projects and compares their rates and totals with figures worked by hand. One
 * helper builds the same three items for BQ and norm projects, and the tests vary the series, the
 * tax method and the pricing mode. Details go to the norm item added last and need their resource
 * first, so the order of the add calls matters. The last two tests take norms from the installed
 * databases instead.
 */
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Tests/Support/TestProject.h"

namespace {

/// Labour at 100, a material at 40 and a machine at 200, in three items.
void addThreeItems(TestProject& p)
{
    p.add.resource("R", CostType::Labor, 100, CGRDesc);
    p.add.resource("C", CostType::Material, 40);
    p.add.resource("J", CostType::Machine, 200);
    // A norm project has no BQ items, so there the norm items stand on their own.
    const bool isBQ = p.job.pricingMode() == PricingMode::BQ;
    if (isBQ)
        p.add.bqItem("010401001001", "2*15");
    p.add.customNormItem("1", 30);
    p.add.detail("R", 1.2), p.add.detail("C", 5.125), p.add.detail("J", 0.04);
    // 250 in a unit of 100m2 counts as a quantity of 2.5.
    p.add.customNormItem("2", 250, "100m2");
    p.add.detail("R", 3.333);
    if (isBQ)
        p.add.bqItem("010402001001", 7);
    p.add.customNormItem("3", 7);
    p.add.detail("C", 1.005);
}

} // namespace

// Item 1: 120 + 205 + 8, overhead 19.20, profit 14.08 = 366.28 x 30 = 10988.40
// Item 2: 333.30, overhead 50.00 (49.995), profit 36.66 = 419.96 x 2.5 = 1049.90
// Item 3: 40.20 x 7 = 281.40
TEST(Pricing, BQProjectEqualsTheTotalWorkedByHand)
{
    TestProject p{Options(NormDB::Building2018)};
    addThreeItems(p);
    EXPECT_EQ(p.table(ptnFBFXBQItem)[0].asFloat(pfnRate), 401.28); // 12038.30 / 30
    // The BQ rate is rounded before it is multiplied: 401.28 x 30 = 12038.40, and with 281.40 that
    // makes 12319.80, ten cents above the sum of the norm items.
    EXPECT_EQ(p.table(ptnFBFXBQItemTitle)[0].asFloat(pfnAmount), 12319.80);
    EXPECT_EQ(p.bid->total(), 13428.58); // 9 % tax: 1108.78

    // Fees stay on budget prices: item 1 is 378.28, item 2 is 453.29, the BQ rate 416.05.
    p.resource("R").setAsFloat(pfnMarketRate, 110);
    // 416.05 x 30 + 281.40 = 12762.90, plus 1148.66 tax.
    EXPECT_EQ(p.bid->total(), 13911.56);
}

TEST(Pricing, NormProjectSumsItsItemsDirectly)
{
    TestProject p{Options(NormDB::Building2000).with(PricingMode::Norm).with(TaxMethod::BusinessTax)};
    addThreeItems(p);
    EXPECT_EQ(p.job.total(), 12747.81); // 12319.70 and 3.475 % tax
}

TEST(Pricing, OnlyGeneralVatTakesTheTaxOutOfPrices)
{
    for (const auto& [method, rate] : {std::pair{TaxMethod::GeneralVat, 85.47}, {TaxMethod::SimpleVat, 100.0}}) {
        TestProject p{Options(NormDB::Building2018).with(method)};
        p.add.resource("C", CostType::Material, 100).setAsFloat(pfnTaxRatio, 0.8547);
        const WLXRecord item = p.add.customNormItem("1");
        p.add.detail("C", 1);
        EXPECT_EQ(item.asFloat(pfnMaterialRate), rate);
    }
}

TEST(Pricing, MeasuresCountByItemsAndByFormula)
{
    TestProject p{Options(NormDB::Building2018)};
    addThreeItems(p);
    p.add.measure("011701001001", 10);
    p.add.customNormItem("4");
    p.add.detail("C", 2);
    const WLXRecord nightWork = p.table(ptnCSXMMeasureItem).appendNew({});
    p.table(ptnCSXMFormulaEstiItem)
        .appendNew({{pfnMeasureItemID, nightWork.id()}, {pfnBaseAmount, "分部分项定额人工费"}, {pfnCostRatio, 2}});
    // The night work is based on labour of 3600 + 833.25 = 4433.25, which gives 88.67. The counted
    // measure is 10 x 2 x 40.
    EXPECT_DOUBLE_EQ(p.table(ptnSummary).evaluate("措施项目合计").asFloat(), 888.67); // 800 + 2 % of 4433.25
}

TEST(NormLibrary, CodeFillsAnItemWithItsDetailsAndMixes)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.bqItem("010401001001", 10);
    // The code is typed in lower case and still finds the norm.
    const WLXRecord item = p.add.normItem("j2-1");
    EXPECT_EQ(item.asString(pfnDescription), "砖基础");
    EXPECT_EQ(item.asFloat(pfnLaborRate), 147);

    const WLXRecord mortar = p.resource("8005A03B61BV");
    const WLXRecord cement = p.resource("0401A13B52BT");
    EXPECT_EQ(mortar.asFloat(pfnMarketRate), 249.29); // 260 x 0.42 + 1.02 x 135 + 0.3 x 7.96
    EXPECT_EQ(cement.asFloat(pfnQuantity), 624);      // 10 x 0.24 x 260
    cement.setAsFloat(pfnMarketRate, 0.5);
    // The cement's price rises by 0.08, and 260 x 0.08 = 20.80 goes on top of the mortar's 249.29.
    EXPECT_EQ(mortar.asFloat(pfnMarketRate), 270.09);

    EXPECT_EQ(p.add.normItem("Z1-1").asInteger(pfnDBID), NormDB::Decoration2018);
    // The norms entered share this resource, and the project keeps it once.
    EXPECT_EQ(p.table(ptnResource).locateAll(pfnCode, "0001A01B01BC").count(), 1);

    const std::string before = snapshot(p.job.model());
    EXPECT_THAT(failureOf([&] { p.job.service<IKPFNormItemSmartInput>().fillByCode(item, "J99'"); }), Mentions("J99'"));
    // A failed look-up must leave the whole model as it was, including the item to be filled.
    EXPECT_EQ(snapshot(p.job.model()), before);
}

TEST(NormLibrary, EveryInstalledNormCanBeEnteredAndPriced)
{
    TestProject catalog{Options(NormDB::Building2018)};
    for (const INormDB& normDB : catalog.application.normDBList().normDBs()) {
        // A fresh project per database keeps the norms of one from mixing with those of another.
        TestProject p{Options(normDB.id())};
        for (const WLXRecord& norm : normDB.model().table(ptnNormItem).records())
            EXPECT_GE(p.add.normItem(norm.asString(pfnCode), 100).asFloat(pfnAmount), 0) << normDB.id();
    }
}
