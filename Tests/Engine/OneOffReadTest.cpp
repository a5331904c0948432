#include "Tests/Engine/Shop.h"

// A one-off read, such as an export, forgets what it worked out when it ends. Figures read later are the same and
// still follow every change; what was priced before it is kept and not worked out again.

namespace {

/// Each calculated field counts its calculations through `Tick`, which hands its argument back.
constexpr char kPricedJson[] = R"json({"format": "WLX", "tables": [
  {"name": "Item", "fields": ["Usage: float", "Rate: float = Tick(Usage) * 2", "Amount: float = Rate + 1",
      "Export: float = Tick(Usage) * 3 + Amount"],
   "rows": [{"Usage": 1}, {"Usage": 2}, {"Usage": 3}]},
  {"name": "Summary", "fields": ["Exported: float = Item.Export[Usage > 1].Sum", "A: float = B + 1",
      "B: float = A + 1"],
   "rows": [{}]}]})json";

struct OneOffRead : testing::Test
{
    OneOffRead()
    {
        model.registerFunction("Tick", [this](const WLXRecord&, const std::vector<WLXValue>& arguments) {
            ++ticks;
            return arguments.at(0);
        });
    }

    double amounts() const
    {
        double sum = 0;
        for (const WLXRecord& item : items.records())
            sum += item.asFloat("Amount");
        return sum;
    }
    double exported() const { return summary.asFloat("Exported"); }

    WLXModel model = WLXModelPersistent::fromJson(QJsonDocument::fromJson(kPricedJson).object(), "priced");
    WLXTable items = model.table("Item");
    WLXRecord summary = model.table("Summary")[0];
    int ticks = 0;
};

} // namespace

TEST_F(OneOffRead, FiguresReadAfterwardsEqualThoseReadDuringIt)
{
    // Amounts 3 + 5 + 7; exports of the items with a usage above 1: 6 + 5 and 9 + 7.
    double during = 0;
    {
        const WLXOneOffReadGuard read(model);
        during = exported();
        EXPECT_EQ(amounts(), 15);
    }
    EXPECT_EQ(during, 27);
    EXPECT_EQ(exported(), during);
    EXPECT_EQ(amounts(), 15);
}

TEST_F(OneOffRead, WhatWasPricedBeforeIsKeptAndWhatItWorkedOutIsWorkedOutAgain)
{
    EXPECT_EQ(amounts(), 15);
    ASSERT_EQ(ticks, 3);
    {
        const WLXOneOffReadGuard read(model);
        const WLXOneOffReadGuard nested(model);
        EXPECT_EQ(amounts(), 15);
        EXPECT_EQ(ticks, 3);
        EXPECT_EQ(exported(), 27);
        EXPECT_EQ(ticks, 5);
    }
    EXPECT_EQ(amounts(), 15);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(exported(), 27);
    EXPECT_EQ(ticks, 7);
}

TEST_F(OneOffRead, ChangesAfterwardsReachWhatItReadAndNothingElse)
{
    EXPECT_EQ(amounts(), 15);
    {
        const WLXOneOffReadGuard read(model);
        EXPECT_EQ(exported(), 27);
    }
    EXPECT_EQ(exported(), 27);
    const int before = ticks;
    items[2].setAsFloat("Usage", 10);
    // The third item's rate and export again: 11 + 30 + 21.
    EXPECT_EQ(exported(), 62);
    EXPECT_EQ(amounts(), 29);
    EXPECT_EQ(ticks, before + 2);

    // The first item leaves the sum: its export is worked out afresh and then counts.
    items[0].setAsFloat("Usage", 4);
    EXPECT_EQ(exported(), 83);
}

TEST_F(OneOffRead, WhatWentStaleBeforeAndRanDuringItStillHearsOfChanges)
{
    EXPECT_EQ(amounts(), 15);
    items[0].setAsFloat("Usage", 5);
    {
        const WLXOneOffReadGuard read(model);
        EXPECT_EQ(amounts(), 23);
        EXPECT_EQ(exported(), 53);
    }
    items[0].setAsFloat("Usage", 1);
    EXPECT_EQ(amounts(), 15);
    EXPECT_EQ(exported(), 27);
}

TEST_F(OneOffRead, ACycleThrowsDuringItAndAfterwards)
{
    {
        const WLXOneOffReadGuard read(model);
        EXPECT_THROW(summary.asFloat("A"), WLXGraphCircularRefException);
        EXPECT_EQ(exported(), 27);
    }
    EXPECT_THROW(summary.asFloat("B"), WLXGraphCircularRefException);
    EXPECT_EQ(exported(), 27);
}

TEST_F(OneOffRead, RollbackAcrossItRestoresTheFigures)
{
    EXPECT_EQ(amounts(), 15);
    model.beginTransaction();
    items[1].setAsFloat("Usage", 7);
    {
        const WLXOneOffReadGuard read(model);
        EXPECT_EQ(exported(), 52);
    }
    model.rollback();
    EXPECT_EQ(exported(), 27);
    EXPECT_EQ(amounts(), 15);

    // A transaction opened and rolled back while it lasts.
    {
        const WLXOneOffReadGuard read(model);
        model.beginTransaction();
        items[0].setAsFloat("Usage", 2);
        EXPECT_EQ(exported(), 38);
        model.rollback();
        EXPECT_EQ(exported(), 27);
    }
    EXPECT_EQ(exported(), 27);
    EXPECT_EQ(amounts(), 15);
}
