// The pages of the resource summary, the links of the material lists and the prices typed into them.

#include "Host/Base/KPFUserActionLog.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Features/Materials/KPFMaterialListService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Project/KPFProjectFactory.h"
#include "Host/Screens/Bid/KPFMergedBidEditorWindow.h"
#include "Host/Screens/Resources/KPFMaterialPages.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Source/Resource/Materials/KPFDorvaMaterialPages.h"
#include "Tests/Support/FailingWrites.h"
#include "Tests/Support/TestProject.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>

using testing::ElementsAre;

namespace {

/// A unit project whose sand and cement are used by one norm item, so that their prices reach the total.
struct Lists : TestProject
{
    // The quantities follow from the item: 10 units of BQ at 1 sand and 2 cement each use 10 sand
    // and 20 cement, so both amounts come to 1000 (10 × 100 and 20 × 50). Several tests rest on
    // these figures and on that tie, so changing a price or usage here shifts their expected
    // values. The installation path lets a test run the project on a schema that it has edited.
    explicit Lists(const KPFProjectOptions& options, const QString& installation = KPFBuildTree::installationPath())
        : TestProject(options, installation)
    {
        sand = add.resource("S", CostType::Material, 100);
        cement = add.resource("C", CostType::Material, 50);
        add.bqItem("010101001001", 10);
        add.customNormItem("B-1");
        add.detail("S", 1);
        add.detail("C", 2);
    }

    IKPFMaterialListService& lists() { return job.service<IKPFMaterialListService>(); }
    // The grid call is made for its effect: it brings up the summary, so that the group frame
    // asked for on the next line is there to give its captions. The order of the two statements
    // therefore matters.
    QStringList pages()
    {
        grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        return window().getFrameByURL<KPFGroupFrame>(KPFJobFrameURLUtils::resSumModuleGroupFrameURL())->pageCaptions();
    }

    // These records are live rows of the project's resource table. A test can reprice, lock or
    // delete them directly and then watch what the lists make of it.
    WLXRecord sand;
    WLXRecord cement;
};

// The captions are compared in order, so this is both the set of pages and their sequence. Cases
// that add pages append to it; the 2006 case spells out its own list because it has no 需评审材料 and
// ends with a page of its own.
const QStringList kHostPages{"人材机汇总", "调整",       "主要材料", "暂估材料表", "甲供材料表",
                             "需评审材料", "未计价材料", "三材汇总", "配合比明细"};

} // namespace

// The cases come partly in pairs that differ in one setting. Under the 2021 interface the owner's
// copy gains 可调差评审材料 and the bidder's does not, and a 2006 project in the StandardEsti mode falls
// back to the host's pages although its database is the same.
TEST(MaterialPages, EachProjectShowsThePagesOfItsSeriesDatabaseAndInterface)
{
    const struct
    {
        KPFProjectOptions options;
        QStringList pages;
    } cases[] = {
        {Options(NormDB::Building2018), kHostPages},
        {Options(NormDB::Building2006),
         {"人材机汇总", "调整", "主要材料", "暂估材料表", "甲供材料表", "未计价材料", "三材汇总", "配合比明细",
          "甲方评标主要材料表"}},
        {Options(NormDB::HefeiBuilding2000), kHostPages + QStringList{"建筑主要材料表", "现浇等级差"}},
        {Options(NormDB::Building2000), kHostPages + QStringList{"建筑主要材料表"}},
        {Options(NormDB::Building2018).underStandard(c_s18NewInterface2021).with(ProductRole::Owner),
         kHostPages + QStringList{"可调差评审材料"}},
        {Options(NormDB::Building2018).underStandard(c_s18NewInterface2021).with(ProductRole::Bidder), kHostPages},
        {Options(NormDB::Building2006).with(JobMode::StandardEsti), kHostPages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages.join(",").toStdString());
        // The options are fixed when the project is made, so each case needs a project of its own.
        Lists p(c.options);
        EXPECT_EQ(p.pages(), c.pages);
    }
}

// This calls the extension directly with a list of pages that holds none of the host's usual ones.
// The extension has to place its own pages without finding the owner-supplied page to go by, and
// has to keep the two pages it was given, in their order.
TEST(MaterialPages, A2006ListWithoutTheHostsOwnerSuppliedPageLosesNothing)
{
    Lists p(Options(NormDB::Building2006));
    IZKRFrameFactories factories;
    factories.add<KPFMainMaterialGridFrame>("First", "第一页");
    factories.add<KPFMainMaterialGridFrame>("Second", "第二页");
    // The extension is a temporary and is gone at the end of this statement. The captions read
    // below come from what it left in the factories.
    KPFDorvaResSumGroupFrameExtension(&p.window()).customFrameFactory(&factories);
    QStringList captions;
    for (int i = 0; i < factories.count(); ++i)
        captions << factories.at(i).getFrameInfo().caption;
    // The two lists come first, the given pages keep their order in the middle and the party's
    // evaluation list goes last.
    EXPECT_EQ(captions, (QStringList{"暂估材料表", "甲供材料表", "第一页", "第二页", "甲方评标主要材料表"}));
}

// The difference shown is the replacement's price less the original's, with two decimals and a
// sign when negative: 325.5 - 300 gives 25.50, 200 - 210 gives -10.00 and equal prices give 0.00.
TEST(MaterialPages, AGradeDifferenceGridNamesItsKindsAndPricesTheReplacement)
{
    Lists p(Options(NormDB::HefeiBuilding2000));
    const struct
    {
        MixResType kind;
        double original, replacement;
        const char* shown;
        const char* balance;
    } cases[] = {
        {MixResType::SiteConcrete, 300, 325.5, "砼", "25.50"},
        {MixResType::SiteMortar, 210, 200, "浆", "-10.00"},
        {MixResType::ReadyConcrete, 400, 400, "2", "0.00"},
    };
    const WLXTable balances = p.table("FBFX:ResConvBalance");
    for (const auto& c : cases) {
        // The kind's number makes the codes of a pair unique, as in "O1" and "N1". The deletion at
        // the end looks up "N1", so one of the kinds listed above has to carry the number 1.
        const QString code = intToStr(int(c.kind));
        const WLXRecord original = p.add.resource("O" + code, CostType::Material, c.original);
        const WLXRecord replacement = p.add.resource("N" + code, CostType::Material, c.replacement);
        replacement.setAsInteger(pfnMixResTypeID, int(c.kind));
        // The row holds just the ids of the two resources. Code, kind and difference in the grid
        // are all worked out from the resources behind them, which is why no price is written
        // here.
        balances.appendNew({{pfnOriginalResID, original.id()}, {"ConvResID", replacement.id()}});
    }
    KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::resSumPageURL("SiteBalanceGridFrame") + "|Master");
    // Rows are expected in the order in which they were appended, so the row index doubles as the
    // case index.
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(grid.text(row, "编码"), "N" + intToStr(int(cases[row].kind)));
        EXPECT_EQ(grid.text(row, "类别"), cases[row].shown);
        EXPECT_EQ(grid.text(row, "级差"), cases[row].balance);
    }

    // A replaced resource that is deleted takes its row with it.
    p.resource("N1").Delete();
    EXPECT_EQ(balances.recordCount(), 2);
}

// The same price reaches the resources in two ways: set directly in one project, typed into the
// provisional list in the other. Comparing the two totals shows that the list's way also sets off
// the recalculation, without working out a total by hand.
TEST(ProvisionalMaterials, LinkedResourcesAndTheTotalFollowATypedPrice)
{
    Lists typed(Options(NormDB::Building2018).with(TaxMethod::SimpleVat));
    for (const WLXRecord& resource : {typed.sand, typed.cement})
        resource.setAsFloat(pfn_MarketRate, 80.46);
    Lists p(Options(NormDB::Building2018).with(TaxMethod::SimpleVat));
    const WLXRecord material = p.table(ptnProvisionalResource).appendNew({{pfnDescription, "暂估砂"}});
    p.lists().link(material, {p.sand, p.cement});
    // With several resources linked, the row carries the code of the first one in the call, here
    // the sand.
    EXPECT_EQ(material.asString(pfnRelatedResCode), "S");

    KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::provisionalMaterialGridFrameURL());
    // The typed 80.456 is rounded to 80.46 before it is stored, and the resources receive the
    // rounded value. Were they given the raw one, they would differ from the row and the totals
    // would drift apart.
    grid.type(grid.row(material), "单价", "80.456");
    EXPECT_EQ(material.asFloat(pfnRate), 80.46);
    EXPECT_EQ(p.sand.asFloat(pfnMarketRate), 80.46);
    EXPECT_EQ(p.cement.asFloat(pfnMarketRate), 80.46);
    EXPECT_EQ(p.job.total(), typed.job.total());

    // Unlinking undoes what linking did to this one resource: the cement returns from 80.46 to its
    // earlier 50 and is no longer marked provisional. The sand stays linked.
    p.lists().unlink(material, p.cement);
    EXPECT_EQ(p.cement.asFloat(pfnMarketRate), 50);
    EXPECT_FALSE(p.cement.asBoolean(pfnIsProvisional));
    EXPECT_EQ(p.lists().linkedResources(material).count(), 1);
}

