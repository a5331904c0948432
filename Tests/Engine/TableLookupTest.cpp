#include "Tests/Engine/Shop.h"

#include <cstring>

// Tables asked for by a name spelled out in the code, and rows located by the values of their fields. Each must find
// what the longer way finds: a look-up by the name as a QString, and a filter of the same conditions.

namespace {

/// Copies the name into an array on the stack, so that every call asks for a name at the same address.
[[gnu::noinline]] WLXTable siblingByStackName(const WLXTable& table, const char* text)
{
    char name[24] = {};
    std::strncpy(name, text, sizeof name - 1);
    return table.sibling(name);
}

} // namespace

TEST_F(Shop, SpelledTableNamesFindWhatTheirTextsFind)
{
    EXPECT_EQ(model.findTable("A:Item"), items);
    EXPECT_EQ(model.findTable(":a:item"), items);
    EXPECT_EQ(model[0].findTable("RESOURCE"), resources);
    EXPECT_FALSE(model.findTable("Item"));
    EXPECT_FALSE(WLXModel().findTable("Resource"));

    // The namespace of the asking table first, then no namespace.
    EXPECT_EQ(items.sibling("detail"), details);
    EXPECT_EQ(items.sibling("Resource"), resources);
    EXPECT_FALSE(items.sibling("Missing"));
    EXPECT_FALSE(WLXTable().sibling("Detail"));
    EXPECT_EQ(siblingByStackName(items, "Detail"), details);
    EXPECT_EQ(siblingByStackName(items, "Option"), model.table("Option"));
    EXPECT_EQ(siblingByStackName(items, "Detai"), WLXTable());
    EXPECT_EQ(siblingByStackName(details, "Item"), items);
}

TEST_F(Shop, ATableAddedLaterIsTheSiblingFromThen)
{
    const WLXTable plain = model.addTable("Sheet", {"Code: text"});
    EXPECT_EQ(items.sibling("Sheet"), plain);
    EXPECT_FALSE(items.sibling("Note"));
    // One in the asking table's namespace comes before the one without.
    const WLXTable own = model.addTable("A:Sheet", {"Code: text"});
    const WLXTable note = model.addTable("A:Note", {"Text: text"});
    EXPECT_EQ(items.sibling("Sheet"), own);
    EXPECT_EQ(items.sibling("Note"), note);
    EXPECT_EQ(resources.sibling("Sheet"), plain);
    EXPECT_EQ(items.sibling(QString("Sheet")), own);
}

TEST_F(Shop, LocatedRowsAreTheFiltersRowsInTableOrder)
{
    // Rows with repeated, missing and differently typed values, far more than a look through a few rows gives up at.
    for (int i = 0; i < 80; ++i) {
        WLXFieldValues values{{"ItemID", 1 + i % 3}, {"Usage", i % 5}};
        if (i % 7 != 0)
            values.push_back({"ResID", 1 + i % 2});
        details.appendNew(values);
    }
    details.move(details.recordCount() - 1, 0);

    struct Case
    {
        WLXFieldValues values;
        QString filter;
    };
    const std::vector<Case> cases{
        {{{"ItemID", 2}}, "ItemID = 2"},
        {{{"itemid", 2.0}}, "ItemID = 2"},
        {{{"ItemID", 2.5}}, "ItemID = 2.5"},
        {{{"ItemID", "2"}}, "ItemID = '2'"},
        {{{"ItemID", 9}}, "ItemID = 9"},
        {{{"ResID", WLXValue()}}, "ResID = NULL"},
        {{{"Usage", 3}}, "Usage = 3"},
        {{{"ItemID", 1}, {"ResID", 2}}, "(ItemID = 1) and (ResID = 2)"},
        {{{"ResID", 2}, {"ItemID", 1}, {"Usage", 0}}, "(ResID = 2) and (ItemID = 1) and (Usage = 0)"},
        {{{"ItemID", 3}, {"ResID", WLXValue()}}, "(ItemID = 3) and (ResID = NULL)"},
        {{{"ItemID", 1}, {"ResID", 1}, {"Usage", 4}, {"Off", false}, {"Cost", 4}},
         "(ItemID = 1) and (ResID = 1) and (Usage = 4) and (Off = false) and (Cost = 4)"},
        {{}, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.filter.toStdString());
        const QList<int> expected = idsOf(details.createRecordList(test.filter));
        EXPECT_EQ(details.locate(test.values), expected.isEmpty() ? WLXRecord() : details.findByID(expected.front()));
        if (test.values.size() == 1) {
            const auto& [field, value] = test.values.front();
            EXPECT_EQ(idsOf(details.locateAll(field, value)), expected);
            EXPECT_EQ(idsOf(details.locateAll(field.toUtf8().constData(), value)), expected);
            EXPECT_EQ(details.locate(field.toUtf8().constData(), value), details.locate(test.values));
        }
    }
    EXPECT_THAT(failureOf([&] { details.locate({{"Missing", 1}}); }), Mentions("Missing"));
    EXPECT_FALSE(WLXTable().locate("ItemID", 1));
    EXPECT_TRUE(WLXTable().locateAll("ItemID", 1).isEmpty());
}

TEST_F(Shop, ALocateInsideACalculationHearsOfNewRows)
{
    // A formula's function looks in its own model: the value follows the rows it found or missed.
    model.registerFunction("PartsOf", [this](const WLXRecord& record, const auto&) {
        return WLXValue(details.locateAll("ItemID", record.id()).count() + (details.locate("ResID", 3) ? 10 : 0));
    });
    const WLXRecord wall = items[0];
    items.tableSchema().addField("Parts: int = PartsOf");
    EXPECT_EQ(wall.asInteger("Parts"), 2);
    details.appendNew({{"ItemID", 1}, {"ResID", 3}, {"Usage", 1}});
    EXPECT_EQ(wall.asInteger("Parts"), 13);
    details.locate("ResID", 3).setValue("ResID", 1);
    EXPECT_EQ(wall.asInteger("Parts"), 3);
}
