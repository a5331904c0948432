#include "Tests/Engine/Shop.h"

#include <QJsonArray>
#include <QJsonObject>

// Whatever a calculation read, by whichever shortcut the read was noted, a change of it reaches the calculation.

namespace {

constexpr int kWide = 70;

/// A row with more calculated fields than a machine word has bits, each of them reading fields of its own row.
WLXModel wideModel()
{
    QJsonArray fields;
    QJsonObject values;
    for (int i = 0; i < kWide; ++i) {
        fields.append(QString("F%1: float").arg(i));
        values.insert(QString("F%1").arg(i), i);
    }
    for (int i = 0; i < kWide; ++i)
        fields.append(QString("C%1: float = F%1 * 2 + F0").arg(i));
    const QJsonObject table{{"name", "Wide"}, {"fields", fields}, {"rows", QJsonArray{values, values}}};
    return WLXModelPersistent::fromJson({{"format", "WLX"}, {"tables", QJsonArray{table}}}, "wide");
}

/// A sum reads ten fields of its master row, and between its two reads of the first one another row reads that too.
constexpr char kChainJson[] = R"json({"format": "WLX", "tables": [
  {"name": "M", "fields": ["A: float", "B: float", "C: float", "D: float", "E: float", "F: float", "G: float",
      "H: float", "I: float", "J: float"],
   "rows": [{"A": 1, "B": 2, "C": 3, "D": 4, "E": 5, "F": 6, "G": 7, "H": 8, "I": 9, "J": 10}, {"A": 50}]},
  {"name": "Q", "fields": ["MID: ref M", "V: float = ~MID.A * 10"], "rows": [{"MID": 1}]},
  {"name": "R", "fields": ["MID: ref M", "QID: ref Q",
      "S: float = ~MID.A + ~QID.V + ~MID.B + ~MID.C + ~MID.D + ~MID.E + ~MID.F + ~MID.G + ~MID.H + ~MID.I + ~MID.J + ~MID.A"],
   "rows": [{"MID": 1, "QID": 1}, {"MID": 2, "QID": 1}]}]})json";

} // namespace

TEST(ReadNoting, SameRowReadersBeyondSixtyFourFieldsAndOneAddedLaterHearOfChanges)
{
    const WLXModel model = wideModel();
    const WLXTable wide = model.table("Wide");
    const WLXRecord row = wide[0];
    const WLXRecord other = wide[1];
    for (int i = 0; i < kWide; ++i)
        ASSERT_EQ(row.asFloat(QString("C%1").arg(i)), 2 * i) << i;

    row.setAsFloat("F0", 100);
    row.setAsFloat("F69", 1);
    EXPECT_EQ(row.asFloat("C0"), 300);
    EXPECT_EQ(row.asFloat("C68"), 236);
    EXPECT_EQ(row.asFloat("C69"), 102);
    EXPECT_EQ(other.asFloat("C69"), 138);

    wide.tableSchema().addField("Late: float = F69 + F0 + C69");
    EXPECT_EQ(row.asFloat("Late"), 203);
    row.setAsFloat("F69", 5);
    EXPECT_EQ(row.asFloat("Late"), 215);
    EXPECT_EQ(other.asFloat("Late"), 207);
    other.setAsFloat("F0", -1);
    EXPECT_EQ(other.asFloat("Late"), 205);
    EXPECT_EQ(row.asFloat("Late"), 215);
}

TEST(ReadNoting, ACellReadAgainAfterManyOthersAndAnotherReaderHearsOfItsChange)
{
    const WLXModel model = WLXModelPersistent::fromJson(QJsonDocument::fromJson(kChainJson).object(), "chain");
    const WLXRecord master = model.table("M")[0];
    const WLXTable sums = model.table("R");
    // 1 + 10 + (2 + … + 10) + 1, and 50 + 10 + 0 + 50 for the row of the other master.
    EXPECT_EQ(sums[0].asFloat("S"), 66);
    EXPECT_EQ(sums[1].asFloat("S"), 110);

    master.setAsFloat("A", 3);
    EXPECT_EQ(sums[0].asFloat("S"), 90);
    EXPECT_EQ(sums[1].asFloat("S"), 130);
    master.setAsFloat("J", 0);
    EXPECT_EQ(sums[0].asFloat("S"), 80);
    model.table("M")[1].setAsFloat("A", 0);
    EXPECT_EQ(sums[1].asFloat("S"), 30);
    EXPECT_EQ(sums[0].asFloat("S"), 80);
}

// A key that is the same for every row of a look is worked out once for it; the answer is that of a test at each row.
TEST_F(Shop, AFilterKeptForALookAnswersAsATestAtEachRow)
{
    const std::pair<const char*, double> cases[] = {
        {"Detail.Usage[ItemID = ?ItemID and ResID = 2 and Off = false and Usage = 2 and ItemID = 1].Sum", 2},
        {"Detail.Usage[ResID = 2 and Usage = 4 and Off = false and ItemID = 2].Count", 1},
        {"Detail.Usage[Usage = '2'].Sum", 2},
        {"Detail.Usage[Usage = ?PID].Count", 0},
        {"Detail.Usage[ItemID = Item.ItemID[名称 = '柱']].Sum", 4},
        {"Detail.Usage[Usage = 0.5 + ?Band - 4].Sum", 0.5},
        {"Resource.ResID[Code = 'it''s'].Sum", 3},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(items[0].evaluate(text).asFloat(), expected) << text;
}

TEST_F(Shop, AKeyWorkedOutByAnotherLookFollowsWhatThatLookRead)
{
    items.tableSchema().addField("Pillar: float = Detail.Usage[ItemID = Item.ItemID[名称 = '柱']].Sum");
    EXPECT_EQ(items[0].asFloat("Pillar"), 4);
    items[1].setAsString("名称", "梁");
    EXPECT_EQ(items[0].asFloat("Pillar"), 0);
    // The item that now answers is the one whose sum it is: a read of its own row.
    items[0].setAsString("名称", "柱");
    EXPECT_EQ(items[0].asFloat("Pillar"), 2.5);
    details[0].setAsFloat("Usage", 1);
    EXPECT_EQ(items[0].asFloat("Pillar"), 3);
    EXPECT_EQ(items[1].asFloat("Pillar"), 3);
}
