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
