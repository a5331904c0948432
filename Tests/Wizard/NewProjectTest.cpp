/*
 * Runs the new-project wizard against a real application object and checks the bids that come out.
 * A test makes its choices in a wizard (specification or norm series, city, tax method, name,
 * units), then calls createBid() for a new file, or addUnits() or addTemplateJob() for an open bid
 * it passed in, and reads back the options and tables of the jobs. Refused input mostly shows as
 * an exception whose text is compared, and it must leave the folder and the bid as they were. Desk
 * holds what a test shares and fails it when prompts remain unread.
 */
#include "Host/Base/KPFUserActionLog.h"
#include "Host/Engine/WLXPersistent.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/Fees/KPFFeeNames.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/Wizard/KPFNewProjectWizard.h"
#include "Source/ProjectHooks/Wizard/KPFDorvaNewWizardUIPlugin.h"
#include "Tests/Support/TestProject.h"

namespace {

/// The real host with the loaded edition, and a folder for the bids that the wizard saves.
class Desk
{
public:
    // The installation can be a changed copy, which lets a test take templates away without
    // touching the built one.
    explicit Desk(const QString& installation = KPFBuildTree::installationPath())
        : application(KPFBuildTree::libraryPath(), installation)
    {
    }
    // The body runs while the members still exist, so the prompt can be read here. A test that
    // expects a message has to take it beforehand, or this check fails the test.
    ~Desk() { EXPECT_EQ(prompt.takeSurprises() + prompt.takeMessages(), QStringList()); }

    QString path(const QString& name) const { return folder.filePath(name + ".kpf"); }

    // Members are built in this order and destroyed in reverse, so the prompt is there before the
    // application starts and until it has gone.
    KPFScriptedPrompt prompt;
    KPFApplication application;
    KPFDorvaNewWizardUIPlugin ui;
    QTemporaryDir folder;
};

// Picks the first specification of the standard. A missing one throws, so that a test doesn't go
// on with an empty specification.
KPFBQSpec specOf(KPFNewProjectWizard& wizard, const QString& standard)
{
    for (const KPFBQSpec& spec : wizard.specs()) {
        if (spec.standard == standard)
            return spec;
    }
    throw KPFException("no such specification: " + standard);
}

WLXPropTable optionOf(const IKPFJobService& job)
{
    return job.option();
}

} // namespace

