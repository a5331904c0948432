#include "Host/Features/Fees/KPFCostRatioCatalog.h"
#include "Tests/CostRatio/FeeProject.h"

namespace {

/// The node's names from the root down, and its ratio.
QString pathOf(const WLXRecord& node)
{
    QStringList names;
    for (WLXRecord at = node; at; at = at.masterRecord("PID"))
        names.prepend(at.asString(pfnDescription));
    return names.join('/') + (node && !node.isNull(pfnCostRatio) ? ' ' + node.asString(pfnCostRatio) : QString());
}

IKPFCostRatioCatalogService& jobCatalog(TestProject& p)
{
    return p.job.service<IKPFCostRatioCatalogService>();
}
IKPFCostRatioCatalogService& bidCatalog(TestProject& p)
{
    return p.bid->service<IKPFCostRatioCatalogService>();
}

constexpr char kHefei[] = "合肥市建筑工程";
constexpr char kDorva[] = "Dorva建筑工程";

} // namespace

// The catalogue's ratios are invented as base + 0.1 for each tax kind (0 business tax, 1 VAT, 2 simple VAT) + 0.05
// under Hefei; the work under overhead and profit adds its position + 0.5. Overhead of building is 18, profit 11, the
// safety fee 3.2, pensions 3.6, the Hefei statutory document 5.1, winter works 0.3 (+0.1 per measure trade after
// building).
TEST(RatioCatalog, AnswersBySeriesTaxAndTemplate)
{
    struct Case
    {
        int normDB;
        TaxMethod tax;
        const char* tpl;
        const char* trade;
        const char* fee;
        const char* jobView;
        const char* jobFound;
        const char* bidView;
        /// Null where the bid answers as the unit project does.
        const char* bidFound;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {NormDB::Building2018, TaxMethod::GeneralVat, "", "民用建筑", "企业管理费",
         "RatioKind=1", "Dorva省费率/计价程序类/建筑工程/企业管理费/民用建筑工程 18.6", "RatioKind=1", nullptr},
        {NormDB::Building2018, TaxMethod::BusinessTax, "", "民用建筑", "企业管理费",
         "RatioKind=0", "Dorva省费率/计价程序类/建筑工程/企业管理费/民用建筑工程 18.5", "RatioKind=0", nullptr},
        {NormDB::Building2018, TaxMethod::SimpleVat, "", "工业建筑", "利润",
         "RatioKind=2", "Dorva省费率/计价程序类/建筑工程/利润/工业建筑工程 12.7", "RatioKind=2", nullptr},
        // A Hefei template looks under the Hefei root, except under business tax.
        {NormDB::Building2018, TaxMethod::GeneralVat, kHefei, "民用建筑", "企业管理费",
         "RatioKind=1", "合肥市费率/计价程序类/建筑工程/企业管理费/民用建筑工程 18.65", "RatioKind=1", nullptr},
        {NormDB::Building2018, TaxMethod::BusinessTax, kHefei, "民用建筑", "企业管理费",
         "RatioKind=0", "Dorva省费率/计价程序类/建筑工程/企业管理费/民用建筑工程 18.5", "RatioKind=0", nullptr},
        // The four blanks are part of an old name that only the unit project's list holds.
        {NormDB::Building2018, TaxMethod::GeneralVat, "", "民用建筑", "    文明施工费",
         "RatioKind=1", "Dorva省费率/计价程序类/建筑工程/安全文明施工费 3.3", "RatioKind=1", ""},
        {NormDB::Building2018, TaxMethod::GeneralVat, "", "一般装饰工程", "冬雨季施工费",
         "RatioKind=1", "Dorva省费率/措施项目类/装饰工程/冬雨季施工增加费 0.5", "RatioKind=1", "Dorva省费率/措施项目类/装饰工程/冬雨季施工增加费 0.5"},
        // Under simple VAT the unit project of the 2000 series shows the VAT ratios, but finds its fee among the
        // simple ones, which its view does not show.
        {NormDB::Building2000, TaxMethod::SimpleVat, "", "民用建筑", "养老保险费",
         "RatioKind=1", "Dorva省费率/计价程序类/建筑工程/规费/养老保险费 3.8", "RatioKind=2", nullptr},
        {NormDB::Building2000, TaxMethod::GeneralVat, "", "民用建筑", "养老保险费",
         "RatioKind=1", "Dorva省费率/计价程序类/建筑工程/规费/养老保险费 3.7", "RatioKind=1", "Dorva省费率/计价程序类/建筑工程/规费/养老保险费 3.7"},
        {NormDB::Building2000, TaxMethod::BusinessTax, kHefei, "民用建筑", "企业管理费",
         "RatioKind=0", "Dorva省费率/计价程序类/建筑工程/企业管理费/民用建筑工程 18.5", "RatioKind=0", nullptr},
        {NormDB::Building2006, TaxMethod::GeneralVat, "", "民用建筑", "安全施工",
         "RatioKind=1", "Dorva省费率/措施项目类/建筑工程/安全施工费 1.4", "RatioKind=1", "Dorva省费率/措施项目类/建筑工程/安全施工费 1.4"},
        // The region places the class under the Hefei root; the fee lies one level deeper, below the statutory fees.
        {NormDB::Building2006, TaxMethod::SimpleVat, kHefei, "民用建筑", "养老保险费",
         "RatioKind=2", "合肥市费率/计价程序类/建筑工程/规费/养老保险费 3.85", "RatioKind=2", nullptr},
        // The 2009 series files statutory fees under the document that set them; only the unit project knows this.
        {NormDB::Building2009, TaxMethod::BusinessTax, "", "民用建筑", "养老保险费",
         "RatioKind=0", "Dorva省费率/计价程序类/建筑工程/合造价[2013]14号 5.1", "RatioKind=0", "Dorva省费率/计价程序类/建筑工程/规费/养老保险费 3.6"},
        {NormDB::Building2009, TaxMethod::SimpleVat, kDorva, "民用建筑", "养老保险费",
         "RatioKind=2", "Dorva省费率/计价程序类/建筑工程/合造价[2013]14号前 5.8", "RatioKind=2", "Dorva省费率/计价程序类/建筑工程/规费/养老保险费 3.8"},
        {NormDB::Building2009, TaxMethod::GeneralVat, "", "民用建筑", "养老保险费",
         "RatioKind=1", "Dorva省费率/计价程序类/建筑工程/规费", "RatioKind=1", "Dorva省费率/计价程序类/建筑工程/规费/养老保险费 3.7"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normDB << ' ' << int(c.tax) << ' ' << c.tpl << ' ' << c.fee);
        TestProject p{Options(c.normDB).with(c.tax).fromTemplate(c.tpl)};
        EXPECT_EQ(jobCatalog(p).view().filter(), c.jobView);
        EXPECT_EQ(pathOf(jobCatalog(p).findFee(c.trade, c.fee)), c.jobFound);
        EXPECT_EQ(bidCatalog(p).view().filter(), c.bidView);
        const QString bidFound = c.bidFound ? c.bidFound : c.jobFound;
        EXPECT_EQ(pathOf(bidCatalog(p).findFee(c.trade, c.fee)), bidFound);
    }
}

