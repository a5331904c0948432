/*
 * Calls the region's helper functions directly, mostly on projects that were first damaged or
 * given odd input, and checks what they restore, move or leave alone. The ratio helpers work on
 * texts such as "Ratio600=15,Ratio700=11" in the trade rows, while others refill tables from
 * region files or move items between trades. Some cases build a bare model with just the tables a
 * helper reads. Several steps within a test build on the state left by the step before, so their
 * order matters.
 */
#include "Source/CostRatio/Conditions/KPFDorvaCostConditionController.h"
#include "Source/CostRatio/Summary/KPFDorvaSummaryGrid.h"
#include "Source/Entry/Common/KPFDorvaMaterialForEvaluationUtils.h"
#include "Source/Entry/Common/KPFDorvaTemplateTransUtils.h"
#include "Tests/CostRatio/FeeProject.h"

using Trans = KPFDorvaTemplateTransUtils;
using Utils = KPFDorvaUtils;

TEST(RatioHelpers, RebuildRatiosFromWhatIsInUse)
{
    FeeProject p{Options(NormDB::Building2006)};
    const WLXModel model = p.job.model();
    p.loadMeasures();
    // This formula item belongs to no measure, so its 7 must not turn up among the rebuilt ratios.
    p.table(ptnCSXMFormulaEstiItem).appendNew({{pfnCostRatio, 7}});
    // Ratio1210 is still expected below although its dictionary entry is gone.
    p.table(ptnGrossRateTypeDict).findByID(1210).Delete();
    p.table(ptnTradeCostRatios)[0].setIsNull(pfnCostRatios);
    Utils::refreshCostRatios(model);
    const QString ratios = "Ratio600=15,Ratio700=11,Ratio1206=0.5,Ratio1210=1,Ratio1214=0.8,Ratio900=9";
    EXPECT_EQ(p.mainRatios(), ratios);

    // Appends Ratio1200, which equals the three measure ratios together: 0.5 + 1 + 0.8 = 2.3.
    Trans::dealMeasureCostRatio(model, ptnTradeCostRatios);
    EXPECT_EQ(p.mainRatios(), ratios + ",Ratio1200=2.3,Ratio1204=0");
    Trans::addCostWayStyle(model);
    EXPECT_THAT(p.mainRatios(), Mentions("Ratio1200")) << "not without a tax adjustment";
    // With a tax adjustment set, the same call takes the two appended ratios out again, which
    // leaves the text as first rebuilt.
    p.job.option().setAsInteger(pfnTaxAdjustID, 10);
    Trans::addCostWayStyle(model);
    EXPECT_EQ(p.mainRatios(), ratios);

    // Only the first part is usable. A part without an equals sign, one without a value and a name
    // full of quotes must be skipped, and the quotes must not act as part of a filter that matches
    // other rows.
    Utils::refreshCostCondition(model, "ProjectTypeID=2,Bad,FBFS=,x' or 'a'<>'=9");
    EXPECT_EQ(valuesOf(p.table(ptnCostConditions).records(), pfnContent).join(' '), "1 1 1 1 2 1 1 10");
    // A model without any tables must be passed over without an error.
    Utils::refreshCostRatios(WLXModel::create());
}

