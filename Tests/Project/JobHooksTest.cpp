// The job project's hooks, asked through the host's lists the way its features ask them.

#include "Host/Features/Excel/TVNExcelModel.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Tests/Support/TestProject.h"

using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

// The hook type is deduced from the member pointer, so a caller names only the plugin list, and
// that only when it is not the job project's. Arguments are forwarded, so a variable passed as an
// lvalue can be changed by the hook and read by the test afterwards. Only operations returning
// void fit this signature; a hook that returns its answer has to be called through hooks<>(), as
// doCleanUp is below.
template<class Plugin = IKPFJobProjectServicePlugin, class Hook, class... Parameters, class... Arguments>
void ask(IKPFJobService& job, void (Hook::*operation)(Parameters...), Arguments&&... arguments)
{
    job.plugin<Plugin>().call(operation, std::forward<Arguments>(arguments)...);
}

// Builds a model whose single option row holds just the tax method, which is enough to tell the
// paste hook where resources come from.
WLXModel optionModel(TaxMethod method)
{
    const WLXModel model = WLXModel::create();
    model.addTable(ptnOption, {"TaxMethod: int"}).appendNew({{pfnTaxMethod, int(method)}});
    return model;
}

} // namespace

TEST(JobProject, RegistersTheClipboardPreparationOnlyForBQPricing)
{
    TestProject bq{Options(NormDB::Building2006)};
    TestProject norm{Options(NormDB::Building2006).with(PricingMode::Norm)};
    // The two totals differ by the one hook that depends on the pricing mode. Registering or
    // dropping a hook for both modes shifts both numbers.
    EXPECT_EQ(bq.job.plugin<IKPFJobProjectServicePlugin>().hookCount(), 31);
    EXPECT_EQ(norm.job.plugin<IKPFJobProjectServicePlugin>().hookCount(), 30);
}

TEST(JobProject, SmallAnswersFollowTheSeries)
{
    TestProject p2006{Options(NormDB::Building2006).with(TaxMethod::BusinessTax)};
    TestProject p2009{Options(NormDB::Building2009)};
    TestProject p2018{Options(NormDB::Building2018).with(TaxMethod::SimpleVat)};
    // Each call starts from 7. The 2009 project is expected to give 7 back, meaning the argument
    // comes out unchanged, while the other two must replace it with 2.
    for (const auto& [project, expected] : {std::pair{&p2006, 2}, std::pair{&p2009, 7}, std::pair{&p2018, 2}}) {
        int taxMethod = 7;
        ask(project->job, &IKPFCustomTaxMethodPlugin::doCustomTaxMethod, taxMethod);
        EXPECT_EQ(taxMethod, expected);
    }
    // isMain starts as true, so C00001-1 is the case that proves the hook writes an answer. The
    // suffix alone does not decide it: 主材-1 ends the same way and stays true, as does C00001
    // without a suffix.
    for (const auto& [code, expected] : {std::pair{"C00001-1", false}, std::pair{"主材-1", true}, {"C00001", true}}) {
        bool isMain = true;
        ask(p2018.job, &IKPFIsZHDJFXNormMainMaterailByCodePlugin::doIsMainMaterialByCode, QString(code), isMain);
        EXPECT_EQ(isMain, expected) << code;
    }
    QString pattern;
    ask(p2018.job, &IKPFBQItemRegExprPlugin::doBQItemRegExpr, pattern);
    EXPECT_EQ(pattern, "^ZB[0-9]{12}");
}

TEST(JobProject, TaxAdjustStatusBarNamesTheTemplateKind)
{
    TestProject hefei{Options(NormDB::Building2006).fromTemplate("合肥建筑工程").with(TaxMethod::GeneralVat)};
    // Names and values are parallel lists: the hook appends a name after a semicolon and its value
    // at the same position, so TaxMethod goes with 1 and JobTplType with 2.
    QString fields = "TaxMethod";
    QList<int> values{1};
    ask(hefei.job, &IKPFCustomTaxAdjustStatusBarPlugin::doCustomTaxAdjustStatusBar, fields, values);
    EXPECT_EQ(fields, "TaxMethod;JobTplType");
    EXPECT_THAT(values, ElementsAre(1, 2));
    // The status bar names the adjustment of that kind of template; adjusted by the province's document, kind 1.
    EXPECT_THAT(KPFStatusBarUtils::jobInfo(hefei.job), testing::Contains("调价文件：2018年 合肥市增值税税率调整"));
    // The option is changed on the same open project, so the second call of jobInfo must read the
    // current adjustment and not repeat the first answer.
    hefei.job.option().setAsInteger(pfnTaxAdjustID, 8);
    EXPECT_THAT(KPFStatusBarUtils::jobInfo(hefei.job),
                testing::Contains("调价文件：建标〔2016〕63号 营业税改征增值税调整"));

    // The newer series name none.
    TestProject p{Options(NormDB::Building2018).with(TaxMethod::GeneralVat)};
    // Only the prefix is compared, so a line naming any adjustment at all fails the test.
    for (const QString& text : KPFStatusBarUtils::jobInfo(p.job))
        EXPECT_FALSE(text.startsWith("调价文件")) << text.toStdString();
}

