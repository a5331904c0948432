#include "Tests/Conversion/Converting.h"

// Resource codes are compared letter case aside, exactly as texts are; plain ASCII is told apart without the full
// comparison, and whatever else a code holds still meets the full one.
TEST(ConversionCodeCompare, AgreesWithTheComparisonOfTexts)
{
    const struct
    {
        QString a;
        QString b;
        bool isSame;
    } cases[] = {
        {"8001A19B69BT", "8001A19B69BT", true},
        {"8001a19b69bt", "8001A19B69BT", true},
        {"8001A19B69BT", "8001A19B69BV", false},
        {"990610010", "9906100100", false},
        {"", "", true},
        {"", QString(), true},
        // Characters one bit apart that are no pair of letters.
        {"A@1", "A`1", false},
        {"A[1", "A{1", false},
        {"A^1", "A~1", false},
        // Folding the case joins some letters beyond ASCII to ASCII ones: the Kelvin sign and the long s.
        {QString("A%1").arg(QChar(0x212A)), "Ak", true},
        {QString("%1X").arg(QChar(0x017F)), "sx", true},
        {"砂浆A", "砂浆a", true},
        {"砂浆A", "砂浆B", false},
        {"Ä1", "ä1", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE((each.a + " / " + each.b).toStdString());
        EXPECT_EQ(sameResourceCode(each.a, each.b), each.isSame);
        EXPECT_EQ(sameResourceCode(each.b, each.a), each.isSame);
        EXPECT_EQ(sameText(each.a, each.b), each.isSame);
    }
}
