/*
 * Drives the After50 update hooks on small models built in memory and checks the rows that they
 * change. A hook works through an update service, which works on the application of a test
 * project. Where a step reads CostRatioTemplate.WLX, the test writes that file into its own copy
 * of the installation; the copy is declared before the project, so that the folder exists before
 * the project opens and until it has closed. Models, tables and records are handles to shared
 * data: a const record taken before the hook runs shows afterwards what the hook wrote.
 */
#include "Host/Features/Upgrade/KPFUpdateService.h"
#include "Source/Upgrade/KPFDorvaAfter50UpdatePlugin.h"
#include "Source/Upgrade/KPFDorvaUpdatePlugin.h"
#include "Tests/Support/TestProject.h"

namespace {

/// A converted model with the option record and the tables a step reads.
WLXModel convertedModel(const QString& series, TaxMethod taxMethod = TaxMethod::GeneralVat)
{
    // The option and the norm item both start at trade 1010, so a test can see whether a step
    // moves the two together. NormDBID stays unset unless a test fills it in, and NormDBSelectID
    // starts at 1 by its default, which is what a later test expects to see reset to 0.
    const WLXModel model = WLXModel::create();
    model
        .addTable(ptnOption, {"NormDBSeriesID: text", "NormDBID: int", "TaxMethod: int", "TaxAdjustID: int default -1",
                              "BQTradeSummaryID: int", "NormDBSelectID: int default 1"})
        .appendNew({{pfnNormDBSeriesID, series}, {pfnTaxMethod, taxMethod}, {pfnBQTradeSummaryID, 1010}});
    model.addTable(ptnFBFXNormItem, {"TradeSummaryID: int"}).appendNew({{pfnTradeSummaryID, 1010}});
    return model;
}

// Answers with empty values throughout, so nothing that a bid hook changes in these tests can have
// come from a bid's path or its stored model.
class BidFile : public IKPFBidDataProvider
{
public:
    QString getProjectFilePath() const override { return {}; }
    QString getBidFilePath() const override { return {}; }
    WLXModel getBidModel() const override { return {}; }
};

// Keeps the series that a job hook hands over, so that a test can read it back. It starts empty,
// so a series found in it was put there by the hook.
struct JobFile : IKPFJobDataProvider
{
    QString getProjectFilePath() const override { return {}; }
    void setNormDBSeriesID(const QString& id) override { series = id; }
    QString normDBSeriesID() const override { return series; }
    QString series;
};

} // namespace

TEST(After50Steps, ASiblingBQDatabaseTakesTheTradesOfTheOtherTwo)
{
    // The province lists ten cost standards and the rail project one trade: the trades of the 2018 and the repair BQ
    // databases follow, once each. Other BQ databases, and a trade that the wizard's guide does not know, merge
    // nothing.
    TestProject p{Options(NormDB::Building2018)};
    // The hook is given the address of the service, and the service the application of the
    // project. Declared in this order, they are destroyed from the hook backwards, and none of
    // them outlives what it was given.
    IKPFUpdateService service(p.application, UpdateKind::After50);
    KPFDorvaAfterJobUpdate_After50 hook(&service);
    JobFile file;
    struct Case
    {
        int bqDB;
        int trade;
        std::vector<int> tradesAfter;
    };
    // BQ database 3012 with trade 1000 keeps its own 5100 in front and gains 1000, 2000 and 3000,
    // then 6100 and 6200. Database 1163 with the same trade, and 3012 with the unknown trade 9999,
    // end with 5100 alone.
    for (const Case& c :
         {Case{3012, 1000, {5100, 1000, 2000, 3000, 6100, 6200}}, Case{1163, 1000, {5100}}, Case{3012, 9999, {5100}}}) {
        const WLXModel model = WLXModel::create();
        model
            .addTable(ptnOption,
                      {"NormDBSeriesID: text", "NormDBID: int", "EstiType: int", "BQDBID: int", "TradeID: int"})
            .appendNew({{pfnNormDBSeriesID, "DV2018"},
                        {pfnNormDBID, int(NormDB::Building2018)},
                        {pfnEstiType, int(KPFEstiType::BQ)},
                        {pfnBQDBID, c.bqDB},
                        {pfnTradeID, c.trade}});
        // BQTradeSummaryID is not among the declared fields because it is the table's own key: the
        // row is created with id 5100, and record.id() returns that number below.
        const WLXTable trades = model.addTable(ptnBQTradeSummary, {"Description: text"});
        trades.appendNew({{pfnBQTradeSummaryID, 5100}, {pfnDescription, "城市轨道交通土建工程"}});
        // The second run must find the merged trades and add none of them again; a merge that only
        // appended would leave each id twice.
        for (int run = 0; run < 2; ++run)
            hook.doAfterJobUpdate(&file, model);
        std::vector<int> ids;
        for (const WLXRecord& trade : trades.records())
            ids.push_back(trade.id());
        EXPECT_EQ(ids, c.tradesAfter) << c.bqDB << ' ' << c.trade;
    }
}

