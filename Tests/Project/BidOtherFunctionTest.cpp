/*
 * Checks how regional hooks steer the tax-reform switch and a few pages of the bid, and what the
 * switch does to the bid and its unit projects. Hooks are called directly with a value they may
 * change, so an unchanged value means that the region leaves the host's choice alone. The switch
 * is run both by itself and through its form, which offers the adjustment files left after the
 * region has narrowed them. Tests that undo start the history after their set-up, so one step back
 * ends at the prepared state and not before it.
 */
#include "Host/Features/Job/KPFBidPreface.h"
#include "Host/Features/Job/KPFBidTaxReformSwitch.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Screens/Bid/KPFTaxReformForm.h"
#include "Tests/Support/TestProject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

/// The installation's adjustment file for the simple tax method.
constexpr int kSimpleMethodFile = 9;

// The hooks change what they are handed by reference, so the callers below give them a start value
// and look at it afterwards.
IKPFOtherFunctionServicePlugin& hooksOf(IKPFBidService& bid)
{
    return bid.plugin<IKPFOtherFunctionServicePlugin>();
}

/// Whether the tax-reform switch would go ahead over unit projects of these regional attributes.
bool switchRuns(TestProject& p, std::initializer_list<const char*> attributes)
{
    // The new nodes join the unit project the bid already has, whose attribute counts too; callers
    // that expect agreement set it first. The nodes stay in the bid, so a project serves for one
    // call.
    const WLXTable nodes = p.bid->model().table(ptnBidNode);
    for (const char* attribute : attributes)
        nodes.appendNew({{pfnNodeType, 2}, {pfnJobTplTypeID, attribute}});
    // A building is no unit project, whatever it holds.
    nodes.appendNew({{pfnNodeType, 1}, {pfnJobTplTypeID, "9"}});
    // Starts as "go on"; a hook that objects sets it to true, and the result is turned round for
    // the caller.
    bool stop = false;
    hooksOf(*p.bid).call(&IKPFDoBeforeExcutePlugin::doBeforeExcute, stop);
    return !stop;
}

} // namespace

// Three unit projects with "2", "2" and "1" stop the switch with a message, while equal attributes
// let it pass. The building's "9" must not count, or the equal cases would fail as well.
TEST(BidOtherFunctions, TaxReformSwitchNeedsOneRegionalAttributeIn2006Series)
{
    {
        TestProject p{KPFProjectOptions(NormDB::Building2006)};
        p.bid->model().table(ptnBidNode).locateAll(pfnNodeType, 2).first().setValue(pfnJobTplTypeID, "2");
        EXPECT_FALSE(switchRuns(p, {"2", "1"}));
        EXPECT_EQ(p.prompt.takeMessages(),
                  QStringList{"项目中有单位工程的地区属性不一致，不支持税改切换，请修改后重试。"});
    }
    // The existing unit project is given the first attribute of the case, so that all three agree.
    for (const auto& attributes : {std::initializer_list<const char*>{"2", "2"}, {"1", "1"}}) {
        TestProject p{KPFProjectOptions(NormDB::Building2006)};
        p.bid->model()
            .table(ptnBidNode)
            .locateAll(pfnNodeType, 2)
            .first()
            .setValue(pfnJobTplTypeID, *attributes.begin());
        EXPECT_TRUE(switchRuns(p, attributes));
    }
    // The same mixture as in the first block, now under 2009, goes through.
    TestProject p{KPFProjectOptions(NormDB::Building2009)};
    EXPECT_TRUE(switchRuns(p, {"2", "1"})) << "the check belongs to the 2006 series";
}

