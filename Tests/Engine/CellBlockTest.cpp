#include "Tests/Engine/Shop.h"

#include <cstring>

// A table keeps its rows' cells side by side in chunks of its own. A row's block moves when the row needs room for
// more readers, and every block of the table moves when it gains a field; a deleted row keeps its block. Whatever
// moves, each row must keep its values, texts included, and its readers.

namespace {

constexpr int kRows = 3000; // some hundred kilobytes of blocks: many chunks
constexpr int kSummed = 6;  // more fields read from other rows than a block has room for at first
constexpr qint64 kPastDoubles = (qint64(1) << 53) + 1;

double usageOf(int row)
{
    return 0.25 * (row % 17);
}

quint64 bitsOf(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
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

// A deleted row keeps its cell block while its handle or the history can bring it back. Blocks move while it is away
// (rows gain readers, the table gains a field): the row must come back with its own values to the last bit, the new
// field's default, and readers that see its changes.
TEST_F(Shop, DeletedRowsComeBackWholeAfterTheBlocksMoved)
{
    details.tableSchema().addField("Note: text");
    details.tableSchema().addField("Big: int");
    for (int field = 1; field <= kSummed; ++field)
        details.tableSchema().addField(QString("F%1: float").arg(field));
    model.keepHistory();

    const auto addDetail = [&](double value, const QString& note) {
        model.beginUpdate();
        const WLXRecord added = details.appendNew({{"ItemID", 1}, {"ResID", 1}, {"Note", note}, {"Big", kPastDoubles}});
        for (int field = 1; field <= kSummed; ++field)
            added.setAsFloat(QString("F%1").arg(field), value);
        model.endUpdate();
        return added;
    };
    const WLXRecord negativeZero = addDetail(-0.0, "负零");
    const WLXRecord kept = addDetail(2.5, "二点五");
    const WLXRecord plain = addDetail(1.5, "一点五");

    model.beginUpdate();
    details.remove(negativeZero);
    details.remove(plain);
    model.endUpdate();

    // While they are away, every row of the table gains readers and then a field: all blocks move.
    for (int field = 1; field <= kSummed; ++field)
        items.tableSchema().addField(QString("T%1: float = Sum(Detail.F%1[Note <> ''])").arg(field));
    EXPECT_EQ(items[0].asFloat("T6"), 2.5);
    details.tableSchema().addField("Late: int default 7");
    EXPECT_EQ(plain.asString("Note"), "一点五");

    model.undo();
    ASSERT_GE(negativeZero.recNo(), 0);
    ASSERT_GE(plain.recNo(), 0);
    for (const WLXRecord& row : {negativeZero, kept, plain}) {
        SCOPED_TRACE(row.asString("Note").toStdString());
        EXPECT_EQ(row.value("Big").asInt64(), kPastDoubles);
        EXPECT_EQ(row.asInteger("Late"), 7);
    }
    EXPECT_EQ(bitsOf(negativeZero.asFloat("F2")), bitsOf(-0.0));

    // The rows that came back are read again, and their changes reach the sums.
    details.remove(kept);
    EXPECT_EQ(items[0].asFloat("T3"), 1.5);
    plain.setAsFloat("F3", 4);
    EXPECT_EQ(items[0].asFloat("T3"), 4);
    EXPECT_EQ(items[0].asFloat("T1"), 1.5);
}
