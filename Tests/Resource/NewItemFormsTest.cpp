// The rows of 新建人材机 and 补充子目 as the installation's model files lay them out, or the province's files that take
// their place in the older series, and the resources that what is typed there makes.

#include "Tests/Support/TestProject.h"

#include <QDialog>
#include <QLineEdit>

#include <functional>

using testing::ElementsAre;

namespace {

const char kResourceVariant[] = "Regions/Dorva/WLXFiles/Job/Common/Archive/NewResource_06AVT.WLX";

/// A unit project with one BQ item, under which a norm item of the user's own can be made.
struct Forms : TestProject
{
    explicit Forms(const KPFProjectOptions& options, const QString& installation = KPFBuildTree::installationPath())
        : TestProject(options, installation)
    {
        bqItem = add.bqItem("010101001001", 10);
    }

    /// Opens 新建人材机 of the resource summary and lets `enter` act on its grid, which gives the visible captions.
    QStringList newResource(const std::function<void(QDialog&, KPFGridDriver&)>& enter)
    {
        grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        return run("新建人材机", enter);
    }

    /// Opens 补充子目 on the BQ item in the same way.
    QStringList newNormItem(const std::function<void(QDialog&, KPFGridDriver&)>& enter)
    {
        KPFGridDriver items = grid();
        items.select(items.row(bqItem));
        return run("补充子目", enter);
    }

    WLXRecord bqItem;

private:
    QStringList run(const QString& action, const std::function<void(QDialog&, KPFGridDriver&)>& enter)
    {
        QStringList captions;
        prompt.willRun([&](QDialog& dialog) {
            KPFGridDriver rows = KPFGridDriver::in(dialog);
            captions = rows.captions();
            enter(dialog, rows);
        });
        press(action);
        return captions;
    }
};

void cancel(QDialog& dialog, KPFGridDriver&)
{
    ::press(dialog, "取消");
}

} // namespace

TEST(NewItemForms, EachSeriesAndTaxMethodLaysOutTheColumnsOfItsOwnModelFile)
{
    const QStringList host{"预算价", "含税市场价", "不含税市场价", "税率"};
    const QStringList vatVariant{"预算价", "不含税预算价", "不含税市场价"};
    const struct
    {
        const char* what;
        KPFProjectOptions options;
        bool normItem;
        QStringList prices;
    } cases[] = {
        // Today's series keep the installation's layout.
        {"2018 VAT resource", Options(NormDB::Building2018).with(TaxMethod::GeneralVat), false, host},
        {"2018 VAT norm item", Options(NormDB::Building2018).with(TaxMethod::GeneralVat), true, host},
        // Under value-added tax the older series take the budget price without tax; the region's grid shows no ratio
        // and no price with tax for a 2006 BQ project's resource and for any 2009 norm item.
        {"2006 VAT resource", Options(NormDB::Building2006).with(TaxMethod::GeneralVat), false, vatVariant},
        {"2009 VAT resource",
         Options(NormDB::Building2009).with(TaxMethod::GeneralVat),
         false,
         {"预算价", "不含税预算价", "含税市场价", "不含税市场价", "税率"}},
        {"2009 VAT norm item", Options(NormDB::Building2009).with(TaxMethod::GeneralVat), true, vatVariant},
        // The 2000 series takes the province's file too, and keeps the ratio on its new resources.
        {"2000 VAT resource",
         Options(NormDB::Building2000).with(TaxMethod::GeneralVat),
         false,
         {"预算价", "不含税预算价", "含税市场价", "不含税市场价", "税率"}},
        // No new-resource file of their own under business tax; the norm item's asks for one market price.
        {"2009 business-tax resource", Options(NormDB::Building2009).with(TaxMethod::BusinessTax), false, host},
        {"2009 business-tax norm item",
         Options(NormDB::Building2009).with(TaxMethod::BusinessTax),
         true,
         {"预算价", "不含税市场价"}},
    };
    for (const auto& c : cases) {
        Forms p(c.options);
        const QStringList captions = c.normItem ? p.newNormItem(cancel) : p.newResource(cancel);
        EXPECT_EQ(captions.filter("价") + captions.filter("税率"), c.prices) << c.what;
    }
}

