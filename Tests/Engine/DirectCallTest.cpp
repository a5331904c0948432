#include "Tests/Engine/Shop.h"

#include <array>

// The choices, null tests and patterns that prices meet at every row call their pieces straight, and a bucket's rows
// are matched to an integer key by the bits their cells hold. These pin down that each gives what it gave before.

namespace {

struct Case
{
    const char* expression;
    const char* expected;
};

// Of the first item: 名称 墙, Band 4, Rate 10 (0.5 × 10 + 2 × 2.5), Amount 60; PID is null.
const Case kChoices[] = {
    // The condition as a boolean: null, 0, the empty text and a word are false, "true" and a number's text are not,
    // and only the chosen side is worked out.
    {"IIF(PID, 1/0, 'no')", "no"},
    {"IIF(名称, 1/0, 'no')", "no"},
    {"IIF('TRUE', 'yes', 1/0)", "yes"},
    {"IIF('0.5', 'yes', 1/0)", "yes"},
    {"IIF('', 1/0, 2)", "2"},
    {"IIF(Band - 4, 1/0, Rate)", "10"},
    // Each side keeps its own kind, and a choice nests in a choice and in arithmetic.
    {"IIF(Band > 3, 名称, 0) + 名称", "墙墙"},
    {"IIF(Band > 3, IIF(Rate > 20, 1, 2), 3) * 10", "20"},
    {"FRound(IIF(IsNull(PID), Rate / 3, 0), Option.Digits)", "3.33"},
    {"IIF(IsNull(PID), PID, 1) = NULL", "true"},
    // The first value that is not null, the second worked out only when needed.
    {"Coalesce(PID, Band) * 2", "8"},
    {"Coalesce(Band, 1/0)", "4"},
    {"Coalesce(PID, ~PID.Band) = NULL", "true"},
    {"Coalesce('', 1)", ""},
    {"Coalesce(PID, ~PID.Band, 'third')", "third"},
    // Null is not 0, nor the empty text.
    {"IsNull(PID)", "true"},
    {"IsNull(Band - 4)", "false"},
    {"IsNull('')", "false"},
    {"IsNull(~PID.名称) and not IsNull(名称)", "true"},
};

// Each pattern as a literal and as a value that the row gives, which is split as it is met.
const Case kPatterns[] = {
    {"A1", "true"},  {"A%", "true"},    {"%1", "true"},    {"%", "true"},     {"", "false"},
    {"B%", "false"}, {"A%1", "true"},   {"A%1%", "true"},  {"%A%1%", "true"}, {"A1%2", "false"},
    {"a1", "false"}, {"A\\%", "false"}, {"A\\1", "false"}, {"%\\%", "false"},
};

} // namespace

TEST_F(Shop, ChoicesAndNullTestsGiveWhatTheyGave)
{
    for (const auto& [expression, expected] : kChoices)
        EXPECT_EQ(items[0].evaluate(expression).asString(), expected) << expression;
    EXPECT_TRUE(items[0].evaluate("IIF(Band > 3, 7, 2.5)").isInteger());
    EXPECT_TRUE(items[0].evaluate("IIF(Band < 3, 7, 2.5)").isFloat());
}

TEST_F(Shop, ChoicesAndNullTestsOfTheWrongSizeFailNamingTheFunction)
{
    for (const char* expression : {"IIF(1, 2)", "IsNull()", "IsNull(1, 2)", "IIF(1, 2, 3, 4)"}) {
        const QString message = failureOf([&] { items[0].evaluate(expression); });
        EXPECT_THAT(message, Mentions("参数个数不对")) << expression;
        EXPECT_THAT(message, Mentions(QString(expression).section('(', 0, 0))) << expression;
    }
}

TEST_F(Shop, PatternsWrittenInAFormulaMatchAsPatternsGivenByARow)
{
    resources.tableSchema().addField("Pattern: text");
    for (const auto& [pattern, expected] : kPatterns) {
        resources[0].setValue("Pattern", pattern);
        const QString literal = QString(pattern).replace("'", "''");
        EXPECT_EQ(resources[0].evaluate(QString("Code like '%1'").arg(literal)).asString(), expected) << pattern;
        EXPECT_EQ(resources[0].evaluate("Code like Pattern").asString(), expected) << pattern;
    }
    // The text of a number is matched as a pattern too.
    EXPECT_TRUE(items[0].evaluate("Band like 4").asBoolean());
}

TEST_F(Shop, ACalculatedFieldThatTestsAPatternFollowsTheTestedField)
{
    resources.tableSchema().addField("IsA: float = IIF(Code like 'A%', Rate, 0)");
    EXPECT_EQ(resources[0].asFloat("IsA"), 10);
    resources[0].setValue("Code", "C1");
    EXPECT_EQ(resources[0].asFloat("IsA"), 0);
    resources[0].setValue("Code", "A7");
    EXPECT_EQ(resources[0].asFloat("IsA"), 10);
}

