/*
 * Drives the Before50 update hooks on models that hold just the tables and fields a rule looks at,
 * and checks the rows afterwards. Data moves from an old model to a converted one: doAfterUpdate
 * takes the old model first, doAfterBidUpdate takes it last, and the sync hook takes its target
 * before its source. The converted model is changed in place, and the const records and tables
 * that a test holds show the result. Tests that need an altered installation build their own
 * project; the others share the fixture's project, service and hook.
 */
#include "Host/Features/Upgrade/KPFUpdateService.h"
#include "Source/Upgrade/KPFDorvaAfterBidUpdateBefore50.h"
#include "Source/Upgrade/KPFDorvaAfterJobUpdateBefore50.h"
#include "Source/Upgrade/KPFDorvaAfterUpdateBefore50.h"
#include "Source/Upgrade/KPFDorvaBefore50SmallHooks.h"
#include "Tests/Support/TestProject.h"

namespace {

/// A model with an option record of these fields and values.
WLXModel modelWith(const QStringList& fields, const WLXFieldValues& values)
{
    // The option table gets its one record even when no fields or values are given, so
    // modelWith({}, {}) is a model whose option can be read but says nothing.
    const WLXModel model = WLXModel::create();
    model.addTable(ptnOption, fields).appendNew(values);
    return model;
}

// Members are built from top to bottom and destroyed in reverse: the service needs the project's
// application, and the hook the service. GoogleTest makes a fresh fixture for each test, so
// nothing carries over from one test to the next, but the cases inside a test share one.
struct Before50 : ::testing::Test
{
    TestProject p{Options(NormDB::Building2018)};
    IKPFUpdateService service{p.application, UpdateKind::Before50};
    KPFDorvaAfterUpdate_Before50 hook{&service};
};

} // namespace

TEST_F(Before50, OldBidsGetTheSeriesOfTheirStyleOrClassification)
{
    struct Case
    {
        int estiStyle;
        const char* classification;
        bool hasBidOption;
        const char* series;
    };
    // Style 1 gives DV2006 although the classification speaks of 13. With style 3 the
    // classification decides: "dv2009" in either case of letters and the 13 text give DV2009, and
    // the 18 text gives DV2018. The fourth case carries "DV2009" but never stores it, so it shows
    // the result without a bid option table: DV2018.
    for (const Case& c : {Case{1, "Dorva13清单计价规范", true, "DV2006"}, Case{3, "dv2009", true, "DV2009"},
                          Case{3, "Dorva13清单计价规范", true, "DV2009"}, Case{3, "DV2009", false, "DV2018"},
                          Case{3, "Dorva18清单计价规范", true, "DV2018"}}) {
        const WLXModel model = modelWith({"NormDBSeriesID: text", "EstiType: int", "BQEstiStyle: int"},
                                         {{pfnEstiType, 1}, {pfnBQEstiStyle, c.estiStyle}});
        if (c.hasBidOption)
            model.addTable(ptnBidOption, {"BidClassificationID: text"})
                .appendNew({{pfnBidClassificationID, c.classification}});
        // The old model is empty here, without even an option table, so the series can only come
        // from the style and classification in the converted model.
        hook.doAfterUpdate(WLXModel::create(), model, 2);
        EXPECT_EQ(WLXPropTable(model.table(ptnOption)).asString(pfnNormDBSeriesID), c.series) << c.classification;
    }
}

TEST_F(Before50, TaxAdjustmentFollowsTheOldOne)
{
    struct Case
    {
        int estiStyle;
        int taxMethod;
        QVariant oldAdjustment;
        int adjustment;
    };
    // The old adjustment means different things by style: with tax method 2, an old 3 gives no
    // adjustment (-1) under style 1 but 10 under style 3. Under style 3, 1 becomes 8, 5 becomes
    // 11, and 6 has no counterpart. Style 1 with tax method 1 gets 8 without any old adjustment.
    for (const Case& c : {Case{1, 2, 3, -1}, Case{1, 1, {}, 8}, Case{3, 2, 1, 8}, Case{3, 2, 3, 10}, Case{3, 2, 5, 11},
                          Case{3, 2, 6, -1}}) {
        QStringList oldFields{"EstiType: int", "BQEstiStyle: int", "TaxMethod: int"};
        WLXFieldValues oldValues{{pfnEstiType, 1}, {pfnBQEstiStyle, c.estiStyle}, {pfnTaxMethod, c.taxMethod}};
        // An invalid QVariant stands for a file whose option has no TaxAdjust field at all, which
        // is not the same as a field that is there and holds 0.
        if (c.oldAdjustment.isValid()) {
            oldFields << "TaxAdjust: int";
            oldValues.emplace_back("TaxAdjust", c.oldAdjustment.toInt());
        }
        // The default of -1 is what the option holds when the hook chooses nothing, so the cases
        // that expect -1 also pass when the field is left untouched. The flag checked below is set
        // in each case.
        const WLXModel model = modelWith({"TaxAdjustID: int default -1", "IsUpdateBefore6006: bool"}, {});
        hook.doAfterUpdate(modelWith(oldFields, oldValues), model, 3);
        const WLXPropTable option = model.table(ptnOption);
        EXPECT_EQ(option.asInteger(pfnTaxAdjustID), c.adjustment) << c.oldAdjustment.toInt();
        EXPECT_TRUE(option.asBoolean("IsUpdateBefore6006"));
    }
}

