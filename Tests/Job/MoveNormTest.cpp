#include "Host/Screens/Job/KPFMoveNormForm.h"
#include "Tests/Support/TestProject.h"

#include <QListWidget>

namespace {

/// Moves the sample's A3-1 into the measures, choosing the entry of the form at this row.
void moveA31(TestProject& p, int row, bool accepted = true)
{
    KPFGridDriver grid = p.grid();
    grid.select(grid.row("A3-1"));
    p.prompt.willRun([=](QDialog& dialog) {
        auto* form = dynamic_cast<KPFMoveNormToMeasureForm*>(&dialog);
        ASSERT_TRUE(form);
        form->list()->setCurrentRow(row);
        press(dialog, accepted ? "确定" : "取消");
    });
    p.press("子目移到措施项目");
}

/// A measure item priced by its norm items, of which it has none yet.
WLXRecord scaffolding(TestProject& p)
{
    return p.table(ptnCSXMMeasureItem)
        .appendNew(
            {{pfnIsQuantifiableBill, true}, {pfnDescription, "综合脚手架"}, {pfnUnit, "项"}, {pfnQuantityExpr, 1}});
}

} // namespace

// The 2006 series asks where a norm item moved out of the sub-item works goes: under a measure item priced by its norm
// items, which then costs the norm item's amount, or under a new one. Cancelling moves nothing.
TEST(MoveNormToMeasure, The2006SeriesLetsTheUserChooseTheMeasureItem)
{
    {
        TestProject p{"2006"};
        const WLXRecord target = scaffolding(p);
        const double amount = p.table(ptnFBFXNormItem).locate(pfnCode, "A3-1").asFloat(pfnAmount);
        const int measures = p.table(ptnCSXMMeasureItem).recordCount();
        moveA31(p, p.table(ptnCSXMMeasureItem).createRecordList("IsQuantifiableBill").count());
        const WLXRecord moved = p.table(ptnCSXMNormItem).locate(pfnCode, "A3-1");
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved.asInteger(pfnMeasureItemID), target.id());
        EXPECT_EQ(moved.asFloat(pfnAmount), amount);
        EXPECT_EQ(target.asFloat(pfnAmount), amount);
        EXPECT_EQ(p.table(ptnCSXMMeasureItem).recordCount(), measures);
        EXPECT_FALSE(p.table(ptnFBFXNormItem).locate(pfnCode, "A3-1"));
    }
    {
        TestProject p{"2006"};
        scaffolding(p);
        const int measures = p.table(ptnCSXMMeasureItem).recordCount();
        const double total = p.job.total();
        moveA31(p, 1, false);
        EXPECT_TRUE(p.table(ptnFBFXNormItem).locate(pfnCode, "A3-1"));
        EXPECT_EQ(p.table(ptnCSXMMeasureItem).recordCount(), measures);
        EXPECT_EQ(p.job.total(), total);
    }
}
