#include "Tests/Conversion/Converting.h"

// The dialog lists the items as the project's tree shows them: a sub-item after its parent, wherever it stands in the
// table, and otherwise in the table's order.
TEST(MortarListOrder, FollowsTheProjectsTree)
{
    for (const bool isSubItem : {false, true}) {
        SCOPED_TRACE(isSubItem ? "the first item under the second" : "two items side by side");
        TestProject p{Options(NormDB::Building2018).with(PricingMode::Norm)};
        const WLXRecord first = p.add.normItem("J2-6", 10);
        const WLXRecord second = p.add.normItem("J2-1", 10);
        if (isSubItem)
            first.setAsInteger(pfnPID, second.id());

        const QStringList codes = listedCodes(p, "砂浆换算");
        const int firstRow = int(codes.indexOf("J2-6"));
        const int secondRow = int(codes.indexOf("J2-1"));
        ASSERT_GE(firstRow, 0) << codes.join(' ').toStdString();
        ASSERT_GE(secondRow, 0) << codes.join(' ').toStdString();
        EXPECT_EQ(firstRow > secondRow, isSubItem) << codes.join(' ').toStdString();
    }
}
