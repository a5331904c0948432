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