TEST(NewProject, A2018BidOpensPricedWithTheProvincesDefaults)
{
    Desk desk;
    KPFNewProjectWizard wizard(desk.application, &desk.ui);
    EXPECT_EQ(wizard.choices().bqName, "Dorva18清单计价规范-建标[2021]42号新接口")
        << "the region's default specification, whose interface carries the price composition";
    EXPECT_EQ(wizard.instruction(), "");
    wizard.chooseSpec(specOf(wizard, "Dorva18清单计价规范"));
    EXPECT_THAT(wizard.instruction(), Mentions("不含单价构成")) << "the older interface says what it loses";
    wizard.chooseCity("合肥市");
    // The order counts as well as the content: the test over all specifications further down takes
    // the method that is offered first.
    EXPECT_EQ(wizard.taxMethods(), KPFTaxMethodChoices({{1, "增值税"}, {4, "增值税(简易计税方法)"}, {2, "营业税"}}));
    wizard.chooseTaxMethod(TaxMethod::GeneralVat);
    EXPECT_TRUE(wizard.isCostWayVisible());
    EXPECT_EQ(wizard.normDBCaption(), "工程类别 ：");
    wizard.choices().name = "青禾社区服务中心";
    // Jobs come out in the order of this list: jobs()[0] is the building work and jobs()[1] the
    // decoration.
    wizard.units = {{"建筑工程", NormDB::Building2018}, {"装饰装修工程", NormDB::Decoration2018}};

    // The log is reached through static functions, so entries of earlier work are dropped before
    // the count of one is checked.
    KPFUserActionLogUtils::clear();
    const auto bid = wizard.createBid(desk.path("青禾社区服务中心"));
    EXPECT_TRUE(fileExists(desk.path("青禾社区服务中心")));
    // The region notes the new bid with the way its fees are taken.
    ASSERT_EQ(KPFUserActionLogUtils::entries().size(), 1u);
    EXPECT_EQ(KPFUserActionLogUtils::entries().front().key, "DorvaNewKPFProject");
    EXPECT_TRUE(KPFUserActionLogUtils::entries().front().content.contains(pfnRateTypeID));
    ASSERT_EQ(bid->jobs().size(), 2u);
    EXPECT_EQ(bid->productRole(), ProductRole::Bidder) << "the bidder's imports and checks are offered";
    IKPFJobService& job = *bid->jobs()[0];
    const WLXPropTable option = optionOf(job);
    EXPECT_EQ(option.asString(pfnJobTplName), "合肥市");
    EXPECT_EQ(bid->bidOption().asString(pfnCityName), "合肥市");
    EXPECT_EQ(option.asInteger(pfnBQDBID), 2731);
    EXPECT_TRUE(option.asBoolean(pfnAddiCostOnMarketRate));
    // A 2018 bid prices installation and height costs at market prices, as its unit projects do.
    EXPECT_TRUE(bid->option().asBoolean(pfnAddiCostOnMarketRate));
    EXPECT_TRUE(bid->option().asBoolean(pfnOverHighCostOnMarketRate));
    EXPECT_TRUE(option.asBoolean(pfnBQUnitHasFactor));
    EXPECT_EQ(option.asInteger(pfnConcreteLinkLocationTypeID), 4);
    EXPECT_EQ(option.asInteger("OriginalTradeSummaryID"), option.asInteger(pfnTradeSummaryID));
    EXPECT_EQ(job.model().table(ptnDustControl).recordCount(), 2) << "spraying the hoarding and washing the trucks";
    EXPECT_EQ(option.asString("AdvancePaymentTplName"), "工程预付款");
    // The first five rows are the job's own trades and are skipped; the comparison begins with the
    // sixth.
    EXPECT_EQ(valuesOf(job.model().table(ptnBQTradeSummary).records(), pfnBQTradeSummaryID).mid(5),
              QStringList({"5100", "5200", "6100", "6200"}))
        << "the trades of the sibling specifications follow the job's own";
    EXPECT_EQ(job.model().table(ptnCSXMMeasureItem).recordCount(), 3) << "the trade's measures are loaded";
    EXPECT_EQ(job.model().table("ProjectCharacter").recordCount(), 5) << "the building's overview";
    EXPECT_EQ(bid->jobs()[1]->model().table("ProjectCharacter").recordCount(), 5) << "decoration is trade 2";

    KPFJobBuilder builder(job);
    builder.title("土石方工程");
    builder.bqItem("010101001001", 486.5, "平整场地", "m2");
    // No quantity is passed. The norm counts in units of 100 m2, so the 486.5 m2 of the BQ item
    // become 4.865.
    builder.normItem("J1-1");
    // J1-1 at 255.78 (1.45 days at 140, and 15 % and 11 % of the labour) on 4.865 is 1244.37, a rate of 2.56 over
    // 486.5 m2: works of 1245.44, measures of 22.72, dust control of 1.5 % of the 987.60 norm labour (14.81) and 9 %
    // tax. The decoration unit project is empty.
    EXPECT_NEAR(job.total(), 1398.44, 0.005);
    EXPECT_NEAR(bid->total(), 1398.44, 0.005);
}

