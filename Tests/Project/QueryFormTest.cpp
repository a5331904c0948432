// The norm and resource query forms of the sub-item works, opened off screen with the edition registered.

#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Query/KPFQueryForms.h"
#include "Tests/Support/Checks.h"
#include "Tests/Support/TestProject.h"

#include <QDialog>
#include <QLineEdit>
#include <functional>

using testing::ElementsAre;

namespace {

// A project that starts with one BQ item of 10, under which the query forms put what is picked.
// The record is kept so that a test can select it, read its rate or delete it while a form is
// open.
struct QueryProject : TestProject
{
    explicit QueryProject(const KPFProjectOptions& options) : TestProject(options)
    {
        bqItem = add.bqItem("010101002001", 10);
    }

    // Selects the BQ item at each call before handing out the page, because the forms work for the
    // selected row. It needs the item to exist, so tests that delete the item go on with the form
    // they already hold.
    KPFBQGridFrame& page()
    {
        KPFGridDriver items = grid();
        items.select(items.row(bqItem));
        return *window().getFrameByURL<KPFBQGridFrame>(KPFJobFrameURLUtils::bqGridFrameURL());
    }

    WLXRecord bqItem;
};

// Reads the codes as the grid shows them, from top to bottom, so comparing the list checks the
// order of the rows too.
QStringList codesOf(const KPFGridDriver& grid)
{
    QStringList codes;
    for (int row = 0; row < grid.rowCount(); ++row)
        codes << grid.text(row, "编码");
    return codes;
}

} // namespace

// J1-5 uses 0.6 工日 at 140 and 0.24 台班 at 1185: 84 + 284.4 = 368.40.
TEST(QueryForms, ANormFoundByNameGoesUnderTheBQItemWithItsBasePrice)
{
    QueryProject p{Options(NormDB::Building2018)};
    KPFQueryNormForm* form = p.page().showQueryNormForm();
    // The driver works on the form's live grid, so after a new search it shows the new rows
    // without being made again.
    KPFGridDriver norms(*form->grid()->getGrid());

    form->search("挖掘机");
    ASSERT_THAT(codesOf(norms), ElementsAre("J1-5"));
    EXPECT_EQ(norms.text(0, "基价"), "368.40");
    norms.select(0);
    press(*form, "插入");

    const WLXRecordList added = p.table(ptnFBFXNormItem).records();
    ASSERT_EQ(added.count(), 1);
    const WLXRecord normItem = added.first();
    EXPECT_EQ(normItem.asString(pfnCode), "J1-5");
    EXPECT_EQ(normItem.asInteger(pfnBQItemID), p.bqItem.id());
    EXPECT_EQ(normItem.asFloat(pfnQuantity), 0.1) << "the BQ item's 10 m3 in units of 100m3";
    // J1-5 brings its labour and its machine along as details.
    EXPECT_EQ(IKPFNormItemService::details(normItem).count(), 2);

    form->search("J9-999");
    EXPECT_EQ(norms.rowCount(), 0);
    EXPECT_EQ(p.page().showQueryNormForm(), form) << "the form is kept for the page";

    // The BQ item goes while the form stays open: the pick is refused and nothing comes in.
    form->search("J1-1");
    // The row is selected before the BQ item goes, so the form has a valid pick and the refusal
    // can come only from the missing item.
    norms.select(0);
    p.job.model().batchRemoveRecord({p.bqItem});
    press(*form, "插入");
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("清单")));
    // The norm item inserted earlier went together with its BQ item, so the table is empty and not
    // back at one.
    EXPECT_EQ(p.table(ptnFBFXNormItem).recordCount(), 0);
}

