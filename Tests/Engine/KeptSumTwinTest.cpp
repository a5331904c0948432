#include "Tests/Support/Checks.h"

#include <cstring>
#include <functional>
#include <optional>

// Two bills that take the same edits in the same order: one keeps its totals from edit to edit, the other forgets
// everything before each read. Whatever the edits, appends, deletes, moves, updates and rollbacks, the totals of the
// first must match the second's to the last bit.

namespace {

constexpr const char* kTotals[] = {
    "All", "On", "Over", "Banded", "Pinned", "Texts", "Exprs", "Dear", "Mixed", "Nested", "Nulls",
};

struct Bill
{
    Bill()
    {
        for (double rate : {2.0, 3.0, 0.5})
            resources.appendNew({{"Rate", rate}});
        limit.appendNew({{"Least", 5}, {"Band", 1}});
        for (int i = 0; i < 150; ++i)
            lines.appendNew({{"ResID", 1 + i % 4},
                             {"Amount", i % 3 ? double(i) : (i % 2 ? 1e16 : -1e16)},
                             {"Band", i % 2},
                             {"Code", i % 5 ? "A1" : "B2"},
                             {"Num", QString::number(i * 0.1)},
                             {"Expr", "Amount * 2"}});
        sheet.appendNew({});
        model.keepHistory();
    }

    WLXModel model = WLXModel::create();
    WLXTable resources = model.addTable("Res", {"Rate: float"});
    WLXTable limit = model.addTable("Limit", {"Least: float", "Band: float"});
    WLXTable lines = model.addTable("Line", {"ResID: ref Res", "Amount: float", "Off: bool", "Band: float",
                                             "Code: text", "Num: text", "Expr: expression",
                                             "Share: float = Amount * ~ResID.Rate", "Pin: float ?= Amount / 4"});
    WLXTable sheet = model.addTable(
        "Sheet",
        {"All: float = Sum(Line.Amount)", "On: float = Sum(Line.Share[not Off])",
         "Over: float = Sum(Line.Amount[Amount > Limit.Least])", "Banded: float = Sum(Line.Amount[Band = Limit.Band])",
         "Pinned: float = Sum(Line.Pin[Code like 'A%'])", "Texts: float = Sum(Line.Num)",
         "Exprs: float = Sum(Line.Expr[Off or Amount < 100])", "Dear: float = Sum(Line.Amount[~ResID.Rate > 2.5])",
         "Mixed: float = Sum(Line.Share[Code in ['B2', 'C3'] or Amount < 0])",
         "Nested: float = Sum(Line.Amount[Amount >= Sum(Res.Rate)])", "Nulls: float = Sum(Line.Pin[Code is null])"});
};

/// A small generator of its own, so that both bills and every run see the same edits.
struct Dice
{
    int roll(int sides)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % quint64(sides));
    }
    quint64 state = 28;
};

struct KeptTwins : testing::Test
{
    void both(const std::function<void(Bill&)>& edit)
    {
        edit(kept);
        edit(fresh);
    }
    /// A total, or nothing when its rows read it back.
    static std::optional<double> totalOf(const Bill& bill, const char* total)
    {
        try {
            return bill.sheet[0].asFloat(total);
        } catch (const WLXGraphCircularRefException&) {
            return std::nullopt;
        }
    }
    void expectSame(int step)
    {
        std::vector<std::optional<double>> values;
        for (const char* total : kTotals)
            values.push_back(totalOf(kept, total));
        fresh.model.recalculate();
        for (size_t i = 0; i < values.size(); ++i) {
            const std::optional<double> full = totalOf(fresh, kTotals[i]);
            ASSERT_EQ(values[i].has_value(), full.has_value()) << "step " << step << ", " << kTotals[i];
            if (full) {
                ASSERT_EQ(std::memcmp(&*values[i], &*full, sizeof *full), 0)
                    << "step " << step << ", " << kTotals[i] << ": " << *values[i] << " " << *full;
            }
        }
    }

