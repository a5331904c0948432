#include "Host/Features/Resources/KPFBidResourceService.h"
#include "Tests/Support/TestProject.h"

namespace {

constexpr char kCement[] = "JZC001";
constexpr char kSteel[] = "JZC020";

WLXRecord materialOf(const WLXModel& model, const QString& code)
{
    return model.table(ptnMaterialForEvaluation).locate(pfnCode, code);
}

} // namespace

TEST(BidEvaluationMaterials, APriceWithoutTaxSetInTheSummaryReachesTheMaterialsThatTheResourceStandsFor)
{
    // The 2006 sample's building evaluates the tenders on cement (P001) and steel (P002).
    TestProject p{"2006"};
    IKPFJobService& unit = *p.bid->jobs().at(0);
    auto& summary = p.bid->service<IKPFBidResourceService>();
    summary.refresh();

    const WLXModel bid = p.bid->model();
    const WLXRecord cement = bid.table(ptnResource).locate(pfnCode, kCement);
    const WLXRecord bidCement = materialOf(bid, "P001");
    ASSERT_TRUE(bidCement) << "the bid gathers its unit projects' materials under evaluation";
    EXPECT_EQ(bidCement.asString(pfnDescription), "水泥");
    EXPECT_EQ(bidCement.asInteger(pfnRelationshipType), 3) << "it follows the resource linked to it";
    EXPECT_EQ(
        bid.table(ptnEvaluationDetailResource).locate(pfnResID, cement.id()).asInteger(pfnMaterialForEvaluationID),
        bidCement.id());
    EXPECT_EQ(bid.table(ptnEvaluationDetailResource).recordCount(), 2);
    ASSERT_DOUBLE_EQ(cement.asFloat(pfnTaxRatio), 0.8547);

    summary.modify(cement, pfnMarketPreTaxRate, 0.3);

    // The bid's material: the price as entered, and with tax 0.3 / 0.8547 = 0.351000… at the 2 places of ResRate.
    EXPECT_DOUBLE_EQ(bidCement.asFloat(pfnMarketPreTaxRate), 0.3);
    EXPECT_DOUBLE_EQ(bidCement.asFloat(pfn_Rate), 0.35);
    // The unit project's resource takes the price, and its material takes it on at 3 places with tax: 0.351.
    const WLXRecord unitCement = unit.model().table(ptnResource).locate(pfnCode, kCement);
    EXPECT_DOUBLE_EQ(unitCement.asFloat(pfnMarketPreTaxRate), 0.3);
    const WLXRecord unitMaterial = materialOf(unit.model(), "P001");
    EXPECT_DOUBLE_EQ(unitMaterial.asFloat(pfnMarketPreTaxRate), 0.3);
    EXPECT_DOUBLE_EQ(unitMaterial.asFloat(pfn_Rate), 0.351);
    EXPECT_TRUE(materialOf(unit.model(), "P002").isNull(pfnMarketPreTaxRate)) << "steel was not touched";

    // Gathered again, the bid keeps what its unit project now holds.
    summary.refresh();
    EXPECT_DOUBLE_EQ(materialOf(bid, "P001").asFloat(pfnMarketPreTaxRate), 0.3);
    EXPECT_EQ(materialOf(bid, "P001").id(), bidCement.id());
    EXPECT_EQ(bid.table(ptnEvaluationDetailResource).recordCount(), 2);

    // A material that its unit project no longer lists goes from the bid, with its link.
    materialOf(unit.model(), "P002").Delete();
    summary.refresh();
    EXPECT_FALSE(materialOf(bid, "P002"));
    EXPECT_FALSE(
        bid.table(ptnEvaluationDetailResource).locate(pfnResID, bid.table(ptnResource).locate(pfnCode, kSteel).id()));
}

TEST(BidEvaluationMaterials, AClearedPriceLeavesTheMaterialsAndAnEnteredOneOutlivesTheFile)
{
    const QTemporaryDir folder;
    TestProject p{"2006"};
    auto& summary = p.bid->service<IKPFBidResourceService>();
    summary.refresh();
    const WLXRecord cement = p.bid->model().table(ptnResource).locate(pfnCode, kCement);
    summary.modify(cement, pfnMarketPreTaxRate, 0.3);

    // Saved and opened again, the entered price is still the bid's own, and a price never entered is still derived.
    p.bid->save(folder.filePath("bid.kpf"));
    const auto reopened = IKPFBidService::open(p.application, folder.filePath("bid.kpf"));
    const WLXTable resources = reopened->model().table(ptnResource);
    EXPECT_DOUBLE_EQ(resources.locate(pfnCode, kCement).field(pfnMarketPreTaxRate).asFloat(), 0.3);
    EXPECT_FALSE(resources.locate(pfnCode, kCement).field(pfnMarketPreTaxRate).dataIsNull());
    EXPECT_TRUE(resources.locate(pfnCode, kSteel).field(pfnMarketPreTaxRate).dataIsNull());
    EXPECT_DOUBLE_EQ(materialOf(reopened->model(), "P001").asFloat(pfnMarketPreTaxRate), 0.3);

    // Cleared in the summary, the price goes from the materials under evaluation that took it.
    summary.modify(cement, pfnMarketPreTaxRate, WLXValue());
    EXPECT_TRUE(materialOf(p.bid->model(), "P001").isNull(pfnMarketPreTaxRate));
    // The resource takes its budget price again, 0.27, and without tax 0.27 × 0.8547 = 0.2308 at 2 places; the unit
    // project's material follows what its resource now shows.
    EXPECT_DOUBLE_EQ(cement.asFloat(pfnBudgetRate), 0.27);
    EXPECT_DOUBLE_EQ(cement.asFloat(pfnMarketRate), 0.27);
    EXPECT_DOUBLE_EQ(cement.asFloat(pfnMarketPreTaxRate), 0.23);
    EXPECT_DOUBLE_EQ(materialOf(p.bid->jobs().at(0)->model(), "P001").asFloat(pfnMarketPreTaxRate), 0.23);
}
