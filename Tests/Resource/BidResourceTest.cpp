/*
 * Tests the bid-level summary that merges the resource rows of a bid's unit projects. Most tests
 * build a TestProject, refresh the summary, look rows up by code and edit them through `modify`,
 * then compare the bid's row with the rows and totals of the unit projects. The rest ask the bid's
 * hooks directly, or check the filter text and the merging of records. A test that writes to a
 * unit project's table itself refreshes the summary again before it reads the bid's table.
 */
#include "Host/Features/Resources/KPFBidResourceService.h"
#include "Tests/Support/TestProject.h"

namespace {

// Both unit projects of the "2018" sample use this code, while only the first uses the cement
// below. The tests of shared and unshared edits rest on that difference.
constexpr char kLabour[] = "0001A01B01BC";
constexpr char kCement[] = "0401A13B52BT";

// Refreshes on each call, so a test calls it again to bring the bid's rows up to date after
// changing a unit project directly.
IKPFBidResourceService& summaryOf(IKPFBidService& bid)
{
    auto& summary = bid.service<IKPFBidResourceService>();
    summary.refresh();
    return summary;
}

// Looks up by code alone. A code priced differently in two unit projects has two rows, and tests
// of that case use `locateAll` instead.
WLXRecord rowOf(const IKPFBidService& bid, const QString& code)
{
    return bid.model().table(ptnResource).locate(pfnCode, code);
}

// Reads the detail table nested in a summary row, which holds the node of each unit project that
// uses the resource. The ids keep the table's order, and one test compares them in that order.
std::vector<int> nodesOf(const WLXRecord& row)
{
    std::vector<int> nodes;
    for (const WLXRecord& detail : row.asTable(ResField::ResourceDetail).records())
        nodes.push_back(detail.asInteger(pfnBidNodeID));
    return nodes;
}

IKPFBidResourceServicePlugin& hooksOf(IKPFBidService& bid)
{
    return bid.plugin<IKPFBidResourceServicePlugin>();
}

} // namespace

TEST(BidResources, TheUnitProjectRowsFollowAnEditWithTheFieldsTheyShow)
{
    // A norm estimate of the 2000 series also keeps the unit projects' budget prices beside them.
    for (const auto& [options, budgetFollows] :
         {std::pair{KPFProjectOptions(NormDB::Building2000).with(PricingMode::Norm), true},
          {KPFProjectOptions(NormDB::Building2018), false}}) {
        TestProject p{options};
        if (p.job.pricingMode() != PricingMode::Norm)
            p.add.bqItem("010401001001", 10);
        // The second argument is a text under a BQ item and the number 10 in norm pricing.
        // Wrapping both in WLXValue gives the conditional expression a single type.
        p.add.customNormItem("补1", p.job.pricingMode() != PricingMode::Norm ? WLXValue("QDL") : WLXValue(10));
        p.add.resource("C01", CostType::Material, 300);
        p.add.detail("C01", 2);
        // The resource and its usage have to be in place before this refresh, because the summary
        // row and its detail row are made from them.
        auto& summary = summaryOf(*p.bid);
        const WLXRecord row = rowOf(*p.bid, "C01");
        const WLXRecord detail = row.asTable(ResField::ResourceDetail).first();
        // Kept before any edit: in the 2018 case the detail row must still show this figure after
        // the budget price is changed.
        const double budget = detail.asFloat(pfn_BudgetRate);

        summary.modify(row, pfnMarketRate, 320);
        EXPECT_DOUBLE_EQ(detail.asFloat(pfnMarketRate), 320) << options.normDBID;
        // The unit project's own resource takes 280 in both cases. Only the copy in the detail row
        // depends on the kind of estimate.
        summary.modify(row, pfnBudgetRate, 280);
        EXPECT_DOUBLE_EQ(p.resource("C01").asFloat(pfnBudgetRate), 280);
        EXPECT_DOUBLE_EQ(detail.asFloat(pfn_BudgetRate), budgetFollows ? 280 : budget) << options.normDBID;
    }
}