TEST(RatioCatalog, FeeNamesAreFiledByTheRulesOfEachSide)
{
    using Kind = RatioCatalogKind;
    struct Case
    {
        int normDB;
        TaxMethod tax;
        const char* tpl;
        const char* fee;
        std::pair<QString, Kind> job;
        std::pair<QString, Kind> bid;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {NormDB::Building2018, TaxMethod::GeneralVat, "", "行车行人干扰增加费",
         {"行车、行人干扰增加费", Kind::PricingProcedure}, {"行车、行人干扰增加费", Kind::Measures}},
        {NormDB::RailCivil2020, TaxMethod::GeneralVat, "", "行车、行人干扰增加费",
         {"行车、行人干扰增加费", Kind::Measures}, {"行车、行人干扰增加费", Kind::Measures}},
        {NormDB::Building2018, TaxMethod::GeneralVat, "", "反季节栽植措施费",
         {"反季节栽植措施费", Kind::PricingProcedure}, {"反季节栽植措施费", Kind::Measures}},
        {NormDB::Maintenance2022, TaxMethod::GeneralVat, "", "非夜间施工照明费",
         {"非夜间施工照明费", Kind::PricingProcedure}, {"非夜间施工照明费", Kind::Measures}},
        {NormDB::Building2018, TaxMethod::GeneralVat, "", "文明施工费",
         {"安全文明施工费", Kind::PricingProcedure}, {"安全文明施工费", Kind::PricingProcedure}},
        // The two sides rename this fee in opposite directions.
        {NormDB::Building2006, TaxMethod::GeneralVat, "", "已完工及设备保护费",
         {"已完工程及设备保护费", Kind::Measures}, {"已完工及设备保护费", Kind::Measures}},
        {NormDB::Building2006, TaxMethod::GeneralVat, "", "已完工程及设备保护费",
         {"已完工程及设备保护费", Kind::Measures}, {"已完工及设备保护费", Kind::Measures}},
        {NormDB::Building2006, TaxMethod::GeneralVat, kHefei, "已完工程及设备保护费",
         {"已完工程及设备保护费", Kind::Measures}, {"已完工程及设备保护费", Kind::Measures}},
        {NormDB::Building2006, TaxMethod::BusinessTax, kHefei, "已完工程及设备保护费",
         {"已完工程及设备保护费", Kind::Measures}, {"已完工及设备保护费", Kind::Measures}},
        {NormDB::Building2006, TaxMethod::SimpleVat, "", "危险作业意外伤害费",
         {"危险作业意外保险费", Kind::PricingProcedure}, {"危险作业意外保险费", Kind::PricingProcedure}},
        {NormDB::Building2000, TaxMethod::GeneralVat, "", "现场文明施工措施",
         {"文明施工费", Kind::PricingProcedure}, {"文明施工费", Kind::PricingProcedure}},
        {NormDB::Building2000, TaxMethod::BusinessTax, "", "施工扬尘污染防治费",
         {"扬尘污染防治费", Kind::PricingProcedure}, {"扬尘污染防治费", Kind::PricingProcedure}},
        {NormDB::Building2009, TaxMethod::GeneralVat, "", "住房公积金",
         {"规费", Kind::PricingProcedure}, {"住房公积金", Kind::Unknown}},
        {NormDB::Building2009, TaxMethod::GeneralVat, "", "扬尘防治增加费",
         {"扬尘防治增加费", Kind::Measures}, {"扬尘防治增加费", Kind::Unknown}},
        {NormDB::Building2009, TaxMethod::SimpleVat, "", "夜间施工费",
         {"夜间施工费", Kind::Measures}, {"夜间施工费", Kind::Unknown}},
        {NormDB::Municipal2009, TaxMethod::GeneralVat, "", "冬季雨季增加费",
         {"冬雨季施工增加费", Kind::Measures}, {"冬季雨季增加费", Kind::Unknown}},
        {NormDB::Municipal2009, TaxMethod::GeneralVat, kHefei, "扬尘防治增加费",
         {"扬尘防治增加费", Kind::Measures}, {"扬尘防治增加费", Kind::Unknown}},
        {NormDB::Municipal2009, TaxMethod::GeneralVat, "", "扬尘防治增加费",
         {"扬尘防治增加费", Kind::PricingProcedure}, {"扬尘防治增加费", Kind::Unknown}},
        {NormDB::Municipal2009, TaxMethod::SimpleVat, "", "扬尘污染防治费",
         {"扬尘污染防治费", Kind::Measures}, {"扬尘污染防治费", Kind::Unknown}},
        {NormDB::HefeiMunicipal2009, TaxMethod::BusinessTax, "", "夜间施工费",
         {"施工组织措施费", Kind::PricingProcedure}, {"夜间施工费", Kind::Unknown}},
        {NormDB::HefeiLandscape2009, TaxMethod::BusinessTax, "", "养老保险费",
         {"合造价[2013]14号", Kind::PricingProcedure}, {"养老保险费", Kind::Unknown}},
        {NormDB::HefeiLandscape2009, TaxMethod::SimpleVat, kDorva, "养老保险费",
         {"合造价[2013]14号前", Kind::PricingProcedure}, {"养老保险费", Kind::Unknown}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normDB << ' ' << int(c.tax) << ' ' << c.tpl << ' ' << c.fee);
        TestProject p{Options(c.normDB).with(c.tax).fromTemplate(c.tpl)};
        EXPECT_EQ(jobCatalog(p).locate(c.fee), c.job);
        EXPECT_EQ(bidCatalog(p).locate(c.fee), c.bid);
    }
}

