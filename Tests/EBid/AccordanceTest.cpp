/*
 * Tests the check a bidder runs before exporting a bid, along with the form that shows its
 * findings and the renumbering of section codes behind the form's link. The fixture sets up a bid
 * with known faults; run() fills result tables kept by the service, and the tests and the form
 * read those tables afterwards. Renumbering works on a whole bid or on one unit project and
 * reports progress by the place of each unit project in the bid's tree. The last tests call the
 * plugin hooks and addFinding directly, without a run.
 */
#include "Host/Features/EBid/KPFAccordanceCheck.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Bid/KPFAccordanceCheckForm.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Source/Bid/Accordance/KPFDorvaBidAccordanceCheckServicePlugin.h"
#include "Source/ProjectHooks/BQCodes/KPFDorvaBidBQTitleCodeAdjuster.h"
#include "Tests/Support/FailingWrites.h"
#include "Tests/Support/TestProject.h"

#include <QRegularExpression>
#include <QSet>

namespace {

using testing::ElementsAre;
using testing::Pair;

/// A bidder's 2018 bid with a section without code, two items of one code and different units, and a malformed code.
struct Accordance : TestProject
{
    Accordance()
        : TestProject(Options(NormDB::Building2018).with(ProductRole::Bidder).underStandard("Dorva18清单计价规范"))
    {
        earthworks = add.title("土方");
        add.bqItem("010101001001", 10, "平整场地", "m2");
        add.bqItem("010101001002", 5, "平整场地", "m3");
        add.bqItem("01B001", 1, "补充项目");
        // A code is present but out of sequence, so the empty-code check passes over this section
        // while renumbering turns the 9 into 1.
        earthworks.setAsString(pfnCode, "9");
        masonry = add.title("砌筑");
        wall = add.title("砖墙");
        // Nesting this section under the masonry is what makes its new code 2.1. Both sections
        // start without a code, which gives the two findings.
        wall.setAsInteger(pfnPID, masonry.id());
        add.bqItem("010401001001", 3, "砖基础");
    }

    /// Each check item with what it found.
    std::vector<std::pair<QString, int>> findings() const
    {
        std::vector<std::pair<QString, int>> rows;
        for (const WLXRecord& item : check().results().table(ptnCheckOption).records())
            rows.emplace_back(item.asString(pfnDescription), item.asInteger(pfnFoundCount));
        return rows;
    }
    // The results live in the service, so whatever reads them sees the latest run.
    IKPFAccordanceCheckService& check() const { return bid->service<IKPFAccordanceCheckService>(); }
    QStringList codes() const
    {
        // Codes come in table order. The first title is the root, whose code stays empty even
        // after renumbering.
        QStringList codes;
        for (const WLXRecord& title : table(ptnFBFXBQItemTitle).records())
            codes << title.asString(pfnCode);
        return codes;
    }

    WLXRecord earthworks, masonry, wall;
    // Built before the constructor's body adds its rows, and destroyed before the base class
    // releases the bid it refers to.
    KPFBidWindow window{*bid, application.uiFacade()};
};

} // namespace

TEST(Accordance, ListsEmptySectionCodesMalformedCodesAndUnitsThatDiffer)
{
    Accordance p;
    p.check().run();
    // Items are compared by the first nine digits: 010101001001 in m2 and 010101001002 in m3 share
    // 010101001, and both rows are counted. 01B001 is the one malformed code.
    EXPECT_THAT(p.findings(), ElementsAre(Pair("检查分部编码是否为空", 2), Pair("检查清单编码不符合电子标规范", 1),
                                          Pair("检查清单编码相同但计量单位不同", 2)));

    // A malformed supplementary code counts as well formed; an exempt key may differ in its unit.
    p.table(ptnFBFXBQItem).locate(pfnCode, "01B001").setAsInteger(pfnBQItemType, 1);
    // Both items now reduce to 010301004, the first entry of the exempt list, so m2 against m3 is
    // no longer a finding.
    p.table(ptnFBFXBQItem).locate(pfnCode, "010101001001").setAsString(pfnCode, "010301004001");
    p.table(ptnFBFXBQItem).locate(pfnCode, "010101001002").setAsString(pfnCode, "010301004002");
    p.check().run();
    EXPECT_THAT(p.findings(), ElementsAre(Pair("检查分部编码是否为空", 2), Pair("检查清单编码不符合电子标规范", 0),
                                          Pair("检查清单编码相同但计量单位不同", 0)));
}