TEST_F(Before50, IndependentFeesAreNumberedOnFromTheOldCodes)
{
    const WLXModel old = modelWith({"Code: text"}, {});
    const WLXTable items = old.addTable(ptnFBFXNormItem, {"Code: text"});
    // SQDLF_3 is the highest numbered code of its kind, so the next number is 4; the "x" in
    // SQDLF_x is not a number and is passed over. SHDLF has no number behind it, and its count
    // starts at 1. A1-1 belongs to neither kind and must not disturb them.
    for (const char* code : {"SQDLF_3", "SQDLF_x", "SHDLF", "A1-1"})
        items.appendNew({{pfnCode, code}});
    const WLXModel model = modelWith({"SQDLF_Index: int", "SHDLF_Index: int"}, {});
    hook.doAfterUpdate(old, model, 1);
    EXPECT_EQ(WLXPropTable(model.table(ptnOption)).asInteger("SQDLF_Index"), 4);
    EXPECT_EQ(WLXPropTable(model.table(ptnOption)).asInteger("SHDLF_Index"), 1);
}

TEST_F(Before50, CityRulesFindNamesThatBeginWithTheCity)
{
    // The labour adjustment of Huangshan is pinned at the price it had.
    for (const auto& [marketRate, pinned] : {std::pair{31.0, true}, {30.0, false}}) {
        // The city stands only in the old model's JobTplName; the converted model has no such
        // field, so the hook has to look it up in the old one.
        const WLXModel old = modelWith({"NormDBSeriesID: text", "JobTplName: text"},
                                       {{pfnNormDBSeriesID, "DV2006"}, {pfnJobTplName, "黄山市建筑工程"}});
        const WLXModel model =
            modelWith({"NormDBSeriesID: text", "IsBeforeVersion5928: bool"}, {{pfnNormDBSeriesID, "DV2006"}});
        // MarketRate is left empty in the first case and then yields 31 from its own definition.
        // Pinning means writing the stored field _MarketRate, so the check asks whether that field
        // is still null.
        const WLXRecord adjustment =
            model.addTable(ptnResource, {"Code: text", "_MarketRate: float", "MarketRate: float ?= 31"})
                .appendNew({{pfnCode, "AZRGFTZ_DV2006"}});
        // Only the second case enters a price, 30, and it must not be pinned: the rule holds for
        // the price of 31 alone. The exact comparison works because both sides are the same
        // literal.
        if (marketRate != 31.0)
            adjustment.setAsFloat(pfnMarketRate, marketRate);
        hook.doAfterUpdate(old, model, 1);
        EXPECT_EQ(!adjustment.isNull(pfn_MarketRate), pinned) << marketRate;
    }
    // Ma'anshan's measures take their cost indexes from the titles.
    const WLXModel model =
        modelWith({"NormDBSeriesID: text", "EstiType: int", "FileTemplName: text"},
                  {{pfnNormDBSeriesID, "DV2006"}, {pfnEstiType, 1}, {"FileTemplName", "马鞍山市-建筑工程"}});
    const WLXTable index = model.addTable("CostIndex", {"Value: expression", "Code: text", "Description: text"});
    index.appendNew({{"CostIndexID", 1201}});
    hook.doAfterUpdate(modelWith({}, {}), model, 1);
    // The check reads the text of the expression, not its value, since the model was given no
    // MeasureItemTitle table to sum. Row 1201 was there and is changed; row 9015 was not and has
    // to be added by the hook.
    EXPECT_EQ(index.findByID(1201).expression(pfnValue), "CSXM:MeasureItemTitle.TechAmount[PID = NULL].SUM");
    EXPECT_TRUE(index.findByID(9015));
}

TEST_F(Before50, PrecisionsOfUnitsReachThe2006Bid)
{
    // Source and targets share this layout, so a difference found after the sync comes from the
    // series or the rows and not from a missing table or field.
    const auto precisionModel = [](const QString& series) {
        const WLXModel model =
            modelWith({"NormDBSeriesID: text", "GrossRateCalcStyle: int", "EstiByMarketRate: bool"},
                      {{pfnNormDBSeriesID, series}, {"GrossRateCalcStyle", 0}, {"EstiByMarketRate", true}});
        model.addTable("PrecisionDict", {"Description: text"});
        model.addTable("QuantityPrecision", {"Unit: text", "PrecisionID: ref PrecisionDict"});
        return model;
    };
    const WLXModel source = precisionModel("DV2006");
    const WLXRecord digits = source.table("PrecisionDict").appendNew({{pfnDescription, "三位小数"}});
    const WLXTable rows = source.table("QuantityPrecision");
    // The target already has "m3". Of these rows "m'" is copied and brings its precision along,
    // "t" is copied although precision 99 exists nowhere, and "m3" is skipped. The target
    // therefore ends with m3, m', t and a single precision.
    rows.appendNew({{pfnUnit, "m'"}, {"PrecisionID", digits.id()}});
    rows.appendNew({{pfnUnit, "t"}, {"PrecisionID", 99}});
    rows.appendNew({{pfnUnit, "m3"}, {"PrecisionID", digits.id()}});
    WLXPropTable(source.table(ptnOption)).setAsInteger("GrossRateCalcStyle", 2);

    for (const char* series : {"DV2006", "DV2018"}) {
        const WLXModel target = precisionModel(series);
        target.table("QuantityPrecision").appendNew({{pfnUnit, "m3"}});
        // The target reaches the sync in two ways, through the service and as an argument, and
        // both must name the same model. It is set before the hook is made.
        service.setSyncTargetModel(target);
        KPFDorvaAfterSyncJobModelToBidPlugin sync(&service);
        sync.doAfterSyncJobModelToBid({}, {}, target, source, {});
        const bool is2006 = QString(series) == "DV2006";
        // A unit that the bid has already is not copied; a row whose precision is unknown adds no precision.
        EXPECT_EQ(valuesOf(target.table("QuantityPrecision").records(), pfnUnit),
                  is2006 ? QStringList({"m3", "m'", "t"}) : QStringList({"m3"}));
        EXPECT_EQ(target.table("PrecisionDict").recordCount(), is2006 ? 1 : 0);
        EXPECT_EQ(WLXPropTable(target.table(ptnOption)).asInteger("GrossRateCalcStyle"), is2006 ? 2 : 0);
    }
    // A bid without precision tables takes no precisions, and still its flags.
    const WLXModel bare =
        modelWith({"NormDBSeriesID: text", "GrossRateCalcStyle: int"}, {{pfnNormDBSeriesID, "DV2006"}});
    service.setSyncTargetModel(bare);
    KPFDorvaAfterSyncJobModelToBidPlugin(&service).doAfterSyncJobModelToBid({}, {}, bare, source, {});
    EXPECT_EQ(WLXPropTable(bare.table(ptnOption)).asInteger("GrossRateCalcStyle"), 2);
}

