// The pages of unpriceable resources and of steel, timber and cement, and the merge of similar resources.

#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Resources/KPFAmalgamateSimilarResForm.h"
#include "Host/Screens/Resources/KPFResourcePage.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Source/Resource/Grids/KPFDorvaResourceKindGrids.h"
#include "Tests/Support/TestProject.h"

#include <QDialog>
#include <QLineEdit>

using testing::ElementsAre;
using JobURL = KPFJobFrameURLUtils;

namespace {

/// Drainage pipes in the sub-item works and a fitting in the measures, both priced by the user; the pipes' norm item
/// also carries a main material of the user's own.
struct Drainage : TestProject
{
    // Each add call works on what the one before it created: a detail goes into the latest norm
    // item, and a norm item into the latest BQ item or measure. The pipes with their 1.5 of ZC-1
    // therefore have to be complete before the measure is added, or the material would end up in
    // the wrong part.
    explicit Drainage(const KPFProjectOptions& options) : TestProject(options)
    {
        add.bqItem("010101001001", 2);
        pipeItem = add.normItem("A8-12");
        add.resource("ZC-1", CostType::PrimaryMaterial, 30, "个");
        add.detail("ZC-1", 1.5);
        add.measure("011701001001", 1);
        add.customNormItem("B-1");
        // JZZ002 is also among the resources that A8-12 brings with it, so this fitting is used in
        // both parts of the project. The tests rely on that overlap.
        add.detail("JZZ002", 4);
    }

    // Kept so that tests can select its row and compare its id with that of the measure's norm
    // item.
    WLXRecord pipeItem;
};

} // namespace

// Walks through the three master pages (works, measures, whole project), types prices into one of
// them, then checks the slave lists, which show the main materials of the norm items that use the
// selected resource.
TEST(UnPriceableResources, EachPageListsTheResourcesOfItsPartAndTakesTheirPrice)
{
    Drainage p(Options(NormDB::Building2006).with(TaxMethod::BusinessTax));
    KPFGridDriver works = p.grid(JobURL::unPriceableResGridFrame_FBFX_URL());
    ASSERT_EQ(works.rowCount(), 2);
    EXPECT_EQ(works.text(0, "编码"), "JZZ001");
    EXPECT_EQ(works.text(0, "数量"), "2.04") << "10.2 m for each 10 m of the item's 2 m";
    // This row is the fitting JZZ002, whose 0.76 from the works is one part of the total on the
    // page of the whole project.
    EXPECT_EQ(works.text(1, "数量"), "0.76");

    KPFGridDriver measures = p.grid(JobURL::unPriceableResGridFrame_CSXM_URL());
    ASSERT_EQ(measures.rowCount(), 1);
    EXPECT_EQ(measures.text(0, "编码"), "JZZ002");
    EXPECT_EQ(measures.text(0, "数量"), "4");
    KPFGridDriver all = p.grid(JobURL::unPriceableResGridFrame_URL());
    // A resource used in both parts takes one row here, not two: 0.76 from the works and 4 from
    // the measures make the 4.76 below.
    EXPECT_EQ(all.rowCount(), 2);
    EXPECT_EQ(all.text(all.row("JZZ002"), "数量"), "4.76");

    // The typed price is the pipe's market price, and its norm item carries it.
    works.type(0, "市场价", "45");
    EXPECT_EQ(p.resource("JZZ001").asFloat(pfnMarketRate), 45);
    const WLXRecord pipes = p.table(ptnFBFXLMMDetail).locate(pfnResID, p.resource("JZZ001").id());
    // The detail holds the amount for one unit of the norm item, 10 m: 10.2 * 45 = 459. The page
    // shows the amount for the whole quantity, 2.04 * 45 = 91.80, so the two figures differ
    // although the price is the same.
    EXPECT_DOUBLE_EQ(pipes.asFloat(pfnAmount), 10.2 * 45);
    EXPECT_EQ(works.text(0, "合价"), "91.80");
    // Text that is not a number brings exactly one message and leaves the stored 45 alone. Taking
    // the messages also empties the list for what follows.
    works.type(0, "市场价", "4a");
    EXPECT_THAT(p.prompt.takeMessages(), testing::SizeIs(1));
    EXPECT_EQ(p.resource("JZZ001").asFloat(pfnMarketRate), 45);

    // Below the pipes stands the user's main material of the same norm item; the fitting of the measures has none.
    KPFGridDriver own = p.grid(JobURL::unPriceableResSlaveGridFrameURLs().at(0));
    // The slave URLs follow the order of the master pages: 0 belongs to the works, 1 to the
    // measures and 2 to the whole project.
    ASSERT_EQ(own.rowCount(), 1);
    EXPECT_EQ(own.text(0, "编码"), "ZC-1");
    EXPECT_EQ(p.grid(JobURL::unPriceableResSlaveGridFrameURLs().at(1)).rowCount(), 0);

    // Once the fittings are only in the measures, the pipes' norm item and its main material no longer stand below
    // them, though the two lists may number a norm item alike.
    p.table(ptnFBFXLMMDetail).locate(pfnResID, p.resource("JZZ002").id()).Delete();
    const WLXRecord measureItem = p.table(ptnCSXMNormItem).first();
    // The check on the empty list means something only while both norm items carry the same id. A
    // lookup by the id alone would then find the pipes' norm item and list its ZC-1; with
    // different ids it would come out empty in any case.
    ASSERT_EQ(measureItem.id(), p.pipeItem.id());
    KPFGridDriver whole = p.grid(JobURL::unPriceableResGridFrame_URL());
    whole.select(whole.row("JZZ002"));
    EXPECT_EQ(p.grid(JobURL::unPriceableResSlaveGridFrameURLs().at(2)).rowCount(), 0);
}