TEST(Accordance, AUnitCheckThatFailsDoesNotLookPassed)
{
    Accordance p;
    // A unit project priced by norms has no BQ items that the unit check could read.
    p.bid->addUnitProject(
        p.job.bidNode().masterRecord(pfnPID), "定额计价",
        KPFProjectFactory::newJobModel(p.application, Options(NormDB::Building2018).with(PricingMode::Norm)));
    p.check().run();
    QStringList results;
    for (const WLXRecord& item : p.check().results().table(ptnCheckOption).records())
        results << item.asString("Result");
    // The failed unit check gets a result of its own and does not stop the other two. It also
    // stays in problems(), where a count of 0 would have dropped it.
    EXPECT_THAT(results, ElementsAre("不符合", "不符合", "未能完成检查"));
    // What an export asks the user about.
    EXPECT_THAT(p.check().problems(), ElementsAre("检查分部编码是否为空：2处", "检查清单编码不符合电子标规范：1处",
                                                  "检查清单编码相同但计量单位不同：未能完成检查"));
}

TEST(Accordance, TheShippedBidsPassTheirOwnChecks)
{
    for (const char* sample : {"2018", "2018-campus", "2021"}) {
        TestProject p{sample};
        auto& check = p.bid->service<IKPFAccordanceCheckService>();
        // As the export runs it, over the interface data too.
        KPFEBiddingGenerateExecutor executor(*p.bid);
        const KPFBDSData data = executor.convert();
        check.run(&data);
        // An empty list of problems would also come from checks that did not run, so their number
        // is tested first.
        EXPECT_GE(check.results().table(ptnCheckOption).recordCount(), 4);
        EXPECT_THAT(check.problems(), testing::IsEmpty()) << sample;
    }
}

TEST(Accordance, ADoubleClickOnAFindingShowsItsRowInTheUnitProject)
{
    Accordance p;
    KPFAccordanceCheckForm form(&p.window, nullptr);
    form.show();
    // Findings are spread over pages, and the sections without a code are on the first.
    KPFGridDriver findings(*qobject_cast<ZKRGridFrame*>(form.findingPages()->widget(0))->getGrid());
    const int row = findings.row("砖墙");
    // As the view tells of a double click; a real one would leave the pointer's state to the tests after this one.
    emit findings.view().doubleClicked(findings.index(row, "名称"));
    settle();
    EXPECT_EQ(form.result(), QDialog::Accepted) << "the form makes way for the row";
    // Compares the row on which the unit project's BQ grid now stands with the section's own
    // record, not just its name.
    const WLXRecord shown =
        KPFGridDriver::at(p.window.showJob(p.job), KPFJobFrameURLUtils::bqGridFrameURL()).view().currentRecord();
    EXPECT_EQ(shown, p.wall);
}

TEST(Accordance, TheLinkRenumbersEverySectionAndSaysSoOnlyWhenAllSucceeded)
{
    Accordance p;
    KPFAccordanceCheckForm form(&p.window, nullptr);
    form.show();
    KPFGridDriver grid(*form.resultFrame()->getGrid());
    const int row = grid.row("检查分部编码是否为空");
    EXPECT_EQ(grid.text(row, "备注"), "点此统一调整");
    // The hand cursor marks the note cell as a link; the neighbouring cell of the same row keeps
    // the arrow, and so does the note once the adjustment has succeeded.
    EXPECT_EQ(grid.hover(row, "备注"), Qt::PointingHandCursor);
    EXPECT_EQ(grid.hover(row, "检查项"), Qt::ArrowCursor);

    grid.click(row, "备注");
    // The whole unit project is renumbered, not just the empty sections: 9 becomes 1, masonry 2
    // and the wall inside it 2.1.
    EXPECT_THAT(p.codes(), ElementsAre(QString(), "1", "2", "2.1"));
    EXPECT_EQ(grid.text(row, "备注"), "调整成功");
    EXPECT_EQ(grid.hover(row, "备注"), Qt::ArrowCursor);
    EXPECT_FALSE(p.prompt.isProgressOpen());
}

