#include "Tests/Engine/Shop.h"

// What a long load of rows leans on: the way back from a finished update, and look-ups of codes that are not there yet.

namespace {

QString quantities(const WLXTable& details)
{
    QStringList usages;
    for (int i = 0; i < details.recordCount(); ++i)
        usages << QString::number(details[i].asFloat("Usage"));
    return usages.join(' ');
}

} // namespace

TEST_F(Shop, TakesBackEachUpdateAfterAnEarlierOneHasLetGoOfItsLog)
{
    // A large update first, so that the next ones start from a log that was given back.
    model.beginUpdate();
    for (int i = 0; i < 200; ++i)
        details.appendNew({{"ItemID", 2}, {"ResID", 1}, {"Usage", i}});
    model.endUpdate();
    ASSERT_EQ(details.recordCount(), 203);
    model.rollback(); // nothing open: nothing to take back
    ASSERT_EQ(details.recordCount(), 203);

    // The inner update closes while the outer one is open: its changes stay for the outer rollback.
    model.beginTransaction();
    model.beginUpdate();
    details[0].setAsFloat("Usage", 7);
    details.appendNew({{"ItemID", 1}, {"ResID", 2}, {"Usage", 1}});
    model.endUpdate();
    details[1].setAsFloat("Usage", 8);
    model.rollback();
    EXPECT_EQ(details.recordCount(), 203);
    EXPECT_EQ(quantities(details).section(' ', 0, 2), "0.5 2 4");
    EXPECT_DOUBLE_EQ(items[0].asFloat("Rate"), 10); // 0.5*10 + 2*2.5

    model.beginUpdate();
    details[0].setAsFloat("Usage", 1);
    model.cancelUpdate();
    EXPECT_DOUBLE_EQ(details[0].asFloat("Usage"), 0.5);
}

TEST_F(Shop, HistoryKeepsTheChangesOfAnUpdateWhoseLogWasGivenBack)
{
    model.keepHistory(5);
    for (const double usage : {1.0, 3.0}) {
        model.beginUpdate();
        details[0].setAsFloat("Usage", usage);
        model.endUpdate();
    }
    model.undo();
    EXPECT_DOUBLE_EQ(details[0].asFloat("Usage"), 1);
    model.undo();
    EXPECT_DOUBLE_EQ(details[0].asFloat("Usage"), 0.5);
    model.redo();
    model.redo();
    EXPECT_DOUBLE_EQ(details[0].asFloat("Usage"), 3);
}

TEST_F(Shop, FindsARowWhoseCodeWasLookedForBeforeItArrived)
{
    // A code that no row has yet, looked for outside any calculation and then by a live view, which is one.
    EXPECT_FALSE(resources.locate("Code", "C3"));
    EXPECT_TRUE(resources.locateAll("Code", "C3").isEmpty());
    const WLXView view = resources.createView("Code = 'C3'");
    EXPECT_EQ(view.recordCount(), 0);

    resources.appendNew({{"Code", "C3"}, {"_Rate", 4}});
    EXPECT_EQ(resources.locate("Code", "C3").asFloat("_Rate"), 4);
    EXPECT_EQ(view.recordCount(), 1);
    EXPECT_FALSE(resources.locate("Code", "D4"));

    resources.locate("Code", "C3").setAsString("Code", "D4");
    EXPECT_FALSE(resources.locate("Code", "C3"));
    EXPECT_EQ(view.recordCount(), 0);
    EXPECT_EQ(resources.locate("Code", "D4").asFloat("_Rate"), 4);
}

TEST_F(Shop, ASumOverRowsNotThereYetHearsOfTheirArrival)
{
    const WLXRecord empty = items.appendNew({{"名称", "梁"}});
    const qint64 id = empty.asInteger("ItemID");
    EXPECT_TRUE(details.locateAll("ItemID", id).isEmpty()); // outside a calculation: keeps nothing
    EXPECT_DOUBLE_EQ(empty.asFloat("Rate"), 0);             // a calculation: must be told of a detail
    EXPECT_TRUE(details.locateAll("ItemID", id).isEmpty());

    model.beginTransaction();
    details.appendNew({{"ItemID", id}, {"ResID", 1}, {"Usage", 3}});
    EXPECT_DOUBLE_EQ(empty.asFloat("Rate"), 30);
    model.rollback();
    EXPECT_DOUBLE_EQ(empty.asFloat("Rate"), 0);
    EXPECT_TRUE(details.locateAll("ItemID", id).isEmpty());

    details.appendNew({{"ItemID", id}, {"ResID", 2}, {"Usage", 2}});
    EXPECT_DOUBLE_EQ(empty.asFloat("Rate"), 5);
    EXPECT_EQ(details.locateAll("ItemID", id).count(), 1);
}