// Compares the captions of all master and slave pages in full and in order, then checks that the
// renamed price column writes to the fields behind it.
TEST(UnPriceableResources, A2006BQEstimateUnderValueAddedTaxNamesThePriceWithoutTax)
{
    const struct
    {
        // Two 2006 projects differ only in the tax method, and the 2009 one shows that the
        // renaming in the master grid belongs to the 2006 series: there the master keeps 市场价 even
        // under value-added tax.
        KPFProjectOptions options;
        QStringList master, slave;
    } cases[] = {
        {Options(NormDB::Building2006).with(TaxMethod::GeneralVat),
         {"编码", "类别", "名称", "规格型号", "单位", "数量", "不含税市场价", "除税系数", "含税市场价", "合价", "备注"},
         {"编码", "名称", "规格型号", "单位", "数量", "不含税市场价"}},
        {Options(NormDB::Building2006).with(TaxMethod::BusinessTax),
         {"编码", "类别", "名称", "规格型号", "单位", "数量", "市场价", "合价", "备注"},
         {"编码", "名称", "规格型号", "单位", "数量", "市场价"}},
        {Options(NormDB::Building2009).with(TaxMethod::GeneralVat),
         {"编码", "类别", "名称", "规格型号", "单位", "数量", "市场价", "除税系数", "含税市场价", "合价", "备注"},
         {"编码", "名称", "规格型号", "单位", "数量", "不含税市场价", "含税市场价", "税率"}},
    };
    for (const auto& c : cases) {
        // The master captions serve as the trace, because two of the cases share the same norm
        // library and could not be told apart by it.
        SCOPED_TRACE(c.master.join(",").toStdString());
        TestProject p(c.options);
        for (const QString& url : {JobURL::unPriceableResGridFrame_FBFX_URL(),
                                   JobURL::unPriceableResGridFrame_CSXM_URL(), JobURL::unPriceableResGridFrame_URL()})
            EXPECT_EQ(p.grid(url).captions(), c.master) << url.toStdString();
        for (const QString& url : JobURL::unPriceableResSlaveGridFrameURLs())
            EXPECT_EQ(p.grid(url).captions(), c.slave) << url.toStdString();
    }

    // The renamed column is the price without tax that the items are built on.
    Drainage p(Options(NormDB::Building2006).with(TaxMethod::GeneralVat));
    KPFGridDriver all = p.grid(JobURL::unPriceableResGridFrame_URL());
    all.type(all.row("JZZ001"), "不含税市场价", "40");
    EXPECT_EQ(p.resource("JZZ001").asFloat(pfnMarketPreTaxRate), 40);
    // CostRate has to follow the typed price at once, as it is the price that the norm items are
    // costed with.
    EXPECT_EQ(p.resource("JZZ001").asFloat("CostRate"), 40);

    // Beside it the price with tax: 40 / 0.85 = 47.0588 and 30 / 0.9 = 33.3333, to the cent; a ratio of 0 divides
    // by 1.
    const struct
    {
        const char* code;
        double ratio;
        const char* preTax;
        QString withTax;
    } prices[] = {{"JZZ001", 0.85, "40", "47.06"}, {"JZZ002", 0.9, "30", "33.33"}, {"JZZ002", 0, "30", "30.00"}};
    for (const auto& c : prices) {
        SCOPED_TRACE(c.ratio);
        // The ratio goes in before the price is typed, so that the price with tax worked out from
        // the entry uses the ratio of this case. JZZ002 comes twice, the second time with the same
        // 30 and only the ratio changed to 0.
        p.resource(c.code).setAsFloat(pfnTaxRatio, c.ratio);
        all.type(all.row(c.code), "不含税市场价", c.preTax);
        EXPECT_EQ(all.text(all.row(c.code), cidMarketTaxRate), c.withTax);
    }
}

