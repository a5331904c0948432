#include "Host/Engine/Internal/Cell.h"
#include "Tests/Engine/Shop.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

double fromBits(quint64 bits)
{
    double number;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

quint64 bitsOf(double number)
{
    quint64 bits;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}

/// The same kind and content; a float to the bit, so that -0.0 and each NaN count apart; a null text apart from "".
bool isExactly(const WLXValue& a, const WLXValue& b)
{
    if (a.isFloat() || b.isFloat())
        return a.isFloat() && b.isFloat() && bitsOf(a.asFloat()) == bitsOf(b.asFloat());
    if (a.isText() || b.isText())
        return a == b && a.asString().isNull() == b.asString().isNull();
    return a == b;
}

MATCHER_P(IsExactly, expected, "")
{
    return isExactly(arg, expected);
}

constexpr qint64 kLongest = std::numeric_limits<qint64>::max();
constexpr qint64 kCompactEdge = qint64(1) << 47;

const std::vector<WLXValue>& edgeValues()
{
    static const std::vector<WLXValue> values{
        {},
        true,
        false,
        qint64(0),
        qint64(-1),
        kCompactEdge - 1,
        -kCompactEdge,
        kCompactEdge,
        -kCompactEdge - 1,
        kLongest,
        std::numeric_limits<qint64>::min(),
        0.0,
        -0.0,
        0.1 + 0.2,
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        fromBits(0xFFF8'0000'0000'0000), // the NaN that x86 arithmetic makes
        fromBits(0xFFF9'0000'0000'0000), // NaNs whose bits look like the other kinds
        fromBits(0xFFFA'0000'0000'0001),
        fromBits(0xFFFB'0000'0000'002A),
        fromBits(0xFFFC'1234'5678'9ABC),
        fromBits(0xFFFD'FFFF'FFFF'FFFF),
        fromBits(0xFFFF'FFFF'FFFF'FFFF),
        QString(),
        QString(""),
        "墙 it's",
    };
    return values;
}

} // namespace

TEST(Cell, GivesBackEveryValueExactlyThroughCopiesMovesAndOverwrites)
{
    const auto& values = edgeValues();
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        const WLXValue& value = values[i];
        const wlx::Cell cell(value);
        EXPECT_THAT(WLXValue(cell), IsExactly(value));
        EXPECT_EQ(cell.isNull(), value.isNull());
        if (!value.isFloat()) {
            EXPECT_EQ(cell.asInt64(), value.asInt64());
        }

        wlx::Cell copy(cell);
        wlx::Cell moved(std::move(copy));
        EXPECT_TRUE(copy.isNull());
        EXPECT_THAT(WLXValue(moved), IsExactly(value));
        // Each kind written over each other one: what the old value held must be let go of, and nothing else.
        for (const WLXValue& other : values) {
            wlx::Cell overwritten(other);
            overwritten = moved;
            overwritten = std::as_const(overwritten);
            EXPECT_THAT(WLXValue(overwritten), IsExactly(value));
            overwritten = other;
            EXPECT_THAT(WLXValue(overwritten), IsExactly(other));
        }
    }
}

TEST(Cell, SharesTheTextItHolds)
{
    const QString text = "清单项目";
    const wlx::Cell cell{WLXValue(text)};
    const wlx::Cell copy(cell);
    EXPECT_EQ(WLXValue(copy).asString().constData(), text.constData());
}

namespace {

constexpr char kSampleJson[] = R"json({"format": "WLX", "tables": [
  {"name": "Sample", "fields": ["I: int", "F: float", "S: text", "B: bool", "E: expression",
      "Pinned: float ?= F * 2"],
   "rows": [{"F": 10}]}]})json";

struct Written
{
    const char* field;
    WLXValue value;
};

/// What was entered: of an expression, its text.
WLXValue entered(const WLXRecord& record, const QString& field)
{
    return field == "E" ? WLXValue(record.expression(field)) : record.value(field);
}

} // namespace

// What a user can type into each kind of field comes back to the bit after an undo, a redo by hand and a save.
TEST(CellStorage, KeepsEachKindOfValueThroughAStoreAnUndoAndASave)
{
    const WLXModel model = WLXModelPersistent::fromJson(QJsonDocument::fromJson(kSampleJson).object(), "sample");
    const WLXTable samples = model.table("Sample");
    const Written cases[] = {{"I", qint64(0)},
                             {"I", kCompactEdge - 1},
                             {"I", kCompactEdge},
                             {"I", -kCompactEdge - 1},
                             {"I", kLongest},
                             {"F", 0.1 + 0.2},
                             {"F", -1234.5678},
                             {"F", std::numeric_limits<double>::denorm_min()},
                             {"F", std::numeric_limits<double>::max()},
                             {"S", ""},
                             {"S", "墙 it's"},
                             {"B", true},
                             {"B", false},
                             {"E", "2*3"},
                             {"Pinned", 7.25}};
    for (const Written& written : cases) {
        SCOPED_TRACE(QString("%1 = %2").arg(written.field, written.value.asString()).toStdString());
        const WLXRecord record = samples.appendNew({});
        const WLXValue before = entered(record, written.field);
        model.beginTransaction();
        record.setValue(written.field, written.value);
        EXPECT_THAT(entered(record, written.field), IsExactly(written.value));
        model.rollback();
        EXPECT_THAT(entered(record, written.field), IsExactly(before));

        record.setValue(written.field, written.value);
        const WLXModel copies[] = {
            WLXModelPersistent::clone(model),
            WLXModelPersistent::fromJson(QJsonDocument::fromJson(WLXModelPersistent::toJson(model)).object(), "saved")};
        for (const WLXModel& copy : copies) {
            const WLXRecord kept = copy.table("Sample").findByID(record.id());
            EXPECT_THAT(entered(kept, written.field), IsExactly(written.value));
        }
    }

    // A pin let go of calculates again.
    const WLXRecord first = samples.first();
    first.setAsFloat("Pinned", 3);
    first.setIsNull("Pinned");
    EXPECT_EQ(first.asFloat("Pinned"), 20);
}

namespace {

/// Six fields of a source row that other rows read: more than a row keeps heads of readers for at first.
constexpr char kReadJson[] = R"json({"format": "WLX", "tables": [
  {"name": "Source", "fields": ["F1: float", "F2: float", "F3: float", "F4: float", "F5: float", "F6: float",
      "Echo: float = Reader.R6[SourceID = ?SourceID].Sum"],
   "rows": [{"F1": 1, "F2": 2, "F3": 3, "F4": 4, "F5": 5, "F6": 6}]},
  {"name": "Reader", "fields": ["SourceID: ref Source", "R1: float = ~SourceID.F1 * 10",
      "R2: float = ~SourceID.F2 * 10", "R3: float = ~SourceID.F3 * 10", "R4: float = ~SourceID.F4 * 10",
      "R5: float = ~SourceID.F5 * 10", "R6: float = ~SourceID.F6 * 10"],
   "rows": [{"SourceID": 1}, {"SourceID": 1}]}]})json";

} // namespace