TEST(Accordance, AUnitThatCannotBeRenumberedKeepsTheLinkAndTheOthersAreStillDone)
{
    Accordance p;
    IKPFJobService& second =
        p.bid->addUnitProject(p.job.bidNode().masterRecord(pfnPID), "第二单位工程",
                              KPFProjectFactory::newJobModel(p.application, Options(NormDB::Building2018)));
    KPFJobBuilder(second).title("土方");
    KPFAccordanceCheckForm form(&p.window, nullptr);
    form.show();
    KPFGridDriver grid(*form.resultFrame()->getGrid());
    const int row = grid.row("检查分部编码是否为空");
    {
        // Writes to the second unit project fail while this guard lives. The block ends it before
        // the second click, which is then able to succeed.
        const FailingWrites failure({second.model()}, 1);
        grid.click(row, "备注");
    }
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("未能调整")));
    EXPECT_EQ(grid.text(row, "备注"), "点此统一调整");
    // The first unit project keeps its new codes although the second failed, and the second is
    // left with an empty code. The link stays so that the user can try again.
    EXPECT_THAT(p.codes(), ElementsAre(QString(), "1", "2", "2.1"));
    EXPECT_TRUE(second.model().table(ptnFBFXBQItemTitle).locate(pfnDescription, "土方").isNull(pfnCode));
    EXPECT_FALSE(p.prompt.isProgressOpen());

    grid.click(row, "备注");
    EXPECT_EQ(grid.text(row, "备注"), "调整成功");
    EXPECT_EQ(second.model().table(ptnFBFXBQItemTitle).locate(pfnDescription, "土方").asString(pfnCode), "1");
}

TEST(Accordance, TheSmallerHooksAnswerTheHostsQuestions)
{
    Accordance p;
    auto& hooks = p.bid->plugin<IKPFBidAccordanceCheckServicePlugin>();

    // A unit project that the user chose brings no others along.
    for (IKPFBidAccordanceCheckRange* hook : hooks.hooks<IKPFBidAccordanceCheckRange>())
        EXPECT_EQ(hook->checkRange(p.job.bidNode()), QString());

    QStringList tables{"Resource"};
    hooks.call(&IKPFGetBDSAccordanceCheckTablesPlugin::getBDSAccordanceCheckTables, tables);
    // Asked a second time with the same list, the hook must not add its table again.
    hooks.call(&IKPFGetBDSAccordanceCheckTablesPlugin::getBDSAccordanceCheckTables, tables);
    EXPECT_THAT(tables, ElementsAre("Resource", ptnPartyEvaluationMaterial));

    KPFAssignValueFields fields{{pfnCode, pfnCode, 1}};
    hooks.call(&IKPFCustomAssignValueFieldsPlugin::customAssignValueFields, WLXRecord(), QString("OSMRes"), fields);
    // The code entry passed in is redirected to the owner's code, and a new entry is appended that
    // carries the rate to the market rate.
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].destinationField, pfnPartACode);
    EXPECT_EQ(fields[1].sourceField, pfnRate);
    EXPECT_EQ(fields[1].destinationField, pfnOSMMarketRate);
}

TEST(Accordance, TheRenumberingReportsItsProgressByNode)
{
    Accordance p;
    const WLXRecord building = p.job.bidNode().masterRecord(pfnPID);
    for (const char* name : {"二", "三"})
        p.bid->addUnitProject(building, name,
                              KPFProjectFactory::newJobModel(p.application, Options(NormDB::Building2018)));
    // Drops whatever building the bid may have logged, so the list holds the renumbering alone.
    p.prompt.progressLog.clear();

    // The unit projects stand third, fourth and fifth, so the nodes before them give 2 × 100 / 5 =
    // 40, then 60 and 80. The null job means the whole bid.
    EXPECT_TRUE(KPFDorvaBidBQTitleCodeAdjuster::adjustTitleCodes(p.bid.get(), nullptr));
    // Five nodes: the bid, its building and three unit projects, each reported after it is done.
    EXPECT_THAT(p.prompt.progressLog, ElementsAre("", " 0", " 40", " 60", " 80"));
}