TEST(JobProject, TheCostStandardFollowsTheTradeAndMissingTablesSkipTheStep)
{
    TestProject p{Options(NormDB::Building2006)};
    // The row is added only if the project does not already carry it, so the step below has a
    // condition to fill in either case.
    WLXRecord standard = p.table(ptnCostConditions).locate("TableName", "ProjectCostStandard");
    if (!standard)
        standard = p.table(ptnCostConditions).appendNew({{"TableName", "ProjectCostStandard"}});
    // Zeroed first, so that the trade's id found afterwards can only have been written during the
    // hook call.
    standard.setAsInteger(pfnContent, 0);
    ask(p.job, &IKPFBeforeinitTradeCostRatiosTblPlugin::doBeforeInitTradeCostRatiosTbl, p.job.model());
    const WLXRecord trade =
        p.table(ptnTradeCostRatios).locate(pfnTradeSummaryID, p.job.option().value(pfnTradeSummaryID));
    // Stops here if the project's trade has no ratio row, since the next check reads that row's
    // id.
    ASSERT_TRUE(trade);
    EXPECT_EQ(standard.asInteger(pfnContent), trade.id()) << "the cost standard points at the project's trade";

    // Neither the cost standard's condition, nor the party's evaluation materials, nor trade ratios exist here.
    const WLXModel bare = WLXModel::create();
    // Clearing the conditions takes away the row that the first half relied on, and the bare model
    // has no tables at all, so both lookups of the step come up empty.
    p.table(ptnCostConditions).clear();
    EXPECT_NO_THROW(ask(p.job, &IKPFBeforeinitTradeCostRatiosTblPlugin::doBeforeInitTradeCostRatiosTbl, bare));
    EXPECT_NO_THROW(ask(
        p.job, &IKPFAfterPopulateCostRatiosSettingTempModelPlugin::doAfterPopulateCostRatiosSettingTempModel, bare));
    // doCleanUp answers by its return value, so each registered hook is called directly. With
    // empty models each of them must return false.
    for (IKPFSaveOnlyBQItemPlugin* hook : p.job.plugin<IKPFJobProjectServicePlugin>().hooks<IKPFSaveOnlyBQItemPlugin>())
        EXPECT_FALSE(hook->doCleanUp(bare, bare, 0));
}

// Adjust-cost factor of a 2006 value-added-tax resource: the factor is the market price without tax over the
// original market price.
//
//  original  without tax  factor before  factor after
//    100        110          null           1.1
//    100        110          1.1            1.1    (nothing written)
//    100        100          null           null   (a factor of 1 is no factor)
//    100         80          1.1            0.8
//      0         50          2              0
//    200          0          1.5            0
TEST(JobProject, AdjustCostFactorOf2006VatResources)
{
    TestProject p{Options(NormDB::Building2006)};
    struct Case
    {
        double original, withoutTax;
        // An empty optional stands for a null field, both in what is set up and in what is
        // expected.
        std::optional<double> before, after;
    };
    for (const Case& c : {Case{100, 110, {}, 1.1}, Case{100, 110, 1.1, 1.1}, Case{100, 100, {}, {}},
                          Case{100, 80, 1.1, 0.8}, Case{0, 50, 2, 0}, Case{200, 0, 1.5, 0}}) {
        // The code is built from the current number of resources, which grows with every case, so
        // the codes do not collide within the shared project.
        const WLXRecord resource =
            p.add.resource(QString("R%1").arg(p.table(ptnResource).recordCount()), CostType::Material, 100);
        resource.setAsFloat(pfnOriginalMarketRate, c.original);
        resource.setAsFloat(pfnMarketPreTaxRate, c.withoutTax);
        // Null is written explicitly when the case has no earlier factor, so a default given to
        // the new resource cannot influence the result.
        resource.setValue(pfnFactor, c.before ? WLXValue(*c.before) : WLXValue());
        bool handled = false;
        ask(p.job, &IKPFDealAdjustCostFactorPlugin::doDealAdjustCostFactor, resource, 0.0, handled);
        EXPECT_TRUE(handled);
        // Null is checked before the value, because a ratio of exactly 1, as in 100 over 100, has
        // to leave the field null and not store 1. For 80 over 100 the field must be set, and 0.8
        // is compared below.
        ASSERT_EQ(resource.isNull(pfnFactor), !c.after) << c.original << " " << c.withoutTax;
        if (c.after) {
            EXPECT_DOUBLE_EQ(resource.asFloat(pfnFactor), *c.after);
            // Both factor fields must agree. In the second case the test itself set only pfnFactor
            // to 1.1, and pfn_Factor still has to read 1.1.
            EXPECT_DOUBLE_EQ(resource.asFloat(pfn_Factor), *c.after);
        }
    }
    TestProject p2018{Options(NormDB::Building2018)};
    // In the 2018 series the hook must leave handled at false, which tells the caller that the
    // factor was not dealt with here.
    bool handled = false;
    ask(p2018.job, &IKPFDealAdjustCostFactorPlugin::doDealAdjustCostFactor,
        p2018.add.resource("C", CostType::Material, 1), 0.0, handled);
    EXPECT_FALSE(handled);
}

