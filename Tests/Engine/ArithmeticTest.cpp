#include "Tests/Engine/Shop.h"

// Arithmetic works on numbers where it can, so these pin down what a value of another kind turns into on the way.

namespace {

const std::pair<const char*, const char*> kSums[] = {
    // Null acts as 0, '' or false, whichever side it stands on.
    {"PID + 1", "1"},
    {"1 - PID", "1"},
    {"PID * 2 + PID / 4", "0"},
    {"-PID", "0"},
    {"'' + PID", "0"},
    {"IIF(PID, 1, 2)", "2"},
    // A text meets a number as a number, and only two texts are joined.
    {"'2' + 3", "5"},
    {"3 + '2'", "5"},
    {"'2' + '3'", "23"},
    {"'2' * '3'", "6"},
    {"-'3'", "-3"},
    {"名称 + 1", "1"},
    {"1 + 2 + 'x'", "3"},
    {"'a' + 'b' + 1", "1"},
    {"'a' + ('b' + 'c')", "abc"},
    {"名称 + 名称", "墙墙"},
    // Integers and floats add up alike; a field and an expression field read as their numbers.
    {"7 / 2", "3.5"},
    {"Integer(7 / 2)", "3"},
    {"2 * 3", "6"},
    {"Quantity / 4 + Band", "5.5"},
    {"(Band - 1) * (Band + 1) / Band", "3.75"},
    {"0.1 + 0.2", "0.3"},
    {"IIF(true, 1, 1 / 0)", "1"},
    {"FRound(-1.005 * 10, Option.Digits)", "-10.05"},
};

const std::pair<const char*, const char*> kComparisons[] = {
    {"3 = 3.0 and 2 < 10 and -3 > -4 and not (10 < 2)", "true"},
    {"Band = 4 and Band > 3.9999 and Band < '5' and PID < 1 and PID = 0", "true"},
    // Beyond 2^53 integers compare as the floats they round to, as they always have.
    {"9007199254740993 = 9007199254740992", "true"},
    {"-9007199254740993 < -9007199254740992", "false"},
    {"9007199254740991 < 9007199254740992", "true"},
};

} // namespace

TEST_F(Shop, ComparisonsOfIntegersAndFloatsAgree)
{
    for (const auto& [text, result] : kComparisons)
        EXPECT_EQ(items[0].evaluate(text).asString(), result) << text;
}

TEST_F(Shop, ArithmeticTurnsNullsAndTextsIntoNumbers)
{
    for (const auto& [text, result] : kSums)
        EXPECT_EQ(items[0].evaluate(text).asString(), result) << text;
}

TEST_F(Shop, ArithmeticThatLeavesTheNumbersFailsWhereItStands)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1 / PID", "除数为零"},        {"Band / (Band - 4)", "除数为零"},  {"0 / 0", "除数为零"},
        {"1e308 * 10", "数值超出范围"}, {"-1e308 - 1e308", "数值超出范围"}, {"2 + '1e308' * 10", "数值超出范围"},
    };
    for (const auto& [text, reason] : cases)
        EXPECT_THAT(failureOf([&, text = text] { items[0].evaluate(text); }), Mentions(reason)) << text;
}

TEST_F(Shop, AFormulaHearsOfMacrosFunctionsAndFieldsThatComeLater)
{
    const WLXFieldSchema cost = details.tableSchema().findFieldSchema("Cost");
    model.defineMacro("Share", "0.5");
    cost.setExpression("2 * 3 * Share * Usage");
    EXPECT_EQ(details[1].asFloat("Cost"), 6);
    model.defineMacro("Share", "0.25");
    EXPECT_EQ(details[1].asFloat("Cost"), 3);

    model.registerFunction("Later", [](const WLXRecord&, const std::vector<WLXValue>& a) { return a[0]; });
    cost.setExpression("2 * Later(3) + Usage");
    EXPECT_EQ(details[1].asFloat("Cost"), 8);
    model.registerFunction("Later", [](const WLXRecord&, const std::vector<WLXValue>& a) { return -a[0].asFloat(); });
    EXPECT_EQ(details[1].asFloat("Cost"), -4);

    details.tableSchema().addField("Waste: float default 0.1");
    cost.setExpression("Usage * (1 + Waste) - 2 * 1");
    EXPECT_NEAR(details[1].asFloat("Cost"), 0.2, 1e-12);
    details[1].setAsFloat("Waste", 0.5);
    EXPECT_EQ(details[1].asFloat("Cost"), 1);
    EXPECT_NEAR(items[0].asFloat("Rate"), 0.5 * 1.1 - 2 + 1, 1e-12);
}