TEST(After50Steps, RailAndRepairSeriesBecomeThe2018Series)
{
    TestProject p{Options(NormDB::Building2018)};
    IKPFUpdateService service(p.application, UpdateKind::After50);
    KPFDorvaAfterUpdate_After50 hook(&service);
    struct Case
    {
        const char* series;
        int kind;
        const char* seriesAfter;
        int tradeAfter;
    };
    // The first two cases show that the series is matched without regard to case, and that only
    // DV2020 moves its trade, from 1010 to 1012, in the option and in the norm item alike. The
    // third runs the same DV2020 model with kind 2, where neither the series nor the trade may
    // change.
    for (const Case& c :
         {Case{"DV2020", 1, "DV2018", 1012}, Case{"dv2021", 1, "DV2018", 1010}, Case{"DV2020", 2, "DV2020", 1010}}) {
        const WLXModel model = convertedModel(c.series);
        // The first model stands for the file before conversion and is only read; the checks look
        // at the second, which the hook changes in place.
        hook.doAfterUpdate(convertedModel(c.series), model, c.kind);
        const WLXPropTable option = model.table(ptnOption);
        EXPECT_EQ(option.asString(pfnNormDBSeriesID), c.seriesAfter) << c.series;
        EXPECT_EQ(option.asInteger(pfnBQTradeSummaryID), c.tradeAfter) << c.series;
        EXPECT_EQ(model.table(ptnFBFXNormItem)[0].asInteger(pfnTradeSummaryID), c.tradeAfter) << c.series;
    }
}

TEST(After50Steps, OnlyTheContractDateConditionTakesTheNodeOfTheFirst)
{
    TestProject p{Options(NormDB::Building2018)};
    IKPFUpdateService service(p.application, UpdateKind::After50);
    KPFDorvaAfterUpdate_After50 hook(&service);
    const WLXModel model = convertedModel("DV2018", TaxMethod::VatShownAsSimple);
    const WLXTable conditions =
        model.addTable(ptnCostConditions, {"TableName: text", "Content: text", "BidNodeID: int"});
    // This is the only row at the start, and node 7 is the value to follow: the hook adds GCSZD
    // and HTRQ, both with content "0", but only HTRQ takes over node 7.
    conditions.appendNew({{pfnTableName, "RatepayingSiteDict"}, {pfnContent, "2"}, {pfnBidNodeID, 7}});
    hook.doAfterUpdate(convertedModel("DV2018", TaxMethod::VatShownAsSimple), model, int(UpdateModelKind::Job));
    const WLXRecord site = conditions.locate(pfnTableName, "GCSZD");
    const WLXRecord contractDate = conditions.locate(pfnTableName, "HTRQ");
    // The checks below read from both records, so the test stops here when either row is absent.
    ASSERT_TRUE(site && contractDate);
    EXPECT_EQ(site.asString(pfnContent), "0");
    EXPECT_TRUE(site.isNull(pfnBidNodeID));
    EXPECT_EQ(contractDate.asString(pfnContent), "0");
    EXPECT_EQ(contractDate.asInteger(pfnBidNodeID), 7);
}

TEST(After50Steps, ReportChoicesOfTheNewSeriesAreDroppedUpToTheirLastVersion)
{
    KPFDorvaForceUpdateFuncDataPlugin_After50 hook;
    // Versions are compared number by number. As text, "6.3000.1.9" would sort after "6.3000.1.12"
    // and its choices would wrongly be kept. A file without a version counts as old, and
    // 6.3000.1.13 is the first of these cases that keeps its choices.
    for (const auto& [version, dropped] :
         {std::pair{"6.3000.1.12", true}, {"", true}, {"6.3000.1.9", true}, {"6.3000.1.13", false}}) {
        const WLXModel model = WLXModel::create();
        const WLXTable nodes = model.addTable(ptnBidNode, {"ReportAttributes: text", "SelectReportIDs: text"});
        // The series is only one part of the attribute text, before the semicolon. The DV2018 node
        // below it is the control: its "5" must survive for each version.
        nodes.appendNew({{"ReportAttributes", "DV2021;封面"}, {"SelectReportIDs", "3,4"}});
        nodes.appendNew({{"ReportAttributes", "DV2018"}, {"SelectReportIDs", "5"}});
        hook.doForceUpdateFuncData(model, version);
        EXPECT_EQ(nodes[0].isNull("SelectReportIDs"), dropped) << version;
        EXPECT_EQ(nodes[1].asString("SelectReportIDs"), "5");
    }
}

