#include "Host/Engine/WLXGuards.h"
#include "Tests/Engine/Shop.h"

#include <cstring>

// The shortcuts of the host's reads and writes: reads from outside a calculation note nothing, the names a caller
// spells are found where they were found before, the undo log keeps the usual changes in place, appended rows go last
// without a search, and a look-up by one field sizes its list by the bucket. None of them may lose a change or a row.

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

namespace {

/// Copies the name into an array of its own, so that a look-up meets it at an address it has not seen.
[[gnu::noinline]] WLXValue valueByCopiedName(const WLXRecord& record, const QByteArray& text)
{
    std::vector<char> name(size_t(text.size()) + 1);
    std::memcpy(name.data(), text.constData(), name.size());
    return record.value(name.data());
}

} // namespace

TEST_F(Shop, SpelledNamesAreFoundAgainAfterTheCacheGrowsAndAfterAFieldIsAdded)
{
    const WLXRecord wall = items[0];
    const char* const names[] = {"名称", "Quantity", "Band", "Rate", "Amount", "PID", "NAME", "quantity"};
    // Names that come to lie where others lay, each found as its QString finds it.
    for (int round = 0; round < 3; ++round) {
        for (const char* name : names)
            ASSERT_EQ(valueByCopiedName(wall, name), wall.value(QString(name))) << name << round;
    }
    // More names at addresses of their own than the first slots hold, met twice.
    std::vector<QByteArray> copies;
    for (int copy = 0; copy < 6; ++copy)
        copies.insert(copies.end(), std::begin(names), std::end(names));
    for (int round = 0; round < 2; ++round) {
        for (const QByteArray& name : copies)
            ASSERT_EQ(wall.value(name.constData()), wall.value(QString(name))) << name.constData() << round;
    }
    EXPECT_THAT(failureOf([&] { valueByCopiedName(wall, "Late"); }), Mentions("Late"));

    // A field that was missing is found once added, at an address where the name was missed before.
    static const char kLate[] = "Late";
    EXPECT_FALSE(wall.hasField(kLate));
    items.tableSchema().addField("Late: int default 7");
    EXPECT_TRUE(wall.hasField(kLate));
    EXPECT_EQ(wall.value(kLate), WLXValue(qint64(7)));
    EXPECT_EQ(wall.asString("Name"), "墙");
}

namespace {

/// The resources' codes and rates, in table order.
QStringList codesAndRates(const WLXTable& resources)
{
    QStringList rows;
    for (int i = 0; i < resources.recordCount(); ++i)
        rows << resources[i].asString("Code") + '=' + resources[i].asString("_Rate");
    return rows;
}

} // namespace

TEST_F(Shop, RollbackGivesBackTextsRowsAndPlacesWhateverTheLogsLength)
{
    const QStringList before = codesAndRates(resources);
    const WLXRecord second = resources[1];
    // Updates of one change to more than a small log keeps between updates; each is taken back whole.
    for (const int writes : {1, 64, 65, 300}) {
        {
            WLXUpdateGuard update(model);
            for (int i = 0; i < writes; ++i) {
                resources[0].setValue("Code", QString("X%1").arg(i));
                resources[2].setAsFloat("_Rate", i);
            }
        }
        ASSERT_EQ(codesAndRates(resources), before) << writes;
    }

    {
        WLXTransactionGuard transaction(model);
        resources[0].setValue("Code", "甲");
        second.Delete();
        const WLXRecord added = resources.newRecord();
        added.setValue("Code", "新");
        resources.insert(0, added);
        resources[2].setValue("Code", "乙");
        model.defineMacro("合计", "1");
        ASSERT_EQ(codesAndRates(resources), QStringList({"新=", "甲=10", "乙="}));
        ASSERT_EQ(total(), 1);
    }
    EXPECT_EQ(codesAndRates(resources), before);
    EXPECT_EQ(resources[1], second);
    EXPECT_EQ(second.recNo(), 1);
    EXPECT_EQ(total(), fees[0].evaluate("Sum(A:Item.Amount)").asFloat());
}

