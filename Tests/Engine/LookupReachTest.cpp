#include "Tests/Engine/Shop.h"

// Codes looked for before they exist, by another model's calculation or by a cascade, and an update that an observer
// opens once the outermost one has closed.

namespace {

/// Doubles the second resource's rate once, in an update of its own, when it hears of the first change.
struct Follower : WLXModelObserver
{
    explicit Follower(const WLXTable& resources) : resources(resources) {}
    void modelChanged() override
    {
        if (std::exchange(done, true))
            return;
        WLXUpdateGuard update(resources.model());
        resources[1].setAsFloat("Rate", resources[1].asFloat("Rate") * 2);
        update.commit();
    }

    WLXTable resources;
    bool done = false;
};

} // namespace

TEST_F(Shop, AFollowingModelHearsOfACodeThatArrivesAfterItWasMissed)
{
    // The bid's calculation looks through the job's resources, where no calculation runs, for a code not there yet.
    const WLXModel bid = WLXModel::create();
    bid.registerFunction("C3Rate", [this](const WLXRecord&, const auto&) {
        const WLXRecord found = resources.locate("Code", "C3");
        return found ? found.value("_Rate") : WLXValue(0);
    });
    bid.functionFollows("C3Rate", model);
    const WLXRecord total = bid.addTable("Total", {"Rate: float = C3Rate * 2"}).appendNew({});
    EXPECT_EQ(total.asFloat("Rate"), 0);

    resources.appendNew({{"Code", "C3"}, {"_Rate", 4}});
    EXPECT_EQ(total.asFloat("Rate"), 8);
    resources.locate("Code", "C3").setAsString("Code", "D4");
    EXPECT_EQ(total.asFloat("Rate"), 0);
}

TEST_F(Shop, ACascadeFindsDetailsAddedAfterItsMasterWasFoundBare)
{
    const WLXRecord beam = items.appendNew({{"名称", "梁"}, {"PID", 1}});
    const qint64 id = beam.asInteger("ItemID");
    model.beginTransaction();
    beam.Delete(); // a cascade over an item with no details: looks for its id and finds nothing
    model.rollback();
    ASSERT_TRUE(details.locateAll("ItemID", id).isEmpty());

    details.appendNew({{"ItemID", id}, {"ResID", 1}, {"Usage", 1}});
    details.appendNew({{"ItemID", id}, {"ResID", 2}, {"Usage", 2}});
    model.beginTransaction();
    items[0].Delete(); // the wall, its column and, through the column, nothing; the beam and its two details
    EXPECT_EQ(items.recordCount(), 0);
    EXPECT_EQ(details.recordCount(), 0);
    model.rollback();
    EXPECT_EQ(items.recordCount(), 3);
    EXPECT_EQ(details.locateAll("ItemID", id).count(), 2);
    EXPECT_DOUBLE_EQ(beam.asFloat("Rate"), 10 + 5); // 1*10 + 2*2.5
}

TEST_F(Shop, AnUpdateAnObserverOpensAfterTheOuterOneClosedIsItsOwnStep)
{
    model.keepHistory(5);
    Follower follower(resources);
    model.addObserver(&follower);
    model.beginUpdate();
    resources[0].setAsFloat("Rate", 20);
    model.endUpdate();
    EXPECT_EQ(resources[1].asFloat("Rate"), 5);

    model.undo(); // the observer's step
    EXPECT_EQ(resources[0].asFloat("Rate"), 20);
    EXPECT_EQ(resources[1].asFloat("Rate"), 2.5);
    model.undo();
    EXPECT_EQ(resources[0].asFloat("Rate"), 10);
    model.redo();
    model.redo();
    EXPECT_EQ(resources[0].asFloat("Rate"), 20);
    EXPECT_EQ(resources[1].asFloat("Rate"), 5);
    model.removeObserver(&follower);
}