TEST(Accordance, TheRenumberingCountsTheNodesAsTheBidsTreeShowsThem)
{
    // The second building was made before the first got its second unit project: the tree shows the bid, the first
    // building with its two unit projects, then the second building with its one.
    Accordance p;
    const WLXRecord first = p.job.bidNode().masterRecord(pfnPID);
    const WLXRecord second = p.bid->addBuilding("二号楼");
    const auto unit = [&] { return KPFProjectFactory::newJobModel(p.application, Options(NormDB::Building2018)); };
    p.bid->addUnitProject(second, "二号楼建筑", unit());
    p.bid->addUnitProject(first, "一号楼装饰", unit());
    p.prompt.progressLog.clear();

    // Whole-number division turns 33.3 into 33 and 83.3 into 83. Counting in order of creation
    // would put the unit projects third, fifth and sixth and show 66 in place of 50.
    EXPECT_TRUE(KPFDorvaBidBQTitleCodeAdjuster::adjustTitleCodes(p.bid.get(), nullptr));
    // Six nodes; the unit projects stand third, fourth and sixth: 2 × 100 / 6, 3 × 100 / 6 and 5 × 100 / 6.
    EXPECT_THAT(p.prompt.progressLog, ElementsAre("", " 0", " 33", " 50", " 83"));
    EXPECT_EQ(p.earthworks.asString(pfnCode), "1");
}

TEST(Accordance, TheTenthSubTitleIsNumberedTenAndNotTakenForADecimal)
{
    TestProject p(Options(NormDB::Building2018));
    const WLXRecord parent = p.add.title("土建");
    // The root title comes first and has no code; the parent section follows as 1.
    QStringList expected{QString(), "1"};
    for (int i = 1; i <= 10; ++i) {
        p.add.title(QString("子分部%1").arg(i)).setAsInteger(pfnPID, parent.id());
        expected << QString("1.%1").arg(i);
    }
    p.add.title("安装");
    expected << "2";

    // Without a bid just this unit project is renumbered. The tenth code must stay the text 1.10,
    // since read as a number it would equal 1.1, the code of the first sub-section.
    KPFDorvaBidBQTitleCodeAdjuster::adjustTitleCodes(nullptr, &p.job);
    QStringList codes;
    for (const WLXRecord& title : p.table(ptnFBFXBQItemTitle).records())
        codes << title.asString(pfnCode);
    EXPECT_EQ(codes, expected);
}

TEST(Accordance, TheExemptListHasTheProvincesShape)
{
    const QStringList& codes = unitCheckExemptCodes();
    EXPECT_EQ(codes.size(), 727);
    // Thirty of the 727 entries are repeats. Both counts are held, so dropping the repeats would
    // fail here as much as losing a code.
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 697);
    EXPECT_EQ(codes.filter(QRegularExpression("^WB")).size(), 101);
    EXPECT_EQ(codes.mid(0, 5), QStringList({"010301004", "010606011", "010801006", "WB010801008", "WB010804012"}));
    EXPECT_EQ(codes.mid(722), QStringList({"391911001", "391912001", "391914001", "391915001", "391916001"}));
    // Comparing with the full size proves the pattern for every entry: nine digits, with or
    // without WB in front.
    EXPECT_EQ(codes.filter(QRegularExpression("^(WB)?[0-9]{9}$")).size(), codes.size());
}

