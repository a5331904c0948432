/*
 * Loads two items and six details from JSON and gives Item one formula field per filter, so that
 * each sum exists twice: kept in the field, and evaluated from the same filter text on demand. The
 * fixture's differences() compares the two for each item and returns the mismatches, which the
 * tests expect to be empty. A test reads the sums once before it edits anything, because only a
 * sum that was already read can go stale. It then changes rows, formulas or macros and compares
 * again after the steps.
 */
#include "Host/Engine/WLXPersistent.h"
#include "Tests/Support/Checks.h"

#include <QJsonDocument>

// A sum that a formula keeps must always equal the same sum worked out afresh, whatever the details' groups hold
// (integers, floats, texts, nulls, numbers too long for a float) and however they came to hold it: entered, taken
// from a formula or a pinned value, moved, rolled back, or read through a macro that is redefined.

namespace {

// Details refer to items by position: ItemID 1 is "a" and 2 is "b". For "a", Gi = 1 picks amounts
// 0.1 and 0.3, which add up to 0.4; the row of amount 4 has no Gi, so its group is null. No row
// sets Pin, so Gx starts out equal to Gi.
constexpr char kDetailsJson[] = R"json({"format": "WLX", "tables": [
  {"name": "Item", "fields": ["Code: text", "Want: int"], "rows": [{"Code": "a", "Want": 1}, {"Code": "b", "Want": 2}]},
  {"name": "Detail", "fields": ["ItemID: ref Item", "Amount: float", "Gi: int", "Gf: float", "Gt: text", "Pin: int",
      "Gx: int = IIF(IsNull(Pin), Gi, Pin)", "Gm: int = Grouped"],
   "rows": [{"ItemID": 1, "Amount": 0.1, "Gi": 1, "Gf": 1, "Gt": "1"},
            {"ItemID": 1, "Amount": 0.2, "Gi": 2, "Gf": 1.5, "Gt": "1.0"},
            {"ItemID": 1, "Amount": 0.3, "Gi": 1, "Gf": 0, "Gt": "x"},
            {"ItemID": 1, "Amount": 4, "Gf": -1, "Gt": ""},
            {"ItemID": 2, "Amount": 50, "Gi": 1, "Gf": 1, "Gt": "1"},
            {"ItemID": 2, "Amount": 600, "Gi": 2, "Gf": 2, "Gt": "2"}]}]})json";

// Filters whose sums a formula keeps; each is also worked out afresh, outside any calculation.
const QStringList kFilters = {
    "Sum(Detail.Amount[ItemID = ?ItemID and Gi = 1])",
    "Sum(Detail.Amount[Gi = 1 and ItemID = ?ItemID])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gi = 1.0])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gi = '1'])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gi = 0])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gi = 1125899906842624])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gi = 36028797018963969])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gi = ?Want])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gi <> 1])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gi = 1 and Amount > 0.15])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gf = 1])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gf = 0])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gf = 1.5])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gt = 1])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gt = '1'])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gt = ''])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gx = 2])",
    "Sum(Detail.Amount[ItemID = ?ItemID and Gm = 1])",
    "Detail.Amount[ItemID = ?ItemID and Gi = 1].Count",
    "Detail.Amount[ItemID = ?ItemID and Gx = 2]",
};

struct KeptGroups : testing::Test
{
    KeptGroups()
    {
        // Gm was loaded as a formula over Grouped before that macro existed, so the macro gets its
        // meaning here, ahead of the first read.
        model.defineMacro("Grouped", "Gi");
        // The number in the field name is the filter's index in kFilters; differences() relies on
        // that pairing.
        for (int i = 0; i < kFilters.size(); ++i)
            items.tableSchema().addField(QString("S%1: float = %2").arg(i).arg(kFilters[i]));
    }