// Resources pasted from a general value-added-tax project into a simple one of the 2018 family. The job prices with
// tax, so budget and market price become the budget price with tax; a mix's usage becomes its usage with tax.
//
//  code   with tax  without tax  budget, market before  after
//  X1       113        100            100, 120          113, 113
//  NOPE     null       null            50,  60           50,  60  (the library has no such code: kept, and told)
// The other way, into a general value-added-tax job, the prices and usages without tax are taken:
//  X1       113        100            113, 130          100, 100   usage 2 (with tax 3, without 1.8) -> 1.8
TEST(JobProject, PastedResourcesTakeTheBudgetPriceOfTheJobsTaxMethod)
{
    // The job that receives the paste decides which prices are wanted; the copied model only tells
    // which tax method the resources had before.
    TestProject p{Options(NormDB::Building2018).with(TaxMethod::SimpleVat)};
    const WLXModel copied = optionModel(TaxMethod::GeneralVat);
    const WLXModel pasted = optionModel(TaxMethod::GeneralVat);
    const WLXTable resources =
        pasted.addTable(ptnResource, {"Code: text", "DBID: int", "_BudgetRate_Dorva: float",
                                      "_BudgetPreTaxRate_Dorva: float", "_BudgetRate: float", "_MarketRate: float",
                                      "__BudgetRate: float", "IsForceModifyBudgetRate: bool"});
    // X1 carries both budget prices, 113 and 100, next to its current ones. The hook has to choose
    // by the job's tax method and cannot simply convert the current price.
    const WLXRecord known = resources.appendNew({{pfnCode, "X1"},
                                                 {kBackupBudgetRate, 113},
                                                 {kBackupBudgetPreTaxRate, 100},
                                                 {pfn_BudgetRate, 100},
                                                 {pfn_MarketRate, 120},
                                                 {pfn__BudgetRate, 100},
                                                 {pfnIsForceModifyBudgetRate, true}});
    // This row has no backup prices to choose from and its code is not found, so the 50 and 60
    // stay, and the user is told to check them.
    const WLXRecord unknown = resources.appendNew(
        {{pfnCode, "NOPE"}, {pfnDBID, NormDB::Building2018}, {pfn_BudgetRate, 50}, {pfn_MarketRate, 60}});
    const WLXTable components =
        pasted.addTable(ptnMixResLMMDetail, {"Usage: float", "PreTaxUsage: float", "TaxUsage: float"});
    // Each row lacks one of the two alternative usages. In a job priced with tax the first turns
    // from 2 into 3, while the second has only a usage without tax and keeps its 4.
    const WLXRecord withTaxUsage = components.appendNew({{pfnUsage, 2}, {kTaxUsage, 3}});
    const WLXRecord withoutTaxUsage = components.appendNew({{pfnUsage, 4}, {pfnPreTaxUsage, 5}});

    ask(p.job, &IKPFCustomModelAfterClipBrdImportResourcePlugin::doAfterClipBrdImportResource, copied, pasted);
    EXPECT_EQ(known.asFloat(pfn_BudgetRate), 113);
    // The pasted market price of 120 is not converted but replaced by the budget price with tax,
    // so both fields end at 113.
    EXPECT_EQ(known.asFloat(pfn_MarketRate), 113);
    // The second budget field and the forced-change mark must be null after the replacement, as
    // they described the price that has just been replaced.
    EXPECT_TRUE(known.isNull(pfn__BudgetRate));
    EXPECT_TRUE(known.isNull(pfnIsForceModifyBudgetRate));
    EXPECT_EQ(unknown.asFloat(pfn_BudgetRate), 50);
    EXPECT_EQ(unknown.asFloat(pfn_MarketRate), 60);
    EXPECT_EQ(withTaxUsage.asFloat(pfnUsage), 3);
    EXPECT_EQ(withoutTaxUsage.asFloat(pfnUsage), 4);
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("计税模式不同，价格需要自行确认！"));
    // Whatever mode the hook works in, the pasted model must be back in Normal when it returns.
    EXPECT_EQ(pasted.mode(), WLXModelMode::Normal);

    // Between projects of one tax method only the tax method travels.
    const WLXModel same = optionModel(TaxMethod::SimpleVat);
    // Set to 1 so that the 4 expected below must come from the hook. The market price of 120
    // differs from the 113 a repricing would give, so it shows that prices are left alone when
    // both methods agree.
    pasted.table(ptnOption).first().setAsInteger(pfnTaxMethod, 1);
    known.setAsFloat(pfn_MarketRate, 120);
    ask(p.job, &IKPFCustomModelAfterClipBrdImportResourcePlugin::doAfterClipBrdImportResource, same, pasted);
    EXPECT_EQ(pasted.table(ptnOption).first().asInteger(pfnTaxMethod), 4);
    EXPECT_EQ(known.asFloat(pfn_MarketRate), 120);

    TestProject general{Options(NormDB::Building2018).with(TaxMethod::GeneralVat)};
    const WLXModel fromSimple = optionModel(TaxMethod::SimpleVat);
    // Moves X1 back to prices with tax, with a market price of its own, so that both fields
    // visibly have to fall to 100.
    known.setAsFloat(pfn_BudgetRate, 113);
    known.setAsFloat(pfn_MarketRate, 130);
    // Has all three usages, so the test can tell them apart: a job priced without tax must take
    // 1.8, neither keeping 2 nor taking 3.
    const WLXRecord mixed = components.appendNew({{pfnUsage, 2}, {kTaxUsage, 3}, {pfnPreTaxUsage, 1.8}});
    ask(general.job, &IKPFCustomModelAfterClipBrdImportResourcePlugin::doAfterClipBrdImportResource, fromSimple,
        pasted);
    // The option already held 4 before this call and still does: the pasted prices follow the
    // general job, but the pasted tax method stays that of the source.
    EXPECT_EQ(pasted.table(ptnOption).first().asInteger(pfnTaxMethod), 4);
    EXPECT_EQ(known.asFloat(pfn_BudgetRate), 100);
    EXPECT_EQ(known.asFloat(pfn_MarketRate), 100);
    EXPECT_DOUBLE_EQ(mixed.asFloat(pfnUsage), 1.8);
    EXPECT_EQ(withTaxUsage.asFloat(pfnUsage), 3) << "no usage without tax: kept";
    EXPECT_EQ(general.prompt.takeMessages().size(), 1) << "the unknown code is still to be checked";
}