// The region replaces the host's filter for 2006 and for 2000 under their default tax method here.
// The template's name decides the second type in the list, 2 for Hefei and 3 otherwise.
TEST(BidOtherFunctions, TaxReformFilterBySeriesAndTemplate)
{
    struct Case
    {
        KPFProjectOptions options;
        QString filter;
    };
    // "host" as the expected filter means that the hook left the text alone, as for 2000 under
    // business tax and for 2009.
    const Case cases[] = {
        {KPFProjectOptions(NormDB::Building2006), "(TaxMethod = 1) and (JobTplType in [1, 3])"},
        {KPFProjectOptions(NormDB::Building2006).fromTemplate("合肥市"), "(TaxMethod = 1) and (JobTplType in [1, 2])"},
        {KPFProjectOptions(NormDB::Building2000), "(TaxMethod = 1) and (JobTplType in [1, 3])"},
        {KPFProjectOptions(NormDB::Building2000).with(TaxMethod::BusinessTax), "host"},
        {KPFProjectOptions(NormDB::Building2009), "host"},
    };
    for (const Case& each : cases) {
        TestProject p{each.options};
        QString filter = "host";
        hooksOf(*p.bid).call(&IKPFBidCustomTaxAdjustFilterPlugin::doBidCustomTaxAdjustFilter, filter, 1);
        EXPECT_EQ(filter, each.filter) << each.options.normDBID;
    }
}

// File 8 is offered in all three cases. A Hefei template adds file 10 and the other one file 11,
// while a bid still under business tax is not narrowed and gets all three.
TEST(BidTaxReform, SwitchOffersTheRegionsAdjustmentFiles)
{
    struct Case
    {
        KPFProjectOptions options;
        QList<int> files;
    };
    const Case cases[] = {
        {KPFProjectOptions(NormDB::Building2006), {8, 11}},
        {KPFProjectOptions(NormDB::Building2006).fromTemplate("合肥市"), {8, 10}},
        {KPFProjectOptions(NormDB::Building2006).with(TaxMethod::BusinessTax), {8, 10, 11}},
    };
    for (const Case& each : cases) {
        TestProject p{each.options};
        QList<int> files;
        // The files are asked for under general VAT in each case, whatever method the bid has at
        // that time.
        for (const WLXRecord& file : KPFBidTaxReformSwitch(*p.bid).adjustments(TaxMethod::GeneralVat))
            files << file.id();
        EXPECT_EQ(files, each.files) << each.options.normDBID;
    }
}

// One run must change the bid and its unit projects together, and a single undo must bring them
// all back, the total included.
TEST(BidTaxReform, SwitchMovesTheBidAndEveryUnitProjectAsOneStep)
{
    TestProject p{"2018"};
    // Prices with tax differ from those without only where a resource bears tax.
    for (const WLXRecord& resource : p.bid->jobs().front()->model().table(ptnResource).records())
        resource.setValue(pfnTaxRatio, 0.9);
    // Started after the ratios are set, so the undo below takes back the switch and leaves the
    // ratios.
    p.bid->keepHistory();
    const double total = p.bid->total();
    ASSERT_EQ(p.bid->taxMethod(), TaxMethod::GeneralVat);
    // With a single unit project the loops below would not show that the others follow.
    ASSERT_GT(p.bid->jobs().size(), 1u);

    ASSERT_TRUE(KPFBidTaxReformSwitch(*p.bid).run(TaxMethod::SimpleVat, kSimpleMethodFile));
    for (IKPFService* project : p.bid->jobs()) {
        EXPECT_EQ(project->taxMethod(), TaxMethod::SimpleVat);
        EXPECT_EQ(project->option().asInteger(pfnTaxAdjustID), kSimpleMethodFile);
    }
    EXPECT_EQ(p.bid->taxMethod(), TaxMethod::SimpleVat);
    EXPECT_NE(p.bid->total(), total) << "prices with tax now count";

    p.bid->history().undo();
    for (IKPFService* project : p.bid->jobs())
        EXPECT_EQ(project->taxMethod(), TaxMethod::GeneralVat);
    EXPECT_EQ(p.bid->total(), total);
}