TEST(BidResources, SummaryMergesTheUnitProjectsAndAnEditReachesThoseThatUseIt)
{
    TestProject p{"2018"};
    // History has to be on before the first edit, or the two undo calls at the end would have no
    // steps to take back.
    p.bid->keepHistory();
    IKPFJobService& building = *p.bid->jobs().at(0);
    IKPFJobService& decoration = *p.bid->jobs().at(1);
    auto& summary = summaryOf(*p.bid);

    const WLXRecord labour = rowOf(*p.bid, kLabour);
    EXPECT_EQ(nodesOf(labour), (std::vector<int>{building.bidNode().id(), decoration.bidNode().id()}))
        << "both unit projects price labour alike, so the bid has one row for it";
    // The merged row's quantity is the sum of the quantities in the two unit projects.
    EXPECT_DOUBLE_EQ(labour.asFloat(pfnQuantity),
                     building.model().table(ptnResource).locate(pfnCode, kLabour).asFloat(pfnQuantity) +
                         decoration.model().table(ptnResource).locate(pfnCode, kLabour).asFloat(pfnQuantity));

    const WLXRecord cement = rowOf(*p.bid, kCement);
    ASSERT_EQ(nodesOf(cement).size(), 1u);
    // Taken before the edits, to show first that only the building's total moves and later that
    // undo restores both.
    const double buildingTotal = building.total(), decorationTotal = decoration.total();
    // The price goes up from 0.46, so the total of the one unit project that uses cement must
    // rise.
    summary.modify(cement, pfnMarketRate, 0.6);
    EXPECT_DOUBLE_EQ(building.model().table(ptnResource).locate(pfnCode, kCement).asFloat(pfnMarketRate), 0.6);
    EXPECT_GT(building.total(), buildingTotal);
    EXPECT_DOUBLE_EQ(decoration.total(), decorationTotal) << "the other unit project does not use it";
    EXPECT_DOUBLE_EQ(p.bid->total(), building.total() + decoration.total());

    summary.modify(labour, pfnMarketRate, 160);
    for (IKPFJobService* unit : p.bid->jobs())
        EXPECT_DOUBLE_EQ(unit->model().table(ptnResource).locate(pfnCode, kLabour).asFloat(pfnMarketRate), 160);

    // Two `modify` calls need two undo steps: the first takes back the labour price of 160, the
    // second the cement price of 0.6.
    p.bid->history().undo();
    p.bid->history().undo();
    EXPECT_DOUBLE_EQ(building.total(), buildingTotal);
    EXPECT_DOUBLE_EQ(decoration.total(), decorationTotal);
    // `rowOf` does not refresh, so finding 0.46 here shows that the bid's own row followed the
    // undo.
    EXPECT_DOUBLE_EQ(rowOf(*p.bid, kCement).asFloat(pfnMarketRate), 0.46) << "each edit is one step for the bid too";
}

TEST(BidResources, ARowGoesWhenNoUnitProjectUsesItAndDifferentPricesStayApart)
{
    TestProject p{"2018"};
    IKPFJobService& building = *p.bid->jobs().at(0);
    summaryOf(*p.bid);
    // The id is kept rather than the record, to tell later whether the same row survived the split
    // and the merge.
    const int labourRow = rowOf(*p.bid, kLabour).id();

    // Written straight to the unit project's table, past the summary, so the bid knows of it only
    // after the next refresh. The other unit project keeps its price, and one code then has two.
    building.model().table(ptnResource).locate(pfnCode, kLabour).setAsFloat(pfn_MarketRate, 170);
    summaryOf(*p.bid);
    const WLXRecordList labour = p.bid->model().table(ptnResource).locateAll(pfnCode, kLabour);
    ASSERT_EQ(labour.count(), 2) << "two prices of one resource are two rows";

    // 152 is the price the other unit project kept, so both agree again and the next refresh needs
    // one row only.
    building.model().table(ptnResource).locate(pfnCode, kLabour).setAsFloat(pfn_MarketRate, 152);
    summaryOf(*p.bid);
    EXPECT_EQ(rowOf(*p.bid, kLabour).id(), labourRow) << "the row that stayed in use keeps its id";
    EXPECT_EQ(p.bid->model().table(ptnResource).locateAll(pfnCode, kLabour).count(), 1);
}

TEST(BidResources, HooksAreRegisteredByKindOfBidAndAllTakenOutAgain)
{
    struct Case
    {
        KPFProjectOptions options;
        int hooks;
    };
    // The counts are exact: the 2021 interface adds one hook to the nine of a plain 2018 bid, and
    // a 2000 norm estimate has thirteen. Registering a further hook for one of these kinds means
    // changing its number here.
    const Case cases[] = {
        {KPFProjectOptions(NormDB::Building2018), 9},
        {KPFProjectOptions(NormDB::Building2018).underStandard(c_s18NewInterface2021), 10},
        {KPFProjectOptions(NormDB::Building2000).with(PricingMode::Norm), 13},
    };
    for (const Case& each : cases) {
        TestProject p{each.options};
        EXPECT_EQ(hooksOf(*p.bid).hookCount(), each.hooks) << each.options.normDBID;

        // What the bid is may change while it is open; what was added goes all the same.
        p.bid->option().setValue(pfnNormDBSeriesID, "DV2009");
        // With the series and the interface standard both changed, choosing the hooks to remove by
        // the bid's present values could miss some that were added. The count must still fall to
        // 0.
        p.bid->model().table(ptnProjectValues).first().setValue(pfnInterfaceStandard, "");
        p.bid->unregisterRegion();
        EXPECT_EQ(hooksOf(*p.bid).hookCount(), 0) << each.options.normDBID;
    }
}

