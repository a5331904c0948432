#include "Host/Features/Resources/KPFAdjustCostService.h"
#include "Tests/Support/TestProject.h"

namespace {

std::optional<double> optionalFloat(const WLXRecord& record, const char* field)
{
    return record.isNull(field) ? std::nullopt : std::optional(record.asFloat(field));
}

} // namespace

// A material of 100 with a tax ratio of 1 is adjusted by 1.1 to 110, then the user types a price. A 2006
// value-added-tax project keeps the price from before the adjustment and states the typed one as its factor
// (120 / 100 = 1.2; typed back at 100, a factor of 1, since the adjustment had one of its own; 0, a factor of 0);
// a 2018 project and a business-tax project of the 2006 books end the adjustment.
TEST(ResourceSummary, APriceTypedOverAnAdjustmentBecomesItsFactorOnlyIn2006VatProjects)
{
    struct Case
    {
        KPFProjectOptions options;
        const char* column;
        const char* typed;
        std::optional<double> original, factor;
    };
    const Case cases[] = {
        {Options(NormDB::Building2006), cidMarketPreTaxRate, "120", 100, 1.2},
        {Options(NormDB::Building2018), cidMarketPreTaxRate, "120", {}, {}},
        {Options(NormDB::Building2006).with(TaxMethod::GeneralVat), cidMarketPreTaxRate, "100", 100, 1},
        {Options(NormDB::Building2006).with(TaxMethod::GeneralVat), cidMarketPreTaxRate, "0", 100, 0},
        {Options(NormDB::Building2006).with(TaxMethod::BusinessTax), cidMarketRate, "120", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.options.normDBID).arg(c.typed).toStdString());
        TestProject p{c.options};
        const WLXRecord sand = p.add.resource("S", CostType::Material, 100);
        sand.setAsFloat(pfnTaxRatio, 1);
        p.add.bqItem("010101001001", 10);
        p.add.customNormItem("1", 10);
        p.add.detail("S", 1);
        p.job.service<IKPFAdjustCostService>().adjustByFactor({sand}, 1.1);
        ASSERT_DOUBLE_EQ(sand.asFloat(pfnMarketPreTaxRate), 110);
        ASSERT_DOUBLE_EQ(sand.asFloat(pfnFactor), 1.1);

        KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        grid.type(grid.row(sand), c.column, c.typed);
        EXPECT_EQ(sand.asFloat(pfnMarketPreTaxRate), QString(c.typed).toDouble());
        EXPECT_EQ(optionalFloat(sand, pfnOriginalMarketRate), c.original);
        EXPECT_EQ(optionalFloat(sand, pfnFactor), c.factor);
    }
}