TEST_F(Shop, AStepOfWritesInsertsAndDeletesIsUndoneAndRedone)
{
    model.keepHistory();
    const QStringList before = codesAndRates(resources);
    {
        WLXUpdateGuard update(model);
        resources[0].setValue("Code", "甲");
        resources[0].setValue("Code", "丙");
        resources[1].Delete();
        resources.appendNew({{"Code", "新"}, {"_Rate", 3}});
        update.commit();
    }
    const QStringList after = codesAndRates(resources);
    ASSERT_EQ(after, QStringList({"丙=10", "it's=", "新=3"}));

    for (int round = 0; round < 2; ++round) {
        model.undo();
        ASSERT_EQ(codesAndRates(resources), before) << round;
        EXPECT_EQ(items[0].asFloat("Rate"), 10 * 0.5 + 2.5 * 2);
        model.redo();
        ASSERT_EQ(codesAndRates(resources), after) << round;
    }
}

TEST_F(Shop, RowsAppendedAfterChangesEarlierInTheTableKeepTheirPlacesAndBucketOrder)
{
    // Enough rows for several blocks; a deletion and an insertion near the front move every later block's start, and
    // the appends that follow, some of them splitting the last block, must still land last.
    const int itemID = items[1].id();
    const auto append = [&](int count) {
        for (int i = 0; i < count; ++i)
            details.appendNew({{"ItemID", itemID}, {"ResID", 1 + i % 2}, {"Usage", details.recordCount()}});
    };
    // A look-up first builds the index, so that the rows that follow join its buckets one by one.
    ASSERT_EQ(items[1].detailRecords(details, "ItemID").count(), details.recordCount() - 2);
    append(600);
    details[10].Delete();
    const WLXRecord early = details.newRecord();
    early.setAsInteger("ItemID", itemID);
    early.setAsFloat("Usage", -1);
    details.insert(5, early);
    append(700);

    const WLXRecordList linked = items[1].detailRecords(details, "ItemID");
    ASSERT_EQ(linked.count(), details.recordCount() - 2);
    int previous = -1;
    for (const WLXRecord& detail : linked) {
        ASSERT_GT(detail.recNo(), previous);
        ASSERT_EQ(details[detail.recNo()], detail);
        previous = detail.recNo();
    }
    EXPECT_EQ(early.recNo(), 5);
    EXPECT_EQ(details[details.recordCount() - 1].asFloat("Usage"), details.recordCount() - 1);
}

TEST_F(Shop, ALookUpByOneFieldFindsTheSameRowsWithOrWithoutAnIndex)
{
    details.appendNew({{"ItemID", items[1].id()}, {"ResID", 2}, {"Usage", 2}});
    const auto usages = [](const WLXRecordList& records) {
        QList<double> found;
        for (const WLXRecord& record : records)
            found << record.asFloat("Usage");
        return found;
    };
    // An indexed field names its bucket; a float field has no index and is read row by row; null takes no bucket.
    EXPECT_EQ(usages(details.locateAll("ResID", 2)), QList<double>({2, 4, 2}));
    EXPECT_EQ(usages(details.locateAll(QString("Usage"), 2.0)), QList<double>({2, 2}));
    EXPECT_EQ(usages(details.locateAll("Off", WLXValue())), QList<double>({0.5, 2, 4, 2}));
    EXPECT_TRUE(details.locateAll("ResID", 9).isEmpty());
    // Inside a calculation the look is a filter's, which gives the same rows.
    model.registerFunction("Twos", [](const WLXRecord& reader, const std::vector<WLXValue>&) {
        return reader.model().table("A:Detail").locateAll("ResID", 2).count();
    });
    items.tableSchema().addField("TwoCount: int = Twos");
    EXPECT_EQ(items[0].asInteger("TwoCount"), 3);
}
