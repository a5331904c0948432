#include "Tests/Support/Checks.h"

#include <cstring>

// A bill's totals add up every row of a table, and an edit of one row reads only that row again. What they give must
// be what a full look gives, to the last bit: the same additions in the same order, whatever comes, goes or moves.

namespace {

struct KeptShares : testing::Test
{
    KeptShares()
    {
        resources.appendNew({{"Rate", 2}});
        resources.appendNew({{"Rate", 3}});
        limit.appendNew({{"Least", 5}, {"Band", 1}});
        const double amounts[] = {1e16, 1, -1e16, 4, 7};
        for (int i = 0; i < 5; ++i)
            lines.appendNew({{"ResID", 1 + i % 2}, {"Amount", amounts[i]}, {"Band", i % 2}});
        sheet.appendNew({});
    }

    /// The totals as they stand, each next to what a full look gives after everything is forgotten.
    void expectAsFullLook(const char* step)
    {
        SCOPED_TRACE(step);
        std::vector<double> kept;
        for (const char* total : kTotals)
            kept.push_back(sheet[0].asFloat(total));
        model.recalculate();
        for (size_t i = 0; i < kept.size(); ++i) {
            const double full = sheet[0].asFloat(kTotals[i]);
            EXPECT_EQ(std::memcmp(&kept[i], &full, sizeof full), 0) << kTotals[i] << ": " << kept[i] << " " << full;
        }
    }
    double all() const { return sheet[0].asFloat("All"); }

    static constexpr const char* kTotals[] = {"All", "On", "Over", "Banded", "Twice", "Dear"};
    WLXModel model = WLXModel::create();
    WLXTable resources = model.addTable("Res", {"Rate: float"});
    WLXTable limit = model.addTable("Limit", {"Least: float", "Band: float"});
    WLXTable lines = model.addTable(
        "Line", {"ResID: ref Res", "Amount: float", "Off: bool", "Band: float", "Share: float = Amount * ~ResID.Rate"});
    WLXTable sheet = model.addTable("Sheet", {"All: float = Sum(Line.Amount)", "On: float = Sum(Line.Share[not Off])",
                                              "Over: float = Sum(Line.Amount[Amount > Limit.Least])",
                                              "Banded: float = Sum(Line.Amount[Band = Limit.Band])",
                                              "Twice: float = Sum(Line.Amount) + Sum(Line.Amount[not Off])",
                                              "Dear: float = Sum(Line.Amount[~ResID.Rate > 2.5])"});
};

} // namespace

TEST_F(KeptShares, AnEditAddsTheKeptSharesUpInTheirOrder)
{
    // 1e16 + 1 rounds back to 1e16, and 1e16 + 2 does not: taking 1 away and adding 2 would give 1, not 2.
    EXPECT_EQ(all(), 11);
    lines[1].setAsFloat("Amount", 2);
    EXPECT_EQ(all(), 13);
    expectAsFullLook("an amount");
    lines[1].setAsFloat("Amount", 1);
    EXPECT_EQ(all(), 11);

    lines[3].setIsNull("Amount");
    expectAsFullLook("an amount that becomes null");
    lines[0].setAsBoolean("Off", true);
    lines[4].setAsFloat("Amount", 3);
    expectAsFullLook("who passes, and a row that no longer passes a test of its value");
    resources[1].setAsFloat("Rate", 0.1);
    expectAsFullLook("a row that another table's row prices");
    // Rows 0, 2 and 4 test the same resource, and each must hear of it.
    resources[0].setAsFloat("Rate", 2.75);
    EXPECT_EQ(sheet[0].asFloat("Dear"), 0 + 1e16 - 1e16 + 3);
    expectAsFullLook("a resource that several rows test");
    limit[0].setAsFloat("Least", -1e300);
    expectAsFullLook("a value that a filter works out once for all rows");
    limit[0].setAsFloat("Band", 0);
    expectAsFullLook("the key of a test");
    lines[2].setAsFloat("Band", 0.5);
    lines[4].setAsFloat("Band", 0);
    expectAsFullLook("a row's tested field");
}

TEST_F(KeptShares, RowsThatComeGoOrMoveGiveAFullLook)
{
    lines.move(2, 0);
    EXPECT_EQ(all(), 12) << "-1e16 + 1e16 comes first, and 1 is no longer lost";
    expectAsFullLook("a move");
    lines.appendNew({{"ResID", 1}, {"Amount", 0.5}});
    expectAsFullLook("an append");
    lines.remove(lines[0]);
    lines[0].setAsFloat("Amount", 3e16);
    expectAsFullLook("a delete and an edit");
    lines.sort("Amount");
    expectAsFullLook("a sort");
}

TEST_F(KeptShares, KeptSharesHoldInAndAfterUpdatesAndRollbacks)
{
    const double before = all();
    model.beginTransaction();
    lines[1].setAsFloat("Amount", 2);
    EXPECT_EQ(all(), 13);
    lines[2].setAsFloat("Amount", 5);
    lines.appendNew({{"ResID", 2}, {"Amount", 100}});
    EXPECT_EQ(all(), 1e16 + 2 + 5 + 4 + 7 + 100);
    model.rollback();
    EXPECT_EQ(all(), before);
    expectAsFullLook("a rollback");

    model.beginUpdate();
    lines[3].setAsFloat("Amount", 40);
    EXPECT_EQ(all(), 47);
    lines[4].setAsFloat("Amount", 70);
    lines[0].setAsBoolean("Off", true);
    model.endUpdate();
    EXPECT_EQ(all(), 110);
    expectAsFullLook("an update");

    model.beginUpdate();
    lines[3].setAsFloat("Amount", 41);
    EXPECT_EQ(all(), 111);
    model.cancelUpdate();
    EXPECT_EQ(all(), 110);
    expectAsFullLook("a cancelled update");
}

TEST_F(KeptShares, ManyEditsStayExact)
{
    // Edits beyond what a total keeps of stale links make it look through every row again now and then.
    for (int i = 0; i < 200; ++i) {
        lines[i % 5].setAsFloat("Amount", (i % 7 - 3) * 1e15 + i);
        if (i % 3 == 0)
            lines[(i + 2) % 5].setAsBoolean("Off", i % 2);
        ASSERT_NO_FATAL_FAILURE(expectAsFullLook("an edit of many"));
    }
}

TEST_F(KeptShares, ATotalThatReadsItselfThroughARowIsACycle)
{
    lines.tableSchema().addField("Loop: float = Sheet.Looped");
    sheet.tableSchema().addField("Looped: float = Sum(Line.Loop)");
    EXPECT_THROW(sheet[0].asFloat("Looped"), WLXGraphCircularRefException);
    EXPECT_EQ(all(), 11);
    lines[0].setAsFloat("Amount", 1);
    EXPECT_THROW(sheet[0].asFloat("Looped"), WLXGraphCircularRefException);
    expectAsFullLook("an edit after a cycle");
}

TEST_F(KeptShares, AOneOffReadLeavesNothingStaleBehind)
{
    {
        const WLXOneOffReadGuard reading(model);
        EXPECT_EQ(all(), 11);
        lines[1].asFloat("Share");
    }
    lines[1].setAsFloat("Amount", 2);
    EXPECT_EQ(all(), 13);
    lines[1].setAsFloat("Amount", 1);
    {
        const WLXOneOffReadGuard reading(model);
        EXPECT_EQ(all(), 11);
    }
    expectAsFullLook("after a one-off read");
}