// A row's readers stay linked when its cells move to a larger block, also while one of its own cells is being
// calculated, and through a rollback.
TEST(CellStorage, TellsEveryReaderOfARowAfterItsCellsMove)
{
    const WLXModel model = WLXModelPersistent::fromJson(QJsonDocument::fromJson(kReadJson).object(), "read");
    const WLXRecord source = model.table("Source").first();
    const WLXTable readers = model.table("Reader");
    const auto readAll = [&] {
        QStringList values;
        for (const WLXRecord& reader : readers.records()) {
            for (int field = 1; field <= 6; ++field)
                values << reader.asString(QString("R%1").arg(field));
        }
        return values.join(' ');
    };

    // Its own sum reads through the readers, which give the source row heads of readers as they go.
    EXPECT_EQ(source.asFloat("Echo"), 120);
    EXPECT_EQ(readAll(), "10 20 30 40 50 60 10 20 30 40 50 60");

    model.beginTransaction();
    for (int field = 1; field <= 6; ++field)
        source.setAsFloat(QString("F%1").arg(field), field + 100);
    EXPECT_EQ(readAll(), "1010 1020 1030 1040 1050 1060 1010 1020 1030 1040 1050 1060");
    EXPECT_EQ(source.asFloat("Echo"), 2120);
    model.rollback();
    EXPECT_EQ(readAll(), "10 20 30 40 50 60 10 20 30 40 50 60");

    source.setAsFloat("F6", 7);
    EXPECT_EQ(source.asFloat("Echo"), 140);
    source.setAsFloat("F1", 0.5);
    EXPECT_EQ(readAll(), "5 20 30 40 50 70 5 20 30 40 50 70");
}