    /// Every kept sum that differs from the same sum worked out afresh, as "a: <filter> 0.4 != 0.1".
    QStringList differences(const WLXModel& of) const
    {
        const WLXTable in = of.table("Item");
        QStringList found;
        for (int i = 0; i < in.recordCount(); ++i) {
            const WLXRecord item = in[i];
            for (int f = 0; f < kFilters.size(); ++f) {
                const WLXValue kept = item.value(QString("S%1").arg(f));
                const WLXValue fresh = item.evaluate(kFilters[f]);
                // The comparison is exact, with no tolerance. Since 0.0 == -0.0 holds, the sign
                // bit is compared as well, so a kept -0.0 against a fresh 0.0 counts as a
                // difference.
                if (kept.asFloat() != fresh.asFloat() || std::signbit(kept.asFloat()) != std::signbit(fresh.asFloat()))
                    found << QString("%1: %2 %3 != %4")
                                 .arg(item.asString("Code"), kFilters[f], kept.asString(), fresh.asString());
            }
        }
        return found;
    }
    QStringList differences() const { return differences(model); }

    // Members are initialised in the order they are declared, so model must stay above the two
    // tables taken from it.
    WLXModel model = WLXModelPersistent::fromJson(QJsonDocument::fromJson(kDetailsJson).object(), "kept");
    WLXTable items = model.table("Item");
    WLXTable details = model.table("Detail");
};

} // namespace

TEST_F(KeptGroups, KeptSumsMatchFreshOnesWhateverTheGroupsHold)
{
    EXPECT_THAT(differences(), testing::IsEmpty());
    // Several entries give one number in different types, such as 1.0 and "1". The two long ones,
    // 2^50 and 2^55 + 1, are the keys of two filters; a double cannot hold the second and would
    // round it to 2^55.
    const std::vector<std::pair<QString, WLXValue>> entries = {
        {"Gi", 1.0},
        {"Gi", QString("1")},
        {"Gi", WLXValue()},
        {"Gi", qint64(1) << 50},
        {"Gi", (qint64(1) << 55) + 1},
        {"Gf", -0.0},
        {"Gf", 1.0},
        {"Gf", qint64(1)},
        {"Gt", 1},
        {"Gt", QString("01")},
        {"Gt", WLXValue()},
        {"Pin", 2},
        {"Pin", WLXValue()},
    };
    for (const auto& [field, value] : entries) {
        // Row 0 starts in group 1 of item "a", row 3 has no Gi, and row 5 belongs to item "b".
        // Entries pile up: a value stays until a later entry writes the same field.
        for (int row : {0, 3, 5}) {
            details[row].setValue(field, value);
            EXPECT_THAT(differences(), testing::IsEmpty()) << qPrintable(field) << " of row " << row;
        }
    }
    // Changes the key of "Gi = ?Want" without touching a detail. Rows 0, 3 and 5 hold 2^55 + 1 in
    // Gi by now, so the sum of "a" goes from 0.3 (row 2) to 0.2 (row 1).
    items[0].setAsInteger("Want", 2);
    EXPECT_THAT(differences(), testing::IsEmpty());
}

TEST_F(KeptGroups, KeptSumsFollowRowsThatMoveComeGoOrAreRolledBack)
{
    EXPECT_THAT(differences(), testing::IsEmpty());
    details.move(0, 3);
    EXPECT_THAT(differences(), testing::IsEmpty()) << "move";
    details.move(5, 0);
    EXPECT_THAT(differences(), testing::IsEmpty()) << "move to another item's place";

    model.beginTransaction();
    details.appendNew({{"ItemID", 1}, {"Amount", 7}, {"Gi", 1}});
    details.remove(details[1]);
    details[2].setAsInteger("ItemID", 2);
    // Reading here makes the kept sums take in the unfinished state, so that the rollback has
    // something to undo in them.
    EXPECT_THAT(differences(), testing::IsEmpty()) << "inside the transaction";
    model.rollback();
    EXPECT_THAT(differences(), testing::IsEmpty()) << "rolled back";

    model.beginUpdate();
    details[0].setAsInteger("Gi", 2);
    details.move(1, 2);
    EXPECT_THAT(differences(), testing::IsEmpty()) << "inside the update";
    model.cancelUpdate();
    EXPECT_THAT(differences(), testing::IsEmpty()) << "cancelled";
}