TEST(JobProject, RangeFillKeepsOwnerSuppliedApartFromProvisional)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord owner = p.add.resource("O", CostType::Material, 10);
    owner.setValue(pfnSupplyTypeID, SupplyType::Owner);
    const WLXRecord provisional = p.add.resource("P", CostType::Material, 10);
    provisional.setAsBoolean(pfnIsProvisional, true);
    const WLXRecord ordinary = p.add.resource("C", CostType::Material, 10);
    // The answer starts as true and is handed back after the hook has had its chance to forbid the
    // fill, so a hook that does nothing means the fill is allowed.
    const auto allows = [&](const WLXRecord& source, const WLXRecord& target, const QString& field) {
        bool allowed = true;
        ask(p.job, &IKPFFieldRangeFillPlugin::doFieldRangeFill, source, target, field, allowed);
        return allowed;
    };
    // The field name is passed in lower case here, and the ban must hold all the same, so names
    // are compared without regard to case.
    EXPECT_FALSE(allows(owner, provisional, "supplytypeid"));
    EXPECT_TRUE(allows(owner, ordinary, pfnSupplyTypeID));
    EXPECT_FALSE(allows(provisional, owner, pfnIsProvisional));
    EXPECT_TRUE(allows(provisional, ordinary, pfnIsProvisional));
    // With the source or the target missing there is no pair to keep apart, and the fill is
    // allowed without reading the empty record.
    EXPECT_TRUE(allows(owner, WLXRecord(), pfnSupplyTypeID));
    EXPECT_TRUE(allows(WLXRecord(), provisional, pfnSupplyTypeID));
}