TEST_F(Before50, ProjectAttributeFileOfTradesThatHaveOne)
{
    KPFDorvaOldJobUpdateCustomProjectAttrFilePlugin files(&p.application, nullptr);
    INormDBInfo* normDB = p.application.normDBList().findNormDB(NormDB::Building2018);
    struct Case
    {
        int estiType;
        int tradeType;
        bool hasFile;
    };
    // Both types count: estimate type 1 has the file for trade type 13 but not for 3, and trade
    // type 13 has none under estimate type 7. An estimate type of -1 finds nothing either.
    for (const Case& c : {Case{1, 13, true}, Case{1, 3, false}, Case{7, 13, false}, Case{-1, 1, false}}) {
        // The path starts with a leftover value because the hook has to clear it when there is no
        // file; a hook that merely returned would leave "stale" and fail the second check.
        QString path = "stale";
        files.doOldJobUpdateCustomProjectAttrFile(
            modelWith({"EstiType: int", "TradeTypeID: int"}, {{pfnEstiType, c.estiType}, {"TradeTypeID", c.tradeType}}),
            normDB, path);
        EXPECT_EQ(path.endsWith("清单计价\\工程概况模板\\建筑工程.WLX"), c.hasFile) << c.estiType << c.tradeType;
        EXPECT_EQ(path.isEmpty(), !c.hasFile);
    }
}

TEST_F(Before50, SeriesRepairsOfUnitProjects)
{
    KPFDorvaAfterJobUpdate_Before50 jobHook(&service);
    // A Hefei 2006 project takes the summary of its tax reform; every other Hefei summary becomes the one that keeps
    // the large machines.
    struct Case
    {
        const char* summary;
        int taxAdjustment;
        const char* summaryAfter;
    };
    // The tax adjustment picks the folder. With 8 the bare name gets "16合肥营改增\" in front and is
    // otherwise kept. With 10 the old folder "x" is replaced by "18合肥增值税改\", and the name changes
    // from deducting the large machines (扣除) to not deducting them (不扣). The short name of the
    // third case matches no rule and stays as it is.
    for (const Case& c : {Case{"合肥通用模板(含工伤保险费、含独立费、扣除大型机械)", 8,
                               "16合肥营改增\\合肥通用模板(含工伤保险费、含独立费、扣除大型机械)"},
                          Case{"x\\合肥通用模板(含工伤保险费、含独立费、扣除大型机械)", 10,
                               "18合肥增值税改\\合肥通用模板(含工伤保险费、含独立费、不扣大型机械)"},
                          Case{"合肥通用模板", 9, "合肥通用模板"}}) {
        const WLXModel model =
            modelWith({"NormDBSeriesID: text", "JobTplName: text", "TaxAdjustID: int", "TaxMethod: int"},
                      {{pfnNormDBSeriesID, "DV2006"},
                       {pfnJobTplName, "合肥市"},
                       {pfnTaxAdjustID, c.taxAdjustment},
                       {pfnTaxMethod, 1}});
        model.addTable(ptnOptionEx, {"SummaryTplFileName: text"}).appendNew({{"SummaryTplFileName", c.summary}});
        // These are numbers of decimals: market prices without tax are kept to one place and
        // resource prices to two, which gives the two different roundings checked below.
        model.addTable(ptnPrecisionOption, {"MarketPreTaxRate: int", "ResRate: int"})
            .appendNew({{pfnMarketPreTaxRate, 1}, {pfnResRate, 2}});
        const WLXTable resources = model.addTable(ptnResource, {"IsModifiedMarketRate: bool", "_MarketRate: float",
                                                                "_MarketPreTaxRate: float", "TaxRatio: float"});
        // Only prices that the user modified are worked on. This one is not marked as modified, so
        // its price stays and it gets no price without tax.
        const WLXRecord kept = resources.appendNew({{"IsModifiedMarketRate", false}, {pfn_MarketRate, 10.0}});
        const WLXRecord moved =
            resources.appendNew({{"IsModifiedMarketRate", true}, {pfn_MarketRate, 11.355}, {pfnTaxRatio, 0.0}});
        jobHook.doAfterJobUpdate(nullptr, model);
        EXPECT_EQ(WLXPropTable(model.table(ptnOptionEx)).asString("SummaryTplFileName"), c.summaryAfter);
        EXPECT_DOUBLE_EQ(kept.asFloat(pfn_MarketRate), 10.0);
        EXPECT_TRUE(kept.isNull(pfn_MarketPreTaxRate));
        // A ratio of 0 counts as 1.
        EXPECT_DOUBLE_EQ(moved.asFloat(pfn_MarketRate), 11.36);
        EXPECT_DOUBLE_EQ(moved.asFloat(pfn_MarketPreTaxRate), 11.4);
    }
}