// The bid is under general VAT already, so these runs change the file and not the method. The
// second run shows that the status bar follows the latest file.
TEST(BidTaxReform, TheStatusBarNamesTheAdjustmentFileTheBidFollows)
{
    TestProject p{KPFProjectOptions(NormDB::Building2006)};
    ASSERT_TRUE(KPFBidTaxReformSwitch(*p.bid).run(TaxMethod::GeneralVat, 8));
    EXPECT_THAT(KPFStatusBarUtils::bidInfo(*p.bid),
                testing::Contains("调价文件：建标〔2016〕63号 营业税改征增值税调整"))
        << "the provincial file";
    ASSERT_TRUE(KPFBidTaxReformSwitch(*p.bid).run(TaxMethod::GeneralVat, 11));
    EXPECT_THAT(KPFStatusBarUtils::bidInfo(*p.bid), testing::Contains("调价文件：建标〔2019〕44号 增值税税率调整"));
}

// The attributes "2" and "1" make the region's hook stop the run. It must return false with one
// message and leave both tax method and file untouched.
TEST(BidTaxReform, SwitchStoppedByTheRegionLeavesTheBidAsItWas)
{
    TestProject p{KPFProjectOptions(NormDB::Building2006)};
    const WLXTable nodes = p.bid->model().table(ptnBidNode);
    nodes.locateAll(pfnNodeType, 2).first().setValue(pfnJobTplTypeID, "2");
    nodes.appendNew({{pfnNodeType, 2}, {pfnJobTplTypeID, "1"}});

    EXPECT_FALSE(KPFBidTaxReformSwitch(*p.bid).run(TaxMethod::SimpleVat, kSimpleMethodFile));
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"项目中有单位工程的地区属性不一致，不支持税改切换，请修改后重试。"});
    EXPECT_EQ(p.job.taxMethod(), TaxMethod::GeneralVat);
    // -1 is what the option holds while no adjustment file has been chosen.
    EXPECT_EQ(p.job.option().asInteger(pfnTaxAdjustID), -1);
}

// The file has to be among those offered for the requested method, and this is checked before
// anything changes: each refusal leaves the method and the file option as they were.
TEST(BidTaxReform, AFileNotOfferedForTheTaxMethodIsRefused)
{
    TestProject p{KPFProjectOptions(NormDB::Building2006)};
    // Hefei's file is not offered outside Hefei, nor a general-VAT file for the simple method.
    for (const auto& [method, file] : {std::pair{TaxMethod::GeneralVat, 10}, {TaxMethod::SimpleVat, 8}}) {
        EXPECT_FALSE(KPFBidTaxReformSwitch(*p.bid).run(method, file)) << file;
        // Taking the messages empties the list, so the next case starts without this one.
        EXPECT_EQ(p.prompt.takeMessages(), QStringList{"所选调价文件不适用于该计税方式，请重新选择。"});
        EXPECT_EQ(p.job.taxMethod(), TaxMethod::GeneralVat);
        EXPECT_EQ(p.job.option().asInteger(pfnTaxAdjustID), -1);
    }
}

// The hook can turn the synchronising off. It starts as true, so the 2018 series must set it to
// false and the 2009 series must leave it on.
TEST(BidOtherFunctions, LabourMaterialMachinePricesStayInTheUnitProjectsFrom2018)
{
    for (const auto& [normDB, synchronised] : {std::pair{NormDB::Building2018, false}, {NormDB::Building2009, true}}) {
        TestProject p{KPFProjectOptions(normDB)};
        bool sync = true;
        hooksOf(*p.bid).call(&IKPFQueryLMMMarketPriceSyncToProjPlugin::doQueryLMMMarketPriceSyncToProj, sync);
        EXPECT_EQ(sync, synchronised) << normDB;
    }
}

TEST(BidProjectInfo, DurationIsAWholeNumberOrEmpty)
{
    TestProject p{"2018"};
    auto& hooks = p.bid->plugin<IKPFBidAbandonServicePlugin>();
    for (const auto& [text, accepted] :
         {std::pair{"", true}, {"365", true}, {"-5", false}, {"12.5", false}, {"90天", false}, {"abc", false}}) {
        // Starts as the opposite of the expected answer, so the case fails if no hook writes a
        // result.
        bool ok = !accepted;
        hooks.call(&IKPFCheckDurationPlugin::doCheckDuration, QString(text), ok);
        EXPECT_EQ(ok, accepted) << text;
    }
}

