// A resource picked in the sub-item works' resource query becomes a line of its own under the current BQ item.

#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/NormLibrary/KPFNormLibrary.h"
#include "Host/Project/KPFHistory.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Job/KPFUnitPriceAnalysisFrame.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Tests/Support/TestProject.h"

using JobURL = KPFJobFrameURLUtils;

namespace {

/// The 2018 sample with the resource query open on a water pipe, which its building works do not have yet.
struct PipeQuery
{
    PipeQuery()
    {
        p.bid->keepHistory();
        form = page().showQueryResForm();
        form->search("PPR");
        KPFGridDriver(*form->grid()->getGrid()).select(0);
    }

    KPFBQGridFrame& page() { return *p.window().getFrameByURL<KPFBQGridFrame>(JobURL::bqGridFrameURL()); }
    WLXRecordList linesOf(const WLXRecord& item) const
    {
        return p.job.model().table(ptnFBFXNormItem).locateAll(pfnBQItemID, item.id());
    }

    TestProject p{"2018"};
    KPFGridDriver items = p.grid();
    WLXRecord footing = items.record(items.row("010401001001"));
    KPFQueryResForm* form = nullptr;
};

constexpr char kPipe[] = "1725A01B01BY";

} // namespace

TEST(ResourceLines, AResourcePickedUnderABQItemIsALineOfItsOwnThatFollowsTheItem)
{
    PipeQuery q;
    const double rate = q.footing.asFloat(pfnRate);
    const double amount = q.footing.asFloat(pfnAmount);
    const WLXRecord brickwork = q.linesOf(q.footing).first();
    q.items.select(q.items.row(brickwork));
    press(*q.form, "插入");

    const WLXRecordList lines = q.linesOf(q.footing);
    ASSERT_EQ(lines.count(), 2);
    const WLXRecord line = lines[1];
    EXPECT_EQ(line.evaluate("Concat(Code, ' ', Description, ' ', Unit)").asString(),
              QString("%1 PPR给水管 m").arg(kPipe));
    EXPECT_EQ(NormItemType(line.asInteger(pfnNormItemType)), kResourceNormItem);
    const WLXRecord pipe = q.p.resource(kPipe);
    ASSERT_TRUE(pipe);
    EXPECT_EQ(line.asInteger(pfnResID), pipe.id());
    EXPECT_EQ(line.asInteger(pfnDBID), pipe.asInteger(pfnDBID));
    const WLXRecordList details = IKPFNormItemService::details(line);
    ASSERT_EQ(details.count(), 1);
    EXPECT_EQ(details[0].asFloat(pfnUsage), 1);
    // The line takes the item's 38.6 m3 as 38.6 m of pipe at 9.60: 370.56, and 9.60 more on each m3.
    EXPECT_EQ(line.asFloat(pfnQuantity), 38.6);
    EXPECT_EQ(line.asFloat(pfnAmount), 370.56);
    EXPECT_NEAR(q.footing.asFloat(pfnRate), rate + 9.6, 1e-9);
    EXPECT_NEAR(q.footing.asFloat(pfnAmount), amount + 370.56, 1e-9);

    // The analysis of the item counts the pipe among its main materials: a code without a hyphen.
    q.items.select(q.items.row(q.footing));
    settle();
    KPFGridDriver materials = q.p.grid(JobURL::unitPriceAnalysisMaterialFrameURL());
    const int row = materials.row(kPipe);
    ASSERT_GE(row, 0);
    EXPECT_EQ(materials.text(row, "数量"), "1");
    EXPECT_EQ(materials.text(row, "合价"), "9.60");
    KPFGridDriver norms = q.p.grid(JobURL::unitPriceAnalysisNormFrameURL());
    ASSERT_EQ(norms.rowCount(), 1);
    EXPECT_EQ(norms.text(0, "定额编号"), "J2-1") << "a main material is not among the norms";

    // A line quantity follows the item's, as a norm item's does.
    {
        const KPFHistory::Action edit("修改工程量");
        q.footing.setValue(pfnQuantityExpr, 40);
    }
    EXPECT_EQ(line.asFloat(pfnQuantity), 40);
    q.p.bid->history().undo();

    // Joining the project and the line are one step back.
    q.p.bid->history().undo();
    EXPECT_EQ(q.linesOf(q.footing).count(), 1);
    EXPECT_FALSE(q.p.resource(kPipe));
    EXPECT_NEAR(q.footing.asFloat(pfnAmount), amount, 1e-9);
}