TEST(QueryForms, TheNormSearchOpensWhereTheHostOrTheOriginalTradePointsTo)
{
    QueryProject p{Options(NormDB::Building2018)};
    p.job.option().setAsInteger("OriginalTradeSummaryID", 1010);
    KPFQueryNormForm* form = p.page().showQueryNormForm();
    EXPECT_EQ(form->section(), 2 * kNormSectionStep) << "the host found nothing: the region's chapter";
    KPFGridDriver norms(*form->grid()->getGrid());
    // Without a row the loop below would check nothing and pass.
    ASSERT_GT(norms.rowCount(), 0);
    for (const QString& code : codesOf(norms))
        EXPECT_TRUE(code.startsWith("J2-")) << code.toStdString();

    // Once the BQ item has a norm of chapter 1, the host finds that chapter itself.
    p.add.normItem("J1-1");
    EXPECT_EQ(p.page().showQueryNormForm()->section(), kNormSectionStep);

    // A separate project is needed, since the first one now holds a norm from which the host finds
    // a chapter before the trade is asked.
    QueryProject other{Options(NormDB::Building2018)};
    other.job.option().setAsInteger("OriginalTradeSummaryID", 1005);
    EXPECT_EQ(other.page().showQueryNormForm()->section(), 0) << "an unknown trade opens the whole database";
}

TEST(QueryForms, TheIndexBoxOffersTheWholeFamilyAndHidesTheOldGuide)
{
    QueryProject p2018{Options(NormDB::Building2018)};
    EXPECT_THAT(p2018.page().showQueryNormForm()->indexDatabases(),
                ElementsAre("Dorva省建设工程工程量清单(2018)", "Dorva省城市轨道交通工程工程量清单(2020)",
                            "Dorva省房屋修缮工程工程量清单(2021)"));

    QueryProject p2009{Options(NormDB::Building2009)};
    EXPECT_THAT(p2009.page().showQueryNormForm()->indexDatabases(), ElementsAre("Dorva省建设工程工程量清单(2013)"))
        << "the norm guide of 2009 is not offered";
}

TEST(QueryForms, ValueAddedTaxShownAsSimpleShowsTheEditionsColumns)
{
    for (const auto& [method, caption] :
         {std::pair{TaxMethod::VatShownAsSimple, "基价(含税)"}, {TaxMethod::SimpleVat, "基价"}}) {
        QueryProject p{Options(NormDB::Building2018).with(method)};
        KPFQueryNormForm* norms = p.page().showQueryNormForm();
        EXPECT_TRUE(KPFGridDriver(*norms->grid()->getGrid()).captions().contains(caption));
        KPFQueryResForm* resources = p.page().showQueryResForm();
        // Comparing with the method covers both directions: the column must be there when
        // value-added tax is shown as simple, and must be absent under the simple method.
        EXPECT_EQ(KPFGridDriver(*resources->grid()->getGrid()).captions().contains("含税预算价"),
                  method == TaxMethod::VatShownAsSimple);
    }
}

TEST(QueryForms, TheResourceGridFollowsTheSeriesAndTaxMethod)
{
    // The captions are compared as a whole list, so a column that is added, dropped or moved fails
    // the case.
    const QStringList plain{"编码", "名称", "规格型号", "单位", "调整系数", "预算价"};
    const struct
    {
        KPFProjectOptions options;
        QStringList captions;
    } cases[] = {
        {Options(NormDB::Building2006).with(TaxMethod::GeneralVat),
         {"编码", "名称", "规格型号", "单位", "预算价", "综合系数"}},
        {Options(NormDB::Building2000).with(TaxMethod::GeneralVat).with(PricingMode::Norm),
         {"编码", "名称", "规格型号", "单位", "预算价"}},
        {Options(NormDB::Building2000).with(TaxMethod::GeneralVat), plain},
    };
    for (const auto& c : cases) {
        // This is a plain TestProject because QueryProject adds a BQ item in its constructor, and
        // one of the cases is a norm project without any.
        TestProject p{c.options};
        if (c.options.pricingMode == PricingMode::BQ)
            p.add.bqItem("010101002001", 1);
        KPFBQGridFrame& page = *p.window().getFrameByURL<KPFBQGridFrame>(KPFJobFrameURLUtils::bqGridFrameURL());
        EXPECT_EQ(KPFGridDriver(*page.showQueryResForm()->grid()->getGrid()).captions(), c.captions);
    }
}

