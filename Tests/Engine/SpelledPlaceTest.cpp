#include "Tests/Engine/Shop.h"

#include <cstring>

// A name spelled at an address that another name used before, in the same table or in another one, finds its own
// field: what the address led to last time is only taken when the characters there are still the same.

namespace {

/// One buffer for every name, so that each look-up meets the address the last one left behind.
char g_name[32];

const char* spelled(const char* text)
{
    std::memset(g_name, 0, sizeof g_name);
    std::strncpy(g_name, text, sizeof g_name - 1);
    return g_name;
}

} // namespace

TEST_F(Shop, OneAddressServesEveryNameThatComesToLieThere)
{
    const WLXRecord resource = resources[0];
    const WLXRecord wall = items[0];
    const WLXRecord detail = details[1];

    struct Case
    {
        const WLXRecord* record;
        const char* name;
        WLXValue expected;
    };
    // Names that share their first characters, names of the same spelling in another case, a name in several bytes
    // per character, and "Rate" standing for different fields in two tables.
    const Case cases[] = {
        {&resource, "Rate", 10.0}, {&wall, "Rate", 10.0},     {&resource, "_Rate", 10.0}, {&resource, "rate", 10.0},
        {&wall, "RATE", 10.0},     {&wall, "名称", "墙"},     {&wall, "Name", "墙"},      {&detail, "Usage", 2.0},
        {&detail, "ResID", 2},     {&resource, "ResID", 1},   {&resource, "Code", "A1"},  {&wall, "Band", 4},
        {&detail, "Cost", 5.0},    {&resource, "Rate", 10.0},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases)
            EXPECT_EQ(c.record->value(spelled(c.name)), c.expected) << c.name << " in round " << round;
    }

    // Writing through the shared address lands in the field that is named there now.
    wall.setValue(spelled("Band"), 7);
    resource.setValue(spelled("_Rate"), 3.0);
    detail.setValue(spelled("Usage"), 1.0);
    EXPECT_EQ(wall.asInteger(QString("Band")), 7);
    EXPECT_EQ(resource.asFloat(QString("_Rate")), 3.0);
    EXPECT_EQ(detail.asFloat(QString("Usage")), 1.0);
    EXPECT_EQ(detail.value(spelled("Cost")), WLXValue(2.5));

    // A name that is a prefix of the one before, or goes on past it, is a name of its own.
    EXPECT_EQ(resource.value(spelled("Rate")), WLXValue(3.0));
    EXPECT_THAT(failureOf([&] { resource.value(spelled("Rates")); }), Mentions("Rates"));
    EXPECT_EQ(resource.value(spelled("Rate")), WLXValue(3.0));
    EXPECT_THAT(failureOf([&] { resource.value(spelled("Rat")); }), Mentions("Rat"));
    EXPECT_EQ(resource.value(spelled("Rate")), WLXValue(3.0));
}
