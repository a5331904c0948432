// The unit-price analysis below the BQ items: what one unit of the current item takes of its norms, with their rates,
// and of its main materials.

#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/NormLibrary/KPFNormLibrary.h"
#include "Host/Screens/Job/KPFJobWindow.h"
#include "Host/Screens/Job/KPFUnitPriceAnalysisFrame.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Tests/Support/TestProject.h"

#include <QLabel>

using JobURL = KPFJobFrameURLUtils;

namespace {

/// Entered as the host enters a resource of the library as a line of its own, under the last BQ item.
WLXRecord resourceLine(TestProject& p, const QString& code, CostType type, double price, const QString& quantity,
                       const QString& unit = "t")
{
    // The resource has to exist before the line can be filled from it. Code and unit go to both,
    // so a grid row of the line can be found by the resource's code.
    const WLXRecord resource = p.add.resource(code, type, price, unit);
    const WLXRecord line = p.add.customNormItem(code, quantity, unit);
    KPFNormLibrary(p.job).fillFromResource(line, *p.job.mainNormDB(), resource);
    return line;
}

/// A BQ item of 10 m3 with a norm of the user's own, priced by 10 m3, and three lines that each stand for one
/// resource.
struct AnalysedItem
{
    // The BQ item comes first because the norm and the lines land under the last item added. The
    // order in which they are added here is also the order in which the tests expect them in the
    // grids.
    explicit AnalysedItem(TestProject& p) : p(p)
    {
        // The 10 is the divisor behind the quantities per unit expected below.
        item = p.add.bqItem("010401001001", 10, "砖基础");
        const WLXRecord labour = p.add.resource("L-01", CostType::Labor, 100, "工日");
        const WLXRecord brick = p.add.resource("M-01", CostType::Material, 20, "千块");
        const WLXRecord cement = p.add.resource("Z-01", CostType::PrimaryMaterial, 300, "t");
        const WLXRecord mixer = p.add.resource("S-01", CostType::Equipment, 30, "台");
        // For the item's 10 m3 this comes to one unit of 10m3, so the four usages are those of one
        // such unit: 0.5 × 100 = 50 of labour, 1.2 × 20 = 24 of material, 0.3 × 300 = 90 of main
        // material and 0.1 × 30 = 3 of equipment.
        norm = p.add.customNormItem("B-1", "QDL", "10m3");
        auto& details = p.job.service<IKPFNormItemService>();
        details.addResource(norm, labour, 0.5);
        details.addResource(norm, brick, 1.2);
        details.addResource(norm, cement, 0.3);
        details.addResource(norm, mixer, 0.1);
        // Spread over the item's 10 m3, the three lines give 0.2, 0.3333 (0.33333 to four
        // decimals) and 0.4 for one m3.
        resourceLine("主-01", CostType::PrimaryMaterial, 45.5, "t", "2");
        resourceLine("ZC01", CostType::PrimaryMaterial, 12.25, "m", "3.3333");
        resourceLine("12-3", CostType::Material, 8, "m2", "4");
    }

    // Takes the unit before the quantity, while the free function takes them the other way round.
    // Both are strings, so swapped arguments would still compile.
    WLXRecord resourceLine(const QString& code, CostType type, double price, const QString& unit,
                           const QString& quantity)
    {
        // The "::" is needed: inside the class the plain name finds this method and hides the free
        // function.
        return ::resourceLine(p, code, type, price, quantity, unit);
    }

    // Held by reference, so the project must outlive this object; the tests declare it first.
    TestProject& p;
    WLXRecord item;
    WLXRecord norm;
};

// Texts of one column from top to bottom, so that a comparison checks the order and the number of
// rows together. An empty grid gives an empty list.
QStringList column(const KPFGridDriver& grid, const QString& caption)
{
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        texts << grid.text(row, caption);
    return texts;
}

} // namespace