TEST(JobProject, ColumnMenusOfTheOwnerSuppliedGrid)
{
    // The entries are heap objects in a list taken by value. The captions are collected before
    // qDeleteAll frees whatever is still in the list; an entry the hook takes out is no longer
    // freed here, so its deletion falls to the hook. The caption set is a reference, which lets
    // the test inspect it after the call.
    const auto menu = [](TestProject& p, KPFColMenuEntries entries, QSet<QString>& captions) {
        ask(p.job, &IKPFDealAfterInitColMenuByRegionPlugin::doDealAfterInitColMenu, 15, entries, captions);
        QStringList shown;
        for (KPFColMenuEntry* entry : std::as_const(entries))
            shown << entry->caption;
        qDeleteAll(entries);
        return shown;
    };
    TestProject p2006{Options(NormDB::Building2006)};
    // Seeded with a caption that is missing from the expected set, which shows that the hook
    // discards earlier contents.
    QSet<QString> captions{"old"};
    const QStringList shown = menu(
        p2006,
        {new KPFColMenuEntry{"名称", pfnDescription}, new KPFColMenuEntry{"甲供材料号", "OSMCode"},
         new KPFColMenuEntry{"含税市场价", pfnMarketTaxRate}, new KPFColMenuEntry{"不含税市场价", pfnMarketPreTaxRate},
         new KPFColMenuEntry{"税率", pfnTaxRatio}, new KPFColMenuEntry{"限价", pfnLimitingRate}},
        captions);
    // Of six entries three remain, and the market price without tax is renamed from 不含税市场价 to
    // 不含税单价. The captions of the three that were removed appear in the set below, together with
    // four that had no entry in this menu.
    EXPECT_THAT(shown, ElementsAre("名称", "甲供材料号", "不含税单价"));
    EXPECT_THAT(captions, UnorderedElementsAre("厂家", "产地", "数量", "发包人材料号", "含税市场价", "税率", "限价"));

    TestProject p2009{Options(NormDB::Building2009)};
    captions = {};
    // The 2009 series keeps the tax rate entry that the 2006 series removes, and fills the set
    // with just two captions.
    EXPECT_THAT(menu(p2009, {new KPFColMenuEntry{"税率", pfnTaxRatio}}, captions), ElementsAre("税率"));
    EXPECT_THAT(captions, UnorderedElementsAre("不含税基准单价", "不含税投标单价"));
}

TEST(JobProject, MarketPriceCaptionsAreReadWithoutSpaces)
{
    TestProject p{Options(NormDB::Building2000)};
    // The header of column 1 has a space before the bracket. It must still be recognised, and the
    // column must become the market price without tax although the plain 单价 is listed too.
    TVNExcelModel sheet({{"编码", "单价 (元)"}, {"A", "1"}}, {"不含税市场价", "单价"});
    bool matched = false;
    ask(p.job, &IKPFCustomMarketExcelMatchColPlugin::doCustomMarketExcelMatchCol, sheet, 1, sheet.rowCount(), matched,
        14);
    EXPECT_TRUE(matched);
    EXPECT_EQ(sheet.colIdentity(1), "不含税市场价");
}