TEST(ProvisionalMaterials, ADeletedResourceIsNeitherLinkedNorInTheWayOfTheOthers)
{
    // Without a balance kept the ratio counts as 1; with one, the list's ratio gives the price with tax.
    const struct
    {
        bool holdsBalance;
        double rate;
    } cases[] = {{false, 80}, {true, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holdsBalance);
        Lists p(Options(NormDB::Building2006).with(TaxMethod::GeneralVat));
        p.job.option().setAsBoolean("IsNeedEditMarketPreTaxRate", true);
        // This option decides whether the row's ratio of 0.8 takes part. With it the typed 80
        // becomes 80 / 0.8 = 100 with tax; without it the ratio counts as 1 and both prices are
        // 80.
        p.job.option().setAsBoolean("IsProvisionalResHoldBalance", c.holdsBalance);
        const WLXRecord material = p.table(ptnProvisionalResource).appendNew({{pfnTaxRatio, 0.8}});
        const WLXRecord gravel = p.add.resource("G", CostType::Material, 30);
        // The gravel is linked while it still exists and deleted afterwards. The list must then
        // get by without it, and an attempt to link it again is refused with an exception.
        p.lists().link(material, {p.sand, gravel});
        gravel.Delete();
        EXPECT_THROW(p.lists().link(material, {gravel}), KPFException);
        // A link left behind by an older file, to a resource that is no longer there.
        p.table(ptnRelatedResDetail).appendNew({{pfnProvisionalResourceID, material.id()}, {pfnResID, 9999}});
        // Linking the cement has to succeed although the row has had a deleted resource and holds
        // a link to the id 9999. The loop below then checks that sand, linked before the trouble,
        // and cement, linked after it, both take the price.
        p.lists().link(material, {p.cement});

        KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::provisionalMaterialGridFrameURL());
        grid.type(grid.row(material), "不含税市场价", "80");
        EXPECT_EQ(material.asFloat(pfnRate), c.rate);
        for (const WLXRecord& resource : {p.sand, p.cement}) {
            EXPECT_EQ(resource.asFloat(pfn_MarketRate), c.rate);
            EXPECT_EQ(resource.asFloat(pfnMarketPreTaxRate), 80);
        }

        // The snapshot is taken after the valid price, so the comparison proves that "12a" changes
        // nothing anywhere in the model: neither the row nor the linked resources are reset to
        // zero or to a partly read 12.
        const std::string kept = snapshot(p.job.model());
        grid.type(grid.row(material), "不含税市场价", "12a");
        EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("输入不合法，请输入数字！"));
        EXPECT_EQ(snapshot(p.job.model()), kept);
    }
}

// The row has a ratio of 0.8, yet under business tax it plays no part. The typed 60 stays 60 on
// both sides; dividing by the ratio would give 75.
TEST(ProvisionalMaterials, OutsideValueAddedTaxThePriceWithoutTaxIsAlsoThePriceWithTax)
{
    Lists p(Options(NormDB::Building2006).with(TaxMethod::BusinessTax));
    p.job.option().setAsBoolean("IsNeedEditMarketPreTaxRate", true);
    const WLXRecord material = p.table(ptnProvisionalResource).appendNew({{pfnTaxRatio, 0.8}});
    p.lists().link(material, {p.sand});
    KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::provisionalMaterialGridFrameURL());
    grid.type(grid.row(material), "不含税市场价", "60");
    EXPECT_EQ(material.asFloat(pfnRate), 60);
    EXPECT_EQ(p.sand.asFloat(pfnMarketRate), 60);
}

TEST(OwnerSuppliedMaterials, ALockedResourceRefusesThePriceAndOthersTakeItRounded)
{
    Lists p(Options(NormDB::Building2018).with(TaxMethod::SimpleVat));
    const WLXRecord supplied = p.table(ptnOSMRes).appendNew({{pfnDescription, "甲供砂"}});
    p.lists().link(supplied, {p.sand, p.cement});
    // Linking has two effects before any price is typed: the resource becomes supplied by the
    // owner, and the row without a price takes that of the first resource, the sand's 100.
    EXPECT_EQ(p.sand.as<SupplyType>(pfnSupplyTypeID), SupplyType::Owner);
    EXPECT_EQ(supplied.asFloat(pfnOSMMarketRate), 100);

    KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::OSMModuleGridFrameURL());
    // The lock is set on the second linked resource on purpose of coverage: one locked resource
    // anywhere among the links refuses the price for the whole row. The snapshot shows that the
    // unlocked sand was not repriced first.
    p.cement.setAsBoolean(pfnMarketRateLocked, true);
    const std::string before = snapshot(p.job.model());
    grid.type(grid.row(supplied), "单价", "90");
    EXPECT_THAT(p.prompt.takeMessages(),
                ElementsAre("当前材料的市场价已被锁定，如果想修改请先返回人材机汇总界面解除锁定！"));
    EXPECT_EQ(snapshot(p.job.model()), before);

    p.cement.setAsBoolean(pfnMarketRateLocked, false);
    // The typed 90.456 is stored as 90.46 in both resources, and each is marked as priced by the
    // user's own inquiry because 90.46 differs from its budget price.
    grid.type(grid.row(supplied), "单价", "90.456");
    for (const WLXRecord& resource : {p.sand, p.cement}) {
        EXPECT_EQ(resource.asFloat(pfnMarketRate), 90.46);
        EXPECT_EQ(resource.asString(pfnPriceSource), "自行询价");
    }
    // Back at its budget price, a resource has no source of its own.
    grid.type(grid.row(supplied), "单价", "50");
    EXPECT_EQ(p.cement.asString(pfnPriceSource), "");
    EXPECT_EQ(p.sand.asString(pfnPriceSource), "自行询价");
    grid.type(grid.row(supplied), "单价", "x");
    // Messages are compared character by character. This one ends in an ASCII exclamation mark,
    // while the provisional list's otherwise equal message ends in the full-width one.
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("输入不合法，请输入数字!"));

    // A link to a resource that is no longer there neither locks the price nor stops the others taking it.
    const WLXRecord gravel = p.add.resource("G", CostType::Material, 30);
    // This link points at an id that no resource has. Together with the deletion of the cement
    // below, the row then holds two links without a live resource between and beside those of sand
    // and gravel.
    p.table(ptnRelatedOSMResDetail).appendNew({{pfnOSMResID, supplied.id()}, {pfnResID, 9999}});
    p.lists().link(supplied, {gravel});
    p.cement.Delete();
    grid.type(grid.row(supplied), "单价", "70");
    for (const WLXRecord& resource : {p.sand, gravel})
        EXPECT_EQ(resource.asFloat(pfnMarketRate), 70);
}

// The captions are compared as whole lists, so a column that is added, lost, doubled or moved
// fails the test.
TEST(MaterialPages, The2009SeriesListsShowCodesAndCostTypesInPlaceOfTheLinkColumns)
{
    Lists p(Options(NormDB::Building2009));
    // The cost type is stored as a number; the grid has to turn it into the word for the user,
    // here 设备 for equipment and 主材 for the primary material of the second row.
    const WLXRecord provisional =
        p.table(ptnProvisionalResource).appendNew({{pfnCostTypeID, int(CostType::Equipment)}, {pfnSequenceNo, 4}});
    const WLXRecord supplied =
        p.table(ptnOSMRes).appendNew({{pfnCode, "J01"}, {pfnCostTypeID, int(CostType::PrimaryMaterial)}});

    KPFGridDriver provisionals = p.grid(KPFJobFrameURLUtils::provisionalMaterialGridFrameURL());
    // The sequence column is there already, so it is not added twice.
    EXPECT_EQ(provisionals.captions(), (QStringList{"序号", cidCostType, "材料号", "名称", "规格型号", "单位", "数量",
                                                    "单价", "不含税市场价", "除税系数", c_sBidRelatedResCode, "备注"}));
    EXPECT_EQ(provisionals.text(provisionals.row(provisional), cidCostType), "设备");

    KPFGridDriver owners = p.grid(KPFJobFrameURLUtils::OSMModuleGridFrameURL());
    EXPECT_EQ(owners.captions(), (QStringList{"名称", "规格型号", "单位", "数量", "单价", "甲供材料分类", "合计",
                                              cidType, "编码", "交货方式", "送达地点", "供货时间", "质量等级"}));
    const int row = owners.row(supplied);
    EXPECT_EQ(owners.text(row, cidType), "主材");
    EXPECT_EQ(owners.text(row, "编码"), "J01");
    // The code is shown in the owner's list for reading and cannot be typed over.
    EXPECT_FALSE(owners.isEditable(row, "编码"));
}

// Without the link table there are no resources to pass a price on to. The list must still open,
// round the typed price and store it in the row itself.
TEST(OwnerSuppliedMaterials, AProjectWithoutLinksStoresThePriceAndKeepsTheUnit)
{
    // It is declared before the project so that it outlives it: locals are destroyed in reverse
    // order, and the project is given a path inside this installation.
    const TestInstallation installation;
    const QString schema = "Schema/Job/Materials.WLX";
    QString content = QString::fromUtf8(readFile(installation.path() + schema));
    // The pattern expects the whole table definition to stand on one line of the schema. The
    // leading white space also takes in the line break before it, which is why a single break is
    // put back in its place to keep the neighbouring lines apart.
    const QRegularExpression links(R"(\s*\{"name": "RelatedOSMResDetail"[^\n]*\n)");
    // Should the schema be laid out differently, the replacement would do nothing and the test
    // would run with links after all. This stops it at once instead.
    ASSERT_TRUE(content.contains(links));
    installation.write(schema, content.replace(links, "\n").toUtf8());

    Lists p(Options(NormDB::Building2006), installation.path());
    ASSERT_FALSE(p.job.model().findTable(ptnRelatedOSMResDetail));
    const WLXRecord supplied = p.table(ptnOSMRes).appendNew({{pfnDescription, "甲供砂"}});
    KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::OSMModuleGridFrameURL());
    EXPECT_FALSE(grid.isEditable(grid.row(supplied), "单位"));
    // The third decimal is rounded up: 42.345 is stored as 42.35, just as it would be in a project
    // with links.
    grid.type(grid.row(supplied), "单价", "42.345");
    EXPECT_EQ(supplied.asFloat(pfnOSMMarketRate), 42.35);
}