// Follows one item through both grids and the headline: what a unit takes of the norms, what it
// takes of the materials, and that the two add up to the unit price. The end changes the norm's
// quantity and reads the same grids again.
TEST(UnitPriceAnalysis, ShowsWhatOneUnitOfTheItemTakesOfItsNormsAndMainMaterials)
{
    TestProject p{Options(NormDB::Building2018).with(TaxMethod::GeneralVat)};
    const AnalysedItem analysed(p);
    KPFGridDriver items = p.grid();
    items.select(items.row(analysed.item));

    // A line of a resource is a main material, unless the region reads its code as a norm's: a hyphen without "主",
    // as in "12-3".
    KPFGridDriver norms = p.grid(JobURL::unitPriceAnalysisNormFrameURL());
    EXPECT_EQ(column(norms, "定额编号"), QStringList({"B-1", "12-3"}));
    const int norm = norms.row("B-1");
    // The item's 10 m3 take one 10 m3 of the norm, so one m3 takes a tenth; its rates are those of 10 m3.
    const std::pair<const char*, const char*> figures[] = {
        {"数量", "0.1"},    {"人工费", "50.00"}, {"材料费", "24.00"}, {"主材费", "90.00"}, {"机械费", "0.00"},
        {"设备费", "3.00"}, {"管理费", "7.50"},  {"利润", "5.50"},    {"单价", "180.00"},  {"合价", "18.00"}};
    // The fees add up to the price of one norm unit, 50 + 24 + 90 + 0 + 3 + 7.5 + 5.5 = 180, and
    // the amount is that price times the quantity: 180 × 0.1 = 18.
    for (const auto& [caption, text] : figures)
        EXPECT_EQ(norms.text(norm, caption), text) << caption;
    const int line = norms.row("12-3");
    EXPECT_EQ(norms.text(line, "数量"), "0.4") << "4 m2 in 10 m3";
    EXPECT_EQ(norms.text(line, "合价"), "3.20");

    // The materials of the list, in the order the norms first use them, then each main-material line: labour and
    // equipment are none.
    KPFGridDriver materials = p.grid(JobURL::unitPriceAnalysisMaterialFrameURL());
    // "12-3" is in this grid too, although its code puts it among the norms: its resource is a
    // material, and the list takes materials from norms and such lines alike.
    EXPECT_EQ(column(materials, "编码"), QStringList({"M-01", "Z-01", "主-01", "ZC01", "12-3"}));
    // A norm's resource is its usage times the norm's share: 1.2 × 0.1 = 0.12 of brick and 0.3 ×
    // 0.1 = 0.03 of cement.
    EXPECT_EQ(column(materials, "数量"), QStringList({"0.12", "0.03", "0.2", "0.3333", "0.4"}));
    EXPECT_EQ(column(materials, "单价"), QStringList({"20.00", "300.00", "45.50", "12.25", "8.00"}));
    EXPECT_EQ(column(materials, "合价"), QStringList({"2.40", "9.00", "9.10", "4.08", "3.20"}))
        << "3.3333 m in 10 m3 is 0.3333 m, × 12.25 = 4.082925";

    // (180 + 91 + 40.83 + 32) / 10; the norms and the lines priced as main materials make it up.
    auto* page = p.window().getFrameByURL<KPFUnitPriceAnalysisFrame>(JobURL::unitPriceAnalysisFrameURL());
    ASSERT_TRUE(page);
    EXPECT_THAT(page->headline().toStdString(), testing::HasSubstr("010401001001 砖基础"));
    EXPECT_THAT(page->headline().toStdString(), testing::HasSubstr("综合单价 34.38"));
    // Adds up the rounded amounts as shown: 18.00 + 3.20 from the norms, then 9.10 + 4.08 from the
    // two lines, is 34.38.
    double sum = 0;
    for (const QString& amount : column(norms, "合价"))
        sum += amount.toDouble();
    // These two lines are missing from the norm grid. "M-01" and "Z-01" are already inside the
    // norm's 18.00 and "12-3" has its own norm row, so adding them here would count them twice.
    for (const char* code : {"主-01", "ZC01"})
        sum += materials.text(materials.row(code), "合价").toDouble();
    EXPECT_NEAR(sum, 34.38, 1e-9);

    // A norm item chosen shows the analysis of its BQ item; a norm's quantity edited shows in both grids.
    analysed.norm.setValue(pfnQuantityExpr, 20);
    // 20 m3 are two units of 10m3, so one m3 of the item takes 0.2 of the norm: 0.2 × 180 = 36.
    // The cement follows with 0.3 × 0.2 = 0.06, and 0.06 × 300 = 18.
    items.select(items.row(analysed.norm));
    EXPECT_EQ(norms.text(norms.row("B-1"), "数量"), "0.2");
    EXPECT_EQ(norms.text(norms.row("B-1"), "合价"), "36.00");
    EXPECT_EQ(materials.text(materials.row("Z-01"), "数量"), "0.06");
    EXPECT_EQ(materials.text(materials.row("Z-01"), "合价"), "18.00");
}

