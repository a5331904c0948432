#include "Host/Engine/WLXPersistent.h"
#include "Tests/Support/Checks.h"

#include <QJsonDocument>

// A count of the rows with one key is read from the key's bucket; it must follow every row that enters or leaves it.

namespace {

constexpr char kUsesJson[] = R"json({"format": "WLX", "tables": [
  {"name": "Resource", "key": "ResID", "fields": ["Code: text",
      "Uses: int = Detail.Usage[ResID = ?ResID].Count",
      "UsesOn: int = Detail.Usage[(ResID = ?ResID) and not Off].Count",
      "Named: int = Detail.Usage[ResCode = ?Code].Count"],
   "rows": [{"Code": "A1"}, {"Code": "B2"}, {}]},
  {"name": "Detail", "fields": ["ResID: ref Resource", "ResCode: text", "Usage: float", "Off: bool"],
   "rows": [{"ResID": 1, "ResCode": "A1"}, {"ResID": 1, "ResCode": "A1", "Off": true}, {"ResID": 2, "ResCode": "B2"},
            {"ResID": 3}]}]})json";

struct Uses : testing::Test
{
    WLXModel model = WLXModelPersistent::fromJson(QJsonDocument::fromJson(kUsesJson).object(), "uses");
    WLXTable resources = model.table("Resource");
    WLXTable details = model.table("Detail");

    /// Each resource's counts by id, by id without the switched-off details, and by code, as "2/1/2 1/1/1 1/1/1".
    QString counts() const
    {
        QStringList all;
        for (int i = 0; i < resources.recordCount(); ++i) {
            const WLXRecord resource = resources[i];
            all << QString("%1/%2/%3")
                       .arg(resource.asInteger("Uses"))
                       .arg(resource.asInteger("UsesOn"))
                       .arg(resource.asInteger("Named"));
        }
        return all.join(' ');
    }
};

} // namespace

TEST_F(Uses, CountsFollowRowsThatEnterOrLeaveTheBucket)
{
    // The third resource has no code: it counts the detail without one, as a missing text meets an empty one.
    ASSERT_EQ(counts(), "2/1/2 1/1/1 1/1/1");

    details.appendNew({{"ResID", 2}, {"ResCode", "B2"}});
    EXPECT_EQ(counts(), "2/1/2 2/2/2 1/1/1");

    details.remove(details[0]);
    EXPECT_EQ(counts(), "1/0/1 2/2/2 1/1/1");

    details[1].setAsInteger("ResID", 3); // re-keyed by id only: the code still counts for B2
    EXPECT_EQ(counts(), "1/0/1 1/1/2 2/2/1");

    details[1].setAsString("ResCode", "");
    EXPECT_EQ(counts(), "1/0/1 1/1/1 2/2/2");
}

TEST_F(Uses, CountsComeBackWithARollback)
{
    ASSERT_EQ(counts(), "2/1/2 1/1/1 1/1/1");
    model.beginTransaction();
    details.appendNew({{"ResID", 1}, {"ResCode", "A1"}});
    details.remove(details[2]);
    details[2].setAsInteger("ResID", 1);
    EXPECT_EQ(counts(), "4/3/3 0/0/0 0/0/1");
    model.rollback();
    EXPECT_EQ(counts(), "2/1/2 1/1/1 1/1/1");

    // A resource that no detail uses yet, counted first, hears of its first detail and of its rollback.
    const WLXRecord fresh = resources.appendNew({{"Code", "C3"}});
    EXPECT_EQ(fresh.asInteger("Uses"), 0);
    EXPECT_EQ(fresh.asInteger("Named"), 0);
    model.beginTransaction();
    details.appendNew({{"ResID", fresh.asInteger("ResID")}, {"ResCode", "C3"}});
    EXPECT_EQ(fresh.asInteger("Uses"), 1);
    EXPECT_EQ(fresh.asInteger("Named"), 1);
    model.rollback();
    EXPECT_EQ(fresh.asInteger("Uses"), 0);
    EXPECT_EQ(fresh.asInteger("Named"), 0);
}

TEST_F(Uses, ACountWithASecondConditionHearsOfThatField)
{
    ASSERT_EQ(counts(), "2/1/2 1/1/1 1/1/1");
    details[1].setAsBoolean("Off", false);
    EXPECT_EQ(counts(), "2/2/2 1/1/1 1/1/1");
    details[2].setAsBoolean("Off", true);
    EXPECT_EQ(counts(), "2/2/2 1/0/1 1/1/1");
}