// A resource cannot be provisional and supplied by the owner at the same time. The second link is
// refused with an exception, and the snapshot, taken once both rows exist, proves that no link,
// flag or price was written before the refusal.
TEST(OwnerSuppliedMaterials, AProvisionalResourceIsNotSuppliedByTheOwner)
{
    Lists p(Options(NormDB::Building2006));
    const WLXRecord provisional = p.table(ptnProvisionalResource).appendNew({});
    p.lists().link(provisional, {p.sand});
    const WLXRecord supplied = p.table(ptnOSMRes).appendNew({});
    const std::string before = snapshot(p.job.model());
    EXPECT_THROW(p.lists().link(supplied, {p.sand}), KPFException);
    EXPECT_EQ(snapshot(p.job.model()), before);
}

// The service is asked about a row and finds from its table which list is meant, so the same call
// gives different fields for the owner's list and the party's. No links are needed for these
// answers.
TEST(EvaluationMaterials, TheRegionAnswersTheRefreshOfTheLists)
{
    Lists p(Options(NormDB::Building2018).with(TaxMethod::GeneralVat));
    const WLXRecord supplied = p.table(ptnOSMRes).appendNew({});
    const WLXRecord party = p.table(ptnPartyEvaluationMaterial).appendNew({});
    EXPECT_THAT(p.lists().refreshedFields(supplied), testing::Contains(QString("ServiceLocations")));
    EXPECT_EQ(p.lists().refreshedFields(party), QStringList{pfn_MarketRate});
    EXPECT_EQ(p.lists().writtenBackFields(party), (QStringList{pfnDescription, pfnSpec}));
    EXPECT_EQ(p.lists().backedUpFields(supplied), (QStringList{pfnDescription, pfn_MarketPreTaxRate}));
    EXPECT_EQ(p.lists().osmPriceField(supplied), pfn_MarketPreTaxRate);
    EXPECT_EQ(p.lists().partyEvalCaption(), "需评审材料");

    // The tax method decides which price the owner's list works with: the one without tax under
    // general value-added tax, above, and the market rate under the simple method, here.
    Lists simple(Options(NormDB::Building2018).with(TaxMethod::SimpleVat));
    EXPECT_EQ(simple.lists().osmPriceField(simple.table(ptnOSMRes).appendNew({})), pfn_MarketRate);
}

TEST(AdjustableMaterials, TheAutomaticChoiceFollowsTheSelectedRules)
{
    Lists p(Options(NormDB::Building2018).underStandard(c_s18NewInterface2021).with(ProductRole::Owner));
    const WLXTable params = p.table("AdjustableEvaluationMaterialParam");
    const WLXTable list = p.table("AdjustableEvaluationMaterial");
    p.add.resource("L1", CostType::Labor, 10, "工日");
    p.add.resource("M1", CostType::Machine, 10, "工日");
    p.add.resource("M2", CostType::Machine, 10, "台班");
    p.add.resource("A", CostType::Material, 900);
    p.add.resource("B", CostType::Material, 500);
    p.add.resource("D", CostType::Material, 500);
    // The second item has a quantity of 1, so its resources' amounts equal their prices: A 900, B
    // and D 500 each, the other three 10 each. They rank below the sand and cement at 1000.
    p.add.customNormItem("B-2", 1);
    for (const char* code : {"L1", "M1", "M2", "A", "B", "D"})
        p.add.detail(code, 1);
    // The codes are returned in the order of the list's rows, so the expectations below check the
    // order of choice as well as the choice itself.
    const auto listed = [&] {
        QStringList codes;
        for (const WLXRecord& row : list.records())
            codes << p.table(ptnResource).findByID(row.asInteger(pfnResID)).asString(pfnCode);
        return codes;
    };
    // Rule 1 takes the given count of resources with the highest amounts; rule 2 goes by labour.
    // Both are written to the parameter table first, because the automatic choice reads its rules
    // from there. The list that results is also the starting point of the next call.
    const auto choose = [&](bool byAmount, int count, bool byLabour) {
        params.locate("QueryStyle", 1).setAsBoolean("Selected", byAmount);
        params.locate("QueryStyle", 1).setAsFloat("Parameter", count);
        params.locate("QueryStyle", 2).setAsBoolean("Selected", byLabour);
        autoSetAdjustableEvaluationMaterials(&p.job, p.job.model(), params);
        return listed();
    };
    // Sand 1000 and cement 1000 come from the first item; ties keep the summary's order.
    EXPECT_EQ(choose(true, 3, false), (QStringList{"S", "C", "A"}));
    // The machine M1 is measured in 工日 and is taken along with the labour, while M2 in 台班 is left
    // out. The count of 3 is ignored as its rule is off.
    EXPECT_EQ(choose(false, 3, true), (QStringList{"L1", "M1"}));
    // With both rules on, the choices by amount come first and the labour after them. A count of 1
    // leaves one of the two resources tied at 1000, the sand.
    EXPECT_EQ(choose(true, 1, true), (QStringList{"S", "L1", "M1"}));
    EXPECT_EQ(choose(false, 3, false), (QStringList{"S", "L1", "M1"})) << "no rule keeps the list";
    EXPECT_EQ(p.resource("L1").asFloat("AdjustableEvaluationMaterialRiskFactor"), 5);

    // A failing choice leaves the old list.
    const WLXRecord notAResource = p.table(ptnOSMRes).appendNew({});
    // The valid resource stands before the record from a foreign table, so a choice written row by
    // row would already have replaced the old list when the exception comes. The check after it
    // shows that the change is all or nothing.
    EXPECT_THROW(applyAdjustableEvaluationMaterials(p.job.model(), {p.resource("B"), notAResource}), std::exception);
    EXPECT_EQ(listed(), (QStringList{"S", "L1", "M1"}));
}

TEST(AdjustmentGrid, ACoefficientScalesThePriceBeforeAdjustmentAndRefusesWhatIsNotAboveZero)
{
    Lists p(Options(NormDB::Building2006));
    // The price before adjustment is set to 200, apart from the sand's own price of 100, so that
    // the results tell which one the coefficient is applied to: 200 × 1.1 = 220, not 110.
    p.sand.setAsFloat(pfnOriginalMarketRate, 200);
    KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::jobAdjustResSumGridFrame());
    const int row = grid.row(p.sand);
    grid.type(row, "系数", "1.1");
    EXPECT_NEAR(p.sand.asFloat(pfnMarketPreTaxRate), 220, 1e-9);
    EXPECT_EQ(p.sand.asFloat(pfn_Factor), 1.1);
    EXPECT_EQ(p.sand.asString(pfnPriceSource), "自行询价");
    // The same coefficient again is no new adjustment.
    p.sand.setAsString(pfnPriceSource, "询价");
    grid.type(row, "系数", "1.1");
    EXPECT_EQ(p.sand.asString(pfnPriceSource), "询价");

    // Zero and text share one message, and a negative number has another. All three leave the
    // coefficient at 1.1 and the price at 220, which the snapshot after the loop confirms for the
    // whole model.
    const std::pair<const char*, const char*> refused[] = {
        {"0", "请输入大于0的数值，请重新输入!"}, {"-1", "输入的系数小于0！"}, {"x", "请输入大于0的数值，请重新输入!"}};
    const std::string before = snapshot(p.job.model());
    for (const auto& [typed, message] : refused) {
        grid.type(row, "系数", typed);
        EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(message)) << typed;
    }
    EXPECT_EQ(snapshot(p.job.model()), before);

    // Clearing the cell is not an error: the coefficient becomes null rather than 0, and the price
    // returns to the 200 it had before adjustment.
    grid.type(row, "系数", "");
    EXPECT_TRUE(p.sand.isNull(pfn_Factor));
    EXPECT_NEAR(p.sand.asFloat(pfnMarketPreTaxRate), 200, 1e-9);
}