TEST(NewProject, EachSeriesStartsWithItsOwnOptions)
{
    Desk desk;
    struct Case
    {
        QString series;
        int normDB;
        TaxMethod tax;
        int grossRateCalcStyle;
        int concreteLink;
        bool hasAdvancePayment;
    };
    // Both projects start from a norm series instead of a specification, and neither carries an
    // advance payment template.
    for (const Case& c : {Case{NormSeries::DV2006, NormDB::Building2006, TaxMethod::BusinessTax, 0, 1, false},
                          Case{NormSeries::DV2021, NormDB::RepairBuilding2021, TaxMethod::GeneralVat, 2, 2, false}}) {
        SCOPED_TRACE(c.series.toStdString());
        KPFNewProjectWizard wizard(desk.application, &desk.ui);
        wizard.chooseNormSeries(c.series);
        wizard.chooseCity("Dorva省");
        wizard.chooseTaxMethod(c.tax);
        // The name also makes the file name, so it has to differ from case to case: an existing
        // file is refused.
        wizard.choices().name = "定额" + c.series;
        const auto bid = wizard.createBid(desk.path(wizard.choices().name));
        const WLXPropTable option = optionOf(*bid->jobs().at(0));
        EXPECT_EQ(option.asInteger(pfnNormDBID), c.normDB);
        EXPECT_EQ(option.asInteger(pfnGrossRateCalcStyle), c.grossRateCalcStyle);
        EXPECT_EQ(option.asInteger(pfnConcreteLinkLocationTypeID), c.concreteLink);
        EXPECT_EQ(!option.asString("AdvancePaymentTplName").isEmpty(), c.hasAdvancePayment);
        EXPECT_EQ(bid->option().asInteger(pfnGrossRateCalcStyle), c.grossRateCalcStyle) << "the bid starts alike";
    }

    KPFNewProjectWizard wizard(desk.application, &desk.ui);
    // Set against the 2021 series above, the 2021 repair specification links concrete with 4
    // instead of 2 and brings an advance payment template.
    wizard.chooseSpec(specOf(wizard, "Dorva房屋修缮工程量清单(2021)"));
    wizard.chooseCity("芜湖市");
    wizard.choices().name = "望湖小学教学楼修缮";
    const auto bid = wizard.createBid(desk.path(wizard.choices().name));
    const IKPFJobService& job = *bid->jobs().at(0);
    EXPECT_EQ(optionOf(job).asInteger(pfnConcreteLinkLocationTypeID), 4);
    EXPECT_EQ(optionOf(job).asString("AdvancePaymentTplName"), "工程预付款");
    EXPECT_EQ(job.model().table(ptnDustControl).recordCount(), 2);
}

TEST(NewProject, OlderBQSpecificationsStartWithTheirSeriesOptions)
{
    Desk desk;
    struct Case
    {
        QString standard;
        TaxMethod tax;
        QString city;
        bool estiByMarketRate;
        bool addiCostOnMarketRate;
        int grossRateCalcStyle;
        int concreteLink;
        bool hasAdvancePayment;
    };
    // 2006 BQ estimates price their installation and height costs at market prices only under business tax; 2009 ones
    // under business tax price nothing at market prices. Hefei's 2006 projects and every 2009 BQ estimate carry an
    // advance payment.
    int count = 0;
    // Two pairs of rows differ in the tax method alone. In the first two, general VAT in place of
    // business tax takes the installation and height costs off market prices, while the estimate
    // stays on them. In the last two, the same change puts the estimate on market prices and
    // leaves the other two costs off them.
    for (const Case& c : {Case{"Dorva05清单计价规范", TaxMethod::BusinessTax, "Dorva省", true, true, 0, 1, false},
                          Case{"Dorva05清单计价规范", TaxMethod::GeneralVat, "Dorva省", true, false, 0, 1, false},
                          Case{"合肥市05清单计价规范", TaxMethod::BusinessTax, "合肥市", true, true, 0, 1, true},
                          Case{"Dorva13清单计价规范", TaxMethod::BusinessTax, "合肥市", false, false, 2, 2, true},
                          Case{"Dorva13清单计价规范", TaxMethod::GeneralVat, "合肥市", true, false, 2, 2, true}}) {
        SCOPED_TRACE((c.standard + c.city).toStdString() + " tax " + std::to_string(int(c.tax)));
        KPFNewProjectWizard wizard(desk.application, &desk.ui);
        wizard.chooseSpec(specOf(wizard, c.standard));
        wizard.chooseCity(c.city);
        wizard.chooseTaxMethod(c.tax);
        wizard.choices().name = QString("清单%1").arg(++count);
        const auto bid = wizard.createBid(desk.path(wizard.choices().name));
        const IKPFJobService& job = *bid->jobs().at(0);
        const WLXPropTable option = optionOf(job);
        EXPECT_EQ(option.asBoolean(pfnEstiByMarketRate), c.estiByMarketRate);
        EXPECT_EQ(option.asBoolean(pfnAddiCostOnMarketRate), c.addiCostOnMarketRate);
        // The table has one column for both costs, since the two options are expected to agree in
        // every case.
        EXPECT_EQ(option.asBoolean(pfnOverHighCostOnMarketRate), c.addiCostOnMarketRate);
        EXPECT_EQ(bid->option().asBoolean(pfnAddiCostOnMarketRate), c.addiCostOnMarketRate) << "the bid agrees";
        EXPECT_EQ(bid->option().asBoolean(pfnOverHighCostOnMarketRate), c.addiCostOnMarketRate);
        if (c.standard == "Dorva13清单计价规范") {
            EXPECT_FALSE(option.asBoolean(pfnMultiTradeCalcCost));
        }
        EXPECT_EQ(option.asInteger(pfnGrossRateCalcStyle), c.grossRateCalcStyle);
        EXPECT_EQ(option.asInteger(pfnConcreteLinkLocationTypeID), c.concreteLink);
        EXPECT_EQ(option.asString("AdvancePaymentTplName"), QString(c.hasAdvancePayment ? "工程预付款" : ""));
        EXPECT_EQ(job.model().table(ptnDustControl).recordCount(), 2);
    }
}