TEST(BidResources, SameTradeFilterKeepsTheTextOfOrdinaryNamesAndEscapesTheOthers)
{
    TestProject p{"2018"};
    auto& summary = p.bid->service<IKPFBidResourceService>();
    const WLXTable nodes = p.bid->model().table(ptnBidNode);
    // A single node gives plain equality tests, whereas a list of nodes gives `in` lists.
    const WLXRecord node = nodes.appendNew({{pfnNodeType, 2}, {pfnNormTradeName, "建筑工程"}, {pfnNormDBID, 123}});
    EXPECT_EQ(summary.sameTradeFilter(node),
              "(NodeSource=0) and Selected and (NodeType=2) and (NormTradeName='建筑工程') and (NormDBID=123)");

    // The quote must come out doubled to stay inside the filter's string. The `%1` must survive as
    // text, though chained QString::arg calls would take it for a placeholder.
    const WLXRecord odd = nodes.appendNew({{pfnNodeType, 2}, {pfnNormTradeName, "O'Neil %1"}, {pfnNormDBID, 7}});
    const WLXRecord building = nodes.appendNew({{pfnNodeType, 1}, {pfnNormTradeName, "楼"}, {pfnNormDBID, 9}});
    // The third node has type 1, so neither its trade nor its id 9 enters the lists. Names and ids
    // are tested separately, each against its own list.
    EXPECT_EQ(summary.sameTradeFilter({}, {node, odd, building}),
              "(NodeSource=0) and Selected and (NodeType=2) and (NormTradeName in ['建筑工程','O''Neil %1']) and "
              "(NormDBID in [123,7])");
    // The filter still finds exactly the nodes it names.
    EXPECT_EQ(nodes.createRecordList(summary.sameTradeFilter({}, {odd})).count(), 1);
    // No nodes give an empty filter, not one with empty `in` lists.
    EXPECT_EQ(summary.sameTradeFilter({}, {}), "");
}

TEST(BidResources, OnlyTheSupplyTypeOfAFixedResourceIsRefusedToABatchEdit)
{
    TestProject p{"2018"};
    auto& summary = summaryOf(*p.bid);
    const WLXRecord cement = rowOf(*p.bid, kCement);
    EXPECT_TRUE(summary.canBatchModify(cement, pfnUnit));
    // The expected answer is asked of the shared rule instead of being written out, so the test
    // holds the two together whatever the rule says of this cement.
    EXPECT_EQ(summary.canBatchModify(cement, pfnSupplyTypeID), KPFDorvaUtils::isCanModifySupplyTypeID(cement));
}

TEST(BidResources, OldSeriesKeepPricesWithAndWithoutTaxInStep)
{
    TestProject p{KPFProjectOptions(NormDB::Building2009)};
    // The ratio of 0 is the edge case: dividing by it is impossible, so it counts as 1 and 113 / 1
    // leaves both prices at 113.
    const WLXRecord resource =
        p.bid->model().table(ptnResource).appendNew({{pfnCode, "X"}, {pfnTaxRatio, 0}, {pfn_MarketPreTaxRate, 113}});
    bool handled = false;
    hooksOf(*p.bid).call(&IKPFBidResMarketAndTaxRatioAfterUpdatePlugin::doBidResMarketAndTaxRatioAfterUpdate,
                         resource.field(pfnTaxRatio), handled);
    EXPECT_TRUE(handled);
    EXPECT_DOUBLE_EQ(resource.asFloat(pfnMarketTaxRate), 113) << "a ratio of 0 reads as 1";
    EXPECT_DOUBLE_EQ(resource.asFloat(pfnMarketPreTaxRate), 113);

    resource.setAsFloat(pfnTaxRatio, 1.13);
    // Reset because the variable is shared: left true from the first call, it would let the next
    // check pass without an answer.
    handled = false;
    hooksOf(*p.bid).call(&IKPFCustomSetBudgetRatePlugin::doCustomSetBudgetRate, resource, handled);
    EXPECT_TRUE(handled);
    // Setting the budget price also puts the ratio back from 1.13 to 1, which is why the budget
    // prices with and without tax are both 113.
    EXPECT_DOUBLE_EQ(resource.asFloat(pfnTaxRatio), 1);
    EXPECT_DOUBLE_EQ(resource.asFloat(pfnBudgetRate), 113);
    EXPECT_DOUBLE_EQ(resource.asFloat(ResField::BudgetTaxRate), 113);
}

