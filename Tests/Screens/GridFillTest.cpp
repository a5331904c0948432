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