namespace {

/// Resources, a mix M1 used by a norm item, a mix M2 inside M1 and its component C, and U used nowhere. The table
/// lists M2's component before M2 itself.
struct PartialSummary
{
    // Every link is written by looking up a resource code, so the resources come first and GONE
    // can be deleted only after the last link to it has been made.
    PartialSummary()
    {
        resources = model.addTable(ptnResource, {"Code: text", "IsRefered: bool"});
        for (const char* code : {"M1", "M2", "C", "U", "GONE"})
            resources.appendNew({{pfnCode, code}, {pfnIsRefered, QString(code) != "U"}});
        model.addTable(ptnFBFXLMMDetail, {"ResID: int"}).appendNew({{pfnResID, id("M1")}});
        model.addTable(ptnCSXMLMMDetail, {"ResID: int"});
        const WLXTable mix = model.addTable(ptnMixResLMMDetail, {"MasterResID: int", "ResID: int"});
        // Going through these rows once in table order would meet M2 before knowing that M1 uses
        // it, and C would be lost. Following the mixes until nothing new turns up finds M1, then
        // M2, then C.
        mix.appendNew({{pfnMasterResID, id("M2")}, {pfnResID, id("C")}});
        mix.appendNew({{pfnMasterResID, id("M1")}, {pfnResID, id("M2")}});

        const WLXRecord supplied = model.addTable(ptnOSMRes, {"Code: text"}).appendNew({});
        osmLinks = model.addTable(ptnRelatedOSMResDetail, {"OSMResID: int", "ResID: int"});
        osmLinks.appendNew({{pfnOSMResID, supplied.id()}, {pfnResID, id("C")}});
        osmLinks.appendNew({{pfnOSMResID, supplied.id()}, {pfnResID, id("U")}});
        // Names an owner-supplied material, 99, for which no row was added, and a resource that
        // nothing uses, so this link must go as well.
        osmLinks.appendNew({{pfnOSMResID, 99}, {pfnResID, id("U")}});

        const WLXTable parties =
            model.addTable(ptnPartyEvaluationMaterial,
                           {"RelatedResCode: text", "RelationshipType: int", "_Rate: float", "AutoDelState: bool"});
        // One party material names a used and an unused resource, the other only the unused one.
        // The first must be shortened from "C,U" to "C", the second emptied altogether.
        kept = parties.appendNew({{pfnRelatedResCode, "C,U"}, {pfnRelationshipType, 1}, {pfn_Rate, 5}});
        lost = parties.appendNew(
            {{pfnRelatedResCode, "U"}, {pfnRelationshipType, 1}, {pfn_Rate, 5}, {pfnAutoDelState, true}});
        partyLinks = model.addTable(ptnPartyEvaluationResource,
                                    {"PartyEvaluationMaterialID: ref PartyEvaluationMaterial", "ResID: ref Resource"});
        partyLinks.appendNew({{pfnPartyEvaluationMaterialID, kept.id()}, {pfnResID, id("C")}});
        partyLinks.appendNew({{pfnPartyEvaluationMaterialID, kept.id()}, {pfnResID, id("U")}});
        partyLinks.appendNew({{pfnPartyEvaluationMaterialID, lost.id()}, {pfnResID, id("U")}});

        // The code list and the links disagree on purpose of the case: the list names only GONE,
        // while a link below leads to C. The list must become null even though that link survives.
        const WLXRecord evaluated =
            model.addTable(ptnMaterialForEvaluation, {"RelatedResCode: text", "RelationshipType: int", "_Rate: float"})
                .appendNew({{pfnRelatedResCode, "GONE"}, {pfn_Rate, 3}});
        evaluationLinks =
            model.addTable(ptnEvaluationDetailResource, {"MaterialForEvaluationID: int", "ResID: ref Resource"});
        evaluationLinks.appendNew({{pfnMaterialForEvaluationID, evaluated.id()}, {pfnResID, id("C")}});
        evaluationLinks.appendNew({{pfnMaterialForEvaluationID, evaluated.id()}, {pfnResID, id("GONE")}});
        evaluationLinks.appendNew({{pfnMaterialForEvaluationID, 99}, {pfnResID, id("GONE")}});
        resources.locate(pfnCode, "GONE").Delete();
    }
    int id(const QString& code) const { return resources.locate(pfnCode, code).id(); }
    // Returns the resource ids in table order, so comparing with ElementsAre also catches a link
    // left over or listed twice.
    QList<int> linked(const WLXTable& links) const
    {
        QList<int> ids;
        for (const WLXRecord& link : links.records())
            ids << link.asInteger(pfnResID);
        return ids;
    }

    WLXModel model = WLXModel::create();
    // These are handles into the model and not copies: the test reads the tables and the two
    // records after the hook has changed the rows behind them.
    WLXTable resources, osmLinks, partyLinks, evaluationLinks;
    WLXRecord kept, lost;
};

} // namespace

TEST(OtherFunctions, PartialSummaryKeepsTheLinksOfComponentsNestedInUsedMixes)
{
    TestProject p{Options(NormDB::Building2018)};
    PartialSummary s;
    for (IKPFBeforeBuildPartialSummedPlugin* hook :
         p.job.plugin<IKPFOtherFunctionServicePlugin>().hooks<IKPFBeforeBuildPartialSummedPlugin>())
        hook->doBeforeBuildPartialSummed(s.model);
    // C is not used by a norm item directly; it counts as used through M2 and M1. The links to U
    // go, including the second one to the supplied material that still exists.
    EXPECT_THAT(s.linked(s.osmLinks), ElementsAre(s.id("C")));
    EXPECT_THAT(s.linked(s.partyLinks), ElementsAre(s.id("C")));
    EXPECT_EQ(s.kept.asString(pfnRelatedResCode), "C");
    // With no used code left, the list, the relationship and the automatic deletion mark are all
    // reset, but the record itself stays.
    EXPECT_TRUE(s.lost.isNull(pfnRelatedResCode));
    EXPECT_EQ(s.lost.asInteger(pfnRelationshipType), 0);
    EXPECT_FALSE(s.lost.asBoolean(pfnAutoDelState));
    // A link to a resource that is gone counts as one that nothing refers to.
    EXPECT_THAT(s.linked(s.evaluationLinks), ElementsAre(s.id("C")));
    const WLXRecord evaluated = s.model.table(ptnMaterialForEvaluation).first();
    EXPECT_TRUE(evaluated.isNull(pfnRelatedResCode));
    EXPECT_EQ(evaluated.asFloat(pfn_Rate), 0);
}