TEST(Accordance, AUnitLeftOutIsCheckedWithTheChosenOnesOfItsTradeAndNormDatabase)
{
    Accordance p;
    const WLXRecord building = p.job.bidNode().masterRecord(pfnPID);
    const auto addUnit = [&](const char* name, const char* trade) -> IKPFJobService& {
        IKPFJobService& unit = p.bid->addUnitProject(
            building, name, KPFProjectFactory::newJobModel(p.application, Options(NormDB::Building2018)));
        // Each added unit project gets the same clash of units under 010101001 as the fixture, so
        // whether it is reported depends on its trade alone.
        unit.model().table(ptnFBFXBQItem).appendNew({{pfnCode, "010101001001"}, {pfnUnit, "m2"}});
        unit.model().table(ptnFBFXBQItem).appendNew({{pfnCode, "010101001002"}, {pfnUnit, "m3"}});
        unit.bidNode().setAsString(pfnNormTradeName, trade);
        // Not chosen by the user; it can enter the check just through its likeness to a chosen
        // one.
        unit.bidNode().setAsBoolean(pfnSelected, false);
        return unit;
    };
    p.job.bidNode().setAsString(pfnNormTradeName, "建筑工程");
    addUnit("同专业", "建筑工程");
    addUnit("另一专业", "装饰工程");

    p.check().run();
    QStringList units;
    for (const WLXRecord& row :
         p.check().results().table(ptnDetailVisualItem).locateAll("CheckItem", "检查清单编码相同但计量单位不同"))
        units << row.asString(pfnNodeName);
    // Two rows for each unit project, one for each clashing item. The one of the other trade has
    // the same clash but does not appear.
    EXPECT_THAT(units, ElementsAre(p.job.bidNode().asString(pfnNodeName), p.job.bidNode().asString(pfnNodeName),
                                   "同专业", "同专业"));
}

TEST(Accordance, AFoundMaterialShowsTheOwnersCodeAndPriceAndOpensItsOwnGrid)
{
    Accordance p;
    const WLXModel project = p.job.model();
    const WLXRecord supplied =
        project.table(ptnOSMRes).appendNew({{pfnCode, "C0001"}, {pfnDescription, "水泥"}, {pfnRate, 420.5}});
    const WLXRecord evaluated = project.table(ptnPartyEvaluationMaterial).appendNew({{pfnCode, "C0002"}});
    const WLXRecord item = p.table(ptnFBFXBQItem).first();

    IKPFAccordanceCheckService& check = p.check();
    // All three findings are added with the same grid address, so a different address in the
    // results was put there by the service.
    for (const WLXRecord& found : {supplied, evaluated, item})
        check.addFinding(1, p.job, found, "Job|FBFX");
    const WLXTable rows = check.results().table(ptnDetailVisualItem);
    ASSERT_EQ(rows.recordCount(), 3);
    // A supplied material leaves the ordinary code empty and shows C0001 as the owner's code, with
    // its rate of 420.5 as the market rate.
    EXPECT_TRUE(rows[0].isNull(pfnCode));
    EXPECT_EQ(rows[0].asString(pfnPartACode), "C0001");
    EXPECT_DOUBLE_EQ(rows[0].asFloat(pfnOSMMarketRate), 420.5);
    EXPECT_EQ(rows[0].asString(pfnDescription), "水泥");
    // The evaluated material opens its own grid in place of the address passed in, while the BQ
    // item below keeps that address.
    EXPECT_EQ(rows[1].asString(pfnFrameURL), KPFJobFrameURLUtils::PartyEvaluationResourceGridFrameURL());
    EXPECT_EQ(rows[2].asString(pfnCode), item.asString(pfnCode));
    EXPECT_EQ(rows[2].asString(pfnFrameURL), "Job|FBFX");
}

TEST(Accordance, TheBiddingProductsVariantKeepsEveryItemFolded)
{
    Accordance p;
    auto& hooks = p.bid->plugin<IKPFBidAccordanceCheckServicePlugin>();
    const int before = hooks.hookCount();
    ZOBDorvaBidAccordanceCheckServicePlugin plugin(&hooks, p.bid.get());
    plugin.doRegister();
    ASSERT_EQ(hooks.hooks<IKPFCustomAccordanceResultNeedExpandPlugin>().size(), 1u);
    // Starts as true, so a false afterwards can only come from the hook.
    bool expand = true;
    hooks.call(&IKPFCustomAccordanceResultNeedExpandPlugin::needExpand,
               p.check().results().table(ptnCheckOption).first(), expand);
    EXPECT_FALSE(expand);
    plugin.unRegister();
    // Unregistering must take away every hook that doRegister() added, and the count from before
    // shows it.
    EXPECT_EQ(hooks.hookCount(), before);
}