TEST(RatioHelpers, FullCostTemplatesGoToTheirTrades)
{
    FeeProject p{Options(NormDB::Building2009)};
    const WLXModel guide = WLXModel::create();
    // The lists hold "x" and the id 13, for which no template is offered; both have to be skipped
    // without losing the valid entries beside them.
    const WLXTable offered = guide.addTable(ptnGrossRateTplDict, {"FileName: text", "TradeSummaryIDs: text"});
    offered.appendNew({{pfnFileName, "综合单价.DJ"}});
    offered.appendNew({{pfnFileName, "全费用模板\\综合单价.DJ"}, {pfnTradeSummaryIDs, "1000,x,3000"}});
    const WLXRecord row = guide
                              .addTable(ptnJobTplDict, {"GrossRateTplIDs_QFY: text default '2, x, 13'",
                                                        "BQDefaultGrossRateTpl: ref GrossRateTplDict default 1"})
                              .appendNew({});

    Trans::fillTradeSummary(p.job.model(), RateType::FullCost, row);
    EXPECT_EQ(valuesOf(p.table(ptnTradeSummary).records(), pfnGrossRateTempletID).join(' '), "2 2 3 2 5");
    Trans::DefaultTemplates defaults;
    // The row's own default is template 1, but the list passed in holds just 2, and 2 is the
    // result.
    Trans::getDefaultGrossRate("%1\\清单计价\\%2", p.templates().configurationFolder(), row, {"2"}, defaults);
    EXPECT_EQ(defaults.bqTemplateID, 2);

    // The rate type has to be set first, since it decides whether the file name gets the full-cost
    // folder in front.
    p.job.option().setValue(pfnRateTypeID, RateType::FullCost);
    Trans::updateTeplateName(&p.job);
    EXPECT_EQ(p.table(ptnOptionEx)[0].asString(pfnSummaryTplFileName), "全费用模板\\Dorva省建筑、装饰装修、安装工程");
}

TEST(RepairHelpers, RegionFilesFillTheProjectUnlessFaulty)
{
    const TestInstallation installation;
    FeeProject p{Options(NormDB::Building2018), installation.path()};
    const WLXModel model = p.job.model();
    const auto refresh = [&] {
        Utils::getDBDustTbl(Utils::getSeriesLocation(&p.job), model, false, 1, p.job.mainNormDB());
        Utils::dealAdvancePayment(Utils::getSeriesLocation(&p.job), model, p.job.mainNormDB());
    };
    // The trade name selects the dust rates: this one leads to 0.9 and 80.
    p.table(ptnOptionEx)[0].setAsString(pfnNormTradeName, "建筑(合肥)");
    // A choice already made in the project, which the refill must not reset.
    p.table(ptnAdvancePayment)[0].setAsInteger(pfnProjectTypeID, 2);
    // One project type and one fee type are removed to show that the refill puts missing rows
    // back.
    p.table(ptnProjectType)[0].Delete();
    p.table(ptnGrossRateTypeDict).findByID(991).Delete();
    refresh();
    Utils::doUpdateGrossRateTypeDict(model, &p.application);
    EXPECT_EQ(valuesOf(p.table(ptnDustControl).records(), pfnCostRatio), QStringList({"0.9", "80"}));
    EXPECT_EQ(p.table(ptnProjectType).recordCount(), 3);
    EXPECT_EQ(p.table(ptnAdvancePayment)[0].asInteger(pfnProjectTypeID), 2);
    EXPECT_TRUE(p.table(ptnGrossRateTypeDict).findByID(991));

    const std::string before = snapshot(model);
    // Both files now parse as JSON but hold no tables. The helpers must notice this before they
    // clear anything, or the project would lose its rows.
    for (const char* file : {"Templates/DustControl.WLX", "Templates/AdvancePayment.WLX"})
        installation.write(file, R"({"format": "WLX"})");
    refresh();
    EXPECT_EQ(snapshot(model), before);
}

TEST(RepairHelpers, EvaluationMaterialLosesEveryDetail)
{
    const WLXModel model = WLXModel::create();
    const WLXRecord material = model.addTable(ptnPartyEvaluationMaterial, {}).appendNew({});
    const WLXTable details =
        model.addTable(ptnPartyEvaluationResource, {"PartyEvaluationMaterialID: ref PartyEvaluationMaterial"});
    // Three neighbouring rows belong to the material. A loop that steps on after each deletion
    // would skip one of them, so one remaining row, the other owner's, is the proof.
    for (int owner : {1, 1, 1, 2})
        details.appendNew({{pfnPartyEvaluationMaterialID, owner}});
    KPFDorvaMaterialForEvaluationUtils::deleteDetailResources(material);
    EXPECT_EQ(details.recordCount(), 1);
}

