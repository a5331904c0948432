#include "Tests/Engine/Shop.h"

// A sum over the rows that a filter picks is added up as a plain number wherever it is the same for each look: a rate
// rounds it straight away. These pin down that such sums, and those that are kept or worked out once per look, give
// the values and follow the changes that they did through values.

namespace {

struct Case
{
    const char* declaration;
    const char* expected;
};

// Of the first item, whose details have usages 0.5 and 2 (costs 5 and 5); the second item's detail has usage 4.
const Case kSums[] = {
    {"U1: float = FRound(Sum(Detail.Usage[ItemID = ?ItemID]), 1)", "2.5"},
    {"U2: text = Sum(Detail.Usage[ItemID = ?ItemID]) + 名称", "2.5"},
    {"U3: text = Sum(Detail.Usage[ItemID = 99]) + ''", "0"},
    {"U4: bool = Sum(Detail.Usage[ItemID = ?ItemID]) = 2.5", "true"},
    {"U5: float = Sum(Detail.ResID[ItemID = ?ItemID]) * 1", "3"},
    // In a filter, a sum that names the detail is worked out for each detail, and one that does not once per look.
    {"U6: float = Detail.Usage[ItemID = ?ItemID and Usage < Sum(Detail.Usage[ItemID = ?ItemID])].Sum", "2.5"},
    {"U7: float = Detail.Usage[Usage < Sum(Detail.Usage[ItemID = 1])].Sum", "2.5"},
    // A sum that names no row is kept for all of them.
    {"U8: float = Sum(Detail.Usage) * 2", "13"},
    {"U9: float = Sum(Detail.Cost[ItemID = ?ItemID and not Off]) + Sum(Detail.Cost[ItemID = ?ItemID and Off])", "10"},
};

} // namespace

TEST_F(Shop, SumsAsNumbersGiveWhatTheyGaveAsValues)
{
    for (const auto& [declaration, expected] : kSums) {
        const QString name = QString(declaration).section(':', 0, 0);
        items.tableSchema().addField(declaration);
        EXPECT_EQ(items[0].value(name).asString(), expected) << declaration;
    }
    EXPECT_TRUE(items[0].value("U5").isFloat());

    details[1].setAsFloat("Usage", 1);
    EXPECT_EQ(items[0].asFloat("U1"), 1.5);
    EXPECT_EQ(items[0].asFloat("U6"), 1.5);
    EXPECT_EQ(items[0].asFloat("U7"), 1.5);
    EXPECT_EQ(items[0].asFloat("U8"), 11);
    EXPECT_EQ(items[0].asFloat("U9"), 7.5);
    details[0].setValue("Off", true);
    EXPECT_EQ(items[0].asFloat("U9"), 7.5);
    EXPECT_EQ(items[0].asFloat("Rate"), 2.5);
    details[2].setAsInteger("ItemID", 1);
    EXPECT_EQ(items[0].asFloat("U1"), 5.5);
}

TEST_F(Shop, SumsAsNumbersStillMeetCycles)
{
    items.tableSchema().addField("Loop: float = FRound(Sum(Item.Loop[ItemID = ?ItemID]), 2)");
    EXPECT_THROW(items[0].asFloat("Loop"), WLXGraphCircularRefException);
}