TEST_F(Before50, BidderDataMovesToTodaysRows)
{
    KPFDorvaAfterBidUpdate_Before50 bidHook(&service);
    // A letter of guarantee (保函) has the code 4 in today's rows. The other kind has no code there,
    // so its row must end up empty and not hold the old wording.
    for (const auto& [surety, code] : {std::pair{"保函", "4"}, {"信用", ""}}) {
        const WLXModel old = WLXModel::create();
        const WLXTable info = old.addTable("BidderInfo", {"Description: text", "Content: text"});
        // The old amount is in units of ten thousand yuan and today's row is in yuan, so 1.5 has
        // to arrive as 15000.
        info.appendNew({{pfnDescription, "投标保证金(万元)"}, {pfnContent, "1.5"}});
        info.appendNew({{pfnDescription, "担保类型"}, {pfnContent, surety}});
        const WLXModel model = modelWith({"NormDBSeriesID: text"}, {{pfnNormDBSeriesID, "DV2009"}});
        const WLXTable view = model.addTable(
            ptnBidderCostView, {"Code: text", "Description: text", "Content: text", "BidderCostViewTypeDictID: int"});
        // This row has the same description as the bidder's deposit and differs only in code and
        // type. It is here to catch a match by description alone, which would write the bidder's
        // amount into it.
        const WLXRecord ownerDeposit = view.appendNew(
            {{pfnCode, "BidDeposit"}, {pfnDescription, "投标保证金(元)"}, {"BidderCostViewTypeDictID", 1}});
        const WLXRecord deposit = view.appendNew(
            {{pfnCode, "BidderDeposit"}, {pfnDescription, "投标保证金(元)"}, {"BidderCostViewTypeDictID", 2}});
        const WLXRecord kind = view.appendNew(
            {{pfnCode, "BidderSuretyKind"}, {pfnDescription, "担保类型"}, {"BidderCostViewTypeDictID", 2}});
        bidHook.doAfterBidUpdate(nullptr, model, KPFBidType::Bidder, old);
        EXPECT_EQ(deposit.asString(pfnContent), "15000");
        EXPECT_TRUE(ownerDeposit.isNull(pfnContent));
        EXPECT_EQ(kind.asString(pfnContent), code);
    }
}

TEST_F(Before50, A2006BidWithoutTheTemplateDictionaryKeepsItsTemplateName)
{
    KPFDorvaAfterBidUpdate_Before50 bidHook(&service);
    const WLXModel model = modelWith({"NormDBSeriesID: text", "JobTplName: text", "JobTplTypeID: text"},
                                     {{pfnNormDBSeriesID, "DV2006"}, {pfnJobTplName, "合肥市建筑工程"}});
    // The option's own template type is empty at the start. The "3" expected there can only come
    // from this unit project node, while the template name, with no dictionary to look it up in,
    // has to stay.
    model.addTable(ptnBidNode, {"NodeType: int", "JobTplTypeID: text"})
        .appendNew({{pfnNodeType, NodeType::UnitProject}, {pfnJobTplTypeID, "3"}});
    bidHook.doAfterBidUpdate(nullptr, model, KPFBidType::Tender, WLXModel::create());
    const WLXPropTable option = model.table(ptnOption);
    EXPECT_EQ(option.asString(pfnJobTplName), "合肥市建筑工程");
    EXPECT_EQ(option.asString(pfnJobTplTypeID), "3");
}