// Compares whole lists, so a column that is missing, added or moved fails the case. The order
// matters as well: the 2000 series puts the factor before the quantity, the later ones after it.
TEST(SWCResources, EachSeriesAndTaxMethodHasItsColumns)
{
    // The five columns that most of the cases begin with. The project priced by norm items is
    // spelled out in full, because 含税预算价 stands between two of them there.
    const QStringList head{"编码", "三材类别", "名称", "规格型号", "单位"};
    const struct
    {
        KPFProjectOptions options;
        QStringList columns;
    } cases[] = {
        {Options(NormDB::Building2000).with(TaxMethod::BusinessTax),
         head + QStringList{"三材系数", "价差", "价差合计", "数量", "三材数量", "预算价", "市场价"}},
        {Options(NormDB::Building2000).with(TaxMethod::GeneralVat),
         head + QStringList{"三材系数", "价差", "价差合计", "数量", "三材数量", "综合系数", "预算价", "市场价"}},
        {Options(NormDB::Building2009).with(TaxMethod::GeneralVat),
         head + QStringList{"数量", "三材系数", "三材数量", "预算价", "市场价", "综合系数", "价差", "价差合计"}},
        {Options(NormDB::Building2009).with(TaxMethod::GeneralVat).with(PricingMode::Norm),
         QStringList{"编码", "三材类别", "名称", "规格型号", "含税预算价", "单位", "数量", "三材系数", "三材数量",
                     "预算价", "市场价", "综合系数", "价差", "价差合计"}},
        {Options(NormDB::Building2018).with(TaxMethod::GeneralVat),
         head + QStringList{"数量", "三材系数", "三材数量", "预算价", "市场价", "含税市场价", "除税系数", "价差",
                            "价差合计"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns.join(",").toStdString());
        TestProject p(c.options);
        EXPECT_EQ(p.grid(JobURL::SWCGridFrameURL()).captions(), c.columns);
        ZKRFrame* page = p.window().getFrameByURL(JobURL::SWCGridFrameURL());
        // The group has to exist before its being hidden says anything, so its presence is
        // asserted first.
        ASSERT_TRUE(page->getToolBar()->hasGroup(RibbonGroup::AddCost));
        EXPECT_FALSE(page->getToolBar()->isGroupVisible(RibbonGroup::AddCost));
    }
}

TEST(SWCResources, TheNormLibraryGivesKindAndFactorAndOnlyChangedTextsAreChecked)
{
    TestProject p(Options(NormDB::Building2000).with(TaxMethod::BusinessTax));
    p.add.bqItem("010416001001", 2);
    p.add.normItem("4-180");
    // The custom norm item has a quantity of its own, 10, which is not multiplied by the 2 of the
    // BQ item: 150 kg * 10 = 1500 kg of cement.
    p.add.customNormItem("B-1", 10);
    p.add.detail("C001", 150);
    KPFGridDriver grid = p.grid(JobURL::SWCGridFrameURL());
    ASSERT_EQ(grid.rowCount(), 2);
    const int cement = grid.row("C001");
    EXPECT_EQ(grid.text(cement, "三材类别"), "水泥");
    EXPECT_EQ(grid.text(cement, "数量"), "1500");
    EXPECT_EQ(grid.text(cement, "三材数量"), "1.5") << "1500 kg at 0.001 t each";
    EXPECT_EQ(grid.text(grid.row("C020"), "三材类别"), "钢材");
    // The factor can be changed by hand, and the converted quantity follows at once: 1500 * 0.002
    // = 3.
    grid.type(cement, "三材系数", "0.002");
    EXPECT_EQ(grid.text(cement, "三材数量"), "3");

    const WLXRecord resource = p.resource("C001");
    // One character more than the 255 that the grid accepts, to test the limit right at its edge.
    const QString overlong(256, QChar(u'泥'));
    grid.type(cement, "名称", overlong);
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("字符串长度不能超过255，请重新输入"));
    // The refused text must not reach the record, so the name from the norm library is still
    // there.
    EXPECT_EQ(resource.asString(pfnDescription), "水泥");

    // A description that an older file brought in overlong may be typed again as it stands, in any case.
    resource.setAsString(pfnDescription, overlong + "abc");
    // Setting the field directly got round the check of the grid, so the record now holds 259
    // characters. Both entries count as unchanged text, the second because capitals make no
    // difference, and so the length is not checked.
    for (const QString& typed : {overlong + "abc", overlong + "ABC"})
        grid.type(cement, "名称", typed);
    EXPECT_TRUE(p.prompt.takeMessages().isEmpty());
}