TEST(NewProject, BadNamesAndMissingTemplatesWriteNothing)
{
    const TestInstallation installation;
    // Only the last case gets as far as this template. The other five are refused for a name or an
    // existing file, which shows that those checks come before the templates are loaded.
    installation.remove("Templates/清单计价/民用建筑.FY");
    Desk desk(installation.path());
    writeFile(desk.path("已有工程"), "{}");
    struct Case
    {
        QString name;
        QString unit;
        QString message;
    };
    for (const Case& c :
         {Case{"东区/一期", "建筑工程", "不能含有字符 /"}, Case{"东区:一期", "建筑工程", "不能含有字符 :"},
          Case{"  ", "建筑工程", "项目名称不能为空"}, Case{"东区", "建筑*工程", "不能含有字符 *"},
          Case{"已有工程", "建筑工程", "已存在"}, Case{"东区", "建筑工程", "民用建筑.FY"}}) {
        SCOPED_TRACE(c.name.toStdString());
        KPFNewProjectWizard wizard(desk.application, &desk.ui);
        wizard.choices().name = c.name;
        wizard.units = {{c.unit, NormDB::Building2018}};
        EXPECT_THAT(failureOf([&] { wizard.createBid(desk.path(c.name)); }), Mentions(c.message));
    }
    // The file written by the test itself is the only one there, so even the case that failed at
    // the template left no partial bid.
    EXPECT_EQ(QDir(desk.folder.path()).entryList(QDir::Files), QStringList({"已有工程.kpf"}));
}

TEST(NewProject, AUnitProjectListedTwiceIsRefusedAsTheRegionComparesThem)
{
    Desk desk;
    // The region takes two entries of the same name and norm database for one unit project; a name shared across
    // norm databases is only a clash of names.
    for (const auto& [other, message] : {std::pair{NormDB::Building2018, "“建筑工程”添加了两次"},
                                         std::pair{NormDB::Decoration2018, "“建筑工程”重名"}}) {
        // The same project name serves both rounds, which works because a refused attempt leaves
        // no file to clash with.
        KPFNewProjectWizard wizard(desk.application, &desk.ui);
        wizard.choices().name = "东区";
        wizard.units = {{"建筑工程", NormDB::Building2018}, {"建筑工程", other}};
        EXPECT_THAT(failureOf([&] { wizard.createBid(desk.path("东区")); }), Mentions(message));
    }
    EXPECT_EQ(QDir(desk.folder.path()).entryList(QDir::Files), QStringList());
}

