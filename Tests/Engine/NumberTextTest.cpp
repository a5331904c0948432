/*
 * Writes texts into a float, an integer and a boolean field of one row and compares what each then
 * holds, before trying texts that are refused.
 */
#include "Tests/Engine/Shop.h"

// A text written into a number field is read as a number once, the way the rest of the engine reads it.

TEST_F(Shop, TextsBecomeTheNumbersOfTheirFields)
{
    resources.tableSchema().addField("Count: int");
    resources.tableSchema().addField("Done: bool");
    const WLXRecord resource = resources[0];
    const struct
    {
        const char* field;
        QString text;
        // A blank text leaves null, not 0; an integer field rounds halves away from zero, so 2.5
        // gives 3 and -2.5 gives -3.
        WLXValue stored;
    } cases[] = {
        {"_Rate", "12.75", 12.75}, {"_Rate", "-0.5", -0.5},     {"_Rate", " 3 ", 3.0},
        {"_Rate", "1e3", 1000.0},  {"_Rate", ".5", 0.5},        {"_Rate", "+2", 2.0},
        {"_Rate", "", WLXValue()}, {"_Rate", "  ", WLXValue()}, {"_Rate", "0.1", 0.1},
        {"Count", "7", qint64(7)}, {"Count", "2.5", qint64(3)}, {"Count", "-2.5", qint64(-3)},
        {"Done", "TRUE", true},    {"Done", "false", false},    {"Done", "0", false},
        {"Done", "0.5", true},
    };
    for (const auto& c : cases) {
        resource.setValue(QString(c.field), c.text);
        EXPECT_EQ(resource.value(QString(c.field)), c.stored) << c.field << " " << c.text.toStdString();
    }
    for (const QString refused : {"abc", "1.2.3", "-", "12a", "inf", "nan"})
        EXPECT_THAT(failureOf([&] { resource.setValue("_Rate", refused); }), Mentions("不是数字"))
            << refused.toStdString();
    EXPECT_THAT(failureOf([&] { resource.setValue("Count", "1e19"); }), Mentions("超出了整数字段"));
    EXPECT_EQ(WLXValue("-12.75").asFloat(), -12.75);
    // Outside a field nothing is thrown: a text with a trailing unit reads as 0, not as 12.
    EXPECT_EQ(WLXValue("12 m").asFloat(), 0);
}
