#include "Tests/Engine/Shop.h"

// A formula whose value is always a number is worked out as one, from the fields it reads to the cell that keeps it.
// These pin down that the field's own type, nulls, texts and references come out as they did through values.

namespace {

struct Case
{
    const char* declaration;
    const char* expected;
};

// Of the first item (Quantity 6, Band 4, Rate 10.0, Amount 60) and its first detail (Usage 0.5, resource A1 at 10).
const Case kItemFields[] = {
    // A rounded number kept by a float field, by an integer field, and joined to a text.
    {"R1: float = FRound(Rate / 3, Option.Digits)", "3.33"},
    {"R2: int = FRound(Rate / 3, 0)", "3"},
    {"R3: text = FRound(Rate / 4, 1)", "2.5"},
    {"R4: float = FRound(名称, 1)", "0"},
    {"R5: float = FRound(Rate, PID)", "10"},
    // Float fields add up as numbers; a null one counts as 0, also beside a text, and only two texts join.
    {"S1: float = Rate + Amount", "70"},
    {"S2: float = Rate + Unset", "10"},
    {"S3: text = Unset + 名称", "0"},
    {"S4: text = 名称 + 名称", "墙墙"},
    {"S5: float = FRound(Rate + Amount + Unset, 0) + 0.5", "70.5"},
    // A value through a reference; a missing row reads as 0.
    {"P1: float = ~PID.Rate * 2", "0"},
    {"P2: float = Sum(Detail.Usage[ItemID = ?ItemID]) * 2", "5"},
};

const Case kDetailFields[] = {
    {"Q1: float = Usage * ~ResID.Rate + 1", "6"},
    {"Q2: float = ~ItemID.~PID.Rate + 1", "1"},
    {"Q3: int = ~ItemID.Band * 2", "8"},
};

} // namespace

TEST_F(Shop, FormulasOfNumbersKeepTheirFieldsTypes)
{
    items.tableSchema().addField("Unset: float");
    for (const auto& [declaration, expected] : kItemFields) {
        const QString name = QString(declaration).section(':', 0, 0);
        items.tableSchema().addField(declaration);
        EXPECT_EQ(items[0].value(name).asString(), expected) << declaration;
    }
    for (const auto& [declaration, expected] : kDetailFields) {
        const QString name = QString(declaration).section(':', 0, 0);
        details.tableSchema().addField(declaration);
        EXPECT_EQ(details[0].value(name).asString(), expected) << declaration;
    }
    EXPECT_TRUE(items[0].value("R2").isInteger());
    EXPECT_TRUE(items[0].value("R1").isFloat());
}

TEST_F(Shop, FormulasOfNumbersFollowWhatTheyRead)
{
    items.tableSchema().addField("Unset: float");
    items.tableSchema().addField("Sum2: float = FRound(Rate + Unset + ~PID.Rate, Option.Digits)");
    details.tableSchema().addField("Scaled: float = FRound(Usage * ~ResID.Rate, Option.Digits) * 1");
    EXPECT_EQ(items[0].asFloat("Sum2"), 10);
    EXPECT_EQ(details[0].asFloat("Scaled"), 5);

    items[0].setAsFloat("Unset", 0.125);
    EXPECT_EQ(items[0].asFloat("Sum2"), 10.13);
    model.table("Option")[0].setAsInteger("Digits", 1);
    EXPECT_EQ(items[0].asFloat("Sum2"), 10.1);
    resources[0].setAsFloat("_Rate", 3.333);
    EXPECT_EQ(details[0].asFloat("Scaled"), 1.7);
    // The second item's master is the first: its rate now reads through the reference.
    EXPECT_EQ(items[1].asFloat("Sum2"), 16.7);
}
