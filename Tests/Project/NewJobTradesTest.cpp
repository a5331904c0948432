#include "Tests/Support/TestProject.h"

namespace {

/// The guide of the series before 2018, with a sixth trade that names no gross-rate template.
constexpr char kGuideWithBareTrade[] = R"({"format": "WLX", "extends": ["Guide.WLX"], "tables": [
  {"name": "JobTplDict", "rows": [
    {"JobTplDictID": 1, "SummaryTpl": "综合取费"}, {"JobTplDictID": 2, "SummaryTpl": "综合取费"},
    {"JobTplDictID": 3, "SummaryTpl": "综合取费"}, {"JobTplDictID": 4, "SummaryTpl": "综合取费"},
    {"JobTplDictID": 5, "SummaryTpl": "综合取费"},
    {"JobTplDictID": 6, "TradeSummaryID": 5000, "BQTradeSummaryID": 5000, "Description": "园林绿化工程",
     "NormDBID": 2709, "MeasureTpl": "民用建筑", "SummaryTpl": "综合取费"}]}]})";

constexpr int kBareTrade = 5000;

} // namespace

// A new unit project takes every trade of the guide. One that comes without a gross-rate template is priced at cost in
// the 2006 series; the 2009 series drops it as soon as the project is made.
TEST(NewJob, TradeWithoutAGrossRateTemplate)
{
    const TestInstallation installation;
    installation.write("Templates/GuideBefore2018.WLX", kGuideWithBareTrade);

    TestProject kept{Options(NormDB::Building2006), installation.path()};
    EXPECT_EQ(kept.table(ptnTradeSummary).recordCount(), 6);
    const WLXRecord bare = kept.table(ptnTradeSummary).locate(pfnTradeSummaryID, kBareTrade);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare.isNull(pfnGrossRateTempletID));
    // A norm item of the bare trade, of 100 labour a unit, costs that and nothing on top.
    kept.add.resource("1002", CostType::Labor, 100, CGRDesc);
    kept.add.bqItem("010101001001", 10);
    const WLXRecord item = kept.add.customNormItem("1", 10);
    kept.add.detail("1002", 1);
    item.setAsInteger(pfnTradeSummaryID, kBareTrade);
    EXPECT_EQ(item.asFloat(pfnRate), 100);
    EXPECT_EQ(item.asFloat(pfnAmount), 1000);

    TestProject dropped{Options(NormDB::Building2009), installation.path()};
    EXPECT_EQ(dropped.table(ptnTradeSummary).recordCount(), 5);
    EXPECT_FALSE(dropped.table(ptnTradeSummary).locate(pfnTradeSummaryID, kBareTrade));
    EXPECT_TRUE(dropped.table(ptnTradeSummary).locate(pfnTradeSummaryID, dropped.job.option().value(pfnTradeSummaryID)))
        << "the main trade stays";
}