TEST(RatioCatalog, NamesWithQuotesAndPlaceholdersAreLookedUpAsThemselves)
{
    TestProject p{Options(NormDB::Building2000)};
    EXPECT_EQ(pathOf(jobCatalog(p).findFee("民用建筑", "材料'检验%1试验费")),
              "Dorva省费率/计价程序类/建筑工程/材料'检验%1试验费 0.4");
    EXPECT_EQ(pathOf(jobCatalog(p).findFee("民用建筑", "材料' or '1'='1")), "");
    EXPECT_EQ(pathOf(bidCatalog(p).findFee("民用%2建筑')", "企业管理费")),
              "Dorva省费率/计价程序类/建筑工程/企业管理费 18.1")
        << "an unknown trade keeps the node that the host found";

    const WLXRecordList found = jobCatalog(p).search("'检验%1");
    ASSERT_EQ(found.count(), 12) << "once under each trade of both roots";
    EXPECT_EQ(found.first().asString(pfnDescription), "材料'检验%1试验费");
    EXPECT_EQ(jobCatalog(p).fullMatchNames(), QStringList({"合造价[2013]14号", "合造价[2013]14号前"}));
    EXPECT_EQ(jobCatalog(p).search("合造价[2013]14号").count(), 12) << "not the one with 前";
}

