/*
 * Checks what the conversion of a bid to its e-bid form puts into the tables of a unit project.
 * The tests build a small bid, turn on a mode flag, run KPFEBiddingGenerateExecutor and look at
 * the rows or messages that result. Records keep their ids through the conversion, which is how a
 * converted row is matched with its source. The flag stays on the bid once set, so a test that
 * needs both modes builds two bids. The last tests take away templates and titles to see what
 * still comes out, and run KPFPriceAnalysis on a finished conversion.
 */
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/EBid/KPFPriceAnalysis.h"
#include "Tests/Support/TestProject.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

/// A 2018 unit project of two sections, converted as a filing or a cost-index export converts it.
struct FilingRows : TestProject
{
    // The order of the calls builds the tree: a BQ item goes under the title added before it, and
    // a norm item with its details under the BQ item before it. Labour per unit is 0.5 × 120 = 60
    // for the excavation and 2 × 120 = 240 for the wall.
    FilingRows() : TestProject(Options(NormDB::Building2018).with(ProductRole::Owner))
    {
        earthworks = add.title("土方");
        excavation = add.bqItem("010101002001", 100, "挖一般土方");
        add.customNormItem("B-1");
        add.resource("R1", CostType::Labor, 120);
        add.detail("R1", 0.5);
        masonry = add.title("砌筑");
        brickwork = add.title("砖砌体");
        // Moves this title below the masonry section, so the wall lies two levels under the root's
        // child level while the excavation lies directly in a first-level section.
        brickwork.setAsInteger(pfnPID, masonry.id());
        wall = add.bqItem("010补1040001", 20, "补充砖墙");
        add.customNormItem("B-2");
        add.detail("R1", 2);
    }

    // Sets exactly one of the two flags, on the live bid, and then returns the converted tables of
    // the one unit project, looked up by the id of its bid node.
    WLXModel convert(bool filing = true)
    {
        (filing ? KPFDorvaUtils::setIsBAEbidding : KPFDorvaUtils::setIsIndexEbidding)(bid.get(), true);
        return KPFEBiddingGenerateExecutor(*bid).convert().units.at(job.bidNode().id());
    }

    WLXRecord earthworks, excavation, masonry, brickwork, wall;
};

// Keeps the order of the table, so that a test may pick a row by its index as well as search for a
// pair.
std::vector<std::pair<QString, QString>> rowsOf(const WLXTable& table, const char* key, const char* value)
{
    std::vector<std::pair<QString, QString>> rows;
    for (const WLXRecord& row : table.records())
        rows.emplace_back(row.asString(key), row.asString(value));
    return rows;
}

} // namespace

TEST(FilingRows, TheLawFeesCloseWithATotalOfTheParentAndTheTaxOnly)
{
    FilingRows p;
    // Must precede the conversion, which works out the fee's amount from this ratio: 100 × 60 + 20
    // × 240 = 10800 of labour, of which 1.5 % is 162.
    p.table(ptnSummary).locate(pfnGrossRateTypeID, 802).setAsFloat(pfnCostRatio, 1.5);

    const WLXTable fees = p.convert().table("LawfeeAndTaxItem");
    const double tax = fees.locate(pfnGrossRateTypeID, GrossRateType::Tax).asFloat(pfnAmount);
    // 1.5 % of the works' labour: 0.5 × 120 on 100 and 2 × 120 on 20.
    ASSERT_NEAR(fees.locate(pfnGrossRateTypeID, 802).asFloat(pfnAmount), 162, 0.005);
    const WLXRecord total = fees.locate(pfnGrossRateTypeID, 33);
    ASSERT_TRUE(total);
    EXPECT_EQ(total.asString(pfnDescription), "合计");
    EXPECT_EQ(total.asString(pfnSequenceNo), "三");
    EXPECT_DOUBLE_EQ(total.asFloat(pfnCostRatio), 100);
    // The pollution fee (802) is no term of the total: only the kinds 800 and 900 are.
    EXPECT_DOUBLE_EQ(total.asFloat(pfnAmount), tax);
    const WLXRecord pollution = fees.locate(pfnGrossRateTypeID, 802);
    EXPECT_EQ(pollution.asString(pfnBaseAmount), "DERGF+DEJXF-DXJX_DERGF-DXJX_DEJXF");
    // The ratio of 1.5 set in the summary does not reach this row, which states 0 beside its
    // amount of 162. The amount therefore cannot be worked out again from the row itself.
    EXPECT_DOUBLE_EQ(pollution.asFloat(pfnCostRatio), 0);
}

