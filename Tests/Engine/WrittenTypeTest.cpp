#include "Tests/Engine/Shop.h"

#include <cmath>
#include <limits>

// A value that already has the field's type is stored as it comes; every other one is still turned into that type, and
// one that no field could hold is still refused.

TEST_F(Shop, WrittenValueIsStoredInTheFieldsType)
{
    const WLXRecord resource = resources[0];
    const WLXRecord wall = items[0];
    struct Case
    {
        const WLXRecord* record;
        const char* field;
        WLXValue written;
        WLXValue stored;
    };
    const Case cases[] = {
        {&resource, "_Rate", 2.5, 2.5},  {&resource, "_Rate", -0.0, -0.0},
        {&resource, "_Rate", 3, 3.0},    {&resource, "_Rate", "1.5", 1.5},
        {&resource, "Code", "C3", "C3"}, {&resource, "Code", 7, "7"},
        {&wall, "Band", 6, 6},           {&wall, "Band", 6.0, 6},
    };
    for (const Case& c : cases) {
        c.record->setValue(c.field, c.written);
        const WLXValue own = c.record->field(c.field).value();
        EXPECT_EQ(own, c.stored) << c.field << " = " << c.written.asString().toStdString();
        EXPECT_EQ(own.isFloat(), c.stored.isFloat()) << c.field;
        EXPECT_EQ(std::signbit(own.asFloat()), std::signbit(c.stored.asFloat())) << c.field;
    }
    // A number written to a formula becomes its text.
    for (const auto& [written, text] : {std::pair<WLXValue, QString>{3, "3"}, {2.5, "2.5"}, {"4*2", "4*2"}}) {
        wall.setValue("Quantity", written);
        EXPECT_EQ(wall.field("Quantity").expression(), text);
    }
    EXPECT_EQ(wall.asFloat("Amount"), 46.0);

    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_THAT(failureOf([&] { resource.setValue("_Rate", bad); }), Mentions("_Rate"));
    EXPECT_EQ(resource.asFloat("_Rate"), 1.5);
}
