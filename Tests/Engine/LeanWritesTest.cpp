#include "Tests/Engine/Shop.h"

// A new row takes every field's default as the layout keeps it, fields added while the table has rows included.
TEST_F(Shop, NewRowHoldsTheDefaultOfEveryField)
{
    const WLXRecord fresh = items.newRecord();
    EXPECT_EQ(fresh.field("Quantity").expression(), "1");
    EXPECT_TRUE(fresh.isNull("Band"));
    EXPECT_TRUE(fresh.isNull("名称"));

    items.tableSchema().addField("Grade: int default 3");
    // A default that the field cannot hold is refused, and leaves the places of later fields as they should be.
    EXPECT_THAT(failureOf([&] { items.tableSchema().addField("Bad: int default 'x'"); }), Mentions("x"));
    items.tableSchema().addField("Kind: text default 'k'");
    for (const WLXRecord& row : {items[0], fresh, items.newRecord()}) {
        EXPECT_EQ(row.value("Grade"), 3);
        EXPECT_EQ(row.value("Kind"), "k");
    }
    EXPECT_EQ(items.newRecord().field("Quantity").expression(), "1");
    const WLXRecord written = items.newRecord();
    written.setValue("Kind", "w");
    EXPECT_EQ(items.newRecord().value("Kind"), "k");
}