// The region adds its condition to the end of the host's filter without a space of its own, so the
// result keeps the spacing the host gave it.
TEST(BidProjectInfo, PrefaceOffersOnlyVisibleMacros)
{
    TestProject p{"2018"};
    auto& hooks = p.bid->plugin<IKPFProjectInfoServicePlugin>();
    for (const auto& [host, result] : {std::pair{"(Kind = 1) ", "(Kind = 1) and (Visible = true)"},
                                       {"(Kind = 1)", "(Kind = 1)and (Visible = true)"}}) {
        QString filter = host;
        hooks.call(&IKPFBidEditPrefaceMacrosFilterPlugin::doBidEditPrefaceMacrosFilter, filter);
        EXPECT_EQ(filter, result);
    }
}

// The second half makes an older bid by taking the preface table out of a saved file. Such a bid
// must open with an empty preface, accept a text, keep it through saving and reopening, and still
// be able to undo it.
TEST(BidProjectInfo, ThePrefaceOffersTheVisibleMacrosOfBidsAndIsKeptAlsoInAnOlderBid)
{
    TestProject p{"2018"};
    EXPECT_EQ(KPFBidPreface(*p.bid).macros(),
              QStringList({"工程名称", "招标人", "投标人", "工程总造价", "工程总造价（大写）", "编制日期"}))
        << "neither the unit project's macro nor one that is no longer visible";

    // A bid saved before it had a preface.
    QTemporaryDir folder;
    const QString path = folder.filePath("东区.kpf");
    p.bid->save(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject content = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject bid = content.value("bid").toObject();
    QJsonArray tables;
    // Copies the tables over except the one for the preface.
    for (const QJsonValue table : bid.value("tables").toArray()) {
        if (table.toObject().value("name").toString() != "EditPreface")
            tables << table;
    }
    // Proves that a table was really left out; otherwise the rest would test an ordinary file.
    ASSERT_LT(tables.size(), bid.value("tables").toArray().size());
    // JSON values are copies, so the shortened list goes back into the bid and the bid back into
    // the document before writing.
    bid["tables"] = tables;
    content["bid"] = bid;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(content).toJson());
    file.close();

    const auto older = IKPFBidService::open(p.application, path);
    KPFBidPreface preface(*older);
    EXPECT_EQ(preface.text(), "");
    // History must be on before the text is set, or the undo at the end would have nothing to take
    // back.
    older->keepHistory();
    preface.setText("依据施工图编制，{工程名称}。");
    older->save(path);
    // The macro comes back in its braces, as typed, and not replaced by the project's name.
    EXPECT_EQ(KPFBidPreface(*IKPFBidService::open(p.application, path)).text(), "依据施工图编制，{工程名称}。");
    // Undoing after the save changes the open bid, not the file read above.
    older->history().undo();
    EXPECT_EQ(preface.text(), "");
}