// With an item quantity of zero there is nothing to divide by, so the grids must show zeros in
// place of a quotient and still list the rows.
TEST(UnitPriceAnalysis, ShowsTheLinesOfAnItemOfNoQuantityAtNothing)
{
    TestProject p{Options(NormDB::Building2018)};
    const AnalysedItem analysed(p);
    analysed.item.setValue(pfnQuantityExpr, 0);
    KPFGridDriver items = p.grid();
    items.select(items.row(analysed.item));
    // The lines keep their own quantities, which no unit of the item can take.
    for (const QString& url : {JobURL::unitPriceAnalysisNormFrameURL(), JobURL::unitPriceAnalysisMaterialFrameURL()}) {
        SCOPED_TRACE(url.toStdString());
        KPFGridDriver grid = p.grid(url);
        // Without rows the loop below would check nothing and pass.
        ASSERT_GT(grid.rowCount(), 0);
        for (int row = 0; row < grid.rowCount(); ++row) {
            EXPECT_EQ(grid.text(row, "数量"), "0") << row;
            EXPECT_EQ(grid.text(row, "合价"), "0.00") << row;
        }
    }
    KPFGridDriver norms = p.grid(JobURL::unitPriceAnalysisNormFrameURL());
    // The unit price does not depend on the item's quantity, so it stays while quantity and amount
    // drop to zero.
    EXPECT_EQ(norms.text(norms.row("12-3"), "单价"), "8.00");
}

// Covers two things that change what the grids show: the price that the tax method picks for a
// resource, and a current row that is no item.
TEST(UnitPriceAnalysis, ShowsNothingForATitleAndFollowsTheTaxMethodsPrice)
{
    TestProject p{Options(NormDB::Building2018).with(TaxMethod::GeneralVat)};
    const AnalysedItem analysed(p);
    // Under general value-added tax costs are built on the price without tax.
    p.resource("主-01").setAsFloat(pfnTaxRatio, 0.9);
    KPFGridDriver items = p.grid();
    items.select(items.row(analysed.item));
    KPFGridDriver materials = p.grid(JobURL::unitPriceAnalysisMaterialFrameURL());
    const int line = materials.row("主-01");
    EXPECT_EQ(materials.text(line, "单价"), "40.95") << "45.5 × 0.9";
    EXPECT_EQ(materials.text(line, "合价"), "8.19") << "0.2 t in one m3";

    items.select(0);
    // Makes sure that row 0 is a title; on an item the empty grids below would mean something
    // else.
    ASSERT_TRUE(items.record(0).isSelfName(ptnBQItemTitle));
    EXPECT_EQ(p.grid(JobURL::unitPriceAnalysisNormFrameURL()).rowCount(), 0);
    EXPECT_EQ(p.grid(JobURL::unitPriceAnalysisMaterialFrameURL()).rowCount(), 0);
}

