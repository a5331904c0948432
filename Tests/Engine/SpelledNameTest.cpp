#include "Host/Engine/KPFShareWLXUtils.h"
#include "Tests/Engine/Shop.h"

#include <cstring>

// A look-up by a name that the code spells out as characters remembers where their address led. What it finds must be
// what a look-up by the same name as a QString finds, whatever has happened to those characters or to the table since.

namespace {

/// Copies the name into an array on the stack, so that every call looks up a name at the same address.
[[gnu::noinline]] WLXValue valueByStackName(const WLXRecord& record, const char* text)
{
    char name[24] = {};
    std::strncpy(name, text, sizeof name - 1);
    return record.value(name);
}

[[gnu::noinline]] bool hasStackName(const WLXTable& table, const char* text)
{
    char name[24] = {};
    std::strncpy(name, text, sizeof name - 1);
    return table.hasField(name);
}

} // namespace

TEST_F(Shop, NameOnTheStackIsReadAgainWhenItsContentsChange)
{
    const WLXRecord resource = resources[0];
    // "Rate" and "_Rate" name different fields, and "Rat" none.
    EXPECT_EQ(valueByStackName(resource, "Code"), WLXValue("A1"));
    EXPECT_EQ(valueByStackName(resource, "_Rate"), WLXValue(10.0));
    EXPECT_EQ(valueByStackName(resource, "Rate"), WLXValue(10.0));
    resource.setAsFloat("_Rate", 4);
    EXPECT_EQ(valueByStackName(resource, "Rate"), WLXValue(4.0));
    EXPECT_EQ(valueByStackName(resource, "Code"), WLXValue("A1"));
    EXPECT_THAT(failureOf([&] { valueByStackName(resource, "Rat"); }), Mentions("Rat"));
    EXPECT_TRUE(hasStackName(resources, "ResID"));
    EXPECT_FALSE(hasStackName(resources, "ResIDs"));
    EXPECT_TRUE(hasStackName(resources, "resid"));
}

TEST_F(Shop, NameEndsAtItsFirstZero)
{
    const char longer[8] = "Code\0xy";
    EXPECT_EQ(resources[1].asString(longer), "B2");
    const char* const names[] = {"_Rate", "Code"};
    for (const char* name : names)
        EXPECT_EQ(resources[1].value(name), resources[1].value(QString(name)));
}

TEST_F(Shop, SpelledNamesIgnoreCaseAndFindAliases)
{
    const WLXRecord wall = items[0];
    EXPECT_EQ(wall.asString("名称"), "墙");
    EXPECT_EQ(wall.asString("Name"), "墙");
    EXPECT_EQ(wall.asString("NAME"), "墙");
    EXPECT_EQ(wall.asInteger("band"), 4);
    EXPECT_TRUE(wall.findField("QUANTITY"));
    EXPECT_EQ(wall.field("quantity").expression(), "2*3");
    EXPECT_EQ(items.locate("name", "柱"), items[1]);
    EXPECT_EQ(details.locateAll("itemid", 1).count(), 2);
    EXPECT_EQ(WLXPropTable(model.table("Option")).asInteger("digits"), 2);
    EXPECT_TRUE(WLXPropTable(model.table("Option")).isNull("Missing"));

    wall.setAsString("NAME", "梁");
    EXPECT_EQ(wall.asString(QString("名称")), "梁");
}

TEST_F(Shop, FieldAddedAfterALookUpIsFound)
{
    const WLXRecord resource = resources[0];
    EXPECT_FALSE(resource.hasField("Unit"));
    EXPECT_FALSE(resource.findField("Unit"));
    resources.tableSchema().addField("Unit: text default 'm3'");
    EXPECT_TRUE(resource.hasField("Unit"));
    EXPECT_EQ(resource.asString("Unit"), "m3");

    // A field that takes the name of another's alias takes it over, for both kinds of look-up.
    resources.tableSchema().addField("Price: float alias Cost");
    resource.setAsFloat("Cost", 3);
    resources.tableSchema().addField("Cost: float");
    EXPECT_TRUE(resource.isNull("Cost"));
    EXPECT_EQ(resource.asFloat("Price"), 3);
    EXPECT_EQ(resource.value("Cost"), resource.value(QString("Cost")));
}

TEST_F(Shop, MissingSpelledNameFailsAsAMissingQStringDoes)
{
    const WLXRecord resource = resources[0];
    const QString expected = failureOf([&] { resource.value(QString("Nope")); });
    EXPECT_THAT(expected, Mentions("Nope"));
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(failureOf([&] { resource.value("Nope"); }), expected);
        EXPECT_EQ(failureOf([&] { resource.setValue("Nope", 1); }), expected);
        EXPECT_EQ(failureOf([&] { resource.field("Nope"); }), expected);
        EXPECT_EQ(failureOf([&] { resources.locate("Nope", 1); }), expected);
        EXPECT_FALSE(resource.findField("Nope"));
    }
    EXPECT_THROW(WLXRecord().value("Code"), WLXException);
    EXPECT_FALSE(WLXRecord().hasField("Code"));
    EXPECT_FALSE(WLXTable().hasField("Code"));
    EXPECT_TRUE(WLXTable().locateAll("Code", 1).isEmpty());
}
