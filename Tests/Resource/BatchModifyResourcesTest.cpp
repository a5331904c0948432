// The resource summary's batch form: chosen resources set to a price or multiplied by a factor, and their supply type.

#include "Host/Screens/Resources/KPFBatchModifyResourcesForm.h"
#include "Tests/Support/TestProject.h"

#include <QDialog>
#include <QTableWidget>

using testing::ElementsAre;
using JobURL = KPFJobFrameURLUtils;

namespace {

/// Sand at 135 and cement at 50 with a ratio of 0.8547, and a mortar mixed of them, each used by one norm item.
struct Summary : TestProject
{
    explicit Summary(const KPFProjectOptions& options) : TestProject(options)
    {
        sand = add.resource("S", CostType::Material, 135);
        cement = add.resource("C", CostType::Material, 50, "t");
        mortar = add.resource("M", CostType::Material, 200);
        mortar.setAsString(pfnMixResTypeID, "1");
        for (const WLXRecord& part : {sand, cement}) {
            part.setAsFloat(pfnTaxRatio, 0.8547);
            table(ptnMixResLMMDetail).appendNew({{pfnMasterResID, mortar.id()}, {pfnResID, part.id()}, {pfnUsage, 1}});
        }
        add.bqItem("010101001001", 1);
        add.customNormItem("B-1");
        for (const char* code : {"S", "C", "M"})
            add.detail(code, 1);
        bid->keepHistory();
    }

    /// Opens 批量修改 on the whole summary and runs the script on its form before OK.
    void modify(std::function<void(KPFBatchModifyResourcesForm&)> script)
    {
        grid(JobURL::resSumGridFrameURL());
        prompt.willRun([script](QDialog& dialog) {
            auto* form = dialog.findChild<KPFBatchModifyResourcesForm*>();
            ASSERT_TRUE(form);
            script(*form);
            ::press(dialog, "确定");
        });
        press("批量修改");
    }

    WLXRecord sand;
    WLXRecord cement;
    WLXRecord mortar;
};

} // namespace

TEST(BatchModifyResources, ChosenPricesAreSetOrMultipliedAndTheOlderSeriesWorkOutThePriceWithTax)
{
    const struct
    {
        int normDB;
        QString givenSource;
    } cases[] = {
        {NormDB::Building2018, "自行询价"},
        // The 2006 series prices a BQ estimate under value-added tax itself and names every batch price an adjustment.
        {NormDB::Building2006, "系数调整"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normDB);
        Summary p{Options(c.normDB)};
        p.cement.setAsBoolean(pfnMarketRateLocked, true);
        const double before = p.job.total();

        // 135 × 0.8547 = 115.38 without tax, times 1.1 is 126.918, 126.92 to the cent.
        p.modify([](KPFBatchModifyResourcesForm& form) {
            EXPECT_EQ(form.resources()->rowCount(), 3);
            form.setFactor("1.1");
        });
        EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("已修改 2 项人材机的市场价。")) << "the locked cement stays";
        EXPECT_DOUBLE_EQ(p.sand.asFloat(pfnMarketPreTaxRate), 126.92);
        EXPECT_EQ(p.sand.asString(pfnPriceSource), "系数调整");
        EXPECT_DOUBLE_EQ(p.cement.asFloat(pfnMarketRate), 50);

        // 100 without tax is 100 / 0.8547 = 117.0001 with tax, 117.00 to the cent.
        p.modify([](KPFBatchModifyResourcesForm& form) { form.setPrice("１００"); });
        p.prompt.takeMessages();
        EXPECT_DOUBLE_EQ(p.sand.asFloat(pfnMarketPreTaxRate), 100);
        EXPECT_DOUBLE_EQ(p.sand.asFloat(pfnMarketRate), 117);
        EXPECT_EQ(p.sand.asString(pfnPriceSource), c.givenSource);

        p.bid->history().undo();
        p.bid->history().undo();
        EXPECT_DOUBLE_EQ(p.sand.asFloat(pfnMarketRate), 135) << "each batch is one step of undo";
        EXPECT_NEAR(p.job.total(), before, 0.005);
    }
}

TEST(BatchModifyResources, AMixKeepsItsSupplyTypeAndNonsenseIsRefused)
{
    Summary p{Options(NormDB::Building2018)};
    p.modify([&](KPFBatchModifyResourcesForm& form) {
        const QTableWidget& rows = *form.resources();
        EXPECT_EQ(rows.item(2, 5)->text(), "不可修改") << "the region fixes a mix's supply type";
        EXPECT_EQ(rows.item(0, 5)->text(), "自行采购");
        form.setFactor("0");
        ::press(*form.window(), "确定");
        form.setPrice("abc");
        ::press(*form.window(), "确定");
        form.setSupplyType(int(SupplyType::Owner));
        form.setPrice("100");
    });
    EXPECT_THAT(p.prompt.takeMessages(),
                ElementsAre("请输入大于0的调整系数。", "请输入不小于0的市场价。",
                            "已修改 3 项人材机的市场价。1 项配合比材料的供货方式不能修改，未改。"));
    EXPECT_EQ(p.sand.as<SupplyType>(pfnSupplyTypeID), SupplyType::Owner);
    EXPECT_EQ(p.mortar.as<SupplyType>(pfnSupplyTypeID), SupplyType::Contractor);
    EXPECT_DOUBLE_EQ(p.mortar.asFloat(pfnMarketPreTaxRate), 100);
}

TEST(BatchModifyResources, AFactorOfOneInA2006EstimateLeavesPriceAndSourceAlone)
{
    Summary p{Options(NormDB::Building2006)};
    p.modify([](KPFBatchModifyResourcesForm& form) { form.setFactor("1"); });
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("已修改 0 项人材机的市场价。"));
    EXPECT_DOUBLE_EQ(p.sand.asFloat(pfnMarketPreTaxRate), 115.38);
    EXPECT_DOUBLE_EQ(p.sand.asFloat(pfnMarketRate), 135);
    EXPECT_EQ(p.sand.asString(pfnPriceSource), "");
}