TEST_F(KeptGroups, KeptSumsFollowFormulasMacrosAndAddedFields)
{
    EXPECT_THAT(differences(), testing::IsEmpty());
    // No cell is written, yet groups change: the row of amount 0.3 has Gi 1 but Gf 0, so it leaves
    // "Gm = 1".
    model.defineMacro("Grouped", "Gf");
    EXPECT_THAT(differences(), testing::IsEmpty()) << "macro";
    model.recalculate();
    EXPECT_THAT(differences(), testing::IsEmpty()) << "recalculated";
    // "Gx = 2" now picks the rows whose Gi is 1, so the sum of "a" goes from 0.2 to 0.4 and that
    // of "b" from 600 to 50.
    details.tableSchema().findFieldSchema("Gx").setExpression("Gi + 1");
    EXPECT_THAT(differences(), testing::IsEmpty()) << "new formula";

    // Both fields arrive after other sums over the same details were read. Gn is 2 where Gi is 1,
    // so the later edit of row 1 brings its 0.2 into Late.
    details.tableSchema().addField("Gn: int = Gi * 2");
    items.tableSchema().addField("Late: float = Sum(Detail.Amount[ItemID = ?ItemID and Gn = 2])");
    EXPECT_EQ(items[0].asFloat("Late"), items[0].evaluate("Sum(Detail.Amount[ItemID = ?ItemID and Gn = 2])").asFloat());
    details[1].setAsInteger("Gi", 1);
    EXPECT_EQ(items[0].asFloat("Late"), items[0].evaluate("Sum(Detail.Amount[ItemID = ?ItemID and Gn = 2])").asFloat());

    // A second model of the same data keeps its own sums.
    const WLXModel other = WLXModelPersistent::fromJson(QJsonDocument::fromJson(kDetailsJson).object(), "other");
    other.defineMacro("Grouped", "Gi");
    other.table("Item").tableSchema().addField(QString("S0: float = %1").arg(kFilters[0]));
    EXPECT_EQ(other.table("Item")[0].asFloat("S0"), 0.4);
    // Each model changes a different row. Only row 0 leaves the other model's group, which leaves
    // 0.3; if this write reached it too, the sum would be 0.
    details[2].setAsInteger("Gi", 2);
    other.table("Detail")[0].setAsInteger("Gi", 2);
    EXPECT_EQ(other.table("Item")[0].asFloat("S0"), 0.3);
    EXPECT_THAT(differences(), testing::IsEmpty());
}

TEST_F(KeptGroups, AGroupThatFailsOrReadsAnotherKeptGroupOfItsItem)
{
    model.registerFunction("Checked", [](const WLXRecord&, const std::vector<WLXValue>& arguments) {
        if (arguments.at(0).asInt64() < 0)
            throw WLXException("负的分组");
        return arguments.at(0);
    });
    // The group of a costly detail follows a sum of its item by another field of the same details.
    items.tableSchema().addField("ByPlain: float = Sum(Detail.Amount[ItemID = ?ItemID and Gi = 2])");
    // Only the detail of amount 600 takes the first branch, so working out its group needs ByPlain
    // of item "b", itself a sum over Detail. That is no cycle, because ByPlain groups by Gi and
    // not by Gq. Its group is 600, which leaves 50 in "Gq = 1".
    details.tableSchema().addField("Gq: int = IIF(Amount > 100, ~ItemID.ByPlain, Checked(Gi))");
    const QString byChecked = "Sum(Detail.Amount[ItemID = ?ItemID and Gq = 1])";
    items.tableSchema().addField("ByChecked: float = " + byChecked);
    // differences() covers only the filters in kFilters, so ByChecked needs a comparison of its
    // own.
    const auto same = [&] {
        for (int i = 0; i < items.recordCount(); ++i)
            EXPECT_EQ(items[i].asFloat("ByChecked"), items[i].evaluate(byChecked).asFloat()) << "item " << i;
    };
    same();

    // The exception from one row's group must reach whoever reads the sum, instead of the row
    // being left out. Once Gi is valid again the sum must recover to 0.1 + 0.3.
    details[2].setAsInteger("Gi", -1);
    EXPECT_THROW(items[0].asFloat("ByChecked"), WLXException);
    details[2].setAsInteger("Gi", 1);
    same();
    EXPECT_EQ(items[0].asFloat("ByChecked"), 0.4);

    // The amount no longer exceeds 100, so the group switches from ByPlain to Checked(2) and the
    // sum stays 50. ByPlain itself drops to 1 here, so a group still read from it would match "Gq
    // = 1" and give 51.
    details[5].setAsFloat("Amount", 1);
    same();
    EXPECT_EQ(items[1].asFloat("ByChecked"), 50);
    EXPECT_THAT(differences(), testing::IsEmpty());
}