TEST_F(Before50, FilesBefore5923GetTheLabourAdjustmentOfThe2006Series)
{
    // What marks an older file is that its option has no IsBeforeVersion5923 field. In the second
    // case the field exists but holds no value, and that is enough for the file to count as newer.
    for (const bool before5923 : {true, false}) {
        const WLXModel old =
            before5923 ? modelWith({"AdjustLaborRate: float"}, {{"AdjustLaborRate", 1.2}})
                       : modelWith({"IsBeforeVersion5923: bool", "AdjustLaborRate: float"}, {{"AdjustLaborRate", 1.2}});
        const WLXModel model = modelWith({"IsBeforeVersion5923: bool"}, {});
        const WLXTable resources =
            model.addTable(ptnResource, {"Code: text", "Description: text", "CostTypeID: int", "Unit: text",
                                         "_MarketRate: float", "AdjustLaborRate: float", "GUID: text"});
        // The copy takes over the price of 3.5 from this row. The row has no description, so the
        // one expected on the copy is supplied by the hook, with the same _DV2006 ending as the
        // code.
        resources.appendNew({{pfnCode, "AZRGFTZ"}, {pfnCostTypeID, 1}, {pfnUnit, "元"}, {pfn_MarketRate, 3.5}});
        const WLXRecord machineLabour = resources.appendNew({{pfnCode, "JX"}, {pfnCostTypeID, 3}, {pfnUnit, "工日"}});
        hook.doAfterUpdate(old, model, 1);
        const WLXRecord copy = resources.locate(pfnCode, "AZRGFTZ_DV2006");
        ASSERT_EQ(bool(copy), before5923);
        // The labour rate of 1.2 moves from the old option to the machine labour row in both
        // cases; only the copied adjustment row depends on the age of the file.
        EXPECT_DOUBLE_EQ(machineLabour.asFloat("AdjustLaborRate"), 1.2);
        if (copy) {
            EXPECT_EQ(copy.asString(pfnDescription), "安装人工费调整合计_DV2006");
            EXPECT_DOUBLE_EQ(copy.asFloat(pfn_MarketRate), 3.5);
            EXPECT_EQ(copy.asString("GUID").size(), 32);
        }
    }
}

TEST_F(Before50, LinkedResourcesGetTheirPricesWithoutTaxAndTheirResourcesNames)
{
    const WLXModel model = modelWith({"NormDBSeriesID: text"}, {{pfnNormDBSeriesID, "DV2006"}});
    model.addTable(ptnPrecisionOption, {"PreTaxResRate: int"}).appendNew({{"PreTaxResRate", 2}});
    const WLXRecord resource = model.addTable(ptnResource, {"Code: text", "Description: text", "Spec: text"})
                                   .appendNew({{pfnCode, "C01"}, {pfnDescription, "水泥"}, {pfnSpec, "P.O 42.5"}});
    const WLXTable links =
        model.addTable("RelatedResDetail",
                       {"ResID: int", "TaxRatio: float", "_TaxRatio: float", "_MarketRate: float",
                        "_MarketPreTaxRate: float", "IsModifiedMarketRate: bool", "BakCode: text", "BakSpec: text"});
    // The price without tax is the market price times the ratio, 400 × 0.885 = 354. The row names
    // its resource, so the code and specification of that resource are kept in the Bak fields.
    const WLXRecord byRatio =
        links.appendNew({{pfnResID, resource.id()}, {pfnTaxRatio, 0.885}, {pfn_MarketRate, 400.0}});
    // This price was entered by hand, and the row has neither a ratio nor a resource. Its price
    // without tax is the price itself, 390, and there is no code to keep.
    const WLXRecord entered = links.appendNew({{pfn_MarketRate, 390.0}, {"IsModifiedMarketRate", true}});
    hook.doAfterUpdate(modelWith({}, {}), model, 1);
    EXPECT_DOUBLE_EQ(byRatio.asFloat(pfn_MarketPreTaxRate), 354.0);
    EXPECT_EQ(byRatio.asString("BakSpec"), "P.O 42.5");
    EXPECT_EQ(byRatio.asString("BakCode"), "C01");
    EXPECT_DOUBLE_EQ(entered.asFloat(pfn_MarketPreTaxRate), 390.0);
    EXPECT_TRUE(entered.isNull("BakCode"));
}

// A suite of its own, because GoogleTest does not allow TEST and TEST_F in one suite. The fixture
// cannot serve here: its project opens the normal installation, while this test needs one on the
// altered copy.
TEST(Before50Bid, TradeRatiosAreRebuiltOnlyWhenTheyCanBe)
{
    const TestInstallation installation;
    const QByteArray conditions = R"({"name": "CostConditions", "fields": ["TableName: text", "Content: int"],
        "rows": [{"TableName": "HTRQ", "Content": 0}]})";
    // With the contract date condition at 0, the row for HTRQ 0 gives Ratio1=5 and the one for
    // HTRQ 1, with 7, is passed over. The last row names no trade, so it applies to 1003 as well
    // and adds Ratio991=0: a ratio of 0 is written out, unlike one that is absent.
    const QByteArray map = R"({"name": "CostRatioMap", "fields": ["TradeSummaryID: int", "HTRQ: int", "Ratio1: float",
        "Ratio991: float"], "rows": [{"TradeSummaryID": 1003, "HTRQ": 0, "Ratio1": 5}, {"TradeSummaryID": 1003, "HTRQ": 1,
        "Ratio1": 7}, {"HTRQ": 0, "Ratio991": 0}]})";
    TestProject p{Options(NormDB::Building2018), installation.path()};
    struct Case
    {
        QByteArray tables;
        bool hasConditions;
        QStringList ratiosAfter;
    };
    // "Ratio1=9" is in no template row, so it marks ratios that were not rebuilt. That happens
    // when the bid has no table for cost conditions, or when the template has no CostRatioMap.
    for (const Case& c : {Case{conditions + "," + map, true, {"Ratio1=5,Ratio991=0"}},
                          Case{conditions + "," + map, false, {"Ratio1=9"}}, Case{conditions, true, {"Ratio1=9"}}}) {
        installation.write("Regions/Dorva/WLXFiles/CostRatioTemplate.WLX",
                           R"({"format": "WLX", "tables": [)" + c.tables + "]}");
        IKPFUpdateService service(p.application, UpdateKind::Before50);
        KPFDorvaAfterBidUpdate_Before50 hook(&service);
        const WLXModel model = modelWith({"NormDBSeriesID: text"}, {{pfnNormDBSeriesID, "DV2018"}});
        // The bid's table starts empty; the condition that selects the rows comes from the
        // template's own CostConditions table.
        if (c.hasConditions)
            model.addTable(ptnCostConditions, {"TableName: text", "Content: text"});
        const WLXRecord root = model.addTable(ptnBidNode, {"NodeType: int"}).appendNew({{pfnNodeType, NodeType::Bid}});
        const WLXTable ratios =
            model.addTable(ptnTradeCostRatios, {"BidNodeID: int", "TradeSummaryID: int", "CostRatios: text"});
        ratios.appendNew({{pfnBidNodeID, root.id()}, {pfnTradeSummaryID, 1003}, {pfnCostRatios, "Ratio1=9"}});
        hook.doAfterBidUpdate(nullptr, model, KPFBidType::ControlPrice, WLXModel::create());
        EXPECT_EQ(valuesOf(ratios.records(), pfnCostRatios), c.ratiosAfter);
        EXPECT_EQ(ratios.records().first().asInteger(pfnBidNodeID), root.id());
    }
}

