#include "Tests/Engine/Shop.h"

namespace {

constexpr qint64 kTooLongToHoldInPlace = qint64(1) << 47;

QStringList defaultsOf(const WLXRecord& row)
{
    return {row.asString("Big"), row.asString("Note"), row.asString("Share"), row.asString("Whole")};
}

} // namespace

// Every new row starts from one set of defaults that the layout keeps: a write to one row, a cancelled update, an
// undo and a redo must leave the others', and later rows', defaults as they were, a value held out of place included.
TEST_F(Shop, DefaultsOfEveryKindStayWholeThroughWritesRollbackAndUndo)
{
    model.keepHistory();
    resources.tableSchema().addField(QString("Big: int default %1").arg(kTooLongToHoldInPlace));
    resources.tableSchema().addField("Note: text default '备注'");
    resources.tableSchema().addField("Share: float default 0.5");
    resources.tableSchema().addField("Whole: bool default true");
    const QStringList defaults = defaultsOf(resources[0]);
    EXPECT_EQ(defaults, QStringList({QString::number(kTooLongToHoldInPlace), "备注", "0.5", "true"}));

    {
        WLXUpdateGuard cancelled(model);
        const WLXRecord written = resources.appendNew({{"Big", 1}, {"Note", "改"}});
        written.setValue("Share", WLXValue());
        EXPECT_EQ(defaultsOf(resources.appendNew({})), defaults);
    }
    ASSERT_EQ(resources.recordCount(), 3);

    qint64 appended = 0;
    {
        WLXUpdateGuard update(model);
        const WLXRecord row = resources.appendNew({});
        appended = row.id();
        row.setValue("Big", 7);
        row.setValue("Note", WLXValue());
        resources[0].setValue("Whole", false);
        update.commit();
    }
    model.undo();
    EXPECT_EQ(resources.recordCount(), 3);
    EXPECT_EQ(defaultsOf(resources[0]), defaults);
    model.redo();
    ASSERT_EQ(resources.recordCount(), 4);
    EXPECT_EQ(resources[3].id(), appended);
    EXPECT_EQ(defaultsOf(resources[3]), QStringList({"7", "", "0.5", "true"}));
    EXPECT_EQ(resources[0].asString("Whole"), "false");
    resources[3].Delete();
    EXPECT_EQ(defaultsOf(resources.newRecord()), defaults);
}