TEST(SummaryActions, APriceFileLoadsWholeOrNotAtAllAndLeavesLockedPrices)
{
    // The project made last answers the user's dialogs.
    Lists typed(Options(NormDB::Building2018).with(TaxMethod::SimpleVat));
    // This project holds the expected outcome of the price file: sand at 90 and cement still at
    // 50, because its price is locked in the project under test. The totals are compared further
    // down.
    typed.sand.setAsFloat(pfn_MarketRate, 90);
    Lists p(Options(NormDB::Building2018).with(TaxMethod::SimpleVat));
    const QTemporaryDir folder;
    // The file object is destroyed when the lambda returns, which closes it and puts the text on
    // disk before the project opens the path.
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return file.fileName();
    };
    p.cement.setAsBoolean(pfnMarketRateLocked, true);
    p.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
    const std::string before = snapshot(p.job.model());
    // Rows are counted from 1 with the head included, so the faulty line after "S,90" is row 3. In
    // the last two files that good row comes first, and the unchanged snapshot shows that the
    // sand's 90 was not applied before the fault was found.
    const std::pair<QByteArray, QString> broken[] = {
        {"编码,单价\nS,1\n", "第1行须有“编码”列"},
        {"编码,市场价\nS,90\nC,abc\n", "第3行的价格“abc”不是非负的数字"},
        {"编码,市场价\nS,90\n,5\n", "第3行没有编码"},
    };
    for (const auto& [text, message] : broken) {
        p.prompt.willChooseFile(write("坏.csv", text));
        p.press("载价");
        EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions(message)));
        EXPECT_EQ(snapshot(p.job.model()), before);
    }

    // This file has Windows line endings, whereas the broken ones above use a bare line feed. The
    // carriage return must not end up in the last column, or "90" would not read as a number.
    p.prompt.willChooseFile(write("信息价.csv", "编码,市场价\r\nS,90\r\nC,40\r\n"));
    p.press("载价");
    EXPECT_EQ(p.sand.asFloat(pfnMarketRate), 90);
    EXPECT_EQ(p.cement.asFloat(pfnMarketRate), 50);
    EXPECT_EQ(p.job.total(), typed.job.total());

    // A factor must be above zero; the locked price stays as it is.
    for (const char* factor : {"0", "-2", "x", "1.1"}) {
        // A refused factor leaves the dialog open, so it has to be cancelled to let the command
        // return; the accepted one closes it by itself. Hence three messages for four factors.
        p.prompt.willRun([factor](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText(factor);
            ::press(dialog, "确定");
            if (dialog.isVisible())
                ::press(dialog, "取消");
        });
        p.press("系数调整");
    }
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("大于0"), Mentions("大于0"), Mentions("大于0")));
    // The factor applies to the price loaded from the file: 90 × 1.1 = 99. The three refused
    // factors before it left no trace.
    EXPECT_NEAR(p.sand.asFloat(pfnMarketRate), 99, 1e-9);
    EXPECT_EQ(p.cement.asFloat(pfnMarketRate), 50);
}

// The three close-price columns need business tax and one of the older series; the 2018 row shows
// that the tax method alone is not enough. The column for the owner-supplied kind depends on the
// 2009 series under either tax method.
TEST(MainMaterials, BusinessTaxShowsTheClosePricesAndThe2009SeriesTheOwnerSuppliedKind)
{
    const QStringList close{cidCloseRate, cidCloseBalance, cidCloseBalanceAmount};
    const struct
    {
        int normDB;
        TaxMethod method;
        QStringList added;
    } cases[] = {
        {NormDB::Building2000, TaxMethod::BusinessTax, close},
        {NormDB::Building2009, TaxMethod::BusinessTax, QStringList{"甲供材料分类"} + close},
        {NormDB::Building2009, TaxMethod::GeneralVat, {"甲供材料分类"}},
        {NormDB::Building2018, TaxMethod::BusinessTax, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normDB);
        Lists p(Options(c.normDB).with(c.method));
        const QStringList captions = p.grid(KPFJobFrameURLUtils::mainMaterialGridFrameURL()).captions();
        // Each of the four columns is checked in both directions, so one that appears where it
        // should not fails just like one that is missing.
        for (const QString& column : close + QStringList{"甲供材料分类"})
            EXPECT_EQ(captions.contains(column), c.added.contains(column)) << column.toStdString();
        if (c.normDB == NormDB::Building2000) {
            // The place is checked as well as the presence: the three columns follow directly
            // after the balance amount, in this order.
            EXPECT_EQ(captions.mid(captions.indexOf(cidBalanceAmount) + 1, 3), close);
        }
    }
}

TEST(MainMaterials, ABQPricedProjectLeavesTheRegionsSiteCostResourcesOffTheList)
{
    // The water of a BQ-priced project's site is one of the codes the region keeps off; a norm-priced project lists
    // it with the sand and cement.
    for (const auto& [options, listed] :
         {std::pair{KPFProjectOptions(NormDB::Building2018), QStringList{"S", "C"}},
          {KPFProjectOptions(NormDB::Building2000).with(PricingMode::Norm), QStringList{"S", "C", "0000A23B01CM"}}}) {
        TestProject p{options};
        if (p.job.pricingMode() != PricingMode::Norm)
            p.add.bqItem("010101001001", 10);
        // A BQ-priced project has an item above the norm item and passes the text "QDL" as
        // quantity; the norm-priced one has none and takes a plain 10.
        p.add.customNormItem("B-1", p.job.pricingMode() != PricingMode::Norm ? WLXValue("QDL") : WLXValue(10));
        for (const char* code : {"S", "C", "0000A23B01CM"}) {
            // All three resources get the same type, price and usage. What keeps the third off the
            // list can therefore only be its code and the way the project is priced.
            p.add.resource(code, CostType::Material, 100);
            p.add.detail(code, 1);
        }
        KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::mainMaterialGridFrameURL());
        QStringList codes;
        for (int row = 0; row < grid.rowCount(); ++row)
            codes << grid.record(row).asString(pfnCode);
        EXPECT_EQ(codes, listed);
    }
}

TEST(EvaluationMaterials, ALinkedRowTakesItsQuantityFromItsResources)
{
    Lists p(Options(NormDB::Building2018));
    const WLXRecord linked = p.table(ptnMaterialForEvaluation).appendNew({{pfnDescription, "评审砂"}});
    const WLXRecord free = p.table(ptnMaterialForEvaluation).appendNew({{pfnDescription, "评审水泥"}});
    p.job.service<IKPFMaterialListService>().link(linked, {p.sand});
    KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::materialForEvaluationGridFrameURL());
    // The quantity of a linked row is the resources' and would be overwritten, so it cannot be
    // typed. The link locks that cell and not the row: the base price stays open.
    EXPECT_FALSE(grid.isEditable(grid.row(linked), "数量"));
    EXPECT_TRUE(grid.isEditable(grid.row(free), "数量"));
    EXPECT_TRUE(grid.isEditable(grid.row(linked), "基准单价"));

    // The name is one character over the limit of 255. It is refused as a whole, not cut to fit,
    // and the old name stays.
    grid.type(grid.row(free), "名称", QString(256, QChar(u'砂')));
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("255")));
    EXPECT_EQ(free.asString(pfnDescription), "评审水泥");
}

TEST(ConstructionMainMaterials, ChosenAndQueriedResourcesFillTheList)
{
    Lists p(Options(NormDB::Building2000).with(TaxMethod::GeneralVat));
    // The ratio of 0.5 separates the prices with and without tax: the sand's 100 becomes 50. Where
    // the list shows 50 for the sand, it has used the price without tax.
    p.sand.setAsFloat(pfnTaxRatio, 0.5);
    const QString url = KPFJobFrameURLUtils::resSumPageURL("ConstructionMainMaterialGridFrame") + "|Master";
    KPFGridDriver grid = p.grid(url);
    // The frame is fetched after the grid has been opened by the same address, since opening it is
    // what brings the frame up.
    auto* frame = p.window().getFrameByURL<KPFDorvaConstructionMainMaterialGridFrame>(url);
    const WLXTable list = p.table("ConstructionMainMaterial");

    // Nothing to replace yet: a replacement does nothing, an insertion appends.
    frame->applyQueriedResources({p.sand}, true);
    EXPECT_EQ(list.recordCount(), 0);
    frame->applyQueriedResources({p.sand, p.cement}, false);
    EXPECT_EQ(valuesOf(list.records(), pfnCode), (QStringList{"S", "C"}));
    EXPECT_EQ(list.first().asFloat(pfnBudgetRate), 50) << "the budget price without tax";

    // Replacement works on the selected row. The second one, the cement, is chosen, so the list
    // reads S, S afterwards, and duplicates are accepted.
    grid.select(1, "名称");
    frame->applyQueriedResources({p.sand}, true);
    EXPECT_EQ(valuesOf(list.records(), pfnCode), (QStringList{"S", "S"}));
    // An empty choice with replacement asked for must not delete the selected row.
    frame->applyQueriedResources({}, true);
    EXPECT_EQ(valuesOf(list.records(), pfnCode), (QStringList{"S", "S"}));

    // The controller is used directly here, without the frame. It appends, so the new row is the
    // third, at index 2, whatever row is selected in the grid.
    KPFDorvaConstructionMainMaterialController(&p.job, p.job.model()).fillFromResources(p.job.model(), {p.sand});
    const WLXRecord chosen = list.records()[2];
    EXPECT_EQ(chosen.asFloat(pfnMarketRate), 50);
    // The amount is the sand's quantity at the price without tax: 10 × 50 = 500.
    EXPECT_EQ(chosen.asFloat("BudgetAmount"), 500) << "ten units use one of sand each";
}