TEST_F(Before50, OwnerSuppliedRowsFollowTheirResources)
{
    const QStringList rowFields{"ResID: int", "Output: bool", "Description: text", "Code: text",
                                "Unit: text", "Spec: text",   "PartACode: text",   "OSMMarketRate: float"};
    const WLXModel old = modelWith({}, {});
    // The old layout has one more field, OSMBudgetRate. Its price can reach the converted model
    // only through the hook, which has to find the matching row by description, code, unit and
    // specification.
    old.addTable(ptnOSMRes, rowFields + QStringList{"OSMBudgetRate: float"})
        .appendNew(
            {{pfnDescription, "钢筋"}, {pfnCode, "G1"}, {pfnUnit, "t"}, {pfnSpec, "φ12"}, {"OSMBudgetRate", 3900.0}});
    const WLXModel model = modelWith({}, {});
    const WLXTable resources =
        model.addTable(ptnResource, {"Code: text", "Description: text", "Spec: text", "MarketRate: float",
                                     "IsRefered: bool", "SupplyTypeID: int"});
    // No part of the project refers to this resource, so its supply type goes back from 2 to 1 and
    // the owner-supplied row made for it below is dropped.
    const WLXRecord unused = resources.appendNew({{pfnCode, "A"}, {"IsRefered", false}, {pfnSupplyTypeID, 2}});
    const WLXRecord used =
        resources.appendNew({{pfnCode, "B"}, {pfnDescription, "水泥"}, {pfnMarketRate, 410.0}, {"IsRefered", true}});
    const WLXTable rows = model.addTable(ptnOSMRes, rowFields);
    rows.appendNew({{pfnResID, unused.id()}, {"Output", true}});
    // This row points at a resource in use but is not marked for output, and so it is dropped as
    // well. Together with the row before it, that leaves two of the four rows.
    rows.appendNew({{pfnResID, used.id()}, {"Output", false}, {pfnCode, "gone"}});
    // This row is kept and takes the code "B" of its resource as PartACode. It also gets the one
    // detail row, which ties it to the resource and holds the description and the price, the
    // latter as the text "410".
    const WLXRecord linked = rows.appendNew({{pfnResID, used.id()}, {"Output", true}});
    // There is no resource behind this row, so it gets no detail row. It keeps its own code as
    // PartACode and finds its price of 3900 in the old model's row of the same four texts.
    const WLXRecord priced =
        rows.appendNew({{"Output", true}, {pfnDescription, "钢筋"}, {pfnCode, "G1"}, {pfnUnit, "t"}, {pfnSpec, "φ12"}});
    const WLXTable links = model.addTable(ptnRelatedOSMResDetail,
                                          {"ResID: int", "OSMResID: int", "_Description: text", "_MarketRate: text"});
    hook.doAfterUpdate(old, model, 1);

    EXPECT_EQ(unused.asInteger(pfnSupplyTypeID), 1);
    EXPECT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(linked.asString("PartACode"), "B");
    ASSERT_EQ(links.recordCount(), 1);
    EXPECT_EQ(links[0].asInteger("OSMResID"), linked.id());
    EXPECT_EQ(links[0].asString("_Description"), "水泥");
    EXPECT_EQ(links[0].asString("_MarketRate"), "410");
    EXPECT_DOUBLE_EQ(priced.asFloat("OSMMarketRate"), 3900.0);
    EXPECT_EQ(priced.asString("PartACode"), "G1");
}

