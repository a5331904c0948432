#include "Tests/Support/TestProject.h"

// A fill gives each row below the value only where it shows the same field: rows of another table in between are
// passed over, and the rows after them still take it.
TEST(GridFill, ReachesPastRowsOfAnotherTable)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.bqItem("1", 10);
    p.add.normItem("J2-1", 3);
    p.add.normItem("J2-6", 4);
    p.add.bqItem("2", 20);
    p.add.normItem("J2-1", 5);
    KPFGridDriver grid = p.grid();
    const int source = grid.row("J2-1");
    const WLXRecord firstBQItem = grid.record(source - 1);
    const WLXRecord secondBQItem = grid.record(source + 2);
    ASSERT_TRUE(secondBQItem.isSelfName(ptnFBFXBQItem));
    const QString bqQuantities = firstBQItem.asString(pfnQuantityExpr) + '|' + secondBQItem.asString(pfnQuantityExpr);
    const int column = grid.index(source, cidQuantity).column();

    ASSERT_TRUE(grid.view().dataSource()->fillDown({source, column, grid.rowCount() - 1, column}));
    QStringList quantities;
    for (int row = source; row < grid.rowCount(); ++row)
        quantities << grid.record(row).asString(pfnQuantityExpr);
    EXPECT_EQ(quantities.join(' '), QString("3 3 20 3"));
    EXPECT_EQ(firstBQItem.asString(pfnQuantityExpr) + '|' + secondBQItem.asString(pfnQuantityExpr), bqQuantities);
}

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