TEST(BidResources, AMergedResourceTakesOverTheAdjustableEvaluationRowsUnderThe2021Interface)
{
    TestProject p{KPFProjectOptions(NormDB::Building2018).underStandard(c_s18NewInterface2021)};
    const WLXTable resources = p.bid->model().table(ptnResource);
    // The risk factor starts at 8 so that its return to 5 in the merge can be seen.
    const WLXRecord kept = resources.appendNew({{pfnResID, 3}, {pfnCode, "A"}, {ResField::RiskFactor, 8}});
    const WLXRecord replaced = resources.appendNew({{pfnResID, 7}, {pfnCode, "A"}});
    const WLXTable rows = p.bid->model().table("AdjustableEvaluationMaterial");
    // This row points at the resource about to be replaced. After the merge it must point at id 3,
    // or it would refer to a record that has given way.
    rows.appendNew({{pfnResID, 7}});

    p.bid->service<IKPFBidResourceService>().merge(kept, {replaced});
    EXPECT_EQ(rows.first().asInteger(pfnResID), 3);
    EXPECT_DOUBLE_EQ(kept.asFloat(ResField::RiskFactor), 5) << "the merge starts the risk factor again";
}

TEST(BidResources, ACampusOfTwoTradesKeepsEachPriceApartAndFindsEachTrade)
{
    TestProject p{"2018-campus"};
    ASSERT_EQ(p.bid->jobs().size(), 4u);
    summaryOf(*p.bid);
    const WLXRecordList labour = p.bid->model().table(ptnResource).locateAll(pfnCode, kLabour);
    // Four unit projects share two labour prices, so there are two rows with two nodes each.
    ASSERT_EQ(labour.count(), 2) << "the office building pays its labour more";
    for (const WLXRecord& row : labour)
        EXPECT_EQ(nodesOf(row).size(), 2u) << row.asFloat(pfnMarketRate);

    // The trade is taken from the first unit project's node, and the filter must find that node
    // and its counterpart in the other building.
    const WLXRecord first = p.bid->jobs().front()->bidNode();
    const WLXRecordList sameTrade =
        p.bid->model()
            .table(ptnBidNode)
            .createRecordList(p.bid->service<IKPFBidResourceService>().sameTradeFilter(first));
    ASSERT_EQ(sameTrade.count(), 2);
    for (const WLXRecord& node : sameTrade)
        EXPECT_EQ(node.asString(pfnNodeName), "建筑工程");
}

// A new tax ratio keeps an entered price without tax and works the price with tax out again: first at the places of
// a resource price, then at three. A price without tax that was never entered follows the ratio.
TEST(BidResources, ANewTaxRatioInTheSummaryKeepsTheEnteredPriceWithoutTaxOfA2006Bid)
{
    TestProject p{"2006"};
    auto& summary = p.bid->service<IKPFBidResourceService>();
    summary.refresh();
    const WLXTable resources = p.bid->model().table(ptnResource);
    const WLXRecord cement = resources.locate(pfnCode, "JZC001");
    const WLXRecord steel = resources.locate(pfnCode, "JZC020");
    // Only cement gets an entered price without tax. Steel is left alone, and the different
    // outcome of the same ratio change below comes from that.
    summary.modify(cement, pfnMarketPreTaxRate, 0.3);
    ASSERT_DOUBLE_EQ(steel.asFloat(pfnMarketRate), 2457);

    summary.modify(cement, pfnTaxRatio, 0.9);
    summary.modify(steel, pfnTaxRatio, 0.9);
    // 0.3 / 0.9 = 0.3333: 0.33 at two places, and so at three.
    EXPECT_DOUBLE_EQ(cement.asFloat(pfnMarketTaxRate), 0.33);
    // Stays at the entered 0.3. Working it back from the rounded price would give 0.33 × 0.9 =
    // 0.297.
    EXPECT_DOUBLE_EQ(cement.asFloat(pfnMarketPreTaxRate), 0.3);
    // The unit project's own row must carry the same ratio and price, not just the summary.
    const WLXRecord unit = p.bid->jobs().at(0)->model().table(ptnResource).locate(pfnCode, "JZC001");
    EXPECT_DOUBLE_EQ(unit.asFloat(pfnTaxRatio), 0.9);
    EXPECT_DOUBLE_EQ(unit.asFloat(pfnMarketPreTaxRate), 0.3);
    // Steel goes the other way: its price with tax stays and the one without tax is worked out
    // from the new ratio.
    EXPECT_DOUBLE_EQ(steel.asFloat(pfnMarketRate), 2457);
    EXPECT_DOUBLE_EQ(steel.asFloat(pfnMarketPreTaxRate), 2211.3) << "2457 × 0.9";
}
