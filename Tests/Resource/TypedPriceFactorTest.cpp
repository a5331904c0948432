#include "Host/Features/Resources/KPFAdjustCostService.h"
#include "Tests/Support/TestProject.h"

namespace {

std::optional<double> optionalFloat(const WLXRecord& record, const char* field)
{
    return record.isNull(field) ? std::nullopt : std::optional(record.asFloat(field));
}

} // namespace

// A material of 100 with a tax ratio of 1 is adjusted by 1.1 to 110, then the user types 120 without tax. A 2006
// value-added-tax project keeps the price from before the adjustment and states the typed one as its factor,
// 120 / 100 = 1.2; elsewhere the typed price ends the adjustment.
TEST(ResourceSummary, APriceTypedOverAnAdjustmentBecomesItsFactorIn2006VatProjects)
{
    struct Case
    {
        int normDB;
        std::optional<double> original, factor;
    };
    for (const Case& c : {Case{NormDB::Building2006, 100, 1.2}, Case{NormDB::Building2018, {}, {}}}) {
        SCOPED_TRACE(c.normDB);
        TestProject p{Options(c.normDB)};
        const WLXRecord sand = p.add.resource("S", CostType::Material, 100);
        sand.setAsFloat(pfnTaxRatio, 1);
        p.add.bqItem("010101001001", 10);
        p.add.customNormItem("1", 10);
        p.add.detail("S", 1);
        p.job.service<IKPFAdjustCostService>().adjustByFactor({sand}, 1.1);
        ASSERT_DOUBLE_EQ(sand.asFloat(pfnMarketPreTaxRate), 110);

        KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        grid.type(grid.row(sand), cidMarketPreTaxRate, "120");
        EXPECT_EQ(sand.asFloat(pfnMarketPreTaxRate), 120);
        EXPECT_EQ(optionalFloat(sand, pfnOriginalMarketRate), c.original);
        EXPECT_EQ(optionalFloat(sand, pfnFactor), c.factor);
    }
}

// The same material of 100, adjusted to 110. In a 2006 value-added-tax project a price typed back at 100 states a
// factor of 1 (the adjustment had one of its own) and a price of 0 a factor of 0; a business-tax project of the same
// books ends the adjustment.
TEST(ResourceSummary, ATypedPriceRestatesTheFactorOnlyUnderValueAddedTax)
{
    struct Case
    {
        TaxMethod taxMethod;
        const char* column;
        const char* typed;
        std::optional<double> original, factor;
    };
    for (const Case& c : {Case{TaxMethod::GeneralVat, cidMarketPreTaxRate, "100", 100, 1},
                          Case{TaxMethod::GeneralVat, cidMarketPreTaxRate, "0", 100, 0},
                          Case{TaxMethod::BusinessTax, cidMarketRate, "120", {}, {}}}) {
        SCOPED_TRACE(c.typed);
        TestProject p{Options(NormDB::Building2006).with(c.taxMethod)};
        const WLXRecord sand = p.add.resource("S", CostType::Material, 100);
        sand.setAsFloat(pfnTaxRatio, 1);
        p.add.bqItem("010101001001", 10);
        p.add.customNormItem("1", 10);
        p.add.detail("S", 1);
        p.job.service<IKPFAdjustCostService>().adjustByFactor({sand}, 1.1);
        ASSERT_DOUBLE_EQ(sand.asFloat(pfnFactor), 1.1);

        KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        grid.type(grid.row(sand), c.column, c.typed);
        EXPECT_EQ(sand.asFloat(pfnMarketPreTaxRate), QString(c.typed).toDouble());
        EXPECT_EQ(optionalFloat(sand, pfnOriginalMarketRate), c.original);
        EXPECT_EQ(optionalFloat(sand, pfnFactor), c.factor);
    }
}