TEST(ResourceLines, AResourcePickedOnTheItemGoesLastAndATitleIsRefused)
{
    PipeQuery q;
    q.items.select(q.items.row(q.footing));
    press(*q.form, "插入");
    press(*q.form, "插入");
    const WLXRecordList lines = q.linesOf(q.footing);
    ASSERT_EQ(lines.count(), 3);
    EXPECT_EQ(lines[0].asString(pfnCode), "J2-1");
    EXPECT_EQ(lines[2].asString(pfnCode), kPipe) << "each pick after the line before";
    EXPECT_EQ(q.p.table(ptnResource).locateAll(pfnCode, kPipe).count(), 1) << "the resource is not doubled";

    // On a title nothing is placed and the resource stays out of the project.
    TestProject other{"2018"};
    KPFGridDriver items = other.grid();
    items.select(0);
    KPFQueryResForm* form = other.window().getFrameByURL<KPFBQGridFrame>(JobURL::bqGridFrameURL())->showQueryResForm();
    form->search("PPR");
    KPFGridDriver(*form->grid()->getGrid()).select(0);
    const int before = other.table(ptnFBFXNormItem).recordCount();
    press(*form, "插入");
    EXPECT_THAT(other.prompt.takeMessages(), testing::Contains(Mentions("请先选中清单或子目。")));
    EXPECT_EQ(other.table(ptnFBFXNormItem).recordCount(), before);
    EXPECT_FALSE(other.resource(kPipe));
}

TEST(ResourceLines, ReplacingGivesAResourceLineAnotherResourceAndRefusesANorm)
{
    PipeQuery q;
    q.items.select(q.items.row(q.footing));
    press(*q.form, "插入");
    const WLXRecord line = q.linesOf(q.footing)[1];
    const double amount = q.footing.asFloat(pfnAmount);

    // The pipe at 9.60 gives way to 挤塑聚苯板 at 560.00: 38.6 × 550.4 more.
    q.form->search("挤塑");
    KPFGridDriver(*q.form->grid()->getGrid()).select(0);
    q.items.select(q.items.row(line));
    press(*q.form, "替换");
    EXPECT_EQ(line.asString(pfnCode), "1513A45B01BV");
    EXPECT_EQ(IKPFNormItemService::details(line).count(), 1);
    EXPECT_EQ(line.asFloat(pfnQuantity), 38.6);
    EXPECT_NEAR(q.footing.asFloat(pfnAmount), amount + 38.6 * 550.4, 1e-6);
    q.p.bid->history().undo();
    EXPECT_EQ(line.asString(pfnCode), kPipe);

    const WLXRecord brickwork = q.linesOf(q.footing).first();
    q.items.select(q.items.row(brickwork));
    press(*q.form, "替换");
    EXPECT_THAT(q.p.prompt.takeMessages(), testing::Contains(Mentions("请先选中要替换的人材机行。")));
    EXPECT_EQ(brickwork.asString(pfnCode), "J2-1");
}

// A resource of the estimator's own, handed to the page as the form hands a pick: its code reads as a norm's.
TEST(ResourceLines, AnOwnResourceWithANormsCodeStaysAmongTheNorms)
{
    PipeQuery q;
    const WLXRecord mortar = q.p.add.resource("12-3", CostType::Material, 6.8, "m2");
    q.items.select(q.items.row(q.footing));
    q.page().applyQueriedResources(WLXRecordList({mortar}), false);
    settle();
    // 38.6 m2 in 38.6 m3 is one m2 a m3, at 6.80.
    KPFGridDriver norms = q.p.grid(JobURL::unitPriceAnalysisNormFrameURL());
    ASSERT_EQ(norms.rowCount(), 2);
    EXPECT_EQ(norms.text(1, "定额编号"), "12-3");
    EXPECT_EQ(norms.text(1, "数量"), "1");
    EXPECT_EQ(norms.text(1, "合价"), "6.80");
}
