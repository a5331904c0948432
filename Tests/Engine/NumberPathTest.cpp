#include "Tests/Engine/Shop.h"

// A formula whose value is always a number is worked out as one, from the fields it reads to the cell that keeps it.
// These pin down that the field's own type, nulls, texts and references come out as they did through values.

namespace {

// Of the first item (Quantity 6, Band 4, Rate 10.0, Amount 60) and its first detail (Usage 0.5, resource A1 at 10).
const FieldCase kItemFields[] = {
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

const FieldCase kDetailFields[] = {
    {"Q1: float = Usage * ~ResID.Rate + 1", "6"},
    {"Q2: float = ~ItemID.~PID.Rate + 1", "1"},
    {"Q3: int = ~ItemID.Band * 2", "8"},
};

// Of the first detail: Usage 0.5, resource A1 (rate 10), item 1 (rate 10, name 墙); the resource's code is a text.
const FieldCase kReferenceFields[] = {
    {"T1: float = ~ResID.Code + 1", "1"},
    {"T2: text = ~ResID.Code + ~ResID.Code", "A1A1"},
    {"T3: float = ~ResID.Rate + ~ResID.Code", "10"},
    {"T4: float = ~ItemID.名称 * 2", "0"},
    {"T5: float = ~ItemID.Quantity * Usage", "3"},
    {"T6: text = FRound(~ResID.Rate / 3, '1') + ''", "3.3"},
    {"T7: bool = fround(Usage, 0)", "true"},
    {"T8: int = FROUND(~ItemID.Band * Usage + 0.4, 0) - 1", "1"},
    // A reference worked out by a formula, and one that may be entered.
    {"Link: ref Resource = 2", "2"},
    {"T9: float = ~Link.Rate * 2", "5"},
    {"Pin: ref Resource ?= ResID", "1"},
    {"T10: float = FRound(~Pin.Rate / 4, 1) * Usage", "1.25"},
};

} // namespace

TEST_F(Shop, FormulasOfNumbersKeepTheirFieldsTypes)
{
    items.tableSchema().addField("Unset: float");
    expectFirstRow(items, kItemFields);
    expectFirstRow(details, kDetailFields);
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

// Numbers read through references, and rounded numbers, from texts, booleans, calculated and pinned references, in any
// letter case, and around a cycle.
TEST_F(Shop, ReferencesAndRoundingReadAsArithmeticTakesThem)
{
    expectFirstRow(details, kReferenceFields);

    // The pinned reference is followed as it is entered and released.
    details[0].setAsInteger("Pin", 2);
    EXPECT_EQ(details[0].asFloat("T10"), 0.3); // FRound(2.5 / 4, 1) * 0.5
    resources[1].setAsFloat("_Rate", 4);
    EXPECT_EQ(details[0].asFloat("T10"), 0.5);
    EXPECT_EQ(details[0].asFloat("T9"), 8);
    details[0].setIsNull("Pin");
    EXPECT_EQ(details[0].asFloat("T10"), 1.25);
    resources[0].setValue("Code", "2.5");
    EXPECT_EQ(details[0].asFloat("T1"), 3.5);
    EXPECT_EQ(details[0].asFloat("T3"), 12.5); // a number beside a text adds
}

TEST_F(Shop, RoundedNumbersStillMeetCyclesAndWrongCalls)
{
    items.tableSchema().addField("Ahead: float = FRound(Behind * 2, 2)");
    items.tableSchema().addField("Behind: float = Ahead + 1");
    EXPECT_THROW(items[0].asFloat("Ahead"), WLXGraphCircularRefException);
    EXPECT_THROW(items[0].asFloat("Behind"), WLXGraphCircularRefException);
    items.tableSchema().addField("Short: float = FRound(Rate)");
    EXPECT_THROW(items[0].asFloat("Short"), WLXException);
    EXPECT_THROW(items[0].evaluate("FRound(Rate, 1, 2)"), WLXException);
    EXPECT_EQ(items[0].evaluate("FRound(Rate / 3, 2) + 名称").asString(), "3.33");
}

// A formula that reads one option field notes that read once; each time the options' row goes, comes back or gets
// company, the note is taken anew, so that a later change of the option still reaches every item.
TEST_F(Shop, AnOptionReadIsNotedAgainAfterTheOptionsRowChanges)
{
    WLXTable options = model.table("Option");
    items.tableSchema().addField("Scaled: float = Rate * Option.Digits");
    const auto scaled = [&] {
        return QString("%1 %2").arg(items[0].asFloat("Scaled")).arg(items[1].asFloat("Scaled"));
    };
    EXPECT_EQ(scaled(), "20 20");

    model.beginTransaction();
    options[0].Delete();
    EXPECT_EQ(scaled(), "0 0");
    model.rollback();
    EXPECT_EQ(scaled(), "20 20");
    options[0].setAsInteger("Digits", 3);
    EXPECT_EQ(scaled(), "30 30");

    const WLXRecord second = options.appendNew({{"Digits", 5}});
    EXPECT_EQ(scaled(), "30 30");
    options.remove(second);
    EXPECT_EQ(scaled(), "30 30");
    options[0].setAsInteger("Digits", 4);
    EXPECT_EQ(scaled(), "40 40");
}
