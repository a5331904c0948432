#include "Host/Project/KPFPricing.h"

#include <gtest/gtest.h>

// A copy's code ends in "@n"; a code that is no copy is its own root. Only a null code has a null root.
TEST(RootCode, CutsAtTheFirstAtSignAndKeepsNullness)
{
    struct Case
    {
        QString code;
        QString root;
        bool isNull;
    };
    const Case cases[] = {
        {"8001A09B63BV", "8001A09B63BV", false},
        {"8001A09B63BV@2", "8001A09B63BV", false},
        {"J@1@3", "J", false},
        {"@1", "", false},
        {"@", "", false},
        {"J@", "J", false},
        {"0001 A@2", "0001 A", false},
        {"", "", false},
        {QString(), QString(), true},
    };
    for (const Case& c : cases) {
        const QString root = KPFResourceUtils::getRootCode(c.code);
        EXPECT_EQ(root, c.root) << c.code.toStdString();
        EXPECT_EQ(root.isNull(), c.isNull) << c.code.toStdString();
    }
}
