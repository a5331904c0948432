/*
 * Runs the bid's summary windows and the classes behind them on projects built inside the test,
 * then checks the model, the shown text or the chosen layout file. Window tests open a window over
 * a TestProject and work its grids through KPFGridDriver; the others call the ratio, layout or
 * plugin code directly. A test that needs a dialog hands its script to p.prompt first, because the
 * press on the window's button runs that script before it returns. Prices are compared with what
 * the unit projects themselves report, so the grids are held to the model and not to fixed sums.
 */
#include "Host/Base/KPFUserActionLog.h"
#include "Host/Engine/WLXPersistent.h"
#include "Host/Features/Job/KPFBidCostAnalysis.h"
#include "Host/Project/KPFProjectFactory.h"
#include "Host/Screens/Bid/KPFBidSummaryWindow.h"
#include "Host/UI/ZKRFrameExtension.h"
#include "Tests/CostRatio/FeeProject.h"
#include "Workbench/Kit/KPFJobBuilder.h"

namespace {

/// The bid's summary window, shown.
struct BidSummary
{
    // The window is built on the project's bid and UI facade, so the TestProject has to be
    // declared before this object and outlive it.
    explicit BidSummary(TestProject& p) : window(*p.bid, p.application.uiFacade())
    {
        window.rootFrame()->resize(1060, 740);
        window.rootFrame()->show();
        settle();
    }

    KPFGridDriver conditions()
    {
        return KPFGridDriver::at(window, KPFBidFrameURLUtils::bidCostConditionGridFrameURL());
    }
    KPFGridDriver analysis() { return KPFGridDriver::at(window, KPFBidFrameURLUtils::bidCostAnalysisGridFrameURL()); }

    KPFBidSummaryWindow window;
};

// Finds the trade's row by its name, follows its reference to the fee template and reads the ratio
// from the template's nested line of the given type. It therefore shows what the template holds,
// not the ratio text kept in ptnTradeCostRatios.
double ratioOf(const IKPFJobService& job, const QString& trade, int type)
{
    const WLXRecord grossRate =
        job.model().table(ptnTradeSummary).locate(pfnDescription, trade).masterRecord(pfnGrossRateTempletID);
    return grossRate.asTable(pfnTempletDetail).locate(pfnGrossRateTypeID, type).asFloat(pfnCostRatio);
}

} // namespace

TEST(BidSummary, UnifiedRatioRepricesEveryUnitProjectOfTheTrade)
{
    TestProject p{"2018"};
    IKPFJobService& building = *p.bid->jobs().at(0);
    IKPFJobService& decoration = *p.bid->jobs().at(1);
    // Both totals are taken before the dialog runs; the comparisons after it need the old prices.
    const double buildingTotal = building.total();
    const double decorationTotal = decoration.total();
    BidSummary summary(p);
    ASSERT_EQ(summary.analysis().rowCount(), 4) << "two unit projects and a total for each of their trades";

    // The script types 30 for the management fee of one trade and confirms. It has to be
    // registered before the press below, and it captures by reference, which holds because it runs
    // while this scope is alive.
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver ratios = KPFGridDriver::in(dialog);
        ratios.type(ratios.row("民用建筑"), "管理费", "30");
        press(dialog, "确定");
    });
    press(*summary.window.rootFrame(), "统一设置费率");

    EXPECT_EQ(ratioOf(building, "民用建筑", 600), 30);
    EXPECT_EQ(ratioOf(decoration, "民用建筑", 600), 30) << "the trade is set in every unit project";
    EXPECT_GT(building.total(), buildingTotal);
    EXPECT_EQ(decoration.total(), decorationTotal) << "nothing there is priced by the trade";
    EXPECT_DOUBLE_EQ(p.bid->total(), building.total() + decoration.total());
    // The trade has one unit project behind its total, so the total row must name the same trade
    // as row 0 and show that project's price, written with two decimals.
    KPFGridDriver analysis = summary.analysis();
    const int total = analysis.row("专业合计");
    EXPECT_EQ(analysis.text(total, "取费专业"), analysis.text(0, "取费专业"));
    EXPECT_EQ(analysis.text(total, "工程造价"), QString::number(building.total(), 'f', 2));
}