// Merges two cements that differ in code and, in the second case, in price. The outcome is
// measured against a separate project that used only the kept cement from the start, so the test
// does not have to know how the total is made up.
TEST(SimilarResources, MergingKeepsTheTickedResourceAndMovesEveryUseOntoIt)
{
    const struct
    {
        double secondPrice;
        // The price that counts after the merge is that of CEM-B. At 50 nothing changes in the
        // total; at 60 the 2 units of CEM-A are costed at 60 instead of 50.
        double kept;
    } cases[] = {{50, 50}, {60, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondPrice);
        // What merging into the second cement costs, worked out as its price for all five units of cement.
        double expected = 0;
        {
            // Uses 2 and 3 of the one cement in two norm items, just as the project below does
            // once its details have moved. The inner scope ends this project before the other one
            // is built.
            TestProject merged(Options(NormDB::Building2018).with(TaxMethod::SimpleVat));
            merged.add.resource("CEM-B", CostType::Material, c.kept, "t");
            merged.add.bqItem("010101001001", 10);
            merged.add.customNormItem("B-1");
            merged.add.detail("CEM-B", 2);
            merged.add.customNormItem("B-2");
            merged.add.detail("CEM-B", 3);
            expected = merged.job.total();
        }
        TestProject p(Options(NormDB::Building2018).with(TaxMethod::SimpleVat));
        for (const auto& [code, price] : {std::pair{"CEM-A", 50.0}, {"CEM-B", c.secondPrice}}) {
            const WLXRecord cement = p.add.resource(code, CostType::Material, price, "t");
            // Name, specification and unit together make resources similar. All three are equal
            // here, while the codes differ, so the two cements form one group.
            cement.setAsString(pfnDescription, "水泥");
            cement.setAsString(pfnSpec, "42.5级");
        }
        p.add.bqItem("010101001001", 10);
        p.add.customNormItem("B-1");
        p.add.detail("CEM-A", 2);
        p.add.customNormItem("B-2");
        p.add.detail("CEM-B", 3);
        const double before = p.job.total();
        // History starts only after the project is set up. Otherwise the steps that built it could
        // be undone as well, and the check at the end that nothing is left to undo would fail.
        p.bid->keepHistory();

        p.grid(JobURL::resSumGridFrameURL());
        // The handler is registered before the button is pressed, because the dialog opens and
        // closes within the press.
        p.prompt.willRun([](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            EXPECT_EQ(grid.rowCount(), 3) << "one group above its two cements";
            EXPECT_EQ(grid.text(0, "名称"), "水泥");
            // Ticking one resource clears the tick of the other in its group. The group's own row
            // shows what an unticked cell looks like, so the text of CEM-A is compared with it.
            grid.toggle(grid.row("CEM-B"), "保留");
            EXPECT_EQ(grid.text(grid.row("CEM-A"), "保留"), grid.text(0, "保留")) << "one kept in each group";
            press(dialog, "确定");
        });
        p.press("合并相似材料");
        // The resource that was not kept is gone from the project, not merely left without uses.
        EXPECT_FALSE(p.resource("CEM-A"));
        // Both uses survive as separate details, one in each norm item, and now refer to CEM-B.
        EXPECT_EQ(p.table(ptnFBFXLMMDetail).locateAll(pfnResID, p.resource("CEM-B").id()).count(), 2);
        EXPECT_NEAR(p.job.total(), expected, 0.005);
        if (c.secondPrice == 50) {
            EXPECT_NEAR(p.job.total(), before, 0.005) << "equal prices leave the total";
        }

        // The merge changes details and deletes a resource, yet all of it has to form a single
        // step. One undo restores the resource and the total and leaves the history empty.
        p.bid->history().undo();
        EXPECT_TRUE(p.resource("CEM-A")) << "one step of undo brings both back";
        EXPECT_NEAR(p.job.total(), before, 0.005);
        EXPECT_FALSE(p.bid->history().canUndo());
    }
}