// The resource library of the 2000 series prices 中(粗)砂 at 67.5; under general value-added tax a norm estimate of the
// series has no tax-rate column in the query grid.
TEST(ConstructionMainMaterials, TheQueryFormInsertsAndReplacesLibraryResources)
{
    TestProject p(Options(NormDB::Building2000).with(TaxMethod::GeneralVat).with(PricingMode::Norm));
    const QString url = KPFJobFrameURLUtils::resSumPageURL("ConstructionMainMaterialGridFrame") + "|Master";
    KPFGridDriver grid = p.grid(url);
    auto* frame = p.window().getFrameByURL<KPFDorvaConstructionMainMaterialGridFrame>(url);
    const WLXTable list = p.table("ConstructionMainMaterial");
    QAction* query = frame->getActionContainer()->find("QueryRes");
    ASSERT_EQ(query->text(), "查找人材机库");

    // The first attempt is made on an empty list and must not open the form. The row appended next
    // and its selection are what make the second attempt succeed.
    query->trigger();
    EXPECT_EQ(frame->queryResForm(), nullptr) << "without a row there is nothing to put a resource into";

    list.appendNew({{pfnCode, "Old"}});
    grid.select(0, "名称");
    query->trigger();
    KPFQueryResForm* form = frame->queryResForm();
    ASSERT_NE(form, nullptr);
    // The form has a grid of its own, separate from the list's. This driver works on the library's
    // rows, while the other one still selects the row that the form's buttons act on.
    KPFGridDriver resources(*form->grid()->getGrid());
    EXPECT_FALSE(resources.captions().contains("调整系数"));
    form->search("中(粗)砂");
    for (int row = 0; row < resources.rowCount(); ++row)
        EXPECT_TRUE(resources.text(row, "名称").contains("中(粗)砂"));
    resources.select(resources.row("C002"));

    // Insertion puts the resource before the selected row, so "Old" moves from the first place to
    // the second. The next step selects it there to have it replaced.
    press(*form, "插入");
    EXPECT_EQ(valuesOf(list.records(), pfnCode), (QStringList{"C002", "Old"}));
    EXPECT_EQ(list.first().asFloat(pfnBudgetRate), 67.5);
    EXPECT_TRUE(p.resource("C002")) << "the resource joins the project";

    grid.select(1, "名称");
    press(*form, "替换");
    EXPECT_EQ(valuesOf(list.records(), pfnCode), (QStringList{"C002", "C002"}));

    query->trigger();
    // The pointers are compared: asking again brings back the same form rather than building
    // another one.
    EXPECT_EQ(frame->queryResForm(), form) << "the form is kept";
}

TEST(NewResources, TheOlderSeriesKeepTheRatioAndThePriceWithTaxInStep)
{
    Lists p(Options(NormDB::Building2009).with(TaxMethod::GeneralVat));
    p.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
    QStringList ratios;
    double withTax = 0;
    // The lambda runs while the dialog is open, that is, inside the press call further down. The
    // variables it captures by reference are filled by the time that call returns, and the
    // expectations can only stand after it.
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        const WLXRecord row = grid.record(0);
        // A typed 100 is read as a percentage and kept as 1, while 1.13 stays as it is.
        for (const char* typed : {"100", "1.13"}) {
            grid.type(0, "税率", typed);
            ratios << row.asString(pfnTaxRatio);
        }
        // The ratio is written straight to the record, past the grid's own handling of a typed
        // ratio. Typing the code next has to bring the 100 down to 1 all the same.
        row.setAsFloat(pfnTaxRatio, 100);
        grid.type(0, "编码", "NEW-1");
        ratios << row.asString(pfnTaxRatio);
        // With the ratio at 0.885, typing 88.5 without tax gives 88.5 / 0.885 = 100 with tax. The
        // resource that joins the project must carry both prices.
        row.setAsFloat(pfnTaxRatio, 0.885);
        grid.type(0, "不含税市场价", "88.5");
        withTax = row.asFloat(pfn_MarketRate);
        ::press(dialog, "确定");
    });
    p.press("新建人材机");
    EXPECT_EQ(ratios, (QStringList{"1", "1.13", "1"}));
    EXPECT_NEAR(withTax, 100, 1e-9);
    const WLXRecord added = p.resource("NEW-1");
    ASSERT_TRUE(added);
    EXPECT_NEAR(added.asFloat(pfnMarketRate), 100, 1e-9);
    EXPECT_EQ(added.asFloat(pfnMarketPreTaxRate), 88.5);
}

TEST(AdjustableMaterials, TheDialogSetsTheRulesAndAHandMadeListSwitchesThemOff)
{
    Lists p(Options(NormDB::Building2018).underStandard(c_s18NewInterface2021).with(ProductRole::Owner));
    const QString url = KPFJobFrameURLUtils::resSumPageURL("AdjustableEvaluationMaterialFrame") + "|Master";
    KPFGridDriver grid = p.grid(url);
    // The user's part is a count of 1 and the first rule. Sand and cement tie at 1000, but the
    // count still yields a single row.
    p.prompt.willRun([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>()->setText("1");
        ::press(dialog, "方式一：");
        ::press(dialog, "确定");
    });
    p.press("自动设置 调差材料");
    const WLXTable params = p.table("AdjustableEvaluationMaterialParam");
    EXPECT_TRUE(params.locate("QueryStyle", 1).asBoolean("Selected"));
    EXPECT_EQ(grid.rowCount(), 1);
    // The factor is stored as the number 5, which a new row receives by default; the sign is added
    // for display.
    EXPECT_EQ(grid.text(0, "风险幅度(%)"), "±5");

    const auto tickAll = [](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Checked);
        ::press(dialog, "确定");
    };
    {
        // A hand-made list that cannot be written is said so, and leaves the old list and its rules.
        const FailingWrites failure({p.job.model()}, 1);
        p.prompt.willRun(tickAll);
        p.press("从人材机汇总中选择");
        EXPECT_THAT(p.prompt.takeMessages(), testing::SizeIs(1));
    }
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_TRUE(params.locate("QueryStyle", 1).asBoolean("Selected"));

    p.prompt.willRun(tickAll);
    p.press("从人材机汇总中选择");
    EXPECT_EQ(grid.rowCount(), 2);
    // Choosing by hand switches the automatic rule off, since the list no longer follows from it.
    // In the failed attempt above, list and rule both had to stay, so the two change together.
    EXPECT_FALSE(params.locate("QueryStyle", 1).asBoolean("Selected"));

    // Both ends of the range are taken; what lies outside it leaves the value.
    for (const char* typed : {"100", "100.5", "-1", "0"})
        grid.type(0, "风险幅度(%)", typed);
    EXPECT_EQ(grid.record(0).asFloat("AdjustableEvaluationMaterialRiskFactor"), 0);
    EXPECT_THAT(p.prompt.takeMessages(),
                ElementsAre("请输入正确风险幅度范围数值0-100", "请输入正确风险幅度范围数值0-100"));
}

// Three rows stand for the ways a row can relate to a resource: through the link table, through a
// resource id in the row itself, and not at all. Either kind of relation closes the quantity; a
// free row is open.
TEST(OwnerSuppliedMaterials, LinksAndTheOwnersCopyDecideWhatCanBeEdited)
{
    Lists p(Options(NormDB::Building2018).with(ProductRole::Owner));
    const WLXRecord linked = p.table(ptnOSMRes).appendNew({{pfnDescription, "甲供砂"}});
    const WLXRecord direct = p.table(ptnOSMRes).appendNew({{pfnDescription, "甲供石"}, {pfnResID, 7}});
    const WLXRecord free = p.table(ptnOSMRes).appendNew({{pfnDescription, "甲供水"}});
    p.lists().link(linked, {p.sand});
    KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::OSMModuleGridFrameURL());
    const struct
    {
        WLXRecord row;
        const char* column;
        bool editable;
    } cases[] = {
        {linked, "数量", false}, {direct, "数量", false}, {free, "数量", true},
        {linked, "单位", false}, {free, "单位", true},    {free, "交货方式", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.isEditable(grid.row(c.row), c.column), c.editable) << c.column;

    // Any copy but the owner's takes the owner's delivery terms as they stand.
    for (const ProductRole role : {ProductRole::Bidder, ProductRole::ControlPrice}) {
        Lists other(Options(NormDB::Building2018).with(role));
        const WLXRecord row = other.table(ptnOSMRes).appendNew({});
        // The row here is a free one, so it is the role of the copy, and not a link, that closes
        // the delivery terms.
        KPFGridDriver otherGrid = other.grid(KPFJobFrameURLUtils::OSMModuleGridFrameURL());
        EXPECT_FALSE(otherGrid.isEditable(otherGrid.row(row), "交货方式")) << int(role);
    }
}

TEST(AdjustableMaterials, TheSummaryOpensOnAdjustableKindsAndAListedResourceLeadsToItsNormItem)
{
    Lists p(Options(NormDB::Building2018).underStandard(c_s18NewInterface2021).with(ProductRole::Owner));
    // This kind of resource is outside those the chooser shows at first. It is used by an item, so
    // it does belong to the summary.
    const WLXRecord pipe = p.add.resource("P", CostType::PrimaryMaterial, 30);
    p.add.detail("P", 1);
    const QString url = KPFJobFrameURLUtils::resSumPageURL("AdjustableEvaluationMaterialFrame") + "|Master";
    KPFGridDriver grid = p.grid(url);

    QStringList shown;
    p.prompt.willRun([&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i) {
            // The item's text begins with the code, set off by two spaces. Hidden items are still
            // in the widget, so they are skipped here but ticked by the second loop.
            if (!list->item(i)->isHidden())
                shown << list->item(i)->text().section("  ", 0, 0);
        }
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Checked);
        ::press(dialog, "确定");
    });
    p.press("从人材机汇总中选择");
    EXPECT_EQ(shown, (QStringList{"S", "C"}));
    // Two resources were visible but three rows appear: the hidden pipe was ticked too, and the
    // confirmation goes by the ticks.
    EXPECT_EQ(grid.rowCount(), 3);

    // The main material is listed too, and its norm item comes to the front of the sub-item works.
    grid.select(grid.row("P"));
    auto* frame = p.window().getFrameByURL<KPFMainMaterialGridFrame>(url);
    frame->getActionContainer()->find(actShowNormItem)->trigger();
    // The expected item is found through the detail that uses the pipe and its master record. The
    // grid of sub-item works must then have that very record as its current one.
    const WLXRecord item = p.table(ptnFBFXLMMDetail).locate(pfnResID, pipe.id()).masterRecord(pfnNormItemID);
    EXPECT_EQ(p.window().getFrameByURL<KPFGridFrame>(KPFJobFrameURLUtils::bqGridFrameURL())->currentRecord(), item);
}