TEST(BidSummary, UnifiedRatiosAreLaidOutByTheRegionsFileForTheKindOfBidElseByTheHosts)
{
    TestProject p{"2018"};
    const QString file = KPFUnifiedRatios(*p.bid).gridSettingFile();
    EXPECT_THAT(file, Mentions("统一设置费率")) << file.toStdString();
    EXPECT_TRUE(fileExists(file));

    // This project gets an installation of its own, so a file can be deleted without touching the
    // one the first half reads.
    const TestInstallation installation;
    TestProject bare{Options(NormDB::Building2018), installation.path()};
    const QString regions = KPFUnifiedRatios(*bare.bid).gridSettingFile();
    // The path is asked for before the deletion, since afterwards the answer is the host's file.
    // remove() gets it relative to the installation with forward slashes; the copy is needed
    // because QString::remove edits in place and regions is const.
    installation.remove(QString(regions).remove(0, installation.path().size()).replace('\\', '/'));
    EXPECT_EQ(KPFUnifiedRatios(*bare.bid).gridSettingFile(),
              KPFInstallPathUtils::getHostWLFPath(bare.bid->context()) + "UnifiedRatios.WLF");
}

// Tries a number written in words, a negative one and one with seven decimals. The cell must fall
// back to 15 after each, with one message per entry.
TEST(BidSummary, BadRatioIsRefusedAndChangesNothing)
{
    TestProject p{"2018"};
    BidSummary summary(p);
    const std::string before = snapshot(p.bid->jobs().at(0)->model());
    QStringList shown;
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver ratios = KPFGridDriver::in(dialog);
        const int row = ratios.row("民用建筑");
        for (const char* typed : {"二十", "-5", "12.1234567"}) {
            ratios.type(row, "管理费", typed);
            // Read inside the loop, so that each refusal is seen to restore the cell and not just
            // the last one.
            shown << ratios.text(row, "管理费");
        }
        // The dialog is confirmed rather than cancelled: the equal snapshots then show that
        // refused entries are not applied either.
        press(dialog, "确定");
    });
    press(*summary.window.rootFrame(), "统一设置费率");
    EXPECT_EQ(p.prompt.takeMessages().size(), 3);
    EXPECT_EQ(shown, QStringList({"15", "15", "15"}));
    EXPECT_EQ(snapshot(p.bid->jobs().at(0)->model()), before);
}

TEST(BidCostConditions, WayOfAnImportedBidStaysAndEveryChangeIsLogged)
{
    TestProject p{Options(NormDB::Building2018).with(TaxMethod::VatShownAsSimple)};
    BidSummary summary(p);
    KPFGridDriver conditions = summary.conditions();
    const int way = conditions.row("取费方式");
    EXPECT_TRUE(conditions.isEditable(way, "内容"));
    EXPECT_TRUE(conditions.isEditable(0, "内容"));

    // Emptied after the window has opened, so the single entry expected below can only come from
    // the choice.
    KPFUserActionLogUtils::clear();
    conditions.choose(way, "内容", "全费用");
    ASSERT_EQ(KPFUserActionLogUtils::entries().size(), 1u);
    EXPECT_THAT(KPFUserActionLogUtils::entries().back().content.value(pfnRateTypeID).toString(), Mentions("全费用"));
    EXPECT_EQ(p.bid->option().asInteger(pfnRateTypeID), int(RateType::FullCost)) << "the choice reaches the options";

    // The flag is set while the window is open, and the same driver must see the row locked
    // without reopening it.
    p.bid->bidOption().setAsBoolean(pfnIsImportBidFile, true);
    EXPECT_FALSE(conditions.isEditable(way, "内容"));
    // Picks a row other than the way's, 1 if the way is in row 0 and otherwise 0, to show that the
    // lock does not cover the whole column.
    EXPECT_TRUE(conditions.isEditable(way == 0 ? 1 : 0, "内容"));
}

TEST(BidCostConditions, NarrowColumnsOnlyForThe2006Series)
{
    // The first pair spells out its type because the list's element type is deduced from it; a
    // bare brace list alone gives nothing to deduce from.
    for (const auto& [normDB, width] : {std::pair{NormDB::Building2006, 78}, {NormDB::Building2018, 150}}) {
        TestProject p{Options(normDB)};
        BidSummary summary(p);
        EXPECT_EQ(summary.conditions().view().dataSource()->gridSetting()->colSettings().at(1).width, width);
    }
}