TEST(OtherFunctions, TaxAdjustListAndProjectInformation)
{
    TestProject hefei{Options(NormDB::Building2006).fromTemplate("合肥建筑工程")};
    QString filter = "host";
    // The host's filter is replaced, not extended. The list admits the province's adjustments,
    // kind 1, along with those of the Hefei template, kind 2.
    ask<IKPFOtherFunctionServicePlugin>(hefei.job, &IKPFJobCustomTaxAdjustFilterPlugin::doCustomTaxAdjustFilter, filter,
                                        1);
    EXPECT_EQ(filter, "(TaxMethod = 1) and (JobTplType in [1, 2])");

    // The assignment resets the filter and yields the variable itself, so the hook could still
    // write to it.
    ask<IKPFJobAbandonServicePlugin>(hefei.job, &IKPFChangeProjectInfoViewFilterPlugin::doChangeProjectInfoViewFilter,
                                     filter = "host");
    EXPECT_EQ(filter, "host") << "a unit project inside a bid of the 2006 series keeps the host's filter";

    TestProject repair{Options(NormDB::RepairBuilding2021).fromTemplate("T")};
    QString tokens = "Q;";
    // Tokens are appended behind those already present, each closed with a semicolon, so the "Q;"
    // in front must survive.
    ask<IKPFJobContextProxyPlugin>(repair.job, &IKPFQueryDefTokenPlugin::doQueryDefToken, QString(), tokens);
    EXPECT_EQ(tokens, "Q;JobTplName=T;NormDBID=3126;");
    // The filter still holds "host" from the check above, which must now be replaced entirely.
    ask<IKPFJobAbandonServicePlugin>(repair.job, &IKPFChangeProjectInfoViewFilterPlugin::doChangeProjectInfoViewFilter,
                                     filter);
    EXPECT_EQ(filter, "(IsBelongToBid = True) and !(Description = '编制时间')");
}

namespace {

// One object plays both the frame and the navigator, which is why the tests pass its address
// twice. It always claims focus and counts the refreshes, the only trace the hook leaves on it.
struct Preview : KPFReportPreviewFrame, KPFReportPreviewNavigator
{
    QWidget* widget() override { return &page; }
    void clearCache() override {}
    void refreshReport(const WLXRecord&) override { ++refreshes; }
    int getNodeID() const override { return 1; }
    bool viewHasFocus() const override { return true; }

    QWidget page;
    int refreshes = 0;
};

} // namespace

TEST(JobProject, TheDustControlPageOpensItsDialogOnArrival)
{
    TestProject p{Options(NormDB::Building2018).with(ProductRole::Bidder)};
    p.bid->bidOption().setAsBoolean(pfnIsImportBidFile, true);
    const WLXTable reports = WLXModel::create().addTable("Report", {"Description: text", "ReportFolderID: int"});
    const WLXRecord dust =
        reports.appendNew({{pfnDescription, "建设工程施工扬尘治理措施费用计算表"}, {pfnReportFolderID, 3}});
    const WLXRecord other = reports.appendNew({{pfnDescription, "单位工程费用汇总表"}, {pfnReportFolderID, 3}});
    Preview preview;
    int opened = 0;
    const auto arrive = [&](const WLXRecord& report) {
        ask(p.job, &IKPFJobAfterGetCurrRecordPlugin::doAfterGetCurrRecord, report, nullptr, &preview, &preview);
    };
    // In each round the first dust call is an arrival and opens the dialog, the second finds the
    // page already current, and the other sheet leaves it again. Six calls therefore give two
    // dialogs and two refreshes.
    for (int times = 0; times < 2; ++times) {
        p.prompt.willRun([&](QDialog& dialog) {
            ++opened;
            press(dialog, "确定");
        });
        arrive(dust);
        arrive(dust);
        arrive(other);
    }
    EXPECT_EQ(opened, 2) << "once on each arrival, not again while the page stays current";
    EXPECT_EQ(preview.refreshes, 2);

    // The sheet asks in every copy of the full product, and never in the basic one.
    TestProject owner{Options(NormDB::Building2018).with(ProductRole::Owner)};
    owner.prompt.willRun([&](QDialog& dialog) {
        ++opened;
        press(dialog, "取消");
    });
    ask(owner.job, &IKPFJobAfterGetCurrRecordPlugin::doAfterGetCurrRecord, dust, nullptr, &preview, &preview);
    EXPECT_EQ(opened, 3);
    owner.job.context().setProductEdition(ProductEdition::Basic);
    // Leaves the dust page first. Without this the last call would not be an arrival, and the
    // count would stay at 3 whatever the edition.
    ask(owner.job, &IKPFJobAfterGetCurrRecordPlugin::doAfterGetCurrRecord, other, nullptr, &preview, &preview);
    ask(owner.job, &IKPFJobAfterGetCurrRecordPlugin::doAfterGetCurrRecord, dust, nullptr, &preview, &preview);
    EXPECT_EQ(opened, 3);
}