// Built without the fixture, like the trade ratio test, because the project has to open the
// altered copy of the installation, and under another suite name for the same reason as there.
TEST(Before50Job, ProjectIndexInformationComesOnlyFromATemplateOfItsEstimateType)
{
    // The series' template replaces what the project held; an estimate type that the installation has no folder for
    // has no template, and the project keeps its rows.
    const TestInstallation installation;
    // The folder after the series is that of the estimate type, here the one for type 1. The file
    // is written before the project opens.
    installation.write("NormLibrary/DV2018/清单计价/工程概况模板/指标信息.WLX", R"({"format": "WLX", "tables": [
        {"name": "ProjectIndexInfo", "fields": ["Description: text"],
         "rows": [{"Description": "建筑面积"}, {"Description": "结构类型"}]}]})");
    TestProject p{Options(NormDB::Building2018), installation.path()};
    IKPFUpdateService service(p.application, UpdateKind::Before50);
    KPFDorvaAfterUpdate_Before50 hook(&service);
    const QStringList entered{"旧指标"};
    for (const auto& [estiType, rows] :
         {std::pair{1, QStringList{"建筑面积", "结构类型"}}, {7, entered}, {-1, entered}}) {
        const WLXModel model = modelWith(
            {"NormDBSeriesID: text", "NormDBID: int", "EstiType: int"},
            {{pfnNormDBSeriesID, "DV2018"}, {pfnNormDBID, int(NormDB::Building2018)}, {pfnEstiType, estiType}});
        model.addTable("ProjectIndexInfo", {"Description: text"}).appendNew({{pfnDescription, entered[0]}});
        // The old model knows only the series. The estimate type and the norm database stand in
        // the converted model alone, so the search for the template has to read them there.
        hook.doAfterUpdate(modelWith({"NormDBSeriesID: text"}, {{pfnNormDBSeriesID, "DV2018"}}), model,
                           int(UpdateModelKind::Job));
        EXPECT_EQ(valuesOf(model.table("ProjectIndexInfo").records(), pfnDescription), rows) << estiType;
    }
}

TEST_F(Before50, ResourcePricesTakeTheRatioTheyWereCalculatedWith)
{
    // Only outside the 2006 and 2009 series and simple value-added tax; a forced budget price moves its own field, a
    // modified market price stays, and the products are kept unrounded.
    struct Case
    {
        const char* series;
        int taxMethod;
        bool changes;
    };
    for (const Case& c :
         {Case{"DV2018", 1, true}, Case{"DV2009", 1, false}, Case{"DV2006", 1, false}, Case{"DV2018", 4, false}}) {
        const WLXModel model = modelWith({"NormDBSeriesID: text", "TaxMethod: int"},
                                         {{pfnNormDBSeriesID, c.series}, {pfnTaxMethod, c.taxMethod}});
        const WLXTable resources =
            model.addTable(ptnResource, {"Code: text", "CalculatedTaxRatio: float", "IsForceModifyBudgetRate: bool",
                                         "__BudgetRate: float", "_BudgetRate: float", "_MarketRate: float",
                                         "IsModifiedMarketRate: bool"});
        // Both prices are multiplied by the ratio: 123.45 × 0.913 = 112.70985 and 130 × 0.913 =
        // 118.69. The expected value is the bare product, so rounding the first to 112.71 would
        // fail the check.
        const WLXRecord plain =
            resources.appendNew({{"CalculatedTaxRatio", 0.913}, {pfn_BudgetRate, 123.45}, {pfn_MarketRate, 130.0}});
        // The forced price in __BudgetRate goes from 50 to 45, while _BudgetRate stays at 100 and
        // does not become 90. The market price was modified by the user and stays at 120 instead
        // of becoming 108.
        const WLXRecord fixed = resources.appendNew({{"CalculatedTaxRatio", 0.9},
                                                     {"IsForceModifyBudgetRate", true},
                                                     {"__BudgetRate", 50.0},
                                                     {pfn_BudgetRate, 100.0},
                                                     {"IsModifiedMarketRate", true},
                                                     {pfn_MarketRate, 120.0}});
        // A ratio of 1 leaves both prices as they are, also in the one case where the hook does
        // change prices.
        const WLXRecord whole =
            resources.appendNew({{"CalculatedTaxRatio", 1.0}, {pfn_BudgetRate, 10.0}, {pfn_MarketRate, 11.0}});
        hook.doAfterUpdate(modelWith({"NormDBSeriesID: text"}, {{pfnNormDBSeriesID, c.series}}), model,
                           int(UpdateModelKind::Job));
        // Each call names the price before and after; the case decides which of the two is
        // expected, so the same seven checks serve for series that change and for those that must
        // not.
        const auto expect = [&](const WLXRecord& resource, const char* field, double before, double after) {
            EXPECT_DOUBLE_EQ(resource.asFloat(field), c.changes ? after : before) << c.series << c.taxMethod << field;
        };
        expect(plain, pfn_BudgetRate, 123.45, 123.45 * 0.913);
        expect(plain, pfn_MarketRate, 130.0, 130.0 * 0.913);
        expect(fixed, "__BudgetRate", 50.0, 45.0);
        expect(fixed, pfn_BudgetRate, 100.0, 100.0);
        expect(fixed, pfn_MarketRate, 120.0, 120.0);
        expect(whole, pfn_BudgetRate, 10.0, 10.0);
        expect(whole, pfn_MarketRate, 11.0, 11.0);
    }
}