// An empty project is enough here. The button answers with a message in place of the dialog, so no
// handler for one is registered.
TEST(SimilarResources, WithoutSimilarResourcesThereIsNothingToOpen)
{
    TestProject p(Options(NormDB::Building2018));
    p.grid(JobURL::resSumGridFrameURL());
    p.press("合并相似材料");
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("当前工程没有名称、规格型号和单位都相同的人材机。"));
}

// Checks the placing of the column twice: in the real dialog, where 含税预算价 stands directly before
// 不含税预算价, and on a small setting made by hand that lacks this neighbour.
TEST(SimilarResources, A2006ProjectUnderValueAddedTaxPlacesTheBudgetPriceWithTaxByCaption)
{
    TestProject p(Options(NormDB::Building2006).with(TaxMethod::GeneralVat));
    for (const char* code : {"CEM-A", "CEM-B"})
        p.add.resource(code, CostType::Material, 50, "t").setAsString(pfnDescription, "水泥");
    p.add.bqItem("010101001001", 1);
    p.add.customNormItem("B-1");
    p.add.detail("CEM-A", 1);
    p.add.detail("CEM-B", 1);
    p.grid(JobURL::resSumGridFrameURL());
    p.prompt.willRun([](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        EXPECT_EQ(grid.captions(), (QStringList{"合并", "保留", "编码", "名称", "规格型号", "单位", "数量",
                                                "含税预算价", "不含税预算价", "不含税市场价", "综合系数"}));
        // Cancelling leaves the project as it was, since only the columns matter here.
        press(dialog, "取消");
    });
    p.press("合并相似材料");

    // Where no column carries the caption of the budget price without tax, the new column goes to the end.
    WLXGridSetting setting;
    for (const char* identity : {"编码", "含税市场价"}) {
        ZKRColSetting column;
        column.identity = column.caption = identity;
        setting.colSettings() << column;
    }
    // Called directly on the setting, because the real dialog has the neighbouring column and
    // cannot show the fallback.
    KPFDorvaAmalgamateSimilarResFrameExtension(&p.window()).customizeGridSetting(&setting);
    QStringList identities;
    for (const ZKRColSetting& column : setting.colSettings())
        identities << column.identity;
    // Besides the new column at the end, the customizing takes 含税市场价 out, which is why two columns
    // are left and not three.
    EXPECT_EQ(identities, (QStringList{"编码", "含税预算价"}));
}

namespace {

/// A unit project with a BQ item and a measure, each with one norm item of the user's own.
struct NewResources : TestProject
{
    // Only a project priced by BQ needs a BQ item to hold the norm item. The measure comes last,
    // as a norm item added after it would go into the measure.
    explicit NewResources(const KPFProjectOptions& options) : TestProject(options)
    {
        if (options.pricingMode == PricingMode::BQ)
            add.bqItem("010101001001", 10);
        normItem = add.customNormItem("B-1");
        measure = add.measure("011701001001", 1);
    }

    /// The captions of the resource grid of the dialog that the button opens on the page of the frame, and whether it
    /// showed up.
    QStringList captionsOf(const QString& frameURL, const WLXRecord& current, const QString& button)
    {
        KPFGridDriver grid = this->grid(frameURL);
        // Without a record the current selection stays as it is, for pages that depend on a row
        // selected elsewhere or on none.
        if (current)
            grid.select(grid.row(current));
        // If no dialog opens, this placeholder is returned. It contains none of the real captions,
        // so the callers' checks for 含量 or 预算价 fail instead of taking it for a dialog without tax
        // columns.
        QStringList captions{"none"};
        prompt.willRun([&](QDialog& dialog) { captions = KPFGridDriver::in(dialog).captions(); });
        press(button);
        return captions;
    }

    WLXRecord normItem;
    WLXRecord measure;
};

} // namespace