TEST(MaterialPages, TheListsNumberTheirRowsAndThePartyAListCallsItsEntryByItsOwnName)
{
    Lists p(Options(NormDB::Building2018).with(TaxMethod::GeneralVat));
    // All three rows start with the same number 7, so the reset has to renumber every one of them.
    // The result 1, 2, 3 follows the order of the table.
    for (const char* name : {"甲", "乙", "丙"})
        p.table(ptnMaterialForEvaluation).appendNew({{pfnDescription, name}, {pfnSequenceNo, 7}});
    p.grid(KPFJobFrameURLUtils::materialForEvaluationGridFrameURL());
    auto* frame = p.window().getFrameByURL<KPFGridFrame>(KPFJobFrameURLUtils::materialForEvaluationGridFrameURL());
    QStringList entries;
    for (const ZKRAction* action : frame->getPopupMenu()->entries())
        entries << action->getCaption();
    // Two entries are compared from the export onwards, so both the caption in this list and its
    // place directly behind the export are checked.
    EXPECT_EQ(entries.mid(entries.indexOf("导出到Excel"), 2), (QStringList{"导出到Excel", "重置材料号"}));

    frame->getActionContainer()->find(actResetSequenceNo)->trigger();
    QList<int> numbers;
    for (const WLXRecord& row : p.table(ptnMaterialForEvaluation).records())
        numbers << row.asInteger(pfnSequenceNo);
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3}));
}

// As the link table is taken out of the schema, linking has nowhere to store a link. It must
// refuse with a message for the user before it touches the row or the resource.
TEST(MaterialPages, AListWithoutLinksSaysSoWhenAskedToLink)
{
    const TestInstallation installation;
    const QString schema = "Schema/Job/Materials.WLX";
    QString content = QString::fromUtf8(readFile(installation.path() + schema));
    const QRegularExpression links(R"(\s*\{"name": "RelatedOSMResDetail"[^\n]*\n)");
    installation.write(schema, content.replace(links, "\n").toUtf8());

    Lists p(Options(NormDB::Building2018), installation.path());
    const WLXRecord supplied = p.table(ptnOSMRes).appendNew({{pfnDescription, "甲供砂"}});
    const std::string before = snapshot(p.job.model());
    // The exception is caught by hand because its text is compared. If the call returns, the
    // failure recorded after it keeps the test from passing unnoticed.
    try {
        p.lists().link(supplied, {p.sand});
        ADD_FAILURE() << "linked without a link table";
    } catch (const KPFException& e) {
        EXPECT_EQ(e.message(), "这张材料表不能关联人材机。");
    }
    EXPECT_EQ(snapshot(p.job.model()), before);
}

TEST(ProvisionalMaterials, ARowWithoutAPriceTakesItsFirstResourcesAndCountsTheirQuantities)
{
    for (const TaxMethod method : {TaxMethod::GeneralVat, TaxMethod::SimpleVat}) {
        SCOPED_TRACE(int(method));
        Lists p(Options(NormDB::Building2018).with(method));
        // The sand's price without tax is read before linking, as the figure that the cement has
        // to show afterwards. The quantities are 10 of sand and 20 of cement, so the row should
        // count 30.
        const double withoutTax = p.sand.asFloat(pfnMarketPreTaxRate);
        const double quantity = p.sand.asFloat(pfnQuantity) + p.cement.asFloat(pfnQuantity);
        ASSERT_NEAR(p.cement.asFloat(pfnQuantity), 20, 0.005) << "2 on each of 10";
        const WLXRecord material = p.table(ptnProvisionalResource).appendNew({{pfnDescription, "暂估砂"}});
        p.lists().link(material, {p.sand, p.cement});

        KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::provisionalMaterialGridFrameURL());
        // The row had no price, so linking gave it the first resource's 100 and then passed that
        // price on. This is why the cement, at 50 until now, has the sand's price without tax two
        // lines below.
        EXPECT_EQ(grid.text(grid.row(material), "单价"), "100.00");
        EXPECT_EQ(material.asFloat(pfnQuantity), quantity);
        EXPECT_EQ(p.cement.asFloat(pfnMarketPreTaxRate), withoutTax);

        // A new price without tax moves the row's price with tax along with its resources'; outside value-added tax
        // the two are one, whichever is typed.
        if (method == TaxMethod::GeneralVat) {
            grid.type(grid.row(material), "不含税市场价", "80");
            // The price with tax keeps the proportion that the sand had before: 100 with tax
            // against the price without. The tolerance of 0.005 allows for rounding to two
            // decimals.
            const double withTax = 80 * 100 / withoutTax;
            EXPECT_NEAR(p.sand.asFloat(pfn_MarketRate), withTax, 0.005);
            EXPECT_EQ(grid.text(grid.row(material), "单价"), QString::number(withTax, 'f', 2));
        } else {
            grid.type(grid.row(material), "不含税市场价", "80");
            EXPECT_EQ(grid.text(grid.row(material), "单价"), "80.00");
            grid.type(grid.row(material), "单价", "70");
            EXPECT_EQ(grid.text(grid.row(material), "不含税市场价"), "70.00");
            for (const WLXRecord& resource : {p.sand, p.cement})
                EXPECT_EQ(resource.asFloat(pfn_MarketRate), 70);
        }

        p.lists().unlink(material, p.cement);
        // Unlinking counts the quantity anew, from 30 down to the sand's 10.
        EXPECT_EQ(material.asFloat(pfnQuantity), p.sand.asFloat(pfnQuantity));
    }
}

TEST(SummaryActions, BatchReplacementSwapsAResourceInTheChosenRangeOrSaysWhyNot)
{
    Lists p(Options(NormDB::Building2018).with(TaxMethod::SimpleVat));
    KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
    // The command works on the selected resource, so the row is selected first. The user's part is
    // registered before the button is pressed, since the dialog runs inside that press.
    const auto replace = [&](const WLXRecord& resource, std::function<void(QDialog&)> work) {
        grid.select(grid.row(resource));
        p.prompt.willRun(work);
        p.press("批量替换");
    };
    const std::string before = snapshot(p.job.model());

    // No range, then a range that does not use the resource: the user is told, and nothing changes.
    QString offered;
    // Both ranges start out ticked. The first two presses clear them, which brings the first
    // message; the third ticks the measures again, where the sand is not used, which brings the
    // second. The form stays open after each refusal and is cancelled in the end.
    replace(p.sand, [&](QDialog& form) {
        offered = form.findChild<QComboBox*>()->currentText();
        ::press(form, "分部分项");
        ::press(form, "措施项目");
        ::press(form, "确定");
        ::press(form, "措施项目");
        ::press(form, "确定");
        ::press(form, "取消");
    });
    EXPECT_EQ(offered.section("  ", 0, 0), "C");
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("请至少选择一个替换范围。", "所选范围内没有子目使用该人材机。"));
    EXPECT_EQ(snapshot(p.job.model()), before);

    // Sand (100 × 1) gives way to cement (50), which the item now uses three times over.
    const double total = p.job.total();
    replace(p.sand, [](QDialog& form) { ::press(form, "确定"); });
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("已在 1 条子目中替换。"));
    // The sand's detail now points to the cement and stands beside the cement's own: two details
    // with usages 1 and 2, not one merged detail with 3.
    EXPECT_EQ(p.table(ptnFBFXLMMDetail).locateAll(pfnResID, p.cement.id()).count(), 2);
    EXPECT_FALSE(p.table(ptnFBFXLMMDetail).locate(pfnResID, p.sand.id()));
    EXPECT_LT(p.job.total(), total);

    // The resource offered is deleted while the dialog stands open: refused, and the details stay.
    replace(p.cement, [&](QDialog& form) {
        // The sand is deleted after the dialog has offered it and before the confirmation, so the
        // check has to be made again at that moment. Otherwise both details would point to a
        // resource that is gone.
        p.sand.Delete();
        ::press(form, "确定");
        ::press(form, "取消");
    });
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("要替换的人材机已被删除或不属于本工程。"));
    EXPECT_EQ(p.table(ptnFBFXLMMDetail).locateAll(pfnResID, p.cement.id()).count(), 2);
}

