#include "Tests/Engine/Shop.h"

#include <cstring>

// A deleted row keeps its cell block while its handle or the history can bring it back. Blocks move while it is away
// (rows gain readers, the table gains a field): the row must come back with its own values to the last bit, the new
// field's default, and readers that see its changes.

namespace {

constexpr int kSummed = 6; // more fields read from other rows than a block has room for at first
constexpr qint64 kPastDoubles = (qint64(1) << 53) + 1;

quint64 bitsOf(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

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