TEST(NewProject, TheProposedNameOfAnotherUnitProjectIsAFreeOne)
{
    Desk desk;
    const auto bid = IKPFBidService::open(desk.application, KPFBuildTree::samplePath("2006"));
    QStringList names;
    for (const IKPFJobService* job : bid->jobs())
        names << job->bidNode().asString(pfnNodeName);
    // Passing an open bid makes the wizard propose a unit project for that bid; without one it
    // prepares a new file.
    KPFNewProjectWizard wizard(desk.application, &desk.ui, bid.get());
    ASSERT_EQ(wizard.units.size(), 1u);
    EXPECT_FALSE(names.contains(wizard.units.front().first)) << wizard.units.front().first.toStdString();
    // The proposal isn't in the bid yet, so it is handed over as a name already used, and the next
    // one must avoid it as well as the bid's names.
    const QString next = wizard.freeUnitName({wizard.units.front().first});
    EXPECT_NE(next, wizard.units.front().first);
    EXPECT_FALSE(names.contains(next));
    const std::vector<IKPFJobService*> added = wizard.addUnits();
    ASSERT_EQ(added.size(), 1u) << "the proposal is taken as it stands";
}

TEST(NewProject, UnitsJoinAnOpenBidOrNoneDo)
{
    const TestInstallation installation;
    Desk desk(installation.path());
    const auto bid = IKPFBidService::open(desk.application, KPFBuildTree::samplePath("2018"));
    const size_t before = bid->jobs().size();
    {
        KPFNewProjectWizard wizard(desk.application, &desk.ui, bid.get());
        EXPECT_EQ(wizard.unitColumns(), QStringList({"单位工程名称", "定额库"}));
        EXPECT_FALSE(wizard.isTplTypeChoiceEnabled()) << "only the 2005 specification lets units choose";
        wizard.units = {{"安装工程", NormDB::Installation2018}};
        const std::vector<IKPFJobService*> added = wizard.addUnits();
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0]->bidNode().asString(pfnNodeName), "安装工程");
        EXPECT_EQ(added[0]->bid(), bid.get());
    }
    installation.remove("Templates/清单计价/民用建筑.CSX");
    KPFNewProjectWizard wizard(desk.application, &desk.ui, bid.get());
    // 给排水 has a free name and stands first, yet it isn't added when the second name clashes. The
    // clash is reported although 民用建筑.CSX is already gone, so names are checked before templates
    // are loaded.
    wizard.units = {{"给排水", NormDB::Building2018}, {"建筑工程", NormDB::Building2018}};
    EXPECT_THAT(failureOf([&] { wizard.addUnits(); }), Mentions("已有单位工程“建筑工程”"));
    wizard.units = {{"给排水", NormDB::Building2018}};
    EXPECT_THAT(failureOf([&] { wizard.addUnits(); }), Mentions("民用建筑.CSX"));
    // The one extra job is 安装工程; the two refused lists added nothing.
    EXPECT_EQ(bid->jobs().size(), before + 1);
}