TEST(FilingRows, SectionsOfTheTradeSumTheirItemsAndTheSummaryGetsTheLargeMachineRows)
{
    FilingRows p;
    const WLXModel unit = p.convert();

    const WLXTable sections = unit.table("FBFX:BQTitleInfo");
    // Eight rows for a unit with two items: the sections do not come from the titles of the bid.
    ASSERT_EQ(sections.recordCount(), 8);
    // A supplementary code carries its section after the letters of its book: 010补1040001 is in A4.
    EXPECT_THAT(rowsOf(sections, pfnCode, pfnName)[3], Pair("A4", "混凝土及钢筋混凝土工程"));
    EXPECT_DOUBLE_EQ(sections[3].asFloat(pfnAmount), p.wall.asFloat(pfnAmount));
    // Null and not 0, although the unit has a second item with an amount of its own.
    EXPECT_TRUE(sections[0].isNull(pfnAmount));

    const WLXTable summary = unit.table(ptnSummary);
    EXPECT_THAT(rowsOf(summary, pfnSequenceNO, pfnDescription),
                testing::IsSupersetOf({Pair("七", "大型机械定额人工费"), Pair("八", "大型机械定额机械费")}));
    // The matcher above ignores order. This pins it at the end: the rows put in for large machines
    // must not come after the row of kind 10002.
    EXPECT_EQ(summary[summary.recordCount() - 1].asInteger(pfnGrossRateTypeID), 10002);
}

TEST(FilingRows, AFiling2018FileHangsEveryItemBelowTheRootOfItsBranch)
{
    FilingRows p;
    const WLXModel index = p.convert(false);
    EXPECT_EQ(index.table(ptnFBFXBQItem).findByID(p.wall.id()).asInteger(pfnBQItemTitleID), p.brickwork.id());

    FilingRows q;
    const WLXModel filing = q.convert();
    const WLXTable items = filing.table(ptnFBFXBQItem);
    // The wall climbs from 砖砌体 over 砌筑 to that section's parent; the excavation below needs one
    // step less to reach the same level.
    EXPECT_EQ(items.findByID(q.wall.id()).asInteger(pfnBQItemTitleID), q.masonry.masterRecord(pfnPID).id());
    EXPECT_EQ(items.findByID(q.excavation.id()).asInteger(pfnBQItemTitleID), q.earthworks.masterRecord(pfnPID).id());
    // The titles between stay in the table.
    EXPECT_TRUE(filing.table(ptnFBFXBQItemTitle).findByID(q.brickwork.id()));
}

TEST(FilingRows, EachItemGetsTheBreakdownOfItsUnitPrice)
{
    FilingRows p;
    const WLXModel unit = p.convert();
    const WLXRecordList rates = unit.table("FBFX:BQGrossRate").locateAll(pfnBQItemID, p.excavation.id());
    ASSERT_FALSE(rates.isEmpty());
    QStringList kinds;
    for (const WLXRecord& row : rates)
        kinds << row.asString(pfnGrossRateTypeID);
    EXPECT_THAT(kinds, testing::IsSupersetOf({QString("600"), QString("700")}));
}

TEST(FilingRows, AComponentWhoseAmountCannotBeWorkedOutIsLeftOutAndNamedAfterTheExport)
{
    FilingRows p;
    // Filled-in details and a code for each section, unique because it is the id, keep other
    // findings out of the way, so that a single message is left to examine.
    for (const char* name : {ptnProjectInfo, ptnBidderCostView}) {
        for (const WLXRecord& row : p.bid->model().table(name).records())
            row.setAsString(pfnContent, "1");
    }
    for (const WLXRecord& title : p.table(ptnFBFXBQItemTitle).createRecordList("PID <> NULL"))
        title.setAsString(pfnCode, QString::number(title.id()));
    // The project knows an "other" component, which its unit prices carry, but it offers no way to work it out.
    p.table(ptnGrossRateTypeDict).appendNew({{pfnGrossRateTypeID, 1600}, {pfnDescription, "其他"}});
    const WLXRecord trade = p.job.option().record().masterRecord(pfnTradeSummaryID);
    // The rows of a template are a table nested in its record. The component has to stand here as
    // well as in the dictionary above for the unit prices to carry it.
    trade.masterRecord(pfnGrossRateTempletID)
        .asTable(pfnTempletDetail)
        .appendNew({{pfnGrossRateTypeID, 1600}, {pfnDescription, "其他"}});
    // Taken before the export, to show at the end that leaving the component out of the file did
    // not change the bid's own total.
    const double total = p.bid->total();
    const QTemporaryDir folder;
    KPFDorvaUtils::setIsBAEbidding(p.bid.get(), true);
    p.prompt.willChooseFile(folder.path());
    KPFEBiddingGenerateExecutor(*p.bid).exportEBiddingFile(nullptr, nullptr,
                                                           [](const WLXRecordList&) { return false; });
    const QStringList messages = p.prompt.takeMessages();
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_THAT(messages.first().toStdString(), testing::HasSubstr("标书已导出"));
    // One message reports the success and names both items, so the export is not stopped by the
    // component.
    for (const char* item : {"010101002001", "010补1040001"})
        EXPECT_THAT(messages.first().toStdString(),
                    testing::HasSubstr(QString("清单“%1”的单价组成“其他”").arg(item).toStdString()));
    EXPECT_DOUBLE_EQ(p.bid->total(), total);
}

