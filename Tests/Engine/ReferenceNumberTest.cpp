#include "Tests/Engine/Shop.h"

// Numbers read through references, and rounded numbers, as arithmetic takes them: from texts, booleans, calculated and
// pinned references, in any letter case, and around a cycle.

namespace {

struct Case
{
    const char* declaration;
    const char* expected;
};

// Of the first detail: Usage 0.5, resource A1 (rate 10), item 1 (rate 10, name 墙); the resource's code is a text.
const Case kDetailFields[] = {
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

TEST_F(Shop, ReferencesAndRoundingReadAsArithmeticTakesThem)
{
    for (const auto& [declaration, expected] : kDetailFields) {
        const QString name = QString(declaration).section(':', 0, 0);
        details.tableSchema().addField(declaration);
        EXPECT_EQ(details[0].value(name).asString(), expected) << declaration;
    }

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