TEST(QueryForms, AResourcePickedFromTheSubItemWorksJoinsTheProject)
{
    QueryProject p{Options(NormDB::Building2018)};
    KPFQueryResForm* form = p.page().showQueryResForm();
    KPFGridDriver resources(*form->grid()->getGrid());
    form->search("挖掘机");
    ASSERT_EQ(resources.rowCount(), 1);
    // The search finds the resource in the norm database while the project does not have it yet,
    // so the insertion is what brings it in.
    EXPECT_FALSE(p.resource("990106030"));
    resources.select(0);
    press(*form, "插入");
    EXPECT_EQ(p.resource("990106030").asFloat(pfnBudgetRate), 1185);

    press(*form, "插入");
    EXPECT_EQ(p.table(ptnResource).records().count(), 1) << "a resource that the project has is not doubled";
}

// 挖一般土方 is guided to J1-5 and J1-20 by the 2018 list; the rail list of its family guides it to its own norm.
TEST(QueryForms, TheBQGuidanceShowsTheNormsOfTheItemsIndexDatabase)
{
    QueryProject p{Options(NormDB::Building2018)};
    // The project's BQ database is set before the form opens, so the guidance starts from this
    // list and not from one chosen in the form.
    p.job.option().setAsInteger(pfnBQDBID, 2731);
    KPFBQGridFrame& page = p.page();
    p.press("查询清单指引");
    // The argument asks for the form in its guiding state, while the calls without it ask for the
    // ordinary norm search.
    KPFQueryNormForm* form = page.showQueryNormForm(true);
    KPFGridDriver norms(*form->grid()->getGrid());
    EXPECT_TRUE(form->isGuiding());
    EXPECT_EQ(form->indexDatabases(),
              QStringList({"Dorva省建设工程工程量清单(2018)", "Dorva省城市轨道交通工程工程量清单(2020)",
                           "Dorva省房屋修缮工程工程量清单(2021)"}))
        << "the region offers the whole family of the item's list";
    EXPECT_THAT(codesOf(norms), ElementsAre("J1-5", "J1-20"));

    norms.select(1);
    press(*form, "插入");
    const WLXRecord normItem = p.table(ptnFBFXNormItem).locate(pfnBQItemID, p.bqItem.id());
    ASSERT_TRUE(normItem);
    EXPECT_EQ(normItem.asString(pfnCode), "J1-20");
    // J1-20 at 1580.04 for 100 m3, on 10 m3.
    EXPECT_EQ(p.bqItem.asFloat(pfnRate), 15.8);

    form->selectIndexDatabase(3012);
    EXPECT_THAT(codesOf(norms), ElementsAre()) << "the rail norm is not in the building norms shown";
    form->search("J1-1");
    EXPECT_FALSE(form->isGuiding()) << "a search looks through the whole database again";
    // J1-12 is found along with J1-1, so the search takes the text as part of a code and not as
    // the exact code.
    EXPECT_THAT(codesOf(norms), ElementsAre("J1-1", "J1-12"));
}