// Opens the dialogs for a new norm item and for new resources in each series. The two kinds follow
// different rules: in 2000 and 2009 the resource dialogs show the tax columns and the norm item
// dialogs do not.
TEST(NewResources, EveryDialogShowsTheTaxColumnsOfItsFamily)
{
    const QStringList withTax{"税率", "含税市场价"};
    // True only when both columns are there, so a dialog with just one of them counts as having
    // none.
    const auto hasTaxColumns = [&](const QStringList& captions) {
        return captions.contains(withTax[0]) && captions.contains(withTax[1]);
    };
    const struct
    {
        KPFProjectOptions options;
        bool normItemDialogsTax, resourceDialogsTax;
    } cases[] = {
        {Options(NormDB::Building2000).with(TaxMethod::GeneralVat), false, true},
        {Options(NormDB::Building2009).with(TaxMethod::GeneralVat), false, true},
        {Options(NormDB::Building2006).with(TaxMethod::GeneralVat), false, false},
        {Options(NormDB::Building2018).with(TaxMethod::GeneralVat), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.normDBID);
        NewResources p(c.options);
        const QStringList measures = p.captionsOf(JobURL::measureGridFrameURL(), p.measure, "补充子目");
        // Confirms that the right dialog was read before the absence of tax columns is taken as a
        // result.
        ASSERT_TRUE(measures.contains("含量")) << measures.join(',').toStdString();
        EXPECT_EQ(hasTaxColumns(measures), c.normItemDialogsTax);

        KPFGridDriver items = p.grid();
        // The resource page shows the details of the norm item selected in the main grid, so this
        // selection has to come before that page is opened.
        items.select(items.row(p.normItem));
        const QStringList ofNormItem = p.captionsOf(JobURL::bqLMMDetailGridFrameURL(), {}, "补充人材机");
        ASSERT_TRUE(ofNormItem.contains("预算价")) << ofNormItem.join(',').toStdString();
        EXPECT_EQ(hasTaxColumns(ofNormItem), c.resourceDialogsTax);
        const QStringList ofFile = p.captionsOf(JobURL::bqGridFrameURL(), {}, "新建人材机");
        EXPECT_EQ(ofFile, ofNormItem) << "the job file's dialog is of the same family";
    }

    // A unit project priced by norm items alone has its own dialog, of the new-norm-item family.
    NewResources norms(Options(NormDB::Building2000).with(TaxMethod::GeneralVat).with(PricingMode::Norm));
    const QStringList general = norms.captionsOf(JobURL::bqGridFrameURL(), norms.normItem, "补充子目");
    ASSERT_TRUE(general.contains("含量")) << general.join(',').toStdString();
    EXPECT_FALSE(hasTaxColumns(general));
}

// Types coefficients and prices into the dialog of a new norm item and collects what the row holds
// after each entry; then confirms and follows the new records from the measure down to the
// resource.
TEST(NewResources, AMeasuresNewNormItemKeepsTheCoefficientAndThePriceWithTaxInStep)
{
    NewResources p(Options(NormDB::Building2006).with(TaxMethod::GeneralVat).with(PricingMode::Norm));
    KPFGridDriver measures = p.grid(JobURL::measureGridFrameURL());
    measures.select(measures.row(p.measure));
    QStringList ratios;
    QList<double> withTax;
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        const WLXRecord row = grid.record(0);
        // A typed 100 is read as 100 percent and stored as 1, while 1.13 is taken as it stands.
        for (const char* typed : {"100", "1.13"}) {
            grid.type(0, "税率", typed);
            ratios << row.asString(pfnTaxRatio);
        }
        // Without tax at 0.885, and at a ratio of 0, which counts as 1: neither price is rounded.
        for (const double ratio : {0.885, 0.0}) {
            // The ratio is written straight to the record, past the rule for typed coefficients,
            // so that the price is the only entry made in the grid.
            row.setAsFloat(pfnTaxRatio, ratio);
            grid.type(0, "不含税市场价", "88.5");
            withTax << row.asFloat(pfn_MarketRate);
        }
        // The loop ends with a ratio of 0, so the row gets a proper ratio and its price again
        // before the dialog is confirmed.
        row.setAsFloat(pfnTaxRatio, 0.885);
        grid.type(0, "不含税市场价", "88.5");
        grid.type(0, "编码", "CS-1");
        // The dialog's line edit takes the code of the norm item, while the grid cell above takes
        // the code of its resource.
        dialog.findChild<QLineEdit*>()->setText("补措1");
        press(dialog, "确定");
    });
    p.press("补充子目");
    EXPECT_EQ(ratios, (QStringList{"1", "1.13"}));
    // Guards the indexing below, as the list stays empty if the dialog never ran.
    ASSERT_EQ(withTax.size(), 2);
    // Compared exactly and not within a tolerance, since a price rounded to the cent is just what
    // this must rule out.
    EXPECT_EQ(withTax[0], 88.5 / 0.885);
    EXPECT_EQ(withTax[1], 88.5);

    const WLXRecord added = p.table(ptnCSXMNormItem).locate(pfnCode, "补措1");
    ASSERT_TRUE(added);
    EXPECT_EQ(added.asInteger(pfnMeasureItemID), p.measure.id());
    // The detail links the new norm item to the new resource, so reading the code through it
    // proves that all three records were made and joined.
    const WLXRecord detail = p.table(ptnCSXMLMMDetail).locate(pfnNormItemID, added.id());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail.masterRecord(pfnResID).asString(pfnCode), "CS-1");
}