TEST(FilingRows, AMissingTemplateTitleOrParentIsPassedOver)
{
    {
        // Items whose trade names no template get no breakdown, and the rest of the file is still made.
        FilingRows p;
        const WLXRecord trade = p.job.option().record().masterRecord(pfnTradeSummaryID);
        ASSERT_TRUE(trade);
        trade.setIsNull(pfnGrossRateTempletID);
        const WLXModel unit = p.convert();
        EXPECT_EQ(unit.table("FBFX:BQGrossRate").recordCount(), 0);
        EXPECT_EQ(unit.table(ptnFBFXBQItem).recordCount(), 2);
    }
    {
        // A branch whose parent is gone ends at the last title that was found.
        FilingRows p;
        // No title has this id, so the climb from the wall stops at 砖砌体. The excavation's branch
        // is intact and still reaches its root.
        p.brickwork.setAsInteger(pfnPID, 9999);
        const WLXTable items = p.convert().table(ptnFBFXBQItem);
        EXPECT_EQ(items.findByID(p.wall.id()).asInteger(pfnBQItemTitleID), p.brickwork.id());
        EXPECT_EQ(items.findByID(p.excavation.id()).asInteger(pfnBQItemTitleID),
                  p.earthworks.masterRecord(pfnPID).id());
    }
    {
        // Items under no title at all hang below one made for the file, with nothing copied into it.
        TestProject p(Options(NormDB::Building2018).with(ProductRole::Owner));
        const WLXRecord item = p.add.bqItem("010101002001", 100, "挖一般土方");
        item.setIsNull(pfnBQItemTitleID);
        p.job.model().table(ptnFBFXBQItemTitle).clear();
        KPFDorvaUtils::setIsBAEbidding(p.bid.get(), true);
        const WLXModel unit = KPFEBiddingGenerateExecutor(*p.bid).convert().units.at(p.job.bidNode().id());
        const WLXTable titles = unit.table(ptnFBFXBQItemTitle);
        ASSERT_EQ(titles.recordCount(), 1);
        EXPECT_EQ(titles[0].asString(pfnCode), "01");
        EXPECT_EQ(titles[0].asString(pfnDescription), "分部分项工程");
        EXPECT_TRUE(titles[0].isNull(pfnAmount));
        EXPECT_EQ(unit.table(ptnFBFXBQItem).findByID(item.id()).asInteger(pfnBQItemTitleID), titles[0].id());
    }
}

TEST(FilingRows, ThePriceAnalysisCompletesTheOverheadAndProfitOfTheKindsAsked)
{
    FilingRows p;
    const WLXModel unit = p.convert();
    const WLXRecord norm = unit.table(ptnFBFXNormItem)[0];
    // The same norm item twice: norm belongs to the converted copy, source to the bid. Both are
    // live records, so changes made by the analysis show in norm without another lookup.
    const WLXRecord source = p.job.model().table(ptnFBFXNormItem).findByID(norm.id());
    ASSERT_TRUE(source);
    // 15 % of a labour rate of 0.5 × 120.
    ASSERT_NEAR(source.asFloat(pfnOverheadRate), 9, 0.005);
    const double overheadRatio = norm.asFloat(pfnOverheadRatio);
    EXPECT_NEAR(overheadRatio, 15, 0.005);

    // The conversion has already filled these fields. They must be emptied before the analysis
    // runs, since it keeps values that it finds and the checks would pass without it.
    const auto clear = [&] {
        for (const char* field : {pfnOverheadRate, pfnOverheadRatio, pfnProfitRate, pfnProfitRatio})
            norm.setIsNull(field);
    };
    // The 2006 interface asks for no kind: nothing is filled in.
    clear();
    KPFPriceAnalysis(p.job.model(), unit, {}).dealPriceAnalysis(true, false);
    EXPECT_TRUE(norm.isNull(pfnOverheadRate));

    // Only the kinds asked are completed, and only for the works asked.
    KPFPriceAnalysis(p.job.model(), unit, {GrossRateType::Overhead}).dealPriceAnalysis(false, true);
    EXPECT_TRUE(norm.isNull(pfnOverheadRate));
    KPFPriceAnalysis(p.job.model(), unit, {GrossRateType::Overhead}).dealPriceAnalysis(true, false);
    EXPECT_DOUBLE_EQ(norm.asFloat(pfnOverheadRate), source.asFloat(pfnOverheadRate));
    EXPECT_DOUBLE_EQ(norm.asFloat(pfnOverheadRatio), overheadRatio);
    EXPECT_TRUE(norm.isNull(pfnProfitRate));

    // What the copy states already is kept.
    norm.setAsFloat(pfnProfitRate, 1.25);
    // The rate is stated and the ratio is empty, so the completion goes field by field: 1.25 stays
    // and only the ratio is filled in.
    KPFPriceAnalysis(p.job.model(), unit, {GrossRateType::Profit}).dealPriceAnalysis(true, false);
    EXPECT_DOUBLE_EQ(norm.asFloat(pfnProfitRate), 1.25);
    EXPECT_FALSE(norm.isNull(pfnProfitRatio));
}