    /// One edit of one cell, as a user would make it.
    void editCell(Dice& dice)
    {
        static const double amounts[] = {1e16, -1e16, 1, 2, 0.1, -3e15, 7, 1e-300, 250};
        const int row = dice.roll(kept.lines.recordCount());
        const int what = dice.roll(11);
        const int pick = dice.roll(9);
        both([&](Bill& bill) {
            WLXRecord line = bill.lines[row];
            switch (what) {
            case 0:
            case 1:
                line.setAsFloat("Amount", amounts[pick]);
                break;
            case 2:
                line.setIsNull("Amount");
                break;
            case 3:
                line.setAsBoolean("Off", !line.asBoolean("Off"));
                break;
            case 4:
                line.setAsFloat("Band", pick % 3 * 0.5);
                break;
            case 5:
                if (pick < 3)
                    line.setIsNull("Code");
                else
                    line.setAsString("Code", pick % 2 ? "B2" : "A7");
                break;
            case 6:
                line.setAsString("Num", pick < 2 ? QString() : QString::number(amounts[pick], 'g', 17));
                break;
            case 7:
                line.setExpression("Expr", pick % 2 ? "Amount * 2" : "Share - 1");
                break;
            case 8:
                if (pick < 4)
                    line.setIsNull("Pin");
                else
                    line.setAsFloat("Pin", amounts[pick]);
                break;
            case 9:
                line.setAsInteger("ResID", 1 + pick % 4);
                break;
            default:
                if (pick % 2)
                    bill.resources[pick % 3].setAsFloat("Rate", amounts[pick] / 3);
                else
                    bill.limit[0].setAsFloat(pick % 4 ? "Least" : "Band", pick % 3);
            }
        });
    }

    /// Rows that come, go or move.
    void editRows(Dice& dice)
    {
        const int count = kept.lines.recordCount();
        const int what = dice.roll(4);
        const int from = dice.roll(count);
        const int to = dice.roll(count);
        both([&](Bill& bill) {
            switch (what) {
            case 0:
                bill.lines.appendNew({{"ResID", 1 + from % 3}, {"Amount", from % 2 ? 1e16 : 3.5}, {"Code", "A2"}});
                break;
            case 1:
                if (count > 20)
                    bill.lines.remove(bill.lines[from]);
                break;
            case 2:
                bill.lines.move(from, to);
                break;
            default:
                bill.lines.sort(from % 2 ? "Amount" : "Code;Band");
            }
        });
    }

    Bill kept;
    Bill fresh;
};

} // namespace

TEST_F(KeptTwins, ManyEditsWithoutAFreshLookGiveWhatAFreshLookGives)
{
    Dice dice;
    for (int step = 0; step < 3000; ++step) {
        const int kind = dice.roll(100);
        if (kind < 85) {
            editCell(dice);
        } else if (kind < 90) {
            editRows(dice);
        } else if (kind < 94) {
            // Edits and rows in an update or a transaction, read as they go, then kept or taken back.
            const bool isUpdate = dice.roll(2);
            const int ending = dice.roll(2);
            both([&](Bill& bill) { isUpdate ? bill.model.beginUpdate() : bill.model.beginTransaction(); });
            for (int i = 0; i < 3; ++i) {
                dice.roll(4) ? editCell(dice) : editRows(dice);
                ASSERT_NO_FATAL_FAILURE(expectSame(step));
            }
            both([&](Bill& bill) {
                if (isUpdate)
                    ending ? bill.model.endUpdate() : bill.model.cancelUpdate();
                else
                    ending ? bill.model.endTransaction() : bill.model.rollback();
            });
        } else if (kind < 96) {
            both([](Bill& bill) {
                if (bill.model.canUndo())
                    bill.model.undo();
            });
        } else if (kind < 97) {
            kept.model.recalculate();
        } else if (kind < 98) {
            // A row that reads the total it is part of makes a cycle, until it is written again. One update holds
            // both, so that an undo cannot bring the cycle back alone.
            const int row = dice.roll(kept.lines.recordCount());
            both([&](Bill& bill) {
                bill.model.beginUpdate();
                bill.lines[row].setExpression("Expr", "Sheet.Exprs + 1");
                bill.lines[row].setAsBoolean("Off", true);
            });
            ASSERT_NO_FATAL_FAILURE(expectSame(step));
            both([&](Bill& bill) {
                bill.lines[row].setExpression("Expr", "Amount * 2");
                bill.model.endUpdate();
            });
        } else {
            const WLXOneOffReadGuard reading(kept.model);
            ASSERT_NO_FATAL_FAILURE(expectSame(step));
        }
        // Reading now and then lets stale rows gather, so that one look reads several again.
        if (dice.roll(3) == 0) {
            ASSERT_NO_FATAL_FAILURE(expectSame(step));
        }
    }
    expectSame(3000);

    // Edits of cells alone, many of them before the next look at every row.
    for (int step = 0; step < 600; ++step) {
        editCell(dice);
        if (step % 2) {
            ASSERT_NO_FATAL_FAILURE(expectSame(3000 + step));
        }
    }
}