TEST(After50Steps, BidRatiosAreRebuiltOnlyWhenTheTemplateCanRebuildThem)
{
    const TestInstallation installation;
    const auto writeTemplate = [&](const QByteArray& tables) {
        installation.write("Regions/Dorva/WLXFiles/CostRatioTemplate.WLX",
                           R"({"format": "WLX", "tables": [)" + tables + "]}");
    };
    // The rows stand in the reverse of the order expected in the bid, and 1012 has no Ratio2, so
    // the test sees both the sorting and what happens to an empty ratio.
    const QByteArray map =
        R"({"name": "CostRatioMap", "fields": ["TradeSummaryID: int", "Ratio1: float", "Ratio2: float"],
        "rows": [{"TradeSummaryID": 1012, "Ratio1": 2}, {"TradeSummaryID": 1003, "Ratio1": 5, "Ratio2": 1.5}]})";
    TestProject p{Options(NormDB::Building2018), installation.path()};
    const BidFile file;
    struct Case
    {
        QByteArray tables;
        bool withRoot;
        QStringList ratiosAfter;
    };
    // "Ratio1=9" matches no template row, so finding it afterwards proves that the old ratios were
    // left alone. With the map and a bid node, 1003 comes out before 1012, and the Ratio2 that
    // 1012 lacks is left out instead of being written as 0. A template without CostRatioMap, or a
    // tree without a bid node, leaves the old row.
    for (const Case& c :
         {Case{map, true, {"Ratio1=5,Ratio2=1.5", "Ratio1=2"}},
          Case{R"({"name": "Other", "fields": ["Code: text"]})", true, {"Ratio1=9"}}, Case{map, false, {"Ratio1=9"}}}) {
        // Each case writes its template before its service and hook are made, so that they start
        // with the tables of this case and not of the one before.
        writeTemplate(c.tables);
        IKPFUpdateService service(p.application, UpdateKind::After50);
        KPFDorvaAfterBidUpdate_After50 hook(&service);
        const WLXModel model = convertedModel("DV2018", TaxMethod::VatShownAsSimple);
        model.addTable(ptnCostConditions, {"TableName: text", "Content: text", "BidNodeID: int"});
        const WLXTable nodes = model.addTable(ptnBidNode, {"NodeType: int"});
        const WLXRecord root = nodes.appendNew({{pfnNodeType, c.withRoot ? NodeType::Bid : NodeType::Building}});
        const WLXTable ratios =
            model.addTable(ptnTradeCostRatios, {"BidNodeID: int", "TradeSummaryID: int", "CostRatios: text"});
        ratios.appendNew({{pfnBidNodeID, root.id()}, {pfnTradeSummaryID, 1003}, {pfnCostRatios, "Ratio1=9"}});
        // The rail trade of a 2020 rail bid moves to its own id whether or not the ratios can be rebuilt.
        model.addTable(ptnBidOption, {"BidClassificationID: text"})
            .appendNew({{pfnBidClassificationID, "Dorva省城市轨道工程工程量清单(2020)"}});
        const WLXTable jobRatios =
            model.addTable(ptnJobTradeCostRatios, {"BidNodeID: int", "TradeSummaryID: int", "CostRatios: text"});
        jobRatios.appendNew({{pfnTradeSummaryID, 1010}});

        hook.doAfterBidUpdate(const_cast<BidFile*>(&file), model, KPFBidType::Bidder, WLXModel::create());
        EXPECT_EQ(valuesOf(ratios.records(), pfnCostRatios), c.ratiosAfter);
        EXPECT_EQ(jobRatios[0].asInteger(pfnTradeSummaryID), 1012);
        // The contract date condition is added in all three cases, also in those where the ratios
        // could not be rebuilt.
        EXPECT_TRUE(model.table(ptnCostConditions).locate(pfnTableName, "HTRQ"));
    }
}

