#include "Tests/Engine/Shop.h"

// A sum over the rows that a filter picks is added up as a plain number wherever it is the same for each look, and IIF
// and Coalesce of two give arithmetic their chosen operand as a number. These pin down that such pieces, and the sums
// that are kept or worked out once per look, give the values and follow the changes that they did through values: a
// null, a text or a condition chooses as before, and a choice that is the whole formula still keeps its null.

namespace {

// Of the first item, whose details have usages 0.5 and 2 (costs 5 and 5); the second item's detail has usage 4.
const FieldCase kSums[] = {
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

// Of the first detail: usage 0.5, resource A1 (rate 10), nothing set in Off, Unset or Factor.
const FieldCase kChoices[] = {
    {"C1: float = IIF(Off, 1, Usage) * 2", "1"},
    {"C2: float = IIF(Unset = NULL, Unset, 1) + 3", "3"},
    {"C3: float = IIF(Unset = NULL, Unset, 1)", ""},
    {"C4: float = IIF(Usage > 0, ~ResID.Code, 1) * 1", "0"},
    {"C5: text = IIF(Usage > 0, ~ResID.Code, 1) + ''", "A1"},
    {"C6: float = IIF(ResID = 1 and Usage < 1, 4, 5) / 2", "2"},
    {"C7: float = FRound(IIF(IsNull(Unset), Usage, Usage * Unset) * ~ResID.Rate, 1)", "5"},
    {"K1: float = Usage * Coalesce(Factor, 3)", "1.5"},
    {"K2: float = Usage * Coalesce(~ResID.Code, 3)", "0"},
    {"K3: float = Coalesce(Unset, Unset) + 1", "1"},
    {"K4: float = Coalesce(Unset, Unset)", ""},
};

} // namespace

TEST_F(Shop, SumsAsNumbersGiveWhatTheyGaveAsValues)
{
    expectFirstRow(items, kSums);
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

TEST_F(Shop, ChoicesReadAsNumbersChooseAsValuesDid)
{
    details.tableSchema().addField("Unset: float");
    details.tableSchema().addField("Factor: float");
    expectFirstRow(details, kChoices);
    EXPECT_TRUE(details[0].value("C3").isNull());
    EXPECT_TRUE(details[0].value("K4").isNull());

    details[0].setValue("Off", true);
    details[0].setAsFloat("Factor", 2);
    details[0].setAsFloat("Unset", 4);
    EXPECT_EQ(details[0].asFloat("C1"), 2);
    EXPECT_EQ(details[0].asFloat("C2"), 4);
    EXPECT_EQ(details[0].asFloat("C7"), 20);
    EXPECT_EQ(details[0].asFloat("K1"), 1);
    EXPECT_EQ(details[0].asFloat("K3"), 5);
    resources[0].setValue("Code", "2.5");
    EXPECT_EQ(details[0].asFloat("K2"), 1.25);
}
