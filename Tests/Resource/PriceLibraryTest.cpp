// Prices picked from the installation's published prices in the resource summary, and resources made from them.

#include "Host/Screens/Resources/KPFPriceLibraryForm.h"
#include "Tests/Resource/PublishedPriceCases.h"
#include "Tests/Support/TestProject.h"

#include <QDialog>
#include <QTableWidget>

using testing::ElementsAre;
using JobURL = KPFJobFrameURLUtils;

namespace {

/// Sand of the project at 135 with tax and a ratio of 0.8547, used 2 m3 by a norm item of the user's own.
struct SandProject : TestProject
{
    explicit SandProject(int normDB, TaxMethod taxMethod = TaxMethod::GeneralVat)
        : TestProject(Options(normDB).with(taxMethod))
    {
        sand = add.resource("S", CostType::Material, 135);
        sand.setAsString(pfnDescription, "中(粗)砂");
        sand.setAsFloat(pfnTaxRatio, 0.8547);
        add.bqItem("010101001001", 1);
        add.customNormItem("B-1");
        add.detail("S", 2);
        bid->keepHistory();
        grid(JobURL::resSumGridFrameURL()).select(0);
    }

    /// Opens 信息价 on the current resource and runs the script on its form.
    void withForm(std::function<void(KPFPriceLibraryForm&, QDialog&)> script)
    {
        prompt.willRun([script](QDialog& dialog) {
            auto* form = dialog.findChild<KPFPriceLibraryForm*>();
            ASSERT_TRUE(form);
            script(*form, dialog);
            ::press(dialog, "关闭");
        });
        press("信息价");
    }
    void pick(const QString& code)
    {
        withForm([code](KPFPriceLibraryForm& form, QDialog& dialog) {
            ASSERT_TRUE(form.choosePeriod(kNovember));
            ASSERT_TRUE(form.choose(code));
            ::press(dialog, "取价");
        });
    }

    WLXRecord sand;
};

} // namespace

TEST(PriceLibrary, APickedPriceTakesThePublishedPricesAndTheSeriesDecidesTheRatio)
{
    for (const PublishedPriceCase& c : kPublishedPriceCases) {
        SCOPED_TRACE(c.normDB);
        SCOPED_TRACE(int(c.taxMethod));
        SandProject p(c.normDB, c.taxMethod);
        const double before = p.job.total();
        p.withForm([](KPFPriceLibraryForm& form, QDialog&) {
            EXPECT_TRUE(form.choosePeriod(kNovember));
            ASSERT_EQ(form.records()->rowCount(), 1) << "the search starts from the resource's name";
            EXPECT_EQ(form.records()->item(0, 4)->text(), "150.00");
            EXPECT_EQ(form.records()->item(0, 5)->text(), "145.50");
        });
        p.pick(kSand);
        EXPECT_DOUBLE_EQ(p.sand.asFloat(pfnTaxRatio), c.ratio);
        EXPECT_DOUBLE_EQ(p.sand.asFloat(pfnMarketRate), c.withTax);
        if (c.taxMethod == TaxMethod::GeneralVat) {
            EXPECT_DOUBLE_EQ(p.sand.asFloat(pfnMarketPreTaxRate), 145.5);
        }
        EXPECT_EQ(p.sand.asString(pfnPriceSource), kNovember);
        // Under value-added tax the item costs 2 m3 at 145.50 without tax.
        const WLXRecord detail = p.table(ptnFBFXLMMDetail).locate(pfnResID, p.sand.id());
        EXPECT_DOUBLE_EQ(detail.asFloat(pfnAmount), c.amount);

        p.bid->history().undo();
        EXPECT_DOUBLE_EQ(p.sand.asFloat(pfnMarketRate), 135) << "one step of undo gives the old price back";
        EXPECT_NEAR(p.job.total(), before, 0.005);
    }
}

TEST(PriceLibrary, ALockedPriceOrAnotherUnitIsNotTakenUnasked)
{
    SandProject p(NormDB::Building2018);
    p.sand.setAsString(pfnUnit, "t");
    p.prompt.willAnswer(kAnswerNo);
    p.pick(kSand);
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("所选价格的单位“m3”与人材机的单位“t”不同，仍要取价吗？"));
    EXPECT_DOUBLE_EQ(p.sand.asFloat(pfnMarketRate), 135);

    p.sand.setAsString(pfnUnit, "m3");
    p.sand.setAsBoolean(pfnMarketRateLocked, true);
    p.pick(kSand);
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("“中(粗)砂”的市场价已锁定，不能取价。"));
    EXPECT_DOUBLE_EQ(p.sand.asFloat(pfnMarketRate), 135);
}

TEST(PriceLibrary, AResourceMadeFromARecordIsPricedAsTheSeriesShowsIt)
{
    const struct
    {
        int normDB;
        double ratio;
    } cases[] = {
        {NormDB::Building2018, 0.97},
        // The older series price a new resource at a ratio of 1: what the library shows without tax, 145.50, is its
        // price without tax, and its price with tax stays the budget price of 150.
        {NormDB::Building2009, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normDB);
        SandProject p(c.normDB);
        p.withForm([](KPFPriceLibraryForm& form, QDialog& dialog) {
            ASSERT_TRUE(form.choosePeriod(kNovember));
            form.search("碎石");
            ASSERT_TRUE(form.choose("XX0004"));
            press(dialog, "新建人材机");
            press(dialog, "新建人材机");
        });
        EXPECT_THAT(p.prompt.takeMessages(),
                    ElementsAre("已新建人材机“XX0004 碎石”。", "编码“XX0004”的人材机已在工程中，请选中它后取价。"));
        // 碎石 40 in November: 124 with tax, 120.28 without.
        const WLXRecord stone = p.resource("XX0004");
        ASSERT_TRUE(stone);
        EXPECT_EQ(stone.asString(pfnSpec), "40");
        EXPECT_DOUBLE_EQ(stone.asFloat(pfnTaxRatio), c.ratio);
        EXPECT_DOUBLE_EQ(stone.asFloat(pfnMarketPreTaxRate), 120.28);
        EXPECT_DOUBLE_EQ(stone.asFloat(pfnBudgetPreTaxRate), 120.28);
        EXPECT_NEAR(stone.asFloat(pfnMarketRate), 124, 1e-9);
        EXPECT_NEAR(stone.asFloat(pfnBudgetRate), 124, 1e-9);
    }
}
