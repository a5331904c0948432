#include "Tests/Engine/Shop.h"

// An index keeps the bucket of the number it was asked for last. Keys that share a bucket and keys that do not, asked
// in turn of two indexes, from outside a calculation and from inside one, find the rows that a test of each row finds,
// and the kept bucket outlives the index growing around it.

namespace {

// Groups of the three details (usages 0.5, 2 and 4): 0, none, 1. Zero, null, minus zero and false share a bucket.
const char* const kKeys[] = {"0", "1", "-0.0", "1.0", "2", "0", "true", "false", "1", "0.0"};

int countByRows(const WLXTable& details, const QString& filter)
{
    int count = 0;
    for (int at = 0; at < details.recordCount(); ++at)
        count += details[at].evaluate(filter).asBoolean();
    return count;
}

} // namespace

TEST_F(Shop, LooksByNumbersAskedInTurnFindWhatEachRowsTestFinds)
{
    details.tableSchema().addField("Group: int");
    details[0].setValue("Group", 0);
    details[2].setValue("Group", 1);
    // A second index of the details: kinds 1, 2 and 2.
    details.tableSchema().addField("Kind: int");
    for (int at = 0; at < 3; ++at)
        details[at].setValue("Kind", at == 0 ? 1 : 2);
    const auto byKind = [&](double key) {
        return double(details.createRecordList(QString("Kind = %1").arg(key)).count());
    };
    for (const char* key : kKeys) {
        const QString filter = QString("Group = %1").arg(key);
        EXPECT_EQ(details.createRecordList(filter).count(), countByRows(details, filter)) << key;
    }
    EXPECT_EQ(details.createRecordList("Group = 0").count(), 2);
    EXPECT_EQ(details.createRecordList("Group = 1").count(), 1);
    EXPECT_EQ(details.createRecordList("Group = 2").count(), 0);

    // The same keys given by the items, whose sums a calculation works out one after another.
    items.tableSchema().addField("Key: float");
    items.tableSchema().addField("Used: float = Sum(Detail.Usage[Group = ?Key])");
    const auto used = [&](double first, double second) {
        items[0].setValue("Key", first);
        items[1].setValue("Key", second);
        // Each sum comes after a look by the same number on the other index.
        return QList<double>{byKind(first), items[0].asFloat("Used"), byKind(second), items[1].asFloat("Used")};
    };
    // Null acts as 0: the detail without a group is in group 0.
    const double zeroGroup = 0.5 + 2;
    EXPECT_EQ(used(0, 1), (QList<double>{0, zeroGroup, 1, 4}));
    EXPECT_EQ(used(1.0, -0.0), (QList<double>{1, 4, 0, zeroGroup}));
    EXPECT_EQ(used(2, 1), (QList<double>{2, 0, 1, 4}));
    EXPECT_EQ(used(1, 2), (QList<double>{1, 4, 2, 0}));

    // The bucket asked for last stays valid while many new ones are made, and still hears of its rows.
    items[0].setValue("Key", 1);
    ASSERT_EQ(items[0].asFloat("Used"), 4);
    for (int group = 100; group < 400; ++group)
        details.appendNew({{"ItemID", 2}, {"Usage", 1}, {"Group", group}});
    EXPECT_EQ(items[0].asFloat("Used"), 4);
    details[1].setValue("Group", 1);
    EXPECT_EQ(items[0].asFloat("Used"), 6);
    EXPECT_EQ(details.createRecordList("Group = 1").count(), 2);
    EXPECT_EQ(details.createRecordList("Group = 399").count(), 1);
}