TEST(JobProject, TheAdjustableMaterialPageChoosesTheOwnersListOnArrival)
{
    // Builds a fresh project for each set of options and returns how many materials the arrival
    // has listed; 0 means that nothing was chosen.
    const auto listedOnArrival = [](const KPFProjectOptions& options) {
        TestProject p{options};
        p.bid->bidOption().setAsBoolean(pfnIsImportBidFile, true);
        p.add.resource("S", CostType::Material, 100);
        p.add.resource("C", CostType::Material, 50);
        // The order matters: the details name no parent, so they depend on the norm item added
        // just before them, as that does on the bill item.
        p.add.bqItem("010101001001", 10);
        p.add.customNormItem("B-1");
        p.add.detail("S", 1);
        p.add.detail("C", 2);
        const WLXTable params = p.table("AdjustableEvaluationMaterialParam");
        // Switches on the query of style 1 with parameter 1. Of the two materials in the project,
        // one is then expected in the list.
        params.locate("QueryStyle", 1).setAsBoolean("Selected", true);
        params.locate("QueryStyle", 1).setAsFloat("Parameter", 1);
        const WLXTable reports = WLXModel::create().addTable("Report", {"Description: text", "ReportFolderID: int"});
        const WLXRecord sheet =
            reports.appendNew({{pfnDescription, "可调整价差人工和主要材料一览表"}, {pfnReportFolderID, 3}});
        Preview preview;
        ask(p.job, &IKPFJobAfterGetCurrRecordPlugin::doAfterGetCurrRecord, sheet, nullptr, &preview, &preview);
        return p.table("AdjustableEvaluationMaterial").recordCount();
    };
    const KPFProjectOptions newInterface = Options(NormDB::Building2018).underStandard(c_s18NewInterface2021);
    // A copy is made before the role is set, so the shared options stay unchanged for the next
    // line. The list is filled only when the standard and the owner's role come together: changing
    // either one gives 0.
    EXPECT_EQ(listedOnArrival(KPFProjectOptions(newInterface).with(ProductRole::Owner)), 1);
    EXPECT_EQ(listedOnArrival(KPFProjectOptions(newInterface).with(ProductRole::Bidder)), 0);
    EXPECT_EQ(listedOnArrival(Options(NormDB::Building2018).with(ProductRole::Owner)), 0);
}

TEST(JobProject, AFilledNormItemTakesTheProjectsTradeExceptInThe2006Series)
{
    // The first element spells out the tuple type, and the plain braces after it are converted to
    // that type.
    for (const auto& [series, code, follows] :
         {std::tuple{NormDB::Building2018, "J1-9", true}, {NormDB::Building2006, "A4-180", false}}) {
        SCOPED_TRACE(series);
        TestProject p{Options(series)};
        // At least two trades are needed, or there would be none that differs from the project's.
        ASSERT_GE(p.table(ptnTradeSummary).recordCount(), 2);
        const int project = p.job.option().asInteger(pfnTradeSummaryID);
        // Takes the first trade unless that is the project's own, and then the second. With the
        // project on row 0 the item gets row 1; otherwise it gets row 0.
        const int other = p.table(ptnTradeSummary)[p.table(ptnTradeSummary)[0].id() == project ? 1 : 0].id();
        p.add.bqItem("010101001001", 1);
        const WLXRecord item = p.add.normItem(code);
        // The item starts on the other trade, so after the fill the two outcomes can be told
        // apart: overwritten with the project's trade, or left as it was.
        item.setAsInteger(pfnTradeSummaryID, other);
        p.job.service<IKPFNormItemSmartInput>().fillByCode(item, code);
        EXPECT_EQ(item.asInteger(pfnTradeSummaryID), follows ? project : other);
    }
}