TEST(After50Steps, RailAndRepairBidsAreRebuiltLikeThe2018Series)
{
    // The bid's series alone says that it is priced as the 2018 series, whichever norm database its option names.
    const TestInstallation installation;
    installation.write("Regions/Dorva/WLXFiles/CostRatioTemplate.WLX", R"({"format": "WLX", "tables": [
        {"name": "CostRatioMap", "fields": ["TradeSummaryID: int", "Ratio1: float"],
         "rows": [{"TradeSummaryID": 1012, "Ratio1": 2}, {"TradeSummaryID": 1003, "Ratio1": 5}]}]})");
    TestProject p{Options(NormDB::Building2018), installation.path()};
    IKPFUpdateService service(p.application, UpdateKind::After50);
    KPFDorvaAfterBidUpdate_After50 hook(&service);
    const BidFile file;
    for (const char* series : {"DV2020", "DV2021"}) {
        // The option has a NormDBID field, but convertedModel leaves it unset, so the hook has
        // only the series to go by.
        const WLXModel model = convertedModel(series, TaxMethod::VatShownAsSimple);
        model.addTable(ptnCostConditions, {"TableName: text", "Content: text"});
        const WLXRecord root = model.addTable(ptnBidNode, {"NodeType: int"}).appendNew({{pfnNodeType, NodeType::Bid}});
        const WLXTable ratios =
            model.addTable(ptnTradeCostRatios, {"BidNodeID: int", "TradeSummaryID: int", "CostRatios: text"});
        ratios.appendNew({{pfnBidNodeID, root.id()}, {pfnTradeSummaryID, 1003}, {pfnCostRatios, "Ratio1=9"}});
        hook.doAfterBidUpdate(const_cast<BidFile*>(&file), model, KPFBidType::Bidder, WLXModel::create());
        EXPECT_TRUE(model.table(ptnCostConditions).locate(pfnTableName, "HTRQ")) << series;
        // The bid began with a row for 1003 only. The rebuild replaces its ratios and also adds
        // the row for 1012, because the template has ratios for that trade.
        EXPECT_EQ(valuesOf(ratios.records(), pfnTradeSummaryID), QStringList({"1003", "1012"})) << series;
        EXPECT_EQ(valuesOf(ratios.records(), pfnCostRatios), QStringList({"Ratio1=5", "Ratio1=2"})) << series;
    }
}

TEST(After50Steps, ABidTradeTakesTheRowsOfItsTradeWhoseConditionsHold)
{
    // The bid is in a county town (site 2) and pays the environmental tax: the trade's first row, then its rows of the
    // tax and of county towns, later rows winning; rows of other sites, and a condition the template has no table for,
    // choose nothing.
    const TestInstallation installation;
    // A condition is matched to a column of the map: RatepayingSiteDict to RatepayingSiteID, and
    // HTRQ to the column of the same name. The template also has a table for each of these two,
    // with a row for the chosen content (2 and 1), but none for ProjectTypeDict, which is why that
    // condition has no say.
    installation.write("Regions/Dorva/WLXFiles/CostRatioTemplate.WLX", R"({"format": "WLX", "tables": [
        {"name": "RatepayingSiteDict", "fields": ["Description: text"], "rows": [{"RatepayingSiteDictID": 2}]},
        {"name": "HTRQ", "fields": ["Description: text"], "rows": [{"HTRQID": 1}]},
        {"name": "CostRatioMap", "fields": ["TradeSummaryID: int", "RatepayingSiteID: int", "HTRQ: int",
                                            "Ratio600: float", "Ratio991: float", "Ratio1604: float"], "rows": [
            {"TradeSummaryID": 1000, "Ratio600": 15, "Ratio1604": 0.6},
            {"TradeSummaryID": 1000, "HTRQ": 1, "Ratio991": 0.3},
            {"TradeSummaryID": 1000, "HTRQ": 0, "Ratio991": 0},
            {"TradeSummaryID": 1000, "RatepayingSiteID": 2, "Ratio1604": 0.4},
            {"TradeSummaryID": 1000, "RatepayingSiteID": 3, "Ratio1604": 0.3},
            {"TradeSummaryID": 2000, "RatepayingSiteID": 3, "Ratio600": 14}]}]})");
    TestProject p{Options(NormDB::Building2018), installation.path()};
    IKPFUpdateService service(p.application, UpdateKind::After50);
    KPFDorvaAfterBidUpdate_After50 hook(&service);
    const WLXModel model = convertedModel("DV2018", TaxMethod::VatShownAsSimple);
    const WLXTable conditions = model.addTable(ptnCostConditions, {"TableName: text", "Content: text"});
    conditions.appendNew({{pfnTableName, "RatepayingSiteDict"}, {pfnContent, "2"}});
    conditions.appendNew({{pfnTableName, "HTRQ"}, {pfnContent, "1"}});
    conditions.appendNew({{pfnTableName, "ProjectTypeDict"}, {pfnContent, "3"}});
    model.addTable(ptnBidNode, {"NodeType: int"}).appendNew({{pfnNodeType, NodeType::Bid}});
    const WLXTable ratios =
        model.addTable(ptnTradeCostRatios, {"BidNodeID: int", "TradeSummaryID: int", "CostRatios: text"});
    ratios.appendNew({{pfnTradeSummaryID, 1000}, {pfnCostRatios, "Ratio600=9"}});
    const BidFile file;
    hook.doAfterBidUpdate(const_cast<BidFile*>(&file), model, KPFBidType::Bidder, WLXModel::create());
    // In the order of the province's list, where 2000 comes before 1000; a trade none of whose rows hold gets no
    // ratios.
    EXPECT_EQ(valuesOf(ratios.records(), pfnTradeSummaryID), QStringList({"2000", "1000"}));
    // For trade 1000 the first row gives 600=15 and 1604=0.6, the row for HTRQ 1 adds 991=0.3, and
    // the row for site 2 changes 1604 to 0.4. A ratio keeps the place where it was first set, so
    // 1604 stays ahead of 991 although its final value came last. Trade 2000 has only a row for
    // site 3 and stays empty.
    EXPECT_EQ(valuesOf(ratios.records(), pfnCostRatios), QStringList({"", "Ratio600=15,Ratio1604=0.4,Ratio991=0.3"}));
}

