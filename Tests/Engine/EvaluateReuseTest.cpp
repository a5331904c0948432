#include "Tests/Engine/Shop.h"

// Evaluate keeps the formula it compiled last for the rows that ask for the same text again. Rows with other texts,
// a text that changes, and a macro redefined under a text that stays the same, each get what their text says now.

TEST_F(Shop, EvaluatedFormulasFollowTheirTextsAndMacros)
{
    // The first item's rate is 10, the second's 10 too (usage 4 at 2.5); the first's quantity is 6, the second's 1.
    items.tableSchema().addField("Formula: text");
    items.tableSchema().addField("E: float = Evaluate(Formula) + 0");
    model.defineMacro("加倍", "Rate * 2");
    items[0].setAsString("Formula", "Rate * Quantity");
    items[1].setAsString("Formula", "Rate * Quantity");
    EXPECT_EQ(items[0].asFloat("E"), 60);
    EXPECT_EQ(items[1].asFloat("E"), 10);

    items[1].setAsString("Formula", "加倍");
    EXPECT_EQ(items[1].asFloat("E"), 20);
    EXPECT_EQ(items[0].asFloat("E"), 60);
    items[0].setAsString("Formula", "加倍 + 1");
    EXPECT_EQ(items[0].asFloat("E"), 21);

    // The same texts, read anew after the macro they name changed.
    model.defineMacro("加倍", "Rate * 3");
    EXPECT_EQ(items[1].asFloat("E"), 30);
    EXPECT_EQ(items[0].asFloat("E"), 31);
    items[0].setAsString("Formula", "");
    EXPECT_EQ(items[0].value("E").asString(), "0");
}
