#include "Host/Engine/WLXEvents.h"
#include "Host/Engine/WLXGuards.h"
#include "Tests/Engine/Shop.h"

namespace {

constexpr qint64 kTooLongToHoldInPlace = qint64(1) << 47;

struct Heard : WLXAfterUpdateFieldImpl
{
    int count = 0;
    void afterUpdateField(WLXField&, bool) override { ++count; }
};

} // namespace

// A write compares what it writes with what the cell holds as values compare: the same kind and content is no change
// (no trigger, no revision), another kind or content is one, for every kind a cell holds in place or apart, and a
// value written in another type is compared as the field stores it.
TEST_F(Shop, AWriteOfTheValueTheCellHoldsIsNoChange)
{
    details.tableSchema().addField("Note: text");
    details.tableSchema().addField("Big: int");
    const struct
    {
        const char* field;
        WLXValue held;
        WLXValue written;
        bool isChange;
    } cases[] = {
        {"Usage", 0.5, 0.5, false},
        {"Usage", 0.5, 0.25, true},
        {"Usage", 0.0, -0.0, false},
        {"Usage", WLXValue(), WLXValue(), false},
        {"Usage", WLXValue(), 0.0, true},
        {"Usage", 2.0, "2", false},
        {"Usage", 2.0, 2, false},
        {"Off", true, true, false},
        {"Off", true, false, true},
        {"Off", false, WLXValue(), true},
        {"Note", "砂浆", QString("砂") + "浆", false},
        {"Note", "砂浆", "砂浆 ", true},
        {"Note", "", WLXValue(), true},
        {"Note", WLXValue(), "", true},
        {"Big", kTooLongToHoldInPlace, kTooLongToHoldInPlace, false},
        {"Big", kTooLongToHoldInPlace, kTooLongToHoldInPlace + 1, true},
        {"Big", 7, 7, false},
        {"Big", 7, -7, true},
        {"ItemID", 1, 1, false},
        {"ItemID", 1, 2, true},
    };
    Heard heard;
    const WLXRecord detail = details[0];
    for (const auto& each : cases) {
        const WLXFieldSchema schema = details.tableSchema().findFieldSchema(each.field);
        detail.setValue(each.field, each.held);
        schema.events().afterUpdate.attach(&heard);
        heard.count = 0;
        const quint64 revision = model.revision();
        detail.setValue(each.field, each.written);
        schema.events().afterUpdate.detach(&heard);
        EXPECT_EQ(heard.count > 0, each.isChange) << each.field << " " << each.written.asString().toStdString();
        EXPECT_EQ(model.revision() != revision, each.isChange) << each.field;
    }
    EXPECT_DOUBLE_EQ(detail.asFloat("Cost"), 2.0 * 10);
}

// A row filled before it joins the table: what its formulas worked out stays current as it is filled, its insert
// triggers see it whole, and undoing the append takes it out again. Once it has been in the table, writes to it are
// taken back too.
TEST_F(Shop, ARowFilledBeforeItsAppendIsWholeAndTakenBackWhole)
{
    model.keepHistory();
    const WLXRecord fresh = details.newRecord();
    fresh.setValue("ItemID", 2);
    fresh.setValue("ResID", 1);
    EXPECT_DOUBLE_EQ(fresh.asFloat("Cost"), 0);
    fresh.setValue("Usage", 3);
    EXPECT_DOUBLE_EQ(fresh.asFloat("Cost"), 30);
    fresh.setValue("ResID", 2);
    EXPECT_DOUBLE_EQ(fresh.asFloat("Cost"), 7.5);
    const double before = items[1].asFloat("Rate");
    {
        WLXUpdateGuard update(model);
        details.append(fresh);
        update.commit();
    }
    EXPECT_DOUBLE_EQ(items[1].asFloat("Rate"), before + 7.5);
    model.undo();
    EXPECT_EQ(fresh.recNo(), -1);
    EXPECT_DOUBLE_EQ(items[1].asFloat("Rate"), before);
    EXPECT_DOUBLE_EQ(fresh.asFloat("Usage"), 3) << "the row keeps what it was given";
    model.redo();
    EXPECT_DOUBLE_EQ(items[1].asFloat("Rate"), before + 7.5);

    {
        WLXUpdateGuard cancelled(model);
        fresh.Delete();
        fresh.setValue("Usage", 5);
        EXPECT_DOUBLE_EQ(fresh.asFloat("Cost"), 12.5);
    }
    ASSERT_GE(fresh.recNo(), 0);
    EXPECT_DOUBLE_EQ(fresh.asFloat("Usage"), 3);
    EXPECT_DOUBLE_EQ(items[1].asFloat("Rate"), before + 7.5);
}

// New rows start from the layout's defaults, copied as a block while every default is a plain value and one by one
// once a text or a value held apart is among them.
TEST_F(Shop, NewRowsCopyPlainAndHeldDefaultsAlike)
{
    details.tableSchema().addField("Grade: int default 3");
    details.tableSchema().addField("Share: float default 0.5");
    const WLXRecord plain = details.newRecord();
    EXPECT_EQ(plain.value("Grade"), 3);
    EXPECT_EQ(plain.value("Share"), 0.5);
    EXPECT_TRUE(plain.isNull("Usage"));

    details.tableSchema().addField("Kind: text default '砂浆'");
    details.tableSchema().addField(QString("Big: int default %1").arg(kTooLongToHoldInPlace));
    for (int i = 0; i < 3; ++i) {
        const WLXRecord row = details.newRecord();
        EXPECT_EQ(row.value("Grade"), 3);
        EXPECT_EQ(row.value("Kind"), "砂浆");
        EXPECT_EQ(row.value("Big"), kTooLongToHoldInPlace);
        row.setValue("Kind", "改");
        row.setValue("Big", 1);
    }
    EXPECT_EQ(details.newRecord().value("Kind"), "砂浆");
    EXPECT_EQ(details.newRecord().value("Big"), kTooLongToHoldInPlace);
}