// The analysis also works from the measure grid, whose two grids have URLs of their own, asked for
// with true. The single line has a code without a hyphen, so it counts as a main material and
// leaves the norm grid empty.
TEST(UnitPriceAnalysis, AnalysesAMeasureItemByItsNorms)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.measure("011701001001", 100, "综合脚手架");
    const WLXRecord scaffold = p.add.resource("ZC09", CostType::PrimaryMaterial, 5, "m2");
    const WLXRecord line = p.add.customNormItem("ZC09", "250", "m2");
    KPFNormLibrary(p.job).fillFromResource(line, *p.job.mainNormDB(), scaffold);
    KPFGridDriver measures = p.grid(JobURL::measureGridFrameURL());
    measures.select(measures.row("011701001001"));
    EXPECT_EQ(p.grid(JobURL::unitPriceAnalysisNormFrameURL(true)).rowCount(), 0);
    KPFGridDriver materials = p.grid(JobURL::unitPriceAnalysisMaterialFrameURL(true));
    ASSERT_EQ(materials.rowCount(), 1);
    EXPECT_EQ(materials.text(0, "数量"), "2.5") << "250 m2 for 100";
    // 2.5 × 5 = 12.50.
    EXPECT_EQ(materials.text(0, "合价"), "12.50");
}

// The codes cover both sides of the rule: "12-3" and "JX-5" have a hyphen and no "主", "主-01" has
// both, "ZC01" and "主材" have no hyphen. The first two are norms, the other three main materials,
// under the 2006 and the 2018 series alike.
TEST(UnitPriceAnalysis, ReadsALineAsAMainMaterialByItsCodeInEveryStandard)
{
    // Machines are off the main-material list, so only the code decides where a machine's line shows.
    for (const int standard : {NormDB::Building2006, NormDB::Building2018}) {
        SCOPED_TRACE(standard);
        TestProject p{Options(standard)};
        p.add.bqItem("010101001001", 1, "平整场地");
        for (const char* code : {"主-01", "12-3", "ZC01", "主材", "JX-5"})
            resourceLine(p, code, CostType::Machine, 10, "1");
        KPFGridDriver items = p.grid();
        items.select(items.row("010101001001"));
        EXPECT_EQ(column(p.grid(JobURL::unitPriceAnalysisNormFrameURL()), "定额编号"), QStringList({"12-3", "JX-5"}));
        EXPECT_EQ(column(p.grid(JobURL::unitPriceAnalysisMaterialFrameURL()), "编码"),
                  QStringList({"主-01", "ZC01", "主材"}));
    }
}

// The same resource is costed under three tax methods. General VAT takes the price without tax,
// 45.5 × 0.9 = 40.95, and for two tonnes 81.90; business tax and simple VAT keep the full 45.50.
TEST(UnitPriceAnalysis, PricesAMainMaterialAsTheTaxMethodCostsIt)
{
    struct Case
    {
        int standard;
        TaxMethod method;
        const char* price;
        const char* amount;
    };
    // 45.5 with tax, 0.9 of it without; 2 t of it.
    for (const Case& c : {Case{NormDB::Building2006, TaxMethod::BusinessTax, "45.50", "91.00"},
                          Case{NormDB::Building2006, TaxMethod::GeneralVat, "40.95", "81.90"},
                          Case{NormDB::Building2018, TaxMethod::SimpleVat, "45.50", "91.00"}}) {
        SCOPED_TRACE(QString("%1 %2").arg(c.standard).arg(int(c.method)).toStdString());
        TestProject p{Options(c.standard).with(c.method)};
        // With an item quantity of 1 the line's 2 t are also what one unit takes.
        p.add.bqItem("010401001001", 1, "砖基础");
        resourceLine(p, "主-01", CostType::PrimaryMaterial, 45.5, "2");
        // The ratio is set on the project's resource after the line was filled from it, and the
        // line's price is still expected to follow.
        p.resource("主-01").setAsFloat(pfnTaxRatio, 0.9);
        KPFGridDriver items = p.grid();
        items.select(items.row("010401001001"));
        KPFGridDriver materials = p.grid(JobURL::unitPriceAnalysisMaterialFrameURL());
        ASSERT_EQ(materials.rowCount(), 1);
        EXPECT_EQ(materials.text(0, "单价"), c.price);
        EXPECT_EQ(materials.text(0, "合价"), c.amount);
    }
}