TEST(NewProject, ATemplateJobJoinsTheBidOnlyWhereTheRegionLetsIt)
{
    Desk desk;
    const auto bid = IKPFBidService::open(desk.application, KPFBuildTree::samplePath("2018"));
    // Looks up the norm database's entry in the bid's own catalogue, which is what
    // addTemplateJob() takes.
    const auto templateOf = [&](int normDB) {
        return bid->context().normDBList().catalog().locate(pfnNormDBID, normDB);
    };
    // A building node is the level under which a unit project can stand; the root node and another
    // unit project are both refused as parents further down.
    const WLXRecord building = bid->model().table(ptnBidNode).locate(pfnNodeType, NodeType::Building);
    const size_t before = bid->jobs().size();
    KPFNewProjectWizard wizard(desk.application, &desk.ui, bid.get());

    IKPFJobService* added = wizard.addTemplateJob(building, templateOf(NormDB::Installation2018), "给排水");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->mainNormDBID(), int(NormDB::Installation2018));
    EXPECT_EQ(added->bidNode().masterRecord(pfnPID), building);

    // Each refusal leaves the bid as it was.
    const struct
    {
        // The calls are stored instead of made, so that they run one at a time inside failureOf()
        // and each is matched with its own refusal text.
        std::function<IKPFJobService*()> add;
        QString refusal;
    } refused[] = {
        {[&] { return wizard.addTemplateJob(building, templateOf(NormDB::Building2006), "土建"); },
         "本项目不能由“建筑工程消耗量定额(2006)”快速新建单位工程。"},
        {[&] { return wizard.addTemplateJob(bid->rootNode(), templateOf(NormDB::Installation2018), "电气"); },
         "下不能直接放单位工程，请先选择单项工程。"},
        {[&] { return wizard.addTemplateJob(added->bidNode(), templateOf(NormDB::Installation2018), "电气"); },
         "不能在单位工程下新建单位工程。"},
        {[&] { return wizard.addTemplateJob(building, templateOf(NormDB::Installation2018), "给排水"); },
         "已有单位工程“给排水”"},
    };
    for (const auto& [add, refusal] : refused) {
        SCOPED_TRACE(refusal.toStdString());
        EXPECT_THAT(failureOf([&] { add(); }), Mentions(refusal));
        EXPECT_EQ(bid->jobs().size(), before + 1);
    }

    // The region compares the job with the bid: one of the other norm-database selection does not take it, and the
    // user's last step can still be undone.
    bid->keepHistory();
    {
        // The guard commits the change as one step, the user's last step that has to survive the
        // refusal.
        WLXUpdateGuard update(bid->model());
        bid->option().setValue(pfnNormDBSelectID, int(NormDBSelection::BeforeRevision));
        update.commit();
    }
    const QString unchanged = WLXModelPersistent::toJson(bid->model());
    // This refusal isn't an exception: the result is null and the reason goes to the prompt.
    EXPECT_EQ(wizard.addTemplateJob(building, templateOf(NormDB::Installation2018), "电气"), nullptr);
    EXPECT_EQ(desk.prompt.takeMessages(), QStringList{"当前工程与导入工程数据库不一致"});
    EXPECT_EQ(bid->jobs().size(), before + 1);
    EXPECT_EQ(QString(WLXModelPersistent::toJson(bid->model())), unchanged);
    ASSERT_TRUE(bid->history().canUndo());
    // Undoing takes back the selection change itself. Had the refused job left a step of its own,
    // that one would be undone here and the selection would still be BeforeRevision.
    bid->history().undo();
    EXPECT_NE(bid->option().asInteger(pfnNormDBSelectID), int(NormDBSelection::BeforeRevision));
}

TEST(NewProject, AFullCostJobTakesTheFullCostTemplates)
{
    Desk desk;
    KPFNewProjectWizard wizard(desk.application, &desk.ui);
    wizard.choices().rateTypeID = int(RateType::FullCost);
    wizard.choices().name = "全费用工程";
    const auto bid = wizard.createBid(desk.path("全费用工程"));
    const IKPFJobService& job = *bid->jobs().at(0);
    EXPECT_EQ(job.option().asInteger(pfnRateTypeID), int(RateType::FullCost));
    EXPECT_EQ(job.model().table(ptnOptionEx)[0].asString(pfnSummaryTplFileName), "全费用模板\\费用汇总");
    EXPECT_EQ(job.model().table(ptnOptionEx)[0].asString(pfnMeasureTplFileName), "全费用模板\\措施项目");
    EXPECT_EQ(job.model().table(ptnCSXMMeasureItem).recordCount(), 3)
        << "the building measures that the full-cost template extends";
}

TEST(NewProject, EverySpecificationAndSeriesOnOfferMakesAPricedProject)
{
    Desk desk;
    // This wizard is used for its lists alone. A new one makes each project, so no choice carries
    // over to the next.
    KPFNewProjectWizard offers(desk.application, &desk.ui);
    int count = 0;
    const auto make = [&](const std::function<void(KPFNewProjectWizard&)>& choose, const QString& what) {
        KPFNewProjectWizard wizard(desk.application, &desk.ui);
        choose(wizard);
        const KPFTaxMethodChoices methods = wizard.taxMethods();
        // Inside a lambda, ASSERT_FALSE ends this one call, so the remaining specifications and
        // series are still tried.
        ASSERT_FALSE(methods.isEmpty()) << what.toStdString();
        wizard.chooseTaxMethod(TaxMethod(methods.front().first));
        wizard.choices().name = QString("工程%1").arg(++count);
        const QString failure = failureOf([&] {
            const auto bid = wizard.createBid(desk.path(wizard.choices().name));
            // Pricing belongs inside failureOf() too, because a project can be created without
            // trouble and still fail when its total is computed.
            KPFJobBuilder(*bid->jobs().at(0)).customNormItem("B-1", 10);
            bid->total();
        });
        EXPECT_EQ(failure, "(no failure)") << what.toStdString();
    };
    for (const KPFBQSpec& spec : offers.specs())
        make([&](KPFNewProjectWizard& wizard) { wizard.chooseSpec(spec); }, spec.name);
    for (const QString& series : offers.normSeries())
        make([&](KPFNewProjectWizard& wizard) { wizard.chooseNormSeries(series); }, series);
}