TEST(RatioCatalog, MissingCatalogueIsNamed)
{
    const TestInstallation installation;
    installation.remove(c_sCostRatioCatalogFile);
    TestProject p{Options(NormDB::Building2018), installation.path()};
    EXPECT_THROW(
        try { jobCatalog(p).view(); } catch (const KPFException& e) {
            EXPECT_THAT(e.message(), Mentions("CostRatioCatalog.WLX"));
            throw;
        },
        KPFException);
}

// Template lines of 600 (2 %) and 700 (no ratio): the trade keeps its other ratios, sets 600 and unsets 700.
TEST(TradeRatioSync, EachTradeKeepsItsOwnRatiosInTextOrder)
{
    FeeProject p;
    const WLXTable trades = p.table(ptnTradeSummary);
    ASSERT_GE(trades.recordCount(), 2);
    const auto prepare = [&](const WLXRecord& trade, const QString& ratios) {
        const WLXRecord grossRate = trade.masterRecord(pfnGrossRateTempletID);
        const WLXTable lines = grossRate.asTable(pfnTempletDetail);
        lines.clear();
        lines.appendNew({{pfnGrossRateTypeID, 600}, {pfnCostRatio, 2}});
        lines.appendNew({{pfnGrossRateTypeID, 700}});
        p.table(ptnTradeCostRatios).locate(pfnTradeSummaryID, trade.id()).setAsString(pfnCostRatios, ratios);
        const WLXRecord row = p.add.customNormItem("X", 1);
        row.setValue(pfnTradeSummaryID, trade.id());
        row.setValue(pfn_GrossRateTempletID, grossRate.id());
        return row;
    };
    const WLXRecord first = prepare(trades[0], "Ratio600=15,Ratio700,Ratio1206=0.5");
    const WLXRecord second = prepare(trades[1], "Ratio900=9,Ratio600=18");
    auto& catalog = jobCatalog(p);
    catalog.synchroniseTradeRatios(first, RatioSyncKind::TemplateChosen);
    catalog.synchroniseTradeRatios(second, RatioSyncKind::TemplateChosen);

    const auto ratiosOf = [&](const WLXRecord& trade) {
        return p.table(ptnTradeCostRatios).locate(pfnTradeSummaryID, trade.id()).asString(pfnCostRatios);
    };
    EXPECT_EQ(ratiosOf(trades[0]), "Ratio1206=0.5,Ratio600=2,Ratio700=,");
    EXPECT_EQ(ratiosOf(trades[1]), "Ratio600=2,Ratio900=9,");

    // A template that only loaded, or one numbered by the user, leaves the trade alone.
    p.table(ptnTradeCostRatios).locate(pfnTradeSummaryID, trades[1].id()).setAsString(pfnCostRatios, "Ratio600=18");
    catalog.synchroniseTradeRatios(second, RatioSyncKind::TemplateLoaded);
    trades[1].masterRecord(pfnGrossRateTempletID).setAsString(pfnDescription, "民用建筑_2");
    catalog.synchroniseTradeRatios(second, RatioSyncKind::TemplateChosen);
    EXPECT_EQ(ratiosOf(trades[1]), "Ratio600=18");
}