TEST(After50Steps, OnlyOldSeriesGetCustomRatioFiles)
{
    TestProject p{Options(NormDB::Building2018)};
    IKPFUpdateService service(p.application, UpdateKind::After50);
    KPFDorvaQueryCustomRatioFileArrayPlugin hook(&service);
    // The list starts with an entry of the user's own, so a hook that cleared the list or added to
    // it would show in the size, and one that replaced the entry would show in the path.
    std::vector<KPFRatioFile> files{{"mine", "mine.WLX"}};
    for (const int kind : {1, 2})
        hook.doQueryCustomRatioFileArray(p.job.model(), {}, files, kind);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, "mine.WLX");
    // A 2006 unit project whose norm database the catalogue does not know keeps the list too.
    hook.doQueryCustomRatioFileArray(convertedModel("DV2006"), {}, files, 1);
    EXPECT_EQ(files.size(), 1u);
}

TEST(After50Steps, UnitProjectsGetTheirCostStandardAndReviewDate)
{
    const TestInstallation installation;
    installation.write("Regions/Dorva/WLXFiles/CostRatioTemplate.WLX", R"({"format": "WLX", "tables": [
        {"name": "ProjectCostStandard", "fields": ["NormDBID: text"], "rows": [{"ProjectCostStandardID": 31, "NormDBID": "3126"}]}]})");
    TestProject p{Options(NormDB::Building2018), installation.path()};
    IKPFUpdateService service(p.application, UpdateKind::After50);
    KPFDorvaAfterJobUpdate_After50 hook(&service);
    JobFile provider;
    struct Case
    {
        int normDB;
        int standard;
        int standardAfter;
    };
    // Under norm database 2921, standard 1 becomes 22 and 3 becomes 24, while 2 stays. Database
    // 3126 takes 31 from the template's row, whose NormDBID is text although the option keeps a
    // number. Database 597 has neither a rule nor a row, and its 1 stays.
    for (const Case& c : {Case{2921, 1, 22}, Case{2921, 3, 24}, Case{2921, 2, 2}, Case{3126, 1, 31}, Case{597, 1, 1}}) {
        const WLXModel model = convertedModel("DV2018");
        WLXPropTable(model.table(ptnOption)).setAsInteger(pfnNormDBID, c.normDB);
        model.addTable(ptnCostConditions, {"TableName: text", "Content: int"})
            .appendNew({{pfnTableName, "ProjectCostStandard"}, {pfnContent, c.standard}});
        const WLXTable info =
            model.addTable(ptnProjectInfo, {"ProjectInfoTitleID: int", "Code: text", "Description: text",
                                            "IsProtected: bool", "IsBelongToBid: bool", "Type: int", "Required: bool"});
        // The result of the first run is the input of the second: 22, 24 and 31 must not be
        // translated again, and the project information must not get a second review date.
        for (int run = 0; run < 2; ++run)
            hook.doAfterJobUpdate(&provider, model);
        EXPECT_EQ(model.table(ptnCostConditions)[0].asInteger(pfnContent), c.standardAfter) << c.normDB;
        EXPECT_EQ(provider.series, "DV2018");
        // An older file's norm-database selection is reset; the review date is added once.
        EXPECT_EQ(WLXPropTable(model.table(ptnOption)).asInteger(pfnNormDBSelectID), 0);
        EXPECT_EQ(info.recordCount(), 1);
    }
}