TEST(FeeSummary, SlaveGroupAddsNoHandler)
{
    FeeProject p;
    WLXGridDataSource& source = *p.summary().view().dataSource();
    // A copy of the list from before the call, so that a handler added by the extension would show
    // up as a difference.
    const auto handlers = source.listeners().handlers();
    KPFDorvaSummarySlaveGroupExtension(&p.window()).attachGridEvent(handlers.first());
    EXPECT_EQ(source.listeners().handlers(), handlers);
}

TEST(RepairHelpers, BorrowedNormTakesTheMainTradeUnlessItBringsItsOwn)
{
    // The flag tells whether the item moves to the main trade, 1000, or stays at 3000. The outcome
    // depends on the tax method too: the same borrowed book moves under the default tax of the
    // 2009 series but not under business tax.
    const std::tuple<Options, int, bool> cases[] = {
        {Options(NormDB::Building2018), NormDB::Decoration2018, true},
        {Options(NormDB::Building2006), NormDB::Building2018, false},
        {Options(NormDB::Building2009), NormDB::Installation2009, false},
        {Options(NormDB::Building2009), NormDB::HefeiMunicipal2009, true},
        {Options(NormDB::Building2009).with(TaxMethod::BusinessTax), NormDB::HefeiMunicipal2009, false},
        {Options(NormDB::Building2000).with(PricingMode::Norm), NormDB::Building2009, false},
        {Options(NormDB::Building2000).with(PricingMode::Norm), NormDB::Building2006, true},
    };
    for (const auto& [options, normDB, moves] : cases) {
        FeeProject p{options};
        // Both fields are set before the call, which decides by the item's book and overwrites the
        // trade.
        p.item.setAsInteger(pfnDBID, normDB);
        p.item.setAsInteger(pfnTradeSummaryID, 3000);
        Utils::changeRecordTradeSummaryID(p.item, p.job.model());
        EXPECT_EQ(p.item.asInteger(pfnTradeSummaryID), moves ? 1000 : 3000) << options.normDBID << ' ' << normDB;
    }
}

TEST(RatioHelpers, MeasureRatiosReachTheTradeOnlyWhenThereIsOne)
{
    FeeProject p;
    // The measures must be loaded, because the ratio to carry over is read from their formula
    // items.
    p.loadMeasures();
    const WLXTable trades = p.table(ptnTradeCostRatios);
    // Changes the ratio of measure 1, carries it over and returns Ratio1206 of the first and the
    // fifth trade row.
    const auto carry = [&](double ratio) {
        p.table(ptnCSXMFormulaEstiItem).locate(pfnMeasureItemID, 1).setAsFloat(pfnCostRatio, ratio);
        KPFDorvaCostConditionController::synCSXMRatioToCostRatio(p.job.model(),
                                                                 &p.job.service<IKPFRatioFilesService>());
        return QStringList{ZKRStringObjectList(trades[0].asString(pfnCostRatios)).value("Ratio1206"),
                           ZKRStringObjectList(trades[4].asString(pfnCostRatios)).value("Ratio1206")};
    };
    // The change reaches the project's own trade; the other row keeps 0.5.
    EXPECT_EQ(carry(0.7), (QStringList{"0.7", "0.5"}));
    // A project without a trade leaves alone a trade row that carries no trade either.
    p.job.option().setAsInteger(pfnTradeSummaryID, -1);
    // Project and row now both hold -1. A plain comparison would take them for a match and write
    // 0.9 here, while the first row keeps 0.7 from the earlier call.
    trades[4].setAsInteger(pfnTradeSummaryID, -1);
    EXPECT_EQ(carry(0.9), (QStringList{"0.7", "0.5"}));
}