// The panel's own supplementary norm item: the resource grid of its dialog belongs to the job window, and the
// edition's rules of the new-norm-item dialogs act there as in the pages' dialogs.
TEST(QueryForms, ANormItemOfTheUsersOwnFromThePanelGoesUnderTheBQItem)
{
    // The two series treat a ratio of 100 differently once a cell of the row is edited: 2009 sets
    // it to 1, while 2000 leaves it at 100.
    const struct
    {
        KPFProjectOptions options;
        double ratioAfterEdit;
    } cases[] = {
        {Options(NormDB::Building2009).with(TaxMethod::GeneralVat), 1},
        {Options(NormDB::Building2000).with(TaxMethod::GeneralVat), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.normDBID);
        QueryProject p{c.options};
        KPFQueryNormForm* form = p.page().showQueryNormForm();
        QStringList captions;
        // These values cannot come from the steps below, so a dialog that never opened would show
        // up in the checks.
        double ratio = -1, withTax = -1;
        // The steps run inside the later press call, while the dialog is open, so the local
        // variables they refer to are still alive.
        p.prompt.willRun([&](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            captions = grid.captions();
            const WLXRecord row = grid.record(0);
            // The ratio is written to the record directly because the grid has no tax column here.
            // The edit of the code that follows is what sets off the region's rule.
            row.setAsFloat(pfnTaxRatio, 100);
            grid.type(0, "编码", "BC-1");
            ratio = row.asFloat(pfnTaxRatio);
            // A usable ratio must be in place before the price is typed, because the price with
            // tax is the typed price divided by it.
            row.setAsFloat(pfnTaxRatio, 0.885);
            grid.type(0, "不含税市场价", "88.8");
            withTax = row.asFloat(pfn_MarketRate);
            grid.type(0, "名称", "自拌砂浆");
            // This takes the first line edit in the dialog, so it relies on the norm item's code
            // being that field.
            dialog.findChild<QLineEdit*>()->setText("补1");
            press(dialog, "确定");
        });
        press(*form, "补充子目");
        EXPECT_FALSE(captions.contains("税率")) << captions.join(',').toStdString();
        EXPECT_FALSE(captions.contains("含税市场价"));
        EXPECT_EQ(ratio, c.ratioAfterEdit);
        // The division is checked just for the series whose rule has put the ratio in order.
        if (c.ratioAfterEdit == 1) {
            EXPECT_EQ(withTax, 88.8 / 0.885) << "derived unrounded";
        }

        const WLXRecord added = p.table(ptnFBFXNormItem).locate(pfnCode, "补1");
        ASSERT_TRUE(added);
        EXPECT_EQ(added.asInteger(pfnBQItemID), p.bqItem.id());
        const WLXRecordList details = IKPFNormItemService::details(added);
        ASSERT_EQ(details.count(), 1);
        EXPECT_EQ(details.first().masterRecord(pfnResID).asString(pfnDescription), "自拌砂浆");
    }

    // Only a budget price typed, under value-added tax: the new resource works its price without tax out of its own
    // price, 0.23 m3 at 310 a m3 giving the norm item 71.30, instead of keeping the empty row's 0.
    QueryProject p{Options(NormDB::Building2009).with(TaxMethod::GeneralVat)};
    KPFQueryNormForm* form = p.page().showQueryNormForm();
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        grid.type(0, "编码", "BC-2");
        grid.type(0, "含量", "0.23");
        grid.type(0, "预算价", "310");
        dialog.findChild<QLineEdit*>()->setText("补2");
        press(dialog, "确定");
    });
    press(*form, "补充子目");
    const WLXRecord priced = p.table(ptnFBFXNormItem).locate(pfnCode, "补2");
    ASSERT_TRUE(priced);
    // 0.23 and 71.3 have no exact binary form, so the product is compared with a small tolerance.
    EXPECT_NEAR(priced.asFloat(pfnRate), 71.3, 1e-9);
    // Clears the table so that the final count of 0 speaks for the refused dialog alone.
    p.job.model().batchRemoveRecord({priced});

    // Without a BQ item to serve, the dialog does not open.
    p.job.model().batchRemoveRecord({p.bqItem});
    // No steps are registered for a dialog this time: the button has to answer with a message
    // instead.
    press(*form, "补充子目");
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("清单")));
    EXPECT_EQ(p.table(ptnFBFXNormItem).recordCount(), 0);
}

namespace {

/// Types the rows into the panel's new-norm-item dialog and confirms it as norm item 补1.
void addOwnNormItem(QueryProject& p, const std::function<void(KPFGridDriver&)>& typeRows)
{
    KPFQueryNormForm* form = p.page().showQueryNormForm();
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        // The caller's rows go in before the code and the confirmation, since the dialog closes on
        // 确定.
        typeRows(grid);
        dialog.findChild<QLineEdit*>()->setText("补1");
        press(dialog, "确定");
    });
    press(*form, "补充子目");
}

} // namespace

