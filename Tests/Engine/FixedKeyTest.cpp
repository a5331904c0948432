#include "Tests/Engine/Shop.h"

// A sum of one item's details by a group that the formula spells out ("Group = 1") takes the key as it stands, while
// a key worked out per look is evaluated as before. Spelled keys of every kind, and keys that only look spelled, pick
// the rows that a test of each row picks, and the sums follow the groups.

namespace {

struct Case
{
    const char* key;
    double expected;
};

// The first item's details: usage 0.5 in group 1, usage 2 in group 0.
const Case kKeys[] = {
    {"1", 0.5}, {"1.0", 0.5},     {"0", 2},  {"-0.0", 2},        {"'1'", 0.5},
    {"2", 0},   {"(0 + 1)", 0.5}, {"-1", 0}, {"?Band - 3", 0.5}, {"1e+00", 0.5},
};

} // namespace

TEST_F(Shop, GroupSumsBySpelledKeysPickWhatEachRowsTestPicks)
{
    details.tableSchema().addField("Tag: int");
    details.tableSchema().addField("Group: int = IIF(Off, 0, Tag)");
    details[0].setAsInteger("Tag", 1);
    details[1].setAsInteger("Tag", 0);
    int field = 0;
    for (const auto& [key, expected] : kKeys) {
        const QString name = QString("G%1").arg(++field);
        items.tableSchema().addField(
            QString("%1: float = Sum(Detail.Usage[ItemID = ?ItemID and Group = %2])").arg(name, key));
        EXPECT_EQ(items[0].asFloat(name), expected) << key;
        const QString byRows = QString("ItemID = 1 and Group = %1").arg(key).replace("?Band", "4");
        double sum = 0;
        for (const WLXRecord& detail : details.createRecordList(byRows))
            sum += detail.asFloat("Usage");
        EXPECT_EQ(sum, expected) << key;
    }

    // A further condition is tested for the rows of the group alone.
    items.tableSchema().addField("Big: float = Sum(Detail.Usage[ItemID = ?ItemID and Group = 1 and Usage > 1])");
    EXPECT_EQ(items[0].asFloat("Big"), 0);

    // Both details in group 1, then the first out of it.
    details[1].setAsInteger("Tag", 1);
    EXPECT_EQ(items[0].asFloat("Big"), 2);
    EXPECT_EQ(items[0].asFloat("G1"), 2.5);
    EXPECT_EQ(items[0].asFloat("G3"), 0);
    details[0].setValue("Off", true);
    EXPECT_EQ(items[0].asFloat("G1"), 2);
    EXPECT_EQ(items[0].asFloat("G4"), 0.5);
    EXPECT_EQ(items[0].asFloat("G9"), 2);
}

// Groups that are all whole numbers are met by their bits; a null or a float among them is compared as a value.
TEST_F(Shop, GroupSumsMeetNullsAndFloatsAmongTheGroups)
{
    details.tableSchema().addField("Tag: int");
    details.tableSchema().addField("Group: int = Tag");
    details.tableSchema().addField("Loose: float = Tag * 1");
    details[0].setAsInteger("Tag", 1);
    const char* const sums[][2] = {{"A0", "Group = 0"}, {"A1", "Group = 1"}, {"B0", "Loose = 0"}, {"B1", "Loose = 1"}};
    for (const auto& [name, condition] : sums)
        items.tableSchema().addField(
            QString("%1: float = Sum(Detail.Usage[ItemID = ?ItemID and %2])").arg(name, condition));
    // The second detail has no group, which a key of 0 meets.
    EXPECT_EQ(items[0].asFloat("A0"), 2);
    EXPECT_EQ(items[0].asFloat("A1"), 0.5);
    EXPECT_EQ(items[0].asFloat("B0"), 2);
    EXPECT_EQ(items[0].asFloat("B1"), 0.5);

    details[1].setAsInteger("Tag", 1);
    EXPECT_EQ(items[0].asFloat("A0"), 0);
    EXPECT_EQ(items[0].asFloat("A1"), 2.5);
    EXPECT_EQ(items[0].asFloat("B1"), 2.5);
    details[0].setIsNull("Tag");
    EXPECT_EQ(items[0].asFloat("A0"), 0.5);
    EXPECT_EQ(items[0].asFloat("A1"), 2);
}