TEST(NewResources, ANewNormItemBringsItsOwnResourcesWithTheirPrices)
{
    Lists p(Options(NormDB::Building2009).with(TaxMethod::GeneralVat));
    const WLXRecord bqItem = p.table(ptnFBFXBQItem).first();
    KPFGridDriver items = p.grid();
    // The selected BQ item decides where the new norm item goes, which is checked by its parent id
    // below.
    items.select(items.row(bqItem));
    const int before = p.table(ptnFBFXNormItem).recordCount();

    QStringList captions;
    p.prompt.willRun([&](QDialog& dialog) {
        ::press(dialog, "确定");
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        captions = grid.captions();
        const WLXRecord row = grid.record(0);
        // The ratio is set on the record since this dialog has no column for it. It still counts:
        // 88.5 / 0.885 gives the market price of 100 that the new resource ends up with.
        row.setAsFloat(pfnTaxRatio, 0.885);
        grid.type(0, "编码", "NEW-1");
        grid.type(0, "含量", "2");
        grid.type(0, "不含税市场价", "88.5");
        dialog.findChild<QLineEdit*>()->setText("补1");
        ::press(dialog, "确定");
    });
    p.press("补充子目");
    // The older series show no tax columns here, and a code is asked for first.
    EXPECT_FALSE(captions.contains("税率") || captions.contains("含税市场价")) << captions.join(',').toStdString();
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("请输入子目编码。"));

    ASSERT_EQ(p.table(ptnFBFXNormItem).recordCount(), before + 1);
    const WLXRecord added = p.table(ptnFBFXNormItem).locate(pfnCode, "补1");
    ASSERT_TRUE(added);
    EXPECT_EQ(added.asInteger(pfnBQItemID), bqItem.id());
    const WLXRecordList details = added.detailRecords(p.table(ptnFBFXLMMDetail), pfnNormItemID);
    ASSERT_EQ(details.count(), 1);
    EXPECT_EQ(details.first().asFloat(pfnUsage), 2);
    const WLXRecord resource = details.first().masterRecord(pfnResID);
    EXPECT_EQ(resource.asString(pfnCode), "NEW-1");
    EXPECT_NEAR(resource.asFloat(pfnMarketRate), 100, 1e-9);
}

namespace {

/// A list row linked to three resources, the middle one deleted meanwhile; the market price of the resources is stored
/// as it stands exactly when `storedMarketPrice` says so.
struct SupplyPriceFixture
{
    SupplyPriceFixture(const char* list, const char* links, const char* listField, bool storedMarketPrice)
    {
        // With "= 1" in its definition the market price is a computed field, without it a stored
        // one. This is the one difference between the two forms of the model.
        const WLXTable resources =
            model.addTable(ptnResource, {storedMarketPrice ? "MarketRate: float" : "MarketRate: float = 1",
                                         "SupplyRate: float", "_SupplyRate: float"});
        rows = model.addTable(list, {"Rate: float", "_Rate: float", "Code: text"});
        const WLXTable detail = model.addTable(links, {QString(listField) + ": int", "ResID: ref Resource"});
        row = rows.appendNew({{pfnCode, "M1"}});
        for (int i = 0; i < 3; ++i) {
            // Both supply prices start at 7, so a release shows clearly as null and a row that was
            // left alone as a value.
            const WLXRecord resource = resources.appendNew({{pfnSupplyRate, 7}, {"_SupplyRate", 7}});
            detail.appendNew({{listField, row.id()}, {pfnResID, resource.id()}});
            linked.push_back(resource);
        }
        // The deletion comes after the loop, when the link to the resource has already been made.
        // Taking the middle one leaves a live resource on either side.
        linked[1].Delete();
    }

    // The model is declared first, so it is destroyed after the table and the records that refer
    // to it.
    WLXModel model = WLXModel::create();
    WLXTable rows;
    WLXRecord row;
    std::vector<WLXRecord> linked;
};

} // namespace

TEST(BidMaterialLists, APriceTypedInA2019EstimateReleasesTheSupplyPricesOfTheLinkedResources)
{
    // Two live projects supply the bid services, one with the 2019 style and one without; a null
    // service makes the third kind. They stay in scope for the whole loop, as the handlers work
    // with the plain pointers.
    TestProject estimate{Options(NormDB::Building2018).with(BQEstiStyle::Estimate2019)};
    TestProject standard{Options(NormDB::Building2018)};
    IKPFBidService* const style4 = estimate.bid.get();
    IKPFBidService* const style3 = standard.bid.get();
    const struct
    {
        IKPFBidService* bid;
        bool evaluation;
        const char* field;
        bool storedMarketPrice;
        bool released;
    } cases[] = {
        {style4, true, pfn_Rate, true, true},   {style4, false, pfnRate, true, true},
        {style4, true, pfnRate, true, false},   {style4, false, pfn_Rate, true, false},
        {style4, true, pfn_Rate, false, false}, {style4, false, pfnRate, false, false},
        {style3, true, pfn_Rate, true, false},  {style3, false, pfnRate, true, false},
        {nullptr, true, pfn_Rate, true, false},
    };
    for (const auto& c : cases) {
        SupplyPriceFixture f(c.evaluation ? ptnMaterialForEvaluation : ptnProvisionalResource,
                             c.evaluation ? ptnEvaluationDetailResource : ptnRelatedResDetail,
                             c.evaluation ? pfnMaterialForEvaluationID : pfnProvisionalResourceID, c.storedMarketPrice);
        std::unique_ptr<ZKRGridEventHandler> handler;
        if (c.evaluation)
            handler = std::make_unique<KPFDorvaBidMFEGridFrameExtensionEventHandler>(c.bid);
        else
            handler = std::make_unique<KPFDorvaBidProvisionalMaterialGridFrameExtensionEventHandler>(c.bid);
        // The cell is put together by hand and the handler called directly, so no grid is
        // involved. The handler has just the record and the field to go by when it looks for the
        // linked resources.
        WLXGridCell cell;
        cell.record = f.row;
        cell.field = f.row.findField(c.field);
        QVariant value = 12.5;
        bool accept = true, handled = false;
        handler->onQueryEditHide(cell, value, accept, handled);
        const std::string label = QString("%1 %2 %3").arg(c.evaluation).arg(c.field).arg(c.bid == style4).toStdString();
        EXPECT_TRUE(accept && !handled && value == 12.5) << "the grid stores the typed price itself; " << label;
        // The deleted resource is passed over and the one after it still released.
        for (const WLXRecord& resource : {f.linked[0], f.linked[2]}) {
            EXPECT_EQ(resource.isNull("_SupplyRate"), c.released) << label;
            EXPECT_EQ(resource.isNull(pfnSupplyRate), c.released) << label;
        }
    }
}

TEST(BidMaterialLists, TheMergedBidEditorShowsTheListsOfEveryUnitProjectUnderTheRegionsExtensions)
{
    const KPFProjectOptions options = Options(NormDB::Building2018).with(BQEstiStyle::Estimate2019);
    Lists p(options);
    // The second unit project has the same options but a model of its own. Differing codes in the
    // two models, E1 and E2, Z1 and Z2, let the merged rows be told apart.
    IKPFJobService& garage =
        p.bid->addUnitProject(p.bid->rootNode(), "车库", KPFProjectFactory::newJobModel(p.application, options));
    const WLXRecord houseSand = p.table(ptnMaterialForEvaluation).appendNew({{pfnCode, "E1"}});
    const WLXRecord garageSand = garage.model().table(ptnMaterialForEvaluation).appendNew({{pfnCode, "E2"}});
    p.lists().link(houseSand, {p.sand});
    p.table(ptnProvisionalResource).appendNew({{pfnCode, "Z1"}});
    garage.model().table(ptnProvisionalResource).appendNew({{pfnCode, "Z2"}});

    using MergedURL = KPFMergeBidEditorFrameURLUtils;
    KPFMergedBidEditorWindow window(*p.bid, p.application.uiFacade());
    window.rootFrame()->resize(900, 800);
    window.rootFrame()->show();
    // The window is shown and pending work is settled before the frames are looked up.
    settle();

    auto* evaluation = window.getFrameByURL<ZKRGridFrame>(MergedURL::mergedBidMaterialForEvaluationGridFrameURL());
    auto* provisional = window.getFrameByURL<ZKRGridFrame>(MergedURL::mergedBidProvisionalMaterialGridFrameMasterURL());
    ASSERT_TRUE(evaluation && provisional);
    EXPECT_TRUE(dynamic_cast<KPFDorvaBidMFEGridFrameExtension*>(evaluation->getFrameExtension()));
    EXPECT_TRUE(dynamic_cast<KPFDorvaBidProvisionalMaterialGridFrameExtension*>(provisional->getFrameExtension()));
    // The evaluation list's handler answers the editor mode before the host's.
    const auto first = evaluation->getDataSource()->editorModeListeners().handlers().first();
    EXPECT_TRUE(dynamic_cast<KPFDorvaBidMFEGridFrameExtensionEventHandler*>(first));

    KPFGridDriver evaluations = KPFGridDriver::at(window, MergedURL::mergedBidMaterialForEvaluationGridFrameURL());
    KPFGridDriver provisionals = KPFGridDriver::at(window, MergedURL::mergedBidProvisionalMaterialGridFrameMasterURL());
    EXPECT_EQ(evaluations.rowCount(), 2);
    EXPECT_EQ(provisionals.rowCount(), 2);
    // A price typed in a row is that unit project's, stored by the grid.
    evaluations.type(evaluations.row("E2"), "单价", "33");
    EXPECT_EQ(garageSand.asFloat(pfnRate), 33);
    // The price typed for E2 must not spill over into the first project's row of the same list.
    EXPECT_TRUE(houseSand.isNull(pfn_Rate));
    provisionals.type(provisionals.row("Z1"), "单价", "21");
    EXPECT_EQ(p.table(ptnProvisionalResource).locate(pfnCode, "Z1").asFloat(pfnRate), 21);
}

