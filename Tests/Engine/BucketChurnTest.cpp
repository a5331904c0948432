#include "Tests/Engine/Shop.h"

#include <random>

// Rows that join and leave the rows of one field value, at its front, middle and back, in any mix of edits, inserts,
// deletes, moves and rollbacks. Looking them up must find what a walk over the table finds, in table order.

namespace {

QList<int> walk(const WLXTable& table, int resource)
{
    QList<int> ids;
    for (int i = 0; i < table.recordCount(); ++i)
        if (table[i].asInteger("ResID") == resource)
            ids.append(table[i].id());
    return ids;
}

struct BucketChurn : Shop
{
    static constexpr int kResources[] = {1, 2, 3};

    void expectLookupsAsWalk(const char* after)
    {
        for (int resource : kResources) {
            EXPECT_EQ(idsOf(details.locateAll("ResID", resource)), walk(details, resource)) << after;
            EXPECT_EQ(idsOf(details.createRecordList(wlxFilter("ResID = %1", resource))), walk(details, resource))
                << after;
        }
    }

    void addRows(int count, int resource)
    {
        for (int i = 0; i < count; ++i)
            details.appendNew({{"ItemID", 1}, {"ResID", resource}, {"Usage", i}});
    }
};

} // namespace

TEST_F(BucketChurn, RowsLeavingFromTheFrontAndJoiningAtTheBackStayInOrder)
{
    addRows(64, 1);
    expectLookupsAsWalk("the rows added");
    // As a conversion points every detail of one resource at another, first row first.
    for (int i = 0; i < details.recordCount(); ++i) {
        if (details[i].asInteger("ResID") == 1)
            details[i].setAsInteger("ResID", 3);
        if (i % 7 == 0)
            expectLookupsAsWalk("a row moved to another resource");
    }
    EXPECT_TRUE(details.locateAll("ResID", 1).isEmpty());
    // And back, last row first, then rows join the front half again.
    for (int i = details.recordCount() - 1; i >= 0; i -= 2)
        details[i].setAsInteger("ResID", 1);
    expectLookupsAsWalk("every other row moved back");
    for (int i = 0; i < 16; ++i)
        details[i].setAsInteger("ResID", 1);
    expectLookupsAsWalk("the first rows moved back");
}

TEST_F(BucketChurn, AnyMixOfChangesFindsWhatTheTableHolds)
{
    addRows(40, 2);
    std::mt19937 random(28);
    const auto pick = [&](int count) { return int(random() % unsigned(count)); };
    for (int round = 0; round < 3; ++round) {
        const QList<int> before = walk(details, 2);
        model.beginTransaction();
        for (int step = 0; step < 150; ++step) {
            const int count = details.recordCount();
            switch (pick(5)) {
            case 0:
            case 1:
                details[pick(count)].setAsInteger("ResID", kResources[pick(3)]);
                break;
            case 2: {
                const WLXRecord row = details.newRecord();
                row.setAsInteger("ItemID", 1);
                row.setAsInteger("ResID", kResources[pick(3)]);
                details.insert(pick(count + 1), row);
                break;
            }
            case 3:
                if (count > 1)
                    details.remove(details[pick(count)]);
                break;
            default:
                details.move(pick(count), pick(count));
            }
            expectLookupsAsWalk("a step");
            if (HasFailure())
                return;
        }
        if (round == 1) {
            model.endTransaction();
            continue;
        }
        model.rollback();
        EXPECT_EQ(walk(details, 2), before);
        expectLookupsAsWalk("a rollback");
    }
}

// As when a conversion points the first details of a resource elsewhere and new details of it follow: the rows still
// held move up to make room at the back, and lookups keep finding them in table order, through a rollback too.
TEST_F(BucketChurn, RowsLeavingTheFrontMakeRoomForRowsJoiningAtTheBack)
{
    constexpr int kChurned = 3; // no detail of the shop holds it yet
    constexpr int kElsewhere = 1;
    // Sizes at, below and above a doubling of the rows' room.
    for (const int count : {8, 64, 100}) {
        SCOPED_TRACE(count);
        addRows(count, kChurned);
        // Five in eight leave from the front, first row first.
        int left = count * 5 / 8;
        for (int i = 0; i < details.recordCount() && left > 0; ++i) {
            if (details[i].asInteger("ResID") == kChurned) {
                details[i].setAsInteger("ResID", kElsewhere);
                --left;
            }
        }
        expectLookupsAsWalk("the first rows left");

        model.beginTransaction();
        addRows(count, kChurned);
        expectLookupsAsWalk("rows joined at the back");
        for (int i = 0; i < details.recordCount(); i += 5) {
            if (details[i].asInteger("ResID") == kElsewhere)
                details[i].setAsInteger("ResID", kChurned);
        }
        expectLookupsAsWalk("rows joined at the front");
        const int joined = walk(details, kChurned).size();
        model.rollback();
        EXPECT_LT(walk(details, kChurned).size(), joined);
        expectLookupsAsWalk("a rollback");

        addRows(count, kChurned);
        expectLookupsAsWalk("rows joined at the back for good");
        for (const WLXRecord& row : details.locateAll("ResID", kChurned))
            row.setAsInteger("ResID", kElsewhere);
        EXPECT_TRUE(details.locateAll("ResID", kChurned).isEmpty());
        expectLookupsAsWalk("every row left");
    }
}