// A price without tax typed with full-width digits is the same price, and one erased again leaves both prices to
// follow the budget price: 310 at 0.885 is 274.35 without tax.
TEST(QueryForms, ThePriceWithTaxOfANewResourceFollowsThePriceWithoutTaxAsTheGridStoresIt)
{
    QueryProject p{Options(NormDB::Building2009).with(TaxMethod::GeneralVat)};
    double typedWithTax = -1;
    addOwnNormItem(p, [&](KPFGridDriver& grid) {
        const WLXRecord first = grid.record(0);
        // Written to the record and not typed, because this series shows no tax column in the
        // dialog.
        first.setAsFloat(pfnTaxRatio, 0.885);
        grid.type(0, "编码", "W-1");
        grid.type(0, "不含税市场价", "８８.５");
        // Read straight after the edit, so the value is the one that the typing produced and not
        // one worked out on confirmation.
        typedWithTax = first.asFloat(pfn_MarketRate);

        // The grid starts with one row, so the button has to add the second before record 1 can be
        // used.
        press(*grid.view().window(), "添加人材机");
        grid.record(1).setAsFloat(pfnTaxRatio, 0.885);
        grid.type(1, "编码", "W-2");
        grid.type(1, "预算价", "310");
        grid.type(1, "不含税市场价", "88.5");
        // While 88.5 stood in the cell it led to a price with tax of about 100. Erasing it must
        // drop that too, or the resource would come in at 100 and not at its budget price of 310.
        grid.type(1, "不含税市场价", "");
    });
    EXPECT_EQ(typedWithTax, 88.5 / 0.885);

    const WLXRecord typed = p.resource("W-1");
    ASSERT_TRUE(typed);
    // The market price comes from a division by 0.885 and may miss 100 by a rounding error, while
    // the typed 88.5 is stored as it is and can be compared exactly.
    EXPECT_NEAR(typed.asFloat(pfnMarketRate), 100, 1e-9);
    EXPECT_EQ(typed.asFloat(pfnMarketPreTaxRate), 88.5);
    const WLXRecord erased = p.resource("W-2");
    ASSERT_TRUE(erased);
    EXPECT_EQ(erased.asFloat(pfnMarketRate), 310);
    EXPECT_EQ(erased.asFloat(pfnMarketPreTaxRate), 274.35);
}

// Where the dialog keeps its tax columns, a typed price with tax gives the price without tax at the project's own
// precision (113.3 at 0.885 is 100.2705), and a typed price without tax stands beside the budget price with tax.
TEST(QueryForms, ANewResourceKeepsTheMarketPriceTypedWithOrWithoutTax)
{
    // In the last case the budget price of 100 would give 88.5 without tax, but the typed 90 wins.
    // The price with tax stays at 100 and is not derived from the 90, which would make it about
    // 101.69.
    const struct
    {
        int precision;
        const char* column;
        double withTax, withoutTax;
    } cases[] = {
        {2, "含税市场价", 113.3, 100.27},
        {3, "含税市场价", 113.3, 100.271},
        {2, "不含税市场价", 100, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        QueryProject p{Options(NormDB::Building2018).with(TaxMethod::GeneralVat)};
        // The precision is set before the dialog opens, so the price derived from the typing is
        // already rounded to it.
        WLXPropTable(p.table(ptnPrecisionOption)).setAsInteger("MarketPreTaxRate", c.precision);
        addOwnNormItem(p, [&](KPFGridDriver& grid) {
            grid.type(0, "编码", "W-1");
            grid.type(0, "预算价", "100");
            // The ratio goes in before the market price, which is converted with it: 113.3 × 0.885
            // = 100.2705, stored as 100.27 or 100.271.
            grid.type(0, "税率", "0.885");
            // Comparing with a QString compares the text. Two plain character pointers would be
            // compared by address.
            grid.type(0, c.column, QString::number(c.column == QString("含税市场价") ? c.withTax : c.withoutTax));
        });
        const WLXRecord added = p.resource("W-1");
        ASSERT_TRUE(added);
        EXPECT_EQ(added.asFloat(pfnMarketRate), c.withTax);
        EXPECT_EQ(added.asFloat(pfnMarketPreTaxRate), c.withoutTax);
    }
}