TEST(NewItemForms, ABudgetPriceWithoutTaxTypedIn2006VatIsKeptWhereTheInstallationsRowsWorkItOut)
{
    const auto enter = [](QDialog& dialog, KPFGridDriver& grid) {
        // A row whose composite coefficient came from a price list.
        grid.record(0).setAsFloat(pfnTaxRatio, 0.885);
        grid.type(0, "编码", "XX-1");
        grid.type(0, "预算价", "200");
        if (grid.captions().contains("不含税预算价"))
            grid.type(0, "不含税预算价", "180");
        grid.type(0, "不含税市场价", "88.5");
        ::press(dialog, "确定");
    };
    const TestInstallation withoutVariant;
    withoutVariant.remove(kResourceVariant);
    const struct
    {
        const char* what;
        KPFProjectOptions options;
        QString installation;
        double budgetPreTax;
    } cases[] = {
        {"2006 VAT", Options(NormDB::Building2006).with(TaxMethod::GeneralVat), KPFBuildTree::installationPath(), 180},
        // 200 × 0.885, as the resource works it out itself.
        {"2018 VAT", Options(NormDB::Building2018).with(TaxMethod::GeneralVat), KPFBuildTree::installationPath(), 177},
        {"2006 VAT, no region file", Options(NormDB::Building2006).with(TaxMethod::GeneralVat), withoutVariant.path(),
         177},
    };
    for (const auto& c : cases) {
        Forms p(c.options, c.installation);
        p.newResource(enter);
        const WLXRecord added = p.resource("XX-1");
        ASSERT_TRUE(added) << c.what;
        EXPECT_EQ(added.asFloat(pfnBudgetRate), 200) << c.what;
        EXPECT_NEAR(added.asFloat(pfnBudgetPreTaxRate), c.budgetPreTax, 1e-9) << c.what;
        EXPECT_EQ(added.asFloat(pfnMarketPreTaxRate), 88.5) << c.what;
        EXPECT_EQ(added.asFloat(pfnTaxRatio), 0.885) << c.what;
    }
}

TEST(NewItemForms, TheMarketPriceOfABusinessTaxNormItemIsThePriceTyped)
{
    Forms p(Options(NormDB::Building2009).with(TaxMethod::BusinessTax));
    p.newNormItem([](QDialog& dialog, KPFGridDriver& grid) {
        grid.type(0, "编码", "N-1");
        grid.type(0, "含量", "2");
        grid.type(0, "预算价", "50");
        grid.type(0, "不含税市场价", "60");
        dialog.findChild<QLineEdit*>()->setText("补1");
        ::press(dialog, "确定");
    });
    const WLXRecord resource = p.resource("N-1");
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource.asFloat(pfnBudgetRate), 50);
    EXPECT_EQ(resource.asFloat(pfnMarketRate), 60);
    // Two of the resource at its market price of 60.
    const WLXRecord normItem = p.table(ptnFBFXNormItem).locate(pfnCode, "补1");
    ASSERT_TRUE(normItem);
    EXPECT_NEAR(normItem.asFloat(pfnRate), 120, 1e-9);
}

TEST(NewItemForms, ADamagedRegionFileIsShownAndAddsNothing)
{
    const TestInstallation installation;
    installation.write(kResourceVariant, R"({"format": "WLX", "tables": [{"name": "TempResource", "fields": [)");
    Forms p(Options(NormDB::Building2006).with(TaxMethod::GeneralVat), installation.path());
    const int before = p.table(ptnResource).recordCount();
    p.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
    p.press("新建人材机");
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("NewResource_06AVT.WLX")));
    EXPECT_EQ(p.table(ptnResource).recordCount(), before);
}