// Rows are found by their ids wherever the ids lie: in turn, far beyond the others, at 0 or below it.
TEST_F(Shop, FindsRowsByIDsNearAndFar)
{
    constexpr int kFar = 2'000'000'000;
    const WLXRecord far = resources[0];
    const WLXRecord below = resources[1];
    const WLXRecord zero = resources[2];
    far.setValue("ResID", kFar);
    below.setValue("ResID", -7);
    zero.setValue("ResID", 0);
    EXPECT_EQ(resources.findByID(kFar), far);
    EXPECT_EQ(resources.findByID(-7), below);
    EXPECT_EQ(resources.findByID(0), zero);
    for (const int gone : {1, 2, 3})
        EXPECT_FALSE(resources.findByID(gone)) << gone;
    EXPECT_THAT(failureOf([&] { zero.setValue("ResID", -7); }), Mentions("-7"));

    model.beginTransaction();
    far.Delete();
    EXPECT_FALSE(resources.findByID(kFar));
    model.rollback();
    EXPECT_EQ(resources.findByID(kFar), far);

    // Ids go on from the largest, and one that comes back among the others is found there.
    const WLXRecord next = resources.appendNew({});
    EXPECT_EQ(next.id(), kFar + 1);
    far.setValue("ResID", 5);
    EXPECT_EQ(resources.findByID(5), far);
    EXPECT_FALSE(resources.findByID(kFar));
    EXPECT_EQ(resources.findByID(kFar + 1), next);

    // A row numbered far ahead of a small table is still found once the table has grown past it.
    const WLXRecord ahead = details.appendNew({{"DetailID", 1500}});
    for (int id = 4; id <= 1501; ++id) {
        if (id != 1500)
            details.appendNew({{"DetailID", id}});
    }
    EXPECT_EQ(details.findByID(1500), ahead);
    EXPECT_EQ(details.findByID(1501).id(), 1501);
}

// Every item reads the option without a link of its own: a change of the option still reaches each of them, also
// after a rollback and once the option table holds more than one row.
TEST_F(Shop, AChangeOfAnOptionThatEveryRowReadsReachesEachRow)
{
    const WLXRecord option = model.table("Option").first();
    resources[0].setAsFloat("_Rate", 10.123);
    details[2].setAsFloat("Usage", 4.3);
    const auto amounts = [&] {
        return QString("%1 %2").arg(items[0].asFloat("Amount")).arg(items[1].asFloat("Amount"));
    };
    EXPECT_EQ(amounts(), "60.37 10.75"); // (0.5*10.123 + 2*2.5) * 6 and 4.3*2.5

    model.beginTransaction();
    option.setAsInteger("Digits", 0);
    EXPECT_EQ(amounts(), "60 11");
    model.rollback();
    EXPECT_EQ(amounts(), "60.37 10.75");

    model.table("Option").appendNew({{"Digits", 3}});
    option.setAsInteger("Digits", 1);
    EXPECT_EQ(amounts(), "60.4 10.8");
    option.setAsInteger("Digits", 2);
    EXPECT_EQ(amounts(), "60.37 10.75");
}