TEST(TradeRatioSync, EditOfASharedTemplateIsNotTheTrades)
{
    FeeProject p;
    p.job.option().setValue(pfnGrossRateCalcStyle, int(GrossRateCalcStyle::ByNormItem));
    const WLXRecord trade = p.table(ptnTradeSummary)[0];
    const WLXRecord ratios = p.table(ptnTradeCostRatios).locate(pfnTradeSummaryID, trade.id());
    ratios.setAsString(pfnCostRatios, "Ratio600=15");
    const auto item = [&] {
        const WLXRecord row = p.add.customNormItem("X", 1);
        row.setValue(pfnTradeSummaryID, trade.id());
        row.setValue(pfn_GrossRateTempletID, trade.value(pfnGrossRateTempletID));
        return row;
    };
    const WLXRecord one = item();
    trade.masterRecord(pfnGrossRateTempletID)
        .asTable(pfnTempletDetail)
        .locate(pfnGrossRateTypeID, 600)
        .setAsFloat(pfnCostRatio, 16);
    jobCatalog(p).synchroniseTradeRatios(one, RatioSyncKind::NormItemRatioEdited);
    EXPECT_EQ(ratios.asString(pfnCostRatios), "Ratio600=16,");
    item();
    ratios.setAsString(pfnCostRatios, "Ratio600=15");
    jobCatalog(p).synchroniseTradeRatios(one, RatioSyncKind::NormItemRatioEdited);
    EXPECT_EQ(ratios.asString(pfnCostRatios), "Ratio600=15");
}