TEST_F(Before50, PricesWithoutTaxOfProvisionalAndEvaluationMaterialsOfThe2006Series)
{
    // The provisional price is the price without tax times the ratio, to the fen; the market price without tax takes
    // the price without tax. A table of today's layout, which keeps no price without tax, is left as it is.
    KPFDorvaAfterJobUpdate_Before50 jobHook(&service);
    for (const char* series : {"DV2006", "DV2018"}) {
        for (const bool oldLayout : {true, false}) {
            const WLXModel model = modelWith({"NormDBSeriesID: text"}, {{pfnNormDBSeriesID, series}});
            // Both tables get the same fields. PreTaxRate is what tells the old layout from
            // today's, and it is added only for the old one, which is why its values are set
            // separately further down.
            QStringList fields{"TaxRatio: float", "Rate: float", "MarketPreTaxRate: float"};
            if (oldLayout)
                fields << "PreTaxRate: float";
            const WLXTable provisional = model.addTable(ptnProvisionalResource, fields);
            const WLXTable evaluation = model.addTable(ptnMaterialForEvaluation, fields);
            for (const WLXTable& table : {provisional, evaluation}) {
                // The rate of 1 is a stand-by value that no calculation here produces, so "1"
                // afterwards means that the hooks left the row alone.
                table.appendNew({{pfnTaxRatio, 0.9125}, {pfnRate, 1.0}});
                table.appendNew({{pfnTaxRatio, 1.1}, {pfnRate, 1.0}});
                if (oldLayout) {
                    table[0].setAsFloat("PreTaxRate", 100.0);
                    table[1].setAsFloat("PreTaxRate", 33.333);
                }
            }
            hook.doAfterUpdate(modelWith({"NormDBSeriesID: text"}, {{pfnNormDBSeriesID, series}}), model,
                               int(UpdateModelKind::Job));
            // The two hooks run one after the other on the same model, as the checks below look at
            // what both leave behind together.
            jobHook.doAfterJobUpdate(nullptr, model);
            const bool changes = oldLayout && QString(series) == "DV2006";
            // 100 × 0.9125 = 91.25 needs no rounding; 33.333 × 1.1 = 36.6663 becomes 36.67. The
            // price without tax is copied as it stands, so 33.333 keeps its third decimal in
            // MarketPreTaxRate.
            EXPECT_EQ(valuesOf(provisional.records(), pfnRate),
                      changes ? QStringList({"91.25", "36.67"}) : QStringList({"1", "1"}))
                << series << oldLayout;
            for (const WLXTable& table : {provisional, evaluation}) {
                // Where nothing was changed, the field was never filled in, and valuesOf shows
                // that as an empty text.
                EXPECT_EQ(valuesOf(table.records(), pfnMarketPreTaxRate),
                          changes ? QStringList({"100", "33.333"}) : QStringList({"", ""}))
                    << series << oldLayout << table.name().toStdString();
            }
        }
    }
}

TEST_F(Before50, MaterialsUnderEvaluationTakeTheirResourcesAndSupplyTypes)
{
    // A BQ estimate's evaluated rows take their resource's price and names where their layout keeps them, and the
    // materials their own codes as related codes; owner supply 3 becomes 2. A norm estimate keeps its evaluation data.
    for (const int estiType : {1, 2}) {
        for (const bool oldLayout : {true, false}) {
            const WLXModel model = modelWith({"NormDBSeriesID: text", "EstiType: int"},
                                             {{pfnNormDBSeriesID, "DV2018"}, {pfnEstiType, estiType}});
            const WLXRecord resource =
                model.addTable(ptnResource, {"Code: text", "Description: text", "Spec: text", "MarketRate: float"})
                    .appendNew(
                        {{pfnCode, "C001"}, {pfnDescription, "商品混凝土"}, {pfnSpec, "C30"}, {pfnMarketRate, 465.0}});
            const WLXTable materials =
                model.addTable(ptnPartyEvaluationMaterial, {"Code: text", "SupplyTypeID: int", "RelatedResCode: text"});
            // Supply type 3 has to become 2, and the 1 below it has to stay, for both estimate
            // types; only the related codes depend on the estimate type.
            materials.appendNew({{pfnCode, "P1"}, {pfnSupplyTypeID, 3}});
            materials.appendNew({{pfnCode, "P2"}, {pfnSupplyTypeID, 1}});
            QStringList fields{"ResID: int"};
            // The three fields are the place where the old layout keeps a copy of the resource's
            // price and names. Without them the hook has nowhere to write and must pass over the
            // row.
            if (oldLayout)
                fields << "_MarketRate: float"
                       << "_Description: text"
                       << "_Spec: text";
            // The row holds nothing but the id of its resource, so the texts 商品混凝土 and C30 and the
            // price 465 can only have been fetched through that id.
            const WLXRecord evaluated =
                model.addTable(ptnPartyEvaluationResource, fields).appendNew({{pfnResID, resource.id()}});
            hook.doAfterUpdate(modelWith({"NormDBSeriesID: text"}, {{pfnNormDBSeriesID, "DV2018"}}), model,
                               int(UpdateModelKind::Job));
            const bool isBQ = estiType == 1;
            EXPECT_EQ(valuesOf(materials.records(), pfnSupplyTypeID), QStringList({"2", "1"}));
            EXPECT_EQ(valuesOf(materials.records(), pfnRelatedResCode),
                      isBQ ? QStringList({"P1", "P2"}) : QStringList({"", ""}));
            // Only the old layout has fields to read here. With today's layout the test shows that
            // the update runs through and still handles the materials.
            if (oldLayout) {
                EXPECT_EQ(evaluated.asString("_Description"), isBQ ? "商品混凝土" : "") << estiType;
                EXPECT_EQ(evaluated.asString("_Spec"), isBQ ? "C30" : "");
                EXPECT_EQ(evaluated.asString(pfn_MarketRate), isBQ ? "465" : "");
            }
        }
    }
}