// Adds a second main material to the pipes' norm item through the dialog and expects it in the
// slave list of the works page, next to ZC-1.
TEST(NewResources, AMainMaterialOfTheUsersOwnStandsBelowTheUnpriceableResourceItReplaces)
{
    Drainage p(Options(NormDB::Building2006).with(TaxMethod::BusinessTax));
    KPFGridDriver items = p.grid();
    // The new resource joins the norm item selected here; with another row selected it would not
    // stand below the pipes.
    items.select(items.row(p.pipeItem));
    p.grid(JobURL::bqLMMDetailGridFrameURL());
    p.prompt.willRun([](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        EXPECT_THAT(grid.choices(0, "类别"), ElementsAre("人工", "材料", "机械", "设备", "主材"));
        // The category decides where the resource shows up: the slave list takes main materials,
        // so a plain material would not appear in it.
        grid.choose(0, "类别", "主材");
        grid.type(0, "编码", "ZC-2");
        grid.type(0, "名称", "柔性铸铁排水管");
        grid.type(0, "预算价", "42");
        press(dialog, "确定");
    });
    p.press("补充人材机");
    const WLXRecord added = p.resource("ZC-2");
    ASSERT_TRUE(added);
    EXPECT_EQ(added.asInteger(pfnCostTypeID), int(CostType::PrimaryMaterial));
    EXPECT_TRUE(p.table(ptnFBFXLMMDetail).locate(pfnResID, added.id())) << "it joins the norm item";

    KPFGridDriver own = p.grid(JobURL::unPriceableResSlaveGridFrameURLs().at(0));
    // ZC-1 from the fixture and the new ZC-2.
    EXPECT_EQ(own.rowCount(), 2);
    EXPECT_GE(own.row("ZC-2"), 0);
}

TEST(NewResources, OnlyTheValueAddedTaxJobsOfThe2006And2009SeriesTakeACoefficientOf100AsOne)
{
    // A coefficient of 100 already on the row of a norm item's new resource, and another field edited.
    const struct
    {
        KPFProjectOptions options;
        double ratio;
    } cases[] = {
        {Options(NormDB::Building2009).with(TaxMethod::GeneralVat), 1},
        {Options(NormDB::Building2006).with(TaxMethod::GeneralVat).with(PricingMode::Norm), 1},
        {Options(NormDB::Building2000).with(TaxMethod::GeneralVat), 100},
        {Options(NormDB::Building2006).with(TaxMethod::BusinessTax), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.normDBID);
        NewResources p(c.options);
        KPFGridDriver items = p.grid();
        items.select(items.row(p.normItem));
        p.grid(JobURL::bqLMMDetailGridFrameURL());
        // Equal to neither expected value, so a dialog that never opens fails the case.
        double ratio = -1;
        p.prompt.willRun([&](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            const WLXRecord row = grid.record(0);
            // Written to the record directly, so no rule for typed coefficients has run yet.
            // Editing the code next must be enough to turn 100 into 1 in the first two cases, and
            // must leave it alone in the others.
            row.setAsFloat(pfnTaxRatio, 100);
            grid.type(0, "编码", "X-1");
            ratio = row.asFloat(pfnTaxRatio);
            press(dialog, "取消");
        });
        p.press("补充人材机");
        EXPECT_EQ(ratio, c.ratio);
    }
}