TEST(NewProject, AUnitProjectTheWizardMakesShowsItselfInTheBidAsOneThatComesInDoes)
{
    // Holds the conditions for both routes: a unit project of a new bid and one added to an
    // existing bid must describe themselves alike on their bid nodes.
    const auto expectJoined = [](const IKPFBidService& bid, const IKPFJobService& job) {
        const WLXRecord node = job.bidNode();
        EXPECT_EQ(node.asInteger(pfnBQEstiStyle), job.option().asInteger(pfnBQEstiStyle));
        EXPECT_TRUE(node.isNull(pfnLaborRate)) << "its fee summary adjusts no labour rate";
        // Null is checked apart from the value, so that an empty field can't pass for a stored 0.
        EXPECT_FALSE(node.isNull("UnPriceResAmount")) << "nothing unpriced is still a figure";
        EXPECT_EQ(node.asFloat("UnPriceResAmount"), 0);
        const WLXTable trades = job.model().table(ptnTradeCostRatios);
        // Without rows, the comparison below would hold for 0 and 0 and prove nothing.
        ASSERT_GT(trades.recordCount(), 0);
        // Rows are picked by node, so that those of the bid's other jobs don't enter the count.
        EXPECT_EQ(bid.model().table(ptnTradeCostRatios).locateAll(pfnBidNodeID, node.id()).count(),
                  trades.recordCount());
    };
    Desk desk;
    {
        KPFNewProjectWizard wizard(desk.application, &desk.ui);
        wizard.choices().name = "青禾社区服务中心";
        wizard.units = {{"建筑工程", NormDB::Building2018}};
        const auto bid = wizard.createBid(desk.path("青禾社区服务中心"));
        expectJoined(*bid, *bid->jobs()[0]);
    }
    const auto bid = IKPFBidService::open(desk.application, KPFBuildTree::samplePath("2018"));
    KPFNewProjectWizard wizard(desk.application, &desk.ui, bid.get());
    wizard.units = {{"安装工程", NormDB::Installation2018}};
    expectJoined(*bid, *wizard.addUnits().at(0));
}

