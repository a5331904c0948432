#include "Host/Engine/WLXValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// A value keeps its kind through every copy, move and assignment, and a text its reference: these are the steps a
// calculation takes with values all the time.

TEST(Values, KeepTheirKindAndContentThroughCopiesAndMoves)
{
    const std::vector<WLXValue> kinds = {
        WLXValue(),    WLXValue(true), WLXValue(false),     WLXValue(0),        WLXValue(qint64(1) << 60),
        WLXValue(0.0), WLXValue(-2.5), WLXValue(QString()), WLXValue("墙 it's")};
    for (size_t i = 0; i < kinds.size(); ++i) {
        const WLXValue& original = kinds[i];
        WLXValue copy = original;
        EXPECT_EQ(copy, original) << i;
        WLXValue moved = std::move(copy);
        EXPECT_EQ(moved, original) << i;
        EXPECT_TRUE(copy.isNull()) << i;
        for (const WLXValue& other : kinds) {
            WLXValue assigned = other;
            assigned = original;
            EXPECT_EQ(assigned, original) << i;
            WLXValue moveAssigned = other;
            moveAssigned = WLXValue(original);
            EXPECT_EQ(moveAssigned, original) << i;
        }
        WLXValue self = original;
        self = static_cast<const WLXValue&>(self);
        self = std::move(self);
        EXPECT_EQ(self, original) << i;
        // Only the same kind with the same content is equal.
        for (size_t j = 0; j < kinds.size(); ++j)
            EXPECT_EQ(kinds[j] == original, i == j) << i << " " << j;
    }
}

TEST(Values, ATextOutlivesTheValueItCameFrom)
{
    QString text = QString("水泥") + QString::number(42);
    WLXValue kept;
    {
        const WLXValue first(text);
        WLXValue second = first;
        kept = std::move(second);
    }
    text.clear();
    EXPECT_EQ(kept.asString(), "水泥42");
    EXPECT_EQ(kept.asFloat(), 0);
    EXPECT_EQ(WLXValue("12.5").asFloat(), 12.5);
    EXPECT_EQ(WLXValue(true).asInt64(), 1);
    EXPECT_EQ(WLXValue(2.5).asInt64(), 3);
    EXPECT_FALSE(WLXValue(std::nan("")) == WLXValue(std::nan("")));
    EXPECT_NE(WLXValue(0), WLXValue(0.0));
}
