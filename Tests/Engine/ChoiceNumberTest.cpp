#include "Tests/Engine/Shop.h"

// IIF and Coalesce of two give arithmetic their chosen operand as a number. These pin down that a null, a text or a
// condition chooses as it did through values, and that a choice that is the whole formula still keeps its null.

namespace {

struct Case
{
    const char* declaration;
    const char* expected;
};

// Of the first detail: usage 0.5, resource A1 (rate 10), nothing set in Off, Unset or Factor.
const Case kChoices[] = {
    {"C1: float = IIF(Off, 1, Usage) * 2", "1"},
    {"C2: float = IIF(Unset = NULL, Unset, 1) + 3", "3"},
    {"C3: float = IIF(Unset = NULL, Unset, 1)", ""},
    {"C4: float = IIF(Usage > 0, ~ResID.Code, 1) * 1", "0"},
    {"C5: text = IIF(Usage > 0, ~ResID.Code, 1) + ''", "A1"},
    {"C6: float = IIF(ResID = 1 and Usage < 1, 4, 5) / 2", "2"},
    {"C7: float = FRound(IIF(IsNull(Unset), Usage, Usage * Unset) * ~ResID.Rate, 1)", "5"},
    {"K1: float = Usage * Coalesce(Factor, 3)", "1.5"},
    {"K2: float = Usage * Coalesce(~ResID.Code, 3)", "0"},
    {"K3: float = Coalesce(Unset, Unset) + 1", "1"},
    {"K4: float = Coalesce(Unset, Unset)", ""},
};

} // namespace

TEST_F(Shop, ChoicesReadAsNumbersChooseAsValuesDid)
{
    details.tableSchema().addField("Unset: float");
    details.tableSchema().addField("Factor: float");
    for (const auto& [declaration, expected] : kChoices) {
        const QString name = QString(declaration).section(':', 0, 0);
        details.tableSchema().addField(declaration);
        EXPECT_EQ(details[0].value(name).asString(), expected) << declaration;
    }
    EXPECT_TRUE(details[0].value("C3").isNull());
    EXPECT_TRUE(details[0].value("K4").isNull());

    details[0].setValue("Off", true);
    details[0].setAsFloat("Factor", 2);
    details[0].setAsFloat("Unset", 4);
    EXPECT_EQ(details[0].asFloat("C1"), 2);
    EXPECT_EQ(details[0].asFloat("C2"), 4);
    EXPECT_EQ(details[0].asFloat("C7"), 20);
    EXPECT_EQ(details[0].asFloat("K1"), 1);
    EXPECT_EQ(details[0].asFloat("K3"), 5);
    resources[0].setValue("Code", "2.5");
    EXPECT_EQ(details[0].asFloat("K2"), 1.25);
}
