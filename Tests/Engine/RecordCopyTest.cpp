#include "Host/Engine/KPFShareWLXUtils.h"
#include "Tests/Engine/Shop.h"

// Copying what one record's fields read as into the fields of the same name of another.

TEST_F(Shop, CopyOfValuesKeepsTheTargetsIdAndCalculations)
{
    const WLXRecord wall = items[0];
    const WLXRecord column = items[1];
    ASSERT_EQ(column.asFloat("Rate"), 10);

    KPFShareWLXUtils::assignRecordOnlyValue(wall, column);
    EXPECT_EQ(column.id(), 2);
    EXPECT_EQ(column.asString("名称"), "墙");
    EXPECT_TRUE(column.isNull("PID"));
    EXPECT_EQ(column.asInteger("Band"), 4);
    // An expression arrives as the value it read as; the rate is still worked out from the target's own details.
    EXPECT_EQ(column.expression("Quantity"), "6");
    EXPECT_EQ(column.asFloat("Rate"), 10);
    EXPECT_EQ(column.asFloat("Amount"), 60);

    // Fields the source lacks keep their values; a source without a record changes nothing.
    const WLXRecord resource = resources[1];
    resources.tableSchema().addField("名称: text");
    resource.setAsString("名称", "砂");
    KPFShareWLXUtils::assignRecordOnlyValue(resource, column);
    EXPECT_EQ(column.asString("名称"), "砂");
    EXPECT_EQ(column.asInteger("Band"), 4);
    KPFShareWLXUtils::assignRecordOnlyValue(WLXRecord(), column);
    EXPECT_EQ(column.asString("名称"), "砂");
}
