#include "Tests/Engine/Shop.h"

// A new row takes every field's default as the layout keeps it, fields added while the table has rows included.
TEST_F(Shop, NewRowHoldsTheDefaultOfEveryField)
{
    const WLXRecord fresh = items.newRecord();
    EXPECT_EQ(fresh.field("Quantity").expression(), "1");
    EXPECT_TRUE(fresh.isNull("Band"));
    EXPECT_TRUE(fresh.isNull("名称"));

    items.tableSchema().addField("Grade: int default 3");
    // A default that the field cannot hold is refused, and leaves the places of later fields as they should be.
    EXPECT_THAT(failureOf([&] { items.tableSchema().addField("Bad: int default 'x'"); }), Mentions("x"));
    items.tableSchema().addField("Kind: text default 'k'");
    for (const WLXRecord& row : {items[0], fresh, items.newRecord()}) {
        EXPECT_EQ(row.value("Grade"), 3);
        EXPECT_EQ(row.value("Kind"), "k");
    }
    EXPECT_EQ(items.newRecord().field("Quantity").expression(), "1");
    const WLXRecord written = items.newRecord();
    written.setValue("Kind", "w");
    EXPECT_EQ(items.newRecord().value("Kind"), "k");
}

namespace {

struct Heard : WLXAfterUpdateFieldImpl
{
    QStringList fields;
    void afterUpdateField(WLXField& field, bool derived) override
    {
        fields << field.fieldSchema().fieldName() + (derived ? " derived" : "");
    }
};

} // namespace

// A write tells the triggers of the row's calculated fields that it changed, those added at run time included, in the
// order of the fields, and leaves out those it did not change.
TEST_F(Shop, WriteTellsTheCalculatedFieldsItChanged)
{
    details.tableSchema().addField("Twice: float = Usage * 2");
    details.tableSchema().addField("Note: text");
    details.tableSchema().addField("Flag: bool ?= Off");
    Heard heard;
    for (const char* field : {"Flag", "Twice", "Cost", "Usage"})
        details.tableSchema().findFieldSchema(field).events().afterUpdate.attach(&heard);
    const WLXRecord detail = details[0];
    detail.setValue("Usage", 3);
    EXPECT_EQ(heard.fields, QStringList({"Usage", "Cost derived", "Twice derived"}));
    heard.fields.clear();
    detail.setValue("Off", true);
    EXPECT_EQ(heard.fields, QStringList({"Flag derived"}));
    heard.fields.clear();
    detail.setValue("Note", "n");
    EXPECT_TRUE(heard.fields.isEmpty());
    for (const char* field : {"Flag", "Twice", "Cost", "Usage"})
        details.tableSchema().findFieldSchema(field).events().afterUpdate.detach(&heard);
}

// Reads from outside any calculation note nothing, and a formula that reads the same cells afterwards still hears of
// their changes: of its own row, of another row, and of the one-row options.
TEST_F(Shop, ReadFromOutsideLeavesLaterFormulaReadsLinked)
{
    const WLXRecord wall = items[0];
    const WLXRecord detail = details[0];
    const WLXRecord option = model.table("Option")[0];
    EXPECT_EQ(detail.asFloat("Usage"), 0.5);
    EXPECT_EQ(option.asInteger("Digits"), 2);
    EXPECT_EQ(wall.field("Quantity").expression(), "2*3");
    EXPECT_EQ(wall.asFloat("Rate"), 10.0);
    EXPECT_EQ(wall.asFloat("Amount"), 60.0);

    detail.setValue("Usage", 0.25);
    EXPECT_EQ(wall.asFloat("Rate"), 7.5);
    wall.setValue("Quantity", "1.111");
    option.setValue("Digits", 1);
    EXPECT_EQ(wall.asFloat("Amount"), 8.3);
    EXPECT_EQ(detail.asFloat("Usage"), 0.25);
}