// A fee whose name several trades share takes the ratio of the project's trade, in every series; overhead and profit
// that of the kind of work. Only the unit project looks for the VAT of the 2006 series below the taxes, and only it
// knows the Hefei municipal earthwork: the bid keeps the node that the host found.
TEST(RatioCatalog, SharedFeeNamesTakeTheTradesRatio)
{
    struct Case
    {
        int normDB;
        const char* tpl;
        const char* trade;
        const char* fee;
        const char* job;
        /// Null where the bid answers as the unit project does.
        const char* bid;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {NormDB::Building2018, "", "园林绿化工程", "利润", "Dorva省费率/计价程序类/园林绿化工程/利润/绿化、景观工程 13.6", nullptr},
        {NormDB::Building2018, "", "园林绿化及仿古建筑工程", "企业管理费",
         "Dorva省费率/计价程序类/园林工程/企业管理费/园林绿化及仿古建筑工程 21.6", nullptr},
        {NormDB::Building2018, "", "园林工程", "利润", "Dorva省费率/计价程序类/仿古园林工程/利润/仿古园林工程 15.6", nullptr},
        {NormDB::Building2018, "", "市政土石方工程", "利润", "Dorva省费率/计价程序类/市政工程/利润/土石方工程 17.6", nullptr},
        {NormDB::Building2018, "", "市政大型土石方工程(合肥)", "企业管理费",
         "Dorva省费率/计价程序类/市政工程/企业管理费 23.1", "Dorva省费率/计价程序类/建筑工程/企业管理费 18.1"},
        {NormDB::Building2018, "", "一般装饰工程", "夜间施工增加费", "Dorva省费率/措施项目类/装饰工程/夜间施工增加费 0.7", nullptr},
        {NormDB::Building2006, "", "一般装饰工程", "夜间施工费", "Dorva省费率/措施项目类/装饰工程/夜间施工费 0.7", nullptr},
        {NormDB::Building2006, "", "一般装饰工程", "增值税",
         "Dorva省费率/计价程序类/装饰工程/税金/增值税 9", "Dorva省费率/计价程序类/建筑工程/税金/增值税 9"},
        {NormDB::Building2009, kHefei, "一般装饰工程", "企业管理费",
         "合肥市费率/计价程序类/装饰工程/企业管理费/一般装饰工程 20.65", nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normDB << ' ' << c.tpl << ' ' << c.trade << ' ' << c.fee);
        TestProject p{Options(c.normDB).fromTemplate(c.tpl)};
        EXPECT_EQ(pathOf(jobCatalog(p).findFee(c.trade, c.fee)), c.job);
        EXPECT_EQ(pathOf(bidCatalog(p).findFee(c.trade, c.fee)), c.bid ? c.bid : c.job);
    }
}

// A trade's ratios name their trade. Without them a BQ estimate takes the trade of the row, a norm estimate that of the
// project, or, when its trades are priced apart, that of the record whose nested table holds the row; a row of a table
// of its own has no such record, so the project's trade stands.
TEST(RatioCatalog, TradeOfARatioIsTheRatiosTheRowsOrTheProjects)
{
    for (const PricingMode mode : {PricingMode::BQ, PricingMode::Norm}) {
        SCOPED_TRACE(int(mode));
        TestProject p{Options(NormDB::Building2018).with(mode)};
        const WLXTable trades = p.table(ptnTradeSummary);
        const WLXRecord main = trades.findByID(p.job.option().asInteger(pfnTradeSummaryID));
        const WLXRecord other = trades.locateEx(wlxFilter("TradeSummaryID <> %1", main.id()));
        ASSERT_TRUE(main && other);
        p.table(ptnOption).tableSchema().addField("MultiTradeCalcCost: bool");
        const WLXRecord row = p.add.customNormItem("X", 1);
        row.setValue(pfnTradeSummaryID, other.id());
        auto& catalog = jobCatalog(p);
        const QString byRow = mode == PricingMode::BQ ? other.asString(pfnDescription) : main.asString(pfnDescription);

        EXPECT_EQ(catalog.tradeNameOf(p.table(ptnTradeCostRatios).locate(pfnTradeSummaryID, other.id()), row),
                  other.asString(pfnDescription));
        EXPECT_EQ(catalog.tradeNameOf({}, row), byRow);
        EXPECT_EQ(catalog.tradeNameOf({}, {}), main.asString(pfnDescription));
        p.job.option().setValue("MultiTradeCalcCost", true);
        EXPECT_EQ(catalog.tradeNameOf({}, row), byRow);
        const WLXRecord grossRate = other.masterRecord(pfnGrossRateTempletID);
        ASSERT_TRUE(grossRate);
        const WLXRecord line = grossRate.asTable(pfnTempletDetail).first();
        ASSERT_TRUE(line);
        EXPECT_EQ(catalog.tradeNameOf({}, line),
                  mode == PricingMode::BQ ? main.asString(pfnDescription) : grossRate.asString(pfnDescription));
    }
}