// 标准砖 at 41.45 and 灰浆搅拌机 at 215.26 under the 2019 file: 41.45 × 0.885 = 36.68 and 215.26 × 0.9 = 193.73.
TEST(BidTaxReform, TheFormRepricesTheTaxRatiosAsTheChosenFileSays)
{
    TestProject p{KPFProjectOptions(NormDB::Building2018)};
    p.add.bqItem("010401001001", 10, "砖基础", "m3");
    p.add.normItem("J2-1");
    p.bid->keepHistory();
    const double total = p.bid->total();
    const WLXTable resources = p.table(ptnResource);
    // Looks the resource up again at each call, so it gives the price as it stands before the
    // form, after it and after the undo.
    const auto preTax = [&](const char* code) { return resources.locate(pfnCode, code).asFloat(pfnMarketPreTaxRate); };
    ASSERT_EQ(preTax("0413A09B01BN"), 41.45);

    KPFTaxReformForm form(*p.bid, nullptr, nullptr);
    EXPECT_EQ(form.files(), QStringList({"建标〔2016〕63号 营业税改征增值税调整", "2018年 合肥市增值税税率调整",
                                         "建标〔2019〕44号 增值税税率调整"}))
        << "the 2018 series takes every general-VAT file";
    ASSERT_TRUE(form.chooseFile("建标〔2019〕44号 增值税税率调整"));
    // Accepting the form applies the chosen file at once: it reprices the resources, stores the
    // file's number and lowers the total, all in one step of the history.
    form.okButton()->click();
    EXPECT_EQ(preTax("0413A09B01BN"), 36.68);
    EXPECT_EQ(preTax("990610010"), 193.73);
    EXPECT_EQ(resources.locate(pfnCode, "0001A01B01BC").asFloat(pfnTaxRatio), 1) << "labour keeps its ratio";
    EXPECT_EQ(p.job.option().asInteger(pfnTaxAdjustID), 11);
    EXPECT_LT(p.bid->total(), total);

    p.bid->history().undo();
    EXPECT_EQ(preTax("0413A09B01BN"), 41.45);
    EXPECT_EQ(p.bid->total(), total);

    // In a 2006 bid the region narrows the files to those of its template type.
    TestProject older{KPFProjectOptions(NormDB::Building2006)};
    KPFTaxReformForm narrowed(*older.bid, nullptr, nullptr);
    EXPECT_EQ(narrowed.files(),
              QStringList({"建标〔2016〕63号 营业税改征增值税调整", "建标〔2019〕44号 增值税税率调整"}));
    // Another tax method fills the list anew, so no general-VAT file stays on offer.
    narrowed.chooseTaxMethod(TaxMethod::SimpleVat);
    EXPECT_EQ(narrowed.files(), QStringList({"建标〔2016〕63号 简易计税方法"}));
}

// The same narrowing holds when a single unit project is adjusted, with 2018 again taking all
// three files. The form then changes that project's ratios and its file, but not its tax method.
TEST(BidTaxReform, AUnitProjectFollowsAFileOfItsOwnTaxMethodAsTheRegionNarrowsThem)
{
    const std::pair<KPFProjectOptions, QList<int>> cases[] = {
        {KPFProjectOptions(NormDB::Building2006).fromTemplate("合肥建筑工程"), {8, 10}},
        {KPFProjectOptions(NormDB::Building2006), {8, 11}},
        {KPFProjectOptions(NormDB::Building2018), {8, 10, 11}},
    };
    for (const auto& [options, files] : cases) {
        TestProject p{options};
        QList<int> offered;
        for (const WLXRecord& file : KPFJobTaxAdjustment(p.job).adjustments())
            offered << file.id();
        EXPECT_EQ(offered, files) << options.jobTplName.toStdString();
    }

    TestProject p{KPFProjectOptions(NormDB::Building2006).fromTemplate("合肥建筑工程")};
    // Added before the history starts, so the undo restores its ratio of 1 and does not remove the
    // resource.
    const WLXRecord cement =
        p.table(ptnResource).appendNew({{pfnCode, "C-1"}, {pfnCostTypeID, int(CostType::Material)}, {pfnTaxRatio, 1}});
    p.bid->keepHistory();
    // Built on a unit project instead of a bid, which also gives the form another title.
    KPFTaxReformForm form(p.job, nullptr, nullptr);
    EXPECT_EQ(form.windowTitle(), "调整税率");
    ASSERT_TRUE(form.chooseFile("2018年 合肥市增值税税率调整"));
    form.okButton()->click();
    EXPECT_EQ(cement.asFloat(pfnTaxRatio), 0.862);
    EXPECT_EQ(p.job.option().asInteger(pfnTaxAdjustID), 10);
    EXPECT_EQ(p.job.taxMethod(), TaxMethod::GeneralVat) << "the tax method stays the bid's";
    p.bid->history().undo();
    EXPECT_EQ(cement.asFloat(pfnTaxRatio), 1);
    EXPECT_EQ(p.job.option().asInteger(pfnTaxAdjustID), -1);
}