TEST(BidCostAnalysis, LayoutIsTheRegionsByRoleEstimateAndRules)
{
    struct Case
    {
        Options options;
        int series;
        int bqFile;
        // Path below the region's layout folder, compared character by character, slashes
        // included. Empty means that the host's own file is expected.
        const char* file;
    };
    const Options bq(NormDB::Building2018);
    // clang-format off
    const std::vector<Case> cases = {
        {bq, 4, 2, "Bid\\QMRH_lookbidcost_18BQ_RegionType3.WLF"},
        {bq, 4, 1, ""},
        {bq, 1, 0, "Bid\\QMRH_lookbidcost_2006.WLF"},
        {bq, 0, 0, "Bid\\QMRH_lookbidcost.WLF"},
        {Options(bq).with(ProductRole::Reviewer), 4, 2, "Bid\\RQZ_lookbidcost.WLF"},
        {Options(NormDB::Building2000).with(PricingMode::Norm), 0, 0, "Bid/Lookbidcost_2000.WLF"},
        {Options(NormDB::Building2006).with(PricingMode::Norm), 0, 0, "Bid\\NormEsti_lookbidcost.WLF"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new project per case keeps the codes of one case out of the next. They are written
        // before the layout is asked for: with series 4, file code 2 gives the region's 18BQ file,
        // while code 1 gives the host's.
        TestProject p{c.options};
        const WLXPropTable values = p.bid->model().table(ptnProjectValues);
        values.setAsInteger("BidSeriesCode", c.series);
        values.setAsInteger("BQFileCode", c.bqFile);
        const QString folder = KPFInstallPathUtils::getRegionWLFPath(p.application);
        const QString file = KPFBidCostAnalysis(*p.bid).gridSettingFile();
        // Tests the first character, not the pointer, so "" selects the host's path.
        EXPECT_EQ(file, *c.file ? folder + c.file
                                : KPFInstallPathUtils::getHostWLFPath(p.application) + "BidCostAnalysis.WLF")
            << c.file << " an empty answer leaves the host's own layout";
    }
}

TEST(BidCostConditions, WayGoesBackIntoTheOptionsOnlyWhereTheFullCostWayApplied)
{
    for (const auto& [tax, copied] : {std::pair{TaxMethod::VatShownAsSimple, true}, {TaxMethod::GeneralVat, false}}) {
        TestProject p{Options(NormDB::Building2018).with(tax)};
        const WLXTable conditions = p.bid->model().table(ptnCostConditions);
        WLXRecord way = conditions.locate(pfnTableName, ptnCostRatioWayDict);
        // The conditions may lack this row, so it is added when the lookup finds nothing.
        if (!way)
            way = conditions.appendNew({{pfnTableName, ptnCostRatioWayDict}});
        way.setAsInteger(pfnContent, int(RateType::FullCost));
        // The options start from a different way than the conditions, otherwise a copy could not
        // be told from no copy.
        p.bid->option().setAsInteger(pfnRateTypeID, int(RateType::Standard));
        p.bid->plugin<IKPFBidCostRatioServicePlugin>().call(&IKPFAfterApplyModifyToBidPlugin::doAfterApplyModifyToBid,
                                                            p.bid->model(), WLXModel(), 0, true);
        EXPECT_EQ(p.bid->option().asInteger(pfnRateTypeID), int(copied ? RateType::FullCost : RateType::Standard));
    }
}

TEST(BidSummary, BuildingAnalysisShowsItsOwnUnitProjectsAsTheyArePriced)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord annex = p.bid->addBuilding("附属楼");
    IKPFJobService& garage = p.bid->addUnitProject(
        annex, "车库", KPFProjectFactory::newJobModel(p.application, Options(NormDB::Building2018)));
    // The norm item takes 1 of a material priced 400 for each of its 10 units, which makes 4000.
    // The total must exceed that bound below.
    KPFJobBuilder builder(garage);
    builder.resource("C", CostType::Material, 400);
    builder.bqItem("010401001001", 10);
    builder.customNormItem("1", 10);
    builder.detail("C", 1);

    KPFBuildingSummaryWindow window(*p.bid, annex, p.application.uiFacade());
    window.rootFrame()->resize(900, 400);
    window.rootFrame()->show();
    settle();
    KPFGridDriver analysis = KPFGridDriver::at(window, KPFBidFrameURLUtils::buildingCostAnalysisGridFrameURL());
    ASSERT_EQ(analysis.rowCount(), 2) << "the garage and its trade's total, not the first building's unit project";
    EXPECT_EQ(analysis.text(0, "单位工程"), "车库");
    EXPECT_EQ(analysis.text(1, "工程造价"), analysis.text(0, "工程造价"));
    EXPECT_EQ(analysis.text(0, "工程造价"), QString::number(garage.total(), 'f', 2));
    EXPECT_GT(garage.total(), 4000);
    ZKRFrame* frame = window.getFrameByURL(KPFBidFrameURLUtils::buildingCostAnalysisGridFrameURL());
    EXPECT_FALSE(frame->getActionContainer()->find("UnifiedCostRatios")) << "ratios are set for the whole bid";
}

