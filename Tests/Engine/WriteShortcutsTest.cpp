#include "Host/Engine/WLXGuards.h"
#include "Tests/Engine/Shop.h"

#include <cstring>

// The shortcuts of a write: reads from outside a calculation note nothing, the names a caller spells are found where
// they were found before, and the undo log keeps the usual changes in place. None of them may lose a change.

TEST_F(Shop, AHostFunctionReadingAnotherRowDuringACalculationHearsOfItsChange)
{
    // The function reads a resource through the host's API: inside a calculation that read must link, though the
    // same read from outside one, made first, links nothing.
    const WLXRecord resource = resources[1];
    model.registerFunction("SecondRate", [](const WLXRecord& reader, const std::vector<WLXValue>&) {
        return reader.model().table("Resource")[1].value("Rate");
    });
    items.tableSchema().addField("Doubled: float = SecondRate * 2");
    EXPECT_EQ(resource.asFloat("Rate"), 2.5);
    EXPECT_EQ(items[0].asFloat("Doubled"), 5);

    resource.setAsFloat("_Rate", 4);
    EXPECT_EQ(items[0].asFloat("Doubled"), 8);
    // A read by reference, from another row's formula, likewise.
    EXPECT_EQ(details[1].asFloat("Cost"), 8);
    resource.setAsFloat("_Rate", 1);
    EXPECT_EQ(details[1].asFloat("Cost"), 2);
    EXPECT_EQ(items[0].asFloat("Doubled"), 2);
}

namespace {

/// Copies the name into an array of its own, so that a look-up meets it at an address it has not seen.
[[gnu::noinline]] WLXValue valueByCopiedName(const WLXRecord& record, const QByteArray& text)
{
    std::vector<char> name(size_t(text.size()) + 1);
    std::memcpy(name.data(), text.constData(), name.size());
    return record.value(name.data());
}

} // namespace

TEST_F(Shop, SpelledNamesAreFoundAgainAfterTheCacheGrowsAndAfterAFieldIsAdded)
{
    const WLXRecord wall = items[0];
    const char* const names[] = {"名称", "Quantity", "Band", "Rate", "Amount", "PID", "NAME", "quantity"};
    // Names that come to lie where others lay, each found as its QString finds it.
    for (int round = 0; round < 3; ++round) {
        for (const char* name : names)
            ASSERT_EQ(valueByCopiedName(wall, name), wall.value(QString(name))) << name << round;
    }
    // More names at addresses of their own than the first slots hold, met twice.
    std::vector<QByteArray> copies;
    for (int copy = 0; copy < 6; ++copy)
        copies.insert(copies.end(), std::begin(names), std::end(names));
    for (int round = 0; round < 2; ++round) {
        for (const QByteArray& name : copies)
            ASSERT_EQ(wall.value(name.constData()), wall.value(QString(name))) << name.constData() << round;
    }
    EXPECT_THAT(failureOf([&] { valueByCopiedName(wall, "Late"); }), Mentions("Late"));

    // A field that was missing is found once added, at an address where the name was missed before.
    static const char kLate[] = "Late";
    EXPECT_FALSE(wall.hasField(kLate));
    items.tableSchema().addField("Late: int default 7");
    EXPECT_TRUE(wall.hasField(kLate));
    EXPECT_EQ(wall.value(kLate), WLXValue(qint64(7)));
    EXPECT_EQ(wall.asString("Name"), "墙");
}
