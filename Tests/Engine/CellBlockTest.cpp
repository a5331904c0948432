#include "Tests/Engine/Shop.h"

// A table keeps its rows' cells side by side in chunks of its own. A row's block moves when the row needs room for
// more readers, and every block of the table moves when it gains a field; a deleted row keeps its block. Whatever
// moves, each row must keep its values, texts included, and its readers.

namespace {

constexpr int kRows = 3000; // some hundred kilobytes of blocks: many chunks
constexpr int kSummed = 6;  // more fields read from other rows than a block has room for at first

double usageOf(int row)
{
    return 0.25 * (row % 17);
}

} // namespace

TEST_F(Shop, RowsKeepTheirCellsWhenTheirBlocksMove)
{
    details.tableSchema().addField("Note: text");
    for (int field = 1; field <= kSummed; ++field)
        details.tableSchema().addField(QString("F%1: float").arg(field));
    const int first = details.recordCount();
    for (int row = 0; row < kRows; ++row) {
        const WLXRecord added = details.appendNew(
            {{"ItemID", 1}, {"ResID", row % 2 + 1}, {"Usage", usageOf(row)}, {"Note", QString("第%1行").arg(row)}});
        for (int field = 1; field <= kSummed; ++field)
            added.setAsFloat(QString("F%1").arg(field), row * field);
    }
    const auto expectRows = [&](const char* after) {
        SCOPED_TRACE(after);
        for (int row = 0; row < kRows; row += 7) {
            const WLXRecord detail = details[first + row];
            ASSERT_EQ(detail.asFloat("Usage"), usageOf(row)) << row;
            ASSERT_EQ(detail.asString("Note"), QString("第%1行").arg(row)) << row;
            ASSERT_EQ(detail.asFloat("Cost"), usageOf(row) * (row % 2 ? 2.5 : 10)) << row;
            ASSERT_EQ(detail.asFloat("F4"), row * 4.0) << row;
        }
    };
    expectRows("appending");

    // Each sum reads its field of every detail through no index, so each needs a head of readers in every row.
    double firstTotal = 0;
    for (int field = 1; field <= kSummed; ++field) {
        items.tableSchema().addField(QString("T%1: float = Sum(Detail.F%1[Usage >= 0])").arg(field));
        firstTotal = items[0].asFloat("T1");
    }
    const double sumOfRows = double(kRows) * (kRows - 1) / 2;
    EXPECT_EQ(firstTotal, sumOfRows);
    EXPECT_EQ(items[0].asFloat("T6"), sumOfRows * 6);
    expectRows("heads added");

    // The readers moved with the blocks: a change still reaches its sum, and only that one.
    details[first + 10].setAsFloat("F3", 0);
    EXPECT_EQ(items[0].asFloat("T3"), sumOfRows * 3 - 30);
    EXPECT_EQ(items[0].asFloat("T2"), sumOfRows * 2);

    details.tableSchema().addField("Late: int default 7");
    expectRows("a field added");
    EXPECT_EQ(details[first + kRows - 1].asInteger("Late"), 7);
    details[first + 20].setAsFloat("F5", 0);
    EXPECT_EQ(items[0].asFloat("T5"), sumOfRows * 5 - 100);

    // A deleted row stays readable, and comes back whole.
    model.beginTransaction();
    const WLXRecord deleted = details[first + 1];
    details.remove(deleted);
    EXPECT_EQ(deleted.asString("Note"), "第1行");
    EXPECT_EQ(items[0].asFloat("T1"), sumOfRows - 1);
    model.rollback();
    EXPECT_EQ(details[first + 1].asString("Note"), "第1行");
    EXPECT_EQ(items[0].asFloat("T1"), sumOfRows);
    expectRows("a rollback");
}