TEST(OwnerSuppliedMaterials, LinkingReplacesTheRowsMaterialOnlyWhereTheRegionSaysSo)
{
    const struct
    {
        bool regionAsked;
        const char *description, *spec;
    } cases[] = {
        {true, "中砂", "粗"},
        {false, "甲供砂", "自定"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regionAsked);
        Lists p(Options(NormDB::Building2018).with(TaxMethod::SimpleVat));
        p.sand.setAsString(pfnDescription, "中砂");
        p.sand.setAsString(pfnSpec, "粗");
        // The hook that answers for the region is removed before linking, because the answer is
        // asked for during the link. Without it the row keeps its own name and specification.
        if (!c.regionAsked)
            p.job.plugin<IKPFOtherFunctionServicePlugin>().hooks<IKPFNeedReplaceMaterialAfterRelatePlugin>().clear();
        const WLXRecord supplied = p.table(ptnOSMRes).appendNew({{pfnDescription, "甲供砂"}, {pfnSpec, "自定"}});
        // Where the material is replaced, it is the first resource's: name and specification come
        // from the sand, and the cement contributes to the quantity alone.
        p.lists().link(supplied, {p.sand, p.cement});
        EXPECT_EQ(supplied.asString(pfnDescription), c.description);
        EXPECT_EQ(supplied.asString(pfnSpec), c.spec);
        // Code, price and quantity always follow the resources: 10 m3 of BQ at 1 m3 of sand and 2 m3 of cement.
        EXPECT_EQ(supplied.asString(pfnRelatedResCode), "S");
        EXPECT_EQ(supplied.asFloat(pfnOSMMarketRate), 100);
        EXPECT_EQ(supplied.asFloat(pfnOSMQuantity), 30);
    }
}

// The wording belongs to the series and the list together. The 2009 series mixes the two: its
// commands speak of 发包人供应材料和设备, as in 2018, while the message of the link keeps 甲供材料, as in 2006.
TEST(MaterialLinks, TheUserActionLogNamesEachLinkInTheWordsOfTheSeries)
{
    const struct
    {
        int db;
        const char* table;
        const char *link, *message, *unlink, *list;
    } cases[] = {
        {NormDB::Building2018, ptnOSMRes, "从人材机汇总中选择发包人供应材料和设备", "关联发包人供应材料和设备",
         "取消关联发包人供应材料和设备", "发包人供应材料和设备"},
        {NormDB::Building2009, ptnOSMRes, "从人材机汇总中选择发包人供应材料和设备", "关联甲供材料",
         "取消关联发包人供应材料和设备", "发包人供应材料和设备"},
        {NormDB::Building2006, ptnOSMRes, "从人材机汇总中选择甲供材料", "关联甲供材料", "取消关联甲供材料", "甲供材料"},
        {NormDB::Building2006, ptnMaterialForEvaluation, "从人材机汇总中选择甲方评标材料", "关联评标材料",
         "取消关联评标材料", "评标材料"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.link);
        Lists p(Options(c.db));
        // The log is shared and not the project's own, so it is emptied after the project is set
        // up. The two entries counted below are then the link and the unlink.
        KPFUserActionLogUtils::clear();
        const WLXRecord row = p.table(c.table).appendNew({});
        p.lists().link(row, {p.sand, p.cement});
        p.lists().unlink(row, p.cement);
        const auto& entries = KPFUserActionLogUtils::entries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].key, QString("Job|%1-%2").arg(c.table, c.link));
        EXPECT_EQ(entries[0].content.value("Message").toString(), c.message);
        // One link of several resources makes one entry, with the codes joined by a comma in the
        // order of the call. The unlink names just the resource that was taken off.
        EXPECT_EQ(entries[0].content.value(pfnCode).toString(), "S,C");
        EXPECT_EQ(entries[0].content.value("List").toString(), c.list);
        EXPECT_EQ(entries[1].content.value("List").toString(), c.list);
        EXPECT_EQ(entries[1].key, QString("Job|%1-%2").arg(c.table, c.unlink));
        EXPECT_EQ(entries[1].content.value(pfnCode).toString(), "C");
    }
}

TEST(ProvisionalMaterials, AResourceThatAnotherListHoldsIsNotMadeProvisional)
{
    // The 2006 series looks at every chosen resource, not only the first, and at the evaluation list too; the 2009
    // series names the contractor's list as well.
    const struct
    {
        int db;
        const char* heldBy;
        const char* tip;
    } cases[] = {
        {NormDB::Building2018, ptnOSMRes, "列表中存在已被关联发包人供应材料，请先取消关联，再设置暂估材料."},
        {NormDB::Building2009, ptnOSMRes, "列表中存在已被关联发包人或承包人供应材料，请先取消关联，再设置暂估材料."},
        {NormDB::Building2009, ptnMaterialForEvaluation,
         "列表中存在已被关联发包人或承包人供应材料，请先取消关联，再设置暂估材料."},
        {NormDB::Building2006, ptnMaterialForEvaluation,
         "列表中存在已被关联甲供材料或甲方评标材料，请先取消关联，再设置暂估材料."},
        {NormDB::Building2018, ptnMaterialForEvaluation, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.heldBy) + " " + std::to_string(c.db));
        Lists p(Options(c.db));
        // The cement is held by the other list but stands second in the choice below, so a check
        // of the first resource alone would let the link through.
        p.lists().link(p.table(c.heldBy).appendNew({}), {p.cement});
        p.prompt.takeMessages();
        const WLXRecord material = p.table(ptnProvisionalResource).appendNew({{pfnDescription, "暂估"}});
        // Unlike the owner's list, which throws for a provisional resource, this direction tells
        // the user and returns. The refusal covers the whole choice: the free sand is not linked
        // either.
        p.lists().link(material, {p.sand, p.cement});
        if (c.tip) {
            EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(c.tip));
            EXPECT_TRUE(p.lists().linkedResources(material).isEmpty());
            EXPECT_FALSE(p.sand.asBoolean(pfnIsProvisional));
        } else {
            // The 2018 series does not count the evaluation list as a hindrance, so the cement may
            // be on both lists at once.
            EXPECT_TRUE(p.prompt.takeMessages().isEmpty());
            EXPECT_EQ(p.lists().linkedResources(material).count(), 2);
        }
    }
}

TEST(ProvisionalMaterials, TheOlderSeriesDeriveTheRowsPriceWithTaxFromATypedPriceWithoutTax)
{
    // The 2009 series divides by the row's own ratio (88.5 / 0.885); the later series take the price with tax of the
    // first linked resource, whose ratio is 1.
    const struct
    {
        int db;
        double rate;
    } cases[] = {{NormDB::Building2009, 100}, {NormDB::Building2006, 100}, {NormDB::Building2018, 88.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        Lists p(Options(c.db).with(TaxMethod::GeneralVat));
        const WLXRecord material = p.table(ptnProvisionalResource).appendNew({{pfnTaxRatio, 0.885}});
        p.lists().link(material, {p.sand});
        KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::provisionalMaterialGridFrameURL());
        grid.type(grid.row(material), "不含税市场价", "88.5");
        EXPECT_EQ(material.asFloat(pfnMarketPreTaxRate), 88.5);
        // For the first two databases the result is 88.5 / 0.885 = 100; for 2018 the ratio of 1
        // leaves it at 88.5. The resource takes the typed price without tax in each case.
        EXPECT_EQ(material.asFloat(pfnRate), c.rate);
        EXPECT_EQ(p.sand.asFloat(pfnMarketPreTaxRate), 88.5);
    }
}

TEST(MaterialLinks, ARatioTypedInTheSummaryReachesTheOwnerSuppliedRowOfA2006Estimate)
{
    // Only the 2006 estimate keeps the owner's row at the ratio of the resource it supplies.
    const struct
    {
        int db;
        const char *norm, *material;
        double suppliedRatio;
    } cases[] = {{NormDB::Building2006, "A3-1", "JZC010", 0.9}, {NormDB::Building2009, "3-1", nullptr, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.db);
        TestProject p{Options(c.db).with(TaxMethod::GeneralVat)};
        const WLXRecord item = p.add.normItem(c.norm);
        // Where a case names the material, it is taken by code. Otherwise the variable starts
        // empty and the loop fills it with the first detail of the material type.
        WLXRecord brick = c.material ? p.resource(c.material) : WLXRecord();
        for (const WLXRecord& detail : IKPFNormItemService::details(item)) {
            if (!brick && detail.masterRecord(pfnResID).asInteger(pfnCostTypeID) == int(CostType::Material))
                brick = detail.masterRecord(pfnResID);
        }
        ASSERT_TRUE(brick);
        const WLXRecord supplied = p.table(ptnOSMRes).appendNew({{pfnDescription, "甲供砖"}});
        p.job.service<IKPFMaterialListService>().link(supplied, {brick});
        // Both cases start from a ratio of 1, so a 0.9 in the supplied row later can only have
        // come from the value typed in the summary.
        ASSERT_EQ(supplied.asFloat(pfnTaxRatio), 1);
        KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::resSumGridFrameURL());
        grid.type(grid.row(brick), "税率", "0.9");
        EXPECT_EQ(brick.asFloat(pfnTaxRatio), 0.9);
        EXPECT_EQ(supplied.asFloat(pfnTaxRatio), c.suppliedRatio);
    }
}