// One resource reaches the item by three ways, through two norms and a line of its own, and must
// come out as a single row with the quantities added.
TEST(UnitPriceAnalysis, SumsAResourceThatSeveralNormsAndALineTake)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.bqItem("010501001001", 10, "垫层");
    const WLXRecord gravel = p.add.resource("ZC02", CostType::PrimaryMaterial, 7.77, "t");
    auto& details = p.job.service<IKPFNormItemService>();
    // No quantity is given for "B-1", which then takes the item's 10: 10 × 0.333 = 3.33. "B-2" has
    // 5, so 5 × 0.1234 = 0.617.
    details.addResource(p.add.customNormItem("B-1"), gravel, 0.333);
    details.addResource(p.add.customNormItem("B-2", "5"), gravel, 0.1234);
    const WLXRecord line = p.add.customNormItem("ZC02", "1.5", "t");
    KPFNormLibrary(p.job).fillFromResource(line, *p.job.mainNormDB(), gravel);

    KPFGridDriver items = p.grid();
    items.select(items.row(item));
    KPFGridDriver materials = p.grid(JobURL::unitPriceAnalysisMaterialFrameURL());
    ASSERT_EQ(materials.rowCount(), 1);
    EXPECT_EQ(materials.text(0, "数量"), "0.5447") << "(3.33 + 0.617 + 1.5) / 10";
    // The amount comes from the summed quantity. Rounding the three shares first would give 2.59 +
    // 0.48 + 1.17 = 4.24.
    EXPECT_EQ(materials.text(0, "合价"), "4.23") << "0.5447 × 7.77 = 4.232319";
}

// The quantity is typed while the norm's row is already current, so no change of row helps the
// page: the edit itself has to refresh the materials and the headline.
TEST(UnitPriceAnalysis, FollowsANormQuantityTypedOnTheSameRow)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.bqItem("010401001001", 10, "砖基础");
    const WLXRecord cement = p.add.resource("Z-01", CostType::PrimaryMaterial, 300, "t");
    const WLXRecord norm = p.add.customNormItem("B-1");
    p.job.service<IKPFNormItemService>().addResource(norm, cement, 0.3);

    KPFGridDriver items = p.grid();
    items.select(items.row(norm));
    KPFGridDriver materials = p.grid(JobURL::unitPriceAnalysisMaterialFrameURL());
    // The state before the edit: 0.3 × 10 / 10 × 300 = 90. It also shows that the grid was filled
    // before the typing starts.
    ASSERT_EQ(materials.text(0, "合价"), "90.00");
    items.type(items.row(norm), "工程量", "20");
    EXPECT_EQ(materials.text(0, "数量"), "0.6");
    EXPECT_EQ(materials.text(0, "合价"), "180.00") << "0.3 × 20 / 10 × 300";
    auto* page = p.window().getFrameByURL<KPFUnitPriceAnalysisFrame>(JobURL::unitPriceAnalysisFrameURL());
    ASSERT_TRUE(page);
    // findChild returns the first label it meets, so the check relies on that label being the
    // headline's.
    const auto* headline = page->findChild<QLabel*>();
    ASSERT_TRUE(headline);
    EXPECT_EQ(headline->text(), page->headline());
    // The amount is read from the item after the edit, so a label left at the old figure fails
    // here.
    EXPECT_THAT(headline->text().toStdString(),
                testing::HasSubstr(QString("合价 %1").arg(item.asFloat(pfnAmount), 0, 'f', 2).toStdString()));
}
