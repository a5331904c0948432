#include "Host/Engine/WLXPersistent.h"
#include "Tests/Support/Checks.h"

#include <QJsonDocument>

// An item's sums by group test one field of the same details. The details' groups are read once for all the sums,
// and each sum must still follow exactly what it took: a detail that changes its group, its amount or its item, or
// comes or goes.

namespace {

constexpr char kGroupsJson[] = R"json({"format": "WLX", "tables": [
  {"name": "Resource", "key": "ResID", "fields": ["Kind: int"], "rows": [{"Kind": 1}, {"Kind": 2}, {"Kind": 3}]},
  {"name": "Item", "fields": ["Code: text",
      "G1: float = Seen(Sum(Detail.Amount[ItemID = ?ItemID and Group = 1]))",
      "G2: float = Seen(Sum(Detail.Amount[ItemID = ?ItemID and Group = 2]))",
      "G3: float = Seen(Sum(Detail.Amount[ItemID = ?ItemID and Group = 3 and not Off]))",
      "Named: float = Detail.Amount[ItemID = ?ItemID and Group = '2'].Sum"],
   "rows": [{"Code": "a"}, {"Code": "b"}]},
  {"name": "Detail", "fields": ["ItemID: ref Item", "ResID: ref Resource", "Pinned: int", "Off: bool",
      "Amount: float", "Group: int = IIF(IsNull(Pinned), ~ResID.Kind, Pinned)"],
   "rows": [{"ItemID": 1, "ResID": 1, "Amount": 1}, {"ItemID": 1, "ResID": 2, "Amount": 10},
            {"ItemID": 1, "ResID": 1, "Amount": 100}, {"ItemID": 1, "ResID": 3, "Amount": 1000},
            {"ItemID": 2, "ResID": 2, "Amount": 5}, {"ItemID": 2, "ResID": 3, "Amount": 50, "Off": true}]}]})json";

struct Groups : testing::Test
{
    Groups()
    {
        model.registerFunction("Seen", [this](const WLXRecord& item, const std::vector<WLXValue>& arguments) {
            ++seen[item.asString("Code")];
            return arguments.at(0);
        });
    }

    /// Each item's three sums, as "101/10/1000 0/5/0".
    QString sums() const
    {
        QStringList all;
        for (int i = 0; i < items.recordCount(); ++i) {
            const WLXRecord item = items[i];
            all << QString("%1/%2/%3").arg(item.asFloat("G1")).arg(item.asFloat("G2")).arg(item.asFloat("G3"));
        }
        return all.join(' ');
    }
    /// How many sums of each item were worked out since the last call, as "a3 b0".
    QString worked()
    {
        const QString text = QString("a%1 b%2").arg(seen.value("a")).arg(seen.value("b"));
        seen.clear();
        return text;
    }

    WLXModel model = WLXModelPersistent::fromJson(QJsonDocument::fromJson(kGroupsJson).object(), "groups");
    WLXTable resources = model.table("Resource");
    WLXTable items = model.table("Item");
    WLXTable details = model.table("Detail");
    QHash<QString, int> seen;
};

} // namespace

TEST_F(Groups, EachSumFollowsTheDetailsOfItsOwnGroup)
{
    ASSERT_EQ(sums(), "101/10/1000 0/5/0");
    ASSERT_EQ(worked(), "a3 b3");

    // An amount moves the sum of its group alone.
    details[1].setAsFloat("Amount", 20);
    EXPECT_EQ(sums(), "101/20/1000 0/5/0");
    EXPECT_EQ(worked(), "a1 b0");

    // A new group, whether entered or taken from the resource, moves the two sums that it leaves and joins.
    details[2].setAsInteger("Pinned", 3);
    EXPECT_EQ(sums(), "1/20/1100 0/5/0");
    details[0].setAsInteger("ResID", 2);
    EXPECT_EQ(sums(), "0/21/1100 0/5/0");
    resources[1].setAsInteger("Kind", 3);
    EXPECT_EQ(sums(), "0/0/1121 0/0/5");

    // Rows that come, go or change their item, and a second condition after the group.
    details.appendNew({{"ItemID", 2}, {"ResID", 1}, {"Amount", 7}});
    EXPECT_EQ(sums(), "0/0/1121 7/0/5");
    details[5].setAsBoolean("Off", false);
    EXPECT_EQ(sums(), "0/0/1121 7/0/55");
    details[3].setAsInteger("ItemID", 2);
    EXPECT_EQ(sums(), "0/0/121 7/0/1055");
    details.remove(details[4]);
    EXPECT_EQ(sums(), "0/0/121 7/0/1050");
    // A text key meets the groups as a number.
    EXPECT_EQ(items[0].asFloat("Named"), 0);
    details[0].setAsInteger("Pinned", 2);
    EXPECT_EQ(items[0].asFloat("Named"), 1);
}

TEST_F(Groups, SumsComeBackWithARollback)
{
    ASSERT_EQ(sums(), "101/10/1000 0/5/0");
    model.beginTransaction();
    details[0].setAsInteger("Pinned", 2);
    details.remove(details[3]);
    details.appendNew({{"ItemID", 1}, {"ResID", 3}, {"Amount", 0.5}});
    EXPECT_EQ(sums(), "100/11/0.5 0/5/0");
    model.rollback();
    EXPECT_EQ(sums(), "101/10/1000 0/5/0");
}

TEST_F(Groups, AGroupThatReadsASumOfItsOwnItemIsACycle)
{
    details.tableSchema().addField("Loop: int = ~ItemID.Other");
    items.tableSchema().addField("Other: float = Sum(Detail.Amount[ItemID = ?ItemID and Loop = 2])");
    items.tableSchema().addField("Looped: float = Sum(Detail.Amount[ItemID = ?ItemID and Loop = 1])");
    EXPECT_THROW(items[0].asFloat("Looped"), WLXGraphCircularRefException);
    EXPECT_THROW(items[0].asFloat("Other"), WLXGraphCircularRefException);
    EXPECT_EQ(sums(), "101/10/1000 0/5/0");
}
