#include "Tests/Support/TestProject.h"

// A column that shows a field of the row's resource fills the resources of the rows below: the detail grid's
// specification is the resource's own.
TEST(GridFill, GivesTheRowsResourcesTheValueOfAColumnThatShowsTheResource)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.bqItem("1", 10);
    p.add.normItem("J2-1", 3);
    KPFGridDriver grid = p.grid();
    grid.select(grid.row("J2-1"));
    KPFGridDriver details = p.grid(KPFJobFrameURLUtils::bqLMMDetailGridFrameURL());
    ASSERT_GE(details.rowCount(), 3);
    details.type(0, "规格型号", "M10");
    const int column = details.index(0, "规格型号").column();

    ASSERT_TRUE(details.view().dataSource()->fillDown({0, column, 2, column}));
    QStringList specs;
    for (int row = 0; row <= 2; ++row)
        specs << details.record(row).masterRecord(pfnResID).asString(pfnSpec);
    EXPECT_EQ(specs.join(' '), QString("M10 M10 M10"));
}