TEST(BidSummary, TaxRatioAdjustmentLeavesTheRibbonUnderThe2000_2009And2021Rules)
{
    // The 2006 series keeps the action although 2000 and 2009 on either side lose it, so the rule
    // is not a range of years.
    const std::pair<int, bool> cases[] = {{NormDB::Building2018, true},
                                          {NormDB::RepairBuilding2021, false},
                                          {NormDB::Building2009, false},
                                          {NormDB::Building2000, false},
                                          {NormDB::Building2006, true}};
    for (const auto& [normDBID, kept] : cases) {
        TestProject p{Options(normDBID)};
        BidSummary summary(p);
        ZKRFrame* workspace = summary.window.getFrameByURL(KPFBidFrameURLUtils::bidSumWorkSpaceFrameURL());
        ASSERT_TRUE(workspace && workspace->getToolBar());
        // The host's ribbon, as the region leaves it; a toolbar without the action asks nothing of it.
        EXPECT_EQ(workspace->getToolBar()->hasActionInGroup("VDQ_TaxAdjust", acAdjustTaxRatio), kept) << normDBID;
        // Passes when the call returns: the extension has to cope with a null toolbar.
        workspace->getFrameExtension()->customizeToolBar(nullptr);
    }
}

TEST(BidSummary, UnifiedRatiosShowWhatTheUnitProjectsAgreeOnAndLeaveOutTradesThatDoNotPriceThem)
{
    // Two unit projects of a 2006 bid: the second is priced as decoration, its civil-building ratios set apart.
    TestProject p{Options(NormDB::Building2006)};
    // A clone starts with the same ratios and trade IDs, so the differences found below come only
    // from the entries set here, and civil is valid in both models.
    const WLXModel copy = WLXModelPersistent::clone(p.job.model());
    IKPFJobService& decoration = p.bid->addUnitProject(p.job.bidNode().masterRecord(pfnPID), "装饰工程", copy);
    const int civil = p.job.option().asInteger(pfnTradeSummaryID);
    decoration.option().setValue(pfnTradeSummaryID,
                                 decoration.model().table(ptnTradeSummary).locate(pfnDescription, "装饰装修工程").id());
    for (const char* entry : {"Ratio1206=0.9", "Ratio700=13"})
        KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(decoration.model().table(ptnTradeCostRatios), civil, entry);

    const auto unified = [&] {
        const WLXModel model = KPFUnifiedRatios(*p.bid).build();
        return model.table(ptnUnifiedRatios).locate(pfnTradeName, "民用建筑");
    };
    WLXRecord row = unified();
    // The second project holds 0.9 here, yet the first one's 0.5 is shown. Its 13 for Ratio700
    // does count, and the disagreement leaves that cell null; Ratio600 was not touched, so both
    // agree on 15.
    EXPECT_EQ(row.asFloat("Ratio1206"), 0.5) << "the decoration project's civil ratio is not compared";
    EXPECT_TRUE(row.isNull("Ratio700")) << "overhead and profit are compared in every trade";
    EXPECT_EQ(row.asFloat("Ratio600"), 15);

    // Outside the 2006 series every trade of every unit project counts.
    TestProject later{"2018"};
    IKPFJobService& second = *later.bid->jobs().at(1);
    const int trade = second.model().table(ptnTradeSummary).locate(pfnDescription, "民用建筑").id();
    KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(second.model().table(ptnTradeCostRatios), trade,
                                                       "Ratio1206=0.9");
    const WLXModel model = KPFUnifiedRatios(*later.bid).build();
    row = model.table(ptnUnifiedRatios).locate(pfnTradeName, "民用建筑");
    // Here the 0.9 is compared and differs from the first project's ratio, so the cell is null,
    // while the untouched Ratio600 still has a value.
    EXPECT_TRUE(row.isNull("Ratio1206"));
    EXPECT_FALSE(row.isNull("Ratio600"));

    // Applying the unified ratios unchanged leaves the unit projects that differ as they were.
    KPFUnifiedRatios(*later.bid).apply(model);
    // A null cell in the applied model must not overwrite the project's own 0.9.
    EXPECT_THAT(second.model().table(ptnTradeCostRatios).locate(pfnTradeSummaryID, trade).asString(pfnCostRatios),
                Mentions("Ratio1206=0.9"));
}