TEST(NewProject, ABidderStartsFromTheOwnersBidDocument)
{
    Desk desk;
    KPFNewProjectWizard owner(desk.application, &desk.ui);
    // The owner's city differs from the one that goes with the document's kind, and the tax method
    // from the one the bidder picks first. The checks below thus show which source wins: the city
    // becomes 合肥市 with the kind of document, and the simple tax method comes from the document
    // itself.
    owner.chooseCity("芜湖市");
    owner.chooseTaxMethod(TaxMethod::SimpleVat);
    owner.choices().name = "滨湖花园幼儿园";
    owner.units = {{"建筑工程", NormDB::Building2018}};
    const auto tender = owner.createBid(desk.path("招标"));
    KPFJobBuilder add{*tender->jobs().at(0)};
    // The bidder's job is expected to hold this code in two parts, WB in AddiCode and the
    // remaining digits in Code.
    add.bqItem("WB010101001001", 100, "平整场地");
    add.normItem("J1-1");
    const double total = tender->total();
    // Documents of Hefei's kind, whatever city the owner priced them for: the tender's BQ, and its control price.
    KPFEBiddingGenerateExecutor executor{*tender};
    const QString document = desk.folder.filePath("滨湖花园幼儿园.HF21ZB");
    // Both documents are generated from the same job and differ in type: read back, the tender
    // gives 0 norm items and the control price 1.
    writeFile(document, executor.generate(executor.convert(), KPFBidType::Tender).value());
    const QString controlPrice = desk.folder.filePath("滨湖花园幼儿园控制价.HF21ZB");
    writeFile(controlPrice, executor.generate(executor.convert(), KPFBidType::ControlPrice).value());

    const auto make = [&](const QString& path, const QString& name) {
        KPFNewProjectWizard wizard(desk.application, &desk.ui);
        // A different tax method is chosen first, so that SimpleVat can only come from the
        // document afterwards.
        wizard.chooseTaxMethod(TaxMethod::GeneralVat);
        // The wizard opens on the region's default specification, whose documents have the newer extensions.
        EXPECT_EQ(wizard.bidDocumentFilter().left(32), "标书文件(*.DV21ZB;*.HF21ZB;*.WH21ZB;");
        wizard.chooseBidDocument(path);
        EXPECT_EQ(wizard.choices().taxMethodID, int(TaxMethod::SimpleVat)) << "the document's tax method is shown";
        EXPECT_EQ(wizard.choices().bqName, "Dorva18清单计价规范-建标[2021]42号新接口");
        // The bidder's own name is set after the document is read, and it is the one that the root
        // node has to show.
        wizard.choices().name = name;
        auto bid = wizard.createBid(desk.path(name));
        EXPECT_TRUE(fileExists(desk.path(name)));
        EXPECT_EQ(bid->rootNode().asString(pfnNodeName), name);
        EXPECT_EQ(bid->bidOption().asString(pfnCityName), "合肥市");
        EXPECT_EQ(bid->bidOption().asString(pfnOwnerDocumentDefaultExt), "HF21ZB");
        EXPECT_EQ(bid->productRole(), ProductRole::Bidder);
        const IKPFJobService& job = *bid->jobs().at(0);
        EXPECT_EQ(optionOf(job).asInteger(pfnTaxMethod), int(TaxMethod::SimpleVat));
        EXPECT_EQ(job.model().table(ptnFBFXBQItem)[0].evaluate("Concat(AddiCode, '|', Code)").asString(),
                  "WB|010101001001");
        return bid;
    };
    EXPECT_EQ(make(document, "投标")->jobs().at(0)->model().table(ptnFBFXNormItem).recordCount(), 0);
    const auto priced = make(controlPrice, "按控制价投标");
    EXPECT_EQ(priced->jobs().at(0)->model().table(ptnFBFXNormItem).recordCount(), 1) << "the estimate data come in";
    // J1-1 at 255.78 for 100 m2: a rate of 2.56.
    EXPECT_EQ(priced->jobs().at(0)->model().table(ptnFBFXBQItem)[0].asFloat(pfnAmount), 256);
    // The control price brings in the same quantity, norm and tax method, so the bidder starts
    // with the owner's total.
    EXPECT_NEAR(priced->total(), total, 0.005);
    // Messages from reading the documents don't matter to this test; left in the prompt, they
    // would fail the check in the destructor of Desk.
    desk.prompt.takeMessages();
}

TEST(NewProject, AnUnreadableBidDocumentIsNamedAndMakesNothing)
{
    Desk desk;
    KPFNewProjectWizard wizard(desk.application, &desk.ui);
    const QString document = desk.folder.filePath("坏.HF21ZB");
    // The text stops inside its first tag, so it can't be parsed as XML.
    writeFile(document, "<JingJiBiao");
    EXPECT_THROW(
        {
            try {
                wizard.chooseBidDocument(document);
            } catch (const KPFException& failure) {
                // The message is checked here and the exception passed on, because EXPECT_THROW
                // needs one that leaves its block.
                EXPECT_THAT(failure.message(), Mentions("坏.HF21ZB"));
                throw;
            }
        },
        KPFException);
    // A failed reading must not leave the document's entry among the choices, so the wizard is
    // still one without a document.
    EXPECT_FALSE(wizard.choices().hash.contains(kFromBidDocument));
}