TEST_F(Shop, ABucketsRowsMatchAnIntegerKeyWhateverKindTheyHold)
{
    // The first item's details (usages 0.5 and 2) in groups held as integers, as floats, as texts that spell the
    // number, and as integers too long for a cell to hold in place.
    constexpr qint64 kLong = (qint64(1) << 50) + 3;
    const std::pair<const char*, std::array<WLXValue, 2>> kGroups[] = {
        {"Group: int", {{1, 1}}},
        {"Share: float", {{1.0, 1.0}}},
        {"Label: text", {{"1", "1.0"}}},
        {"Big: int", {{kLong, kLong + 1}}},
    };
    for (const auto& [declaration, groups] : kGroups) {
        const QString field = QString(declaration).section(':', 0, 0);
        const qint64 key = field == "Big" ? kLong : 1;
        details.tableSchema().addField(declaration);
        details[0].setValue(field, groups[0]);
        details[1].setValue(field, groups[1]);
        items.tableSchema().addField(
            QString("In%1: float = Sum(Detail.Usage[ItemID = ?ItemID and %1 = %2])").arg(field).arg(key));
        items.tableSchema().addField(
            QString("Out%1: float = Sum(Detail.Usage[ItemID = ?ItemID and %1 = 7])").arg(field));
    }
    EXPECT_EQ(items[0].asFloat("InGroup"), 2.5);
    EXPECT_EQ(items[0].asFloat("InShare"), 2.5);
    EXPECT_EQ(items[0].asFloat("InLabel"), 2.5);
    EXPECT_EQ(items[0].asFloat("InBig"), 0.5);
    for (const char* field : {"Group", "Share", "Label", "Big"})
        EXPECT_EQ(items[0].asFloat(QString("Out%1").arg(field)), 0) << field;

    // Regrouped, each sum follows its rows.
    details[1].setValue("Group", 7);
    details[1].setValue("Share", 7.0);
    details[1].setValue("Label", "7");
    details[1].setValue("Big", kLong);
    EXPECT_EQ(items[0].asFloat("InGroup"), 0.5);
    EXPECT_EQ(items[0].asFloat("InShare"), 0.5);
    EXPECT_EQ(items[0].asFloat("InLabel"), 0.5);
    EXPECT_EQ(items[0].asFloat("InBig"), 2.5);
    for (const char* field : {"Group", "Share", "Label"})
        EXPECT_EQ(items[0].asFloat(QString("Out%1").arg(field)), 2) << field;
}

TEST_F(Shop, AFloatReadOfACalculatedCellFollowsItsInputsAndMeetsItsCycle)
{
    // Read as a number by arithmetic: worked out when stale, taken as kept when current.
    items.tableSchema().addField("Twice: float = Amount * 2");
    EXPECT_EQ(items[0].asFloat("Twice"), 120);
    // The rate becomes 1.5 × 10 + 2 × 2.5 = 20, the amount 20 × 6.
    details[0].setValue("Usage", 1.5);
    EXPECT_EQ(items[0].asFloat("Twice"), 240);

    items.tableSchema().addField("Left: float = Right + 1");
    items.tableSchema().addField("Right: float = Left * 2");
    EXPECT_THROW(items[0].value("Left"), WLXGraphCircularRefException);
    EXPECT_EQ(items[0].asFloat("Twice"), 240);
}

TEST_F(Shop, LooksByTheKeyAskedLastFindTheRowsThatCameSince)
{
    // Outside a calculation a key that no row has finds nothing; asked again once a row has it, it finds the row.
    EXPECT_EQ(details.createRecordList("ItemID = 3").count(), 0);
    const WLXRecord item = items.appendNew({{"名称", "梁"}});
    const WLXRecord detail = details.appendNew({{"ItemID", item.id()}, {"ResID", 1}, {"Usage", 3}});
    EXPECT_EQ(details.createRecordList(QString("ItemID = %1").arg(item.id())).count(), 1);

    // Sums of items asked in turn, and again after a detail moves from one item to another.
    items.tableSchema().addField("Used: float = Sum(Detail.Usage[ItemID = ?ItemID])");
    const auto used = [&] {
        return QList<double>{items[0].asFloat("Used"), items[1].asFloat("Used"), item.asFloat("Used"),
                             items[0].asFloat("Used")};
    };
    EXPECT_EQ(used(), (QList<double>{2.5, 4, 3, 2.5}));
    detail.setValue("ItemID", items[0].id());
    EXPECT_EQ(used(), (QList<double>{5.5, 4, 0, 5.5}));
    detail.setValue("ItemID", item.id());
    EXPECT_EQ(used(), (QList<double>{2.5, 4, 3, 2.5}));
}
