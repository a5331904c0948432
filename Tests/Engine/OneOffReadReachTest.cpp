/*
 * Builds a ledger of 6000 items and compares its totals with sums worked out by formula, before,
 * during and after one-off reads. The summary row adds up amounts and exports, each of which
 * depends on the registered function Check, which a test can make throw. Each guard lasts for its
 * block, and the edits that follow show whether figures read inside it are still followed.
 */
#include "Tests/Engine/Shop.h"

// A one-off read over a large table, whose results and links fill several pool chunks, and the views, totals and
// registered expressions around it: what is read afterwards still follows every change.

namespace {

// Export needs Amount and Rate as well, so reading Exported also meets results that Total may
// already have worked out. A negative usage takes an item out of both totals.
constexpr char kLedgerJson[] = R"json({"format": "WLX", "tables": [
  {"name": "Item", "fields": ["Usage: float", "Rate: float = Check(Usage) * 2", "Amount: float = Rate + 1",
      "Export: float = Usage * 3 + Amount"]},
  {"name": "Summary", "fields": ["Total: float = Item.Amount[Usage >= 0].Sum",
      "Exported: float = Item.Export[Usage >= 0].Sum"], "rows": [{}]}]})json";

constexpr int kItems = 6000;

struct Refreshes : WLXEvaluatorRefreshValueImpl
{
    void onEvaluatorRefreshValue() override { ++count; }
    int count = 0;
};

struct OneOffReadReach : testing::Test
{
    OneOffReadReach()
    {
        model.registerFunction("Check", [this](const WLXRecord&, const std::vector<WLXValue>& arguments) {
            if (failing)
                throw WLXException("refused");
            return arguments.at(0);
        });
        for (int usage = 1; usage <= kItems; ++usage)
            items.appendNew({{"Usage", usage}});
    }

    /// Each item's amount is 2u + 1 and its export 5u + 1.
    static double amounts(double usages, int count) { return 2 * usages + count; }
    // The constant 1 counts once per row: usages 1, 2 and 3 give 5 * 6 + 3 = 33, which is 6 + 11 +
    // 16.
    static double exports(double usages, int count) { return 5 * usages + count; }
    // This is 18003000; the sums stay whole numbers that a double holds exactly, so the tests can
    // compare with EXPECT_EQ.
    static constexpr double kUsages = double(kItems) * (kItems + 1) / 2;

    double exportedRowByRow() const
    {
        double sum = 0;
        for (const WLXRecord& item : items.records())
            sum += item.asFloat("Export");
        return sum;
    }

    WLXModel model = WLXModelPersistent::fromJson(QJsonDocument::fromJson(kLedgerJson).object(), "ledger");
    WLXTable items = model.table("Item");
    WLXRecord summary = model.table("Summary")[0];
    bool failing = false;
};

} // namespace

TEST_F(OneOffReadReach, ALargePassLeavesEveryFigureCurrent)
{
    // 2u + 1 < 11 holds for usages 1 to 4.
    const WLXView cheap = items.createView("Amount < 11");
    EXPECT_EQ(summary.asFloat("Total"), amounts(kUsages, kItems));
    EXPECT_EQ(cheap.recordCount(), 4);
    for (int round = 0; round < 2; ++round) {
        const WLXOneOffReadGuard read(model);
        EXPECT_EQ(exportedRowByRow(), exports(kUsages, kItems));
        EXPECT_EQ(summary.asFloat("Exported"), exports(kUsages, kItems));
        EXPECT_EQ(cheap.recordCount(), 4);
    }
    EXPECT_EQ(summary.asFloat("Exported"), exports(kUsages, kItems));

    // The first and the last item change: the kept total, the view and what the pass worked out all follow.
    items[0].setAsFloat("Usage", 0);
    items[kItems - 1].setAsFloat("Usage", -1);
    // The first usage falls from 1 to 0 but still counts; the last, 6000, becomes -1 and leaves
    // the totals, hence one row fewer.
    const double usages = kUsages - 1 - kItems;
    EXPECT_EQ(summary.asFloat("Total"), amounts(usages, kItems - 1));
    EXPECT_EQ(summary.asFloat("Exported"), exports(usages, kItems - 1));
    EXPECT_EQ(cheap.recordCount(), 5);
    EXPECT_EQ(items[kItems - 1].asFloat("Export"), -4);
    EXPECT_EQ(exportedRowByRow(), exports(usages, kItems - 1) + (-4));
}

TEST_F(OneOffReadReach, AFailureDuringItLeavesNothingBehind)
{
    EXPECT_EQ(summary.asFloat("Total"), amounts(kUsages, kItems));
    // This makes the kept total stale; otherwise reading it below need not call Check and would
    // have no reason to throw.
    items[5].setAsFloat("Usage", 100);
    {
        const WLXOneOffReadGuard read(model);
        failing = true;
        EXPECT_THROW(summary.asFloat("Exported"), WLXException);
        EXPECT_THROW(summary.asFloat("Total"), WLXException);
    }
    failing = false;
    const double usages = kUsages - 6 + 100;
    EXPECT_EQ(summary.asFloat("Total"), amounts(usages, kItems));
    EXPECT_EQ(summary.asFloat("Exported"), exports(usages, kItems));
}

TEST_F(OneOffReadReach, RegisteredExpressionsHearOfChangesAfterIt)
{
    const WLXExprEvaluator before = summary.registerExpr("Total");
    Refreshes heardBefore;
    before.attathRefreshValueEvent(&heardBefore);
    // Declared outside the block so that it outlives the read in which it is registered and first
    // evaluated.
    WLXExprEvaluator during;
    Refreshes heardDuring;
    {
        const WLXOneOffReadGuard read(model);
        during = summary.registerExpr("Exported");
        during.attathRefreshValueEvent(&heardDuring);
        EXPECT_EQ(during.value().asFloat(), exports(kUsages, kItems));
    }
    items[0].setAsFloat("Usage", 11);
    EXPECT_GE(heardBefore.count, 1);
    EXPECT_GE(heardDuring.count, 1);
    EXPECT_EQ(before.value().asFloat(), amounts(kUsages + 10, kItems));
    EXPECT_EQ(during.value().asFloat(), exports(kUsages + 10, kItems));
    // The listeners are declared after their evaluators and so destroyed before them; detaching
    // first leaves no evaluator with the address of a dead listener.
    before.detathRefreshValueEvent(&heardBefore);
    during.detathRefreshValueEvent(&heardDuring);
}