// In the 2006 series a trade's new ratios that the project uses are the main trade's when their trade is the one that
// prices the project: the BQ trade of a BQ estimate priced by BQ item, else the project's trade. A bid reads those from
// the unit project and also marks the ratios of its own node.
TEST(RatioCatalog, NewTradeRatiosOfTheMainTradeAreMarked)
{
    const WLXModel fixture = WLXModel::create();
    const WLXTable ratios = fixture.addTable(
        "TradeRatios", {"BidNodeID: int", "TradeSummaryID: int", "IsRefered: bool", "IsMajorTrade: bool"});
    const WLXTable units =
        fixture.addTable("Units", {"EstiType: int", "MultiTradeCalcCost: bool", "GrossRateCalcStyle: int",
                                   "TradeSummaryIDInOption: int", "BQTradeSummaryIDInOption: int"});
    const auto mark = [](const WLXRecord& record) {
        return record.isNull(pfnIsMajorTrade) ? "-" : record.asBoolean(pfnIsMajorTrade) ? "main" : "other";
    };
    struct Case
    {
        int normDB;
        int estiType;
        GrossRateCalcStyle style;
        bool multiTrade;
        int trade;
        const char* job;
        /// The new ratios, then those of the bid's own node.
        const char* bid;
    };
    constexpr int kTrade = 1;
    constexpr int kBQTrade = 2;
    // clang-format off
    const std::vector<Case> cases = {
        {NormDB::Building2006, 1, GrossRateCalcStyle::ByBQItem, false, kBQTrade, "main", "main main"},
        {NormDB::Building2006, 1, GrossRateCalcStyle::ByBQItem, false, kTrade, "other", "other -"},
        {NormDB::Building2006, 1, GrossRateCalcStyle::ByNormItem, false, kTrade, "main", "main main"},
        {NormDB::Building2006, 2, GrossRateCalcStyle::ByBQItem, false, kTrade, "main", "main main"},
        {NormDB::Building2006, 1, GrossRateCalcStyle::ByBQItem, true, kBQTrade, "-", "- -"},
        {NormDB::Building2018, 1, GrossRateCalcStyle::ByBQItem, false, kBQTrade, "-", "- -"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normDB << ' ' << c.estiType << ' ' << int(c.style) << ' ' << c.multiTrade
                                        << ' ' << c.trade);
        TestProject p{Options(c.normDB)};
        const WLXPropTable option = p.job.option();
        p.table(ptnOption).tableSchema().addField("MultiTradeCalcCost: bool");
        option.setValue(pfnEstiType, c.estiType);
        option.setValue(pfnGrossRateCalcStyle, int(c.style));
        option.setValue("MultiTradeCalcCost", c.multiTrade);
        option.setValue(pfnTradeSummaryID, kTrade);
        option.setValue(pfnBQTradeSummaryID, kBQTrade);
        ratios.clear();
        const WLXRecord fresh = ratios.appendNew({{pfnTradeSummaryID, c.trade}, {pfnIsRefered, true}});
        jobCatalog(p).newTradeRatios(fresh);
        EXPECT_STREQ(mark(fresh), c.job);

        units.clear();
        const WLXRecord unit = units.appendNew({{pfnEstiType, c.estiType},
                                                {pfnGrossRateCalcStyle, int(c.style)},
                                                {"MultiTradeCalcCost", c.multiTrade},
                                                {"TradeSummaryIDInOption", kTrade},
                                                {"BQTradeSummaryIDInOption", kBQTrade}});
        ratios.clear();
        const int ownNode = p.bid->rootNode().id();
        const WLXRecord own = ratios.appendNew({{pfnBidNodeID, ownNode}, {pfnTradeSummaryID, c.trade}});
        const WLXRecord fromUnit =
            ratios.appendNew({{pfnBidNodeID, ownNode + 1}, {pfnTradeSummaryID, c.trade}, {pfnIsRefered, true}});
        bidCatalog(p).newTradeRatios(fromUnit, unit);
        EXPECT_EQ(QString(mark(fromUnit)) + ' ' + mark(own), c.bid);
    }
}
