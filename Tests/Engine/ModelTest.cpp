/*
 * Runs a small priced model through writes, deletes, updates, transactions, copies and views, and
 * checks that calculated values, events and handles follow. Tests on the Shop fixture share its
 * model, tables and total(), which starts at 70; the later ones build their own small tables, so
 * their numbers can be worked out on the spot. Callbacks land in one log that a test empties
 * between phases. The random test plays edits inside nested brackets and compares the live model
 * with a new clone after each step. Within a test the steps build on each other, so moving one
 * changes the numbers expected after it.
 */
#include "Host/Engine/WLXDataSource.h"
#include "Tests/Engine/Shop.h"

#include <random>

namespace {

// One object stands in for every kind of listener and writes to one log, so a test can check the
// order across different kinds of events as well as their number.
struct Recorder : WLXAfterUpdateFieldImpl,
                  WLXBeforeDeleteRecordImpl,
                  WLXAfterDeleteRecordImpl,
                  WLXAfterInsertRecordImpl,
                  WLXAfterMoveRecordImpl,
                  WLXModelObserver,
                  WLXEvaluatorRefreshValueImpl
{
    void afterUpdateField(WLXField& field, bool) override
    {
        // Logged before onUpdate runs, so writes made from inside the trigger are listed after the
        // one that caused them, and a call that ends in a throw is still listed.
        calls << field.fieldName() + '=' + field.asString();
        // Calling an empty std::function throws, so recorders without a reaction must skip this.
        if (onUpdate)
            onUpdate(field);
    }
    void beforeDeleteRecord(WLXRecord&, bool* allowed) override { *allowed = allowsDeleting; }
    void afterDeleteRecord(WLXRecord& record) override { calls << "deleted " + QString::number(record.id()); }
    void afterInsertRecord(WLXRecord&) override { calls << "inserted"; }
    void afterMoveRecord(WLXRecord&) override { calls << "moved"; }
    void modelChanged() override { calls << "changed"; }
    void onEvaluatorRefreshValue() override { calls << "refresh"; }
    // Hands over the log and leaves it empty, so the next check sees just the calls made since
    // this one.
    QStringList take() { return std::exchange(calls, {}); }

    QStringList calls;
    // The answer given to each deletion that asks; false makes the deletion a refusal.
    bool allowsDeleting = true;
    // Optional reaction to a field update. It may write the same field again, which calls the
    // trigger anew, so it needs a condition that ends the recursion.
    std::function<void(WLXField&)> onUpdate;
};

} // namespace

TEST_F(Shop, CalculatedValuesAreCurrentInsideAnUpdate)
{
    EXPECT_EQ(total(), 70); // (0.5*10 + 2*2.5) * 6 + 4*2.5
    const WLXUpdateGuard update(model);
    resources[1].setAsFloat("Rate", 3);
    // Item 1 now has a rate of 0.5*10 + 2*3 = 11, times 6 is 66; item 2 has 4*3 = 12.
    EXPECT_EQ(total(), 78);
    details[0].setAsBoolean("Off", true);
    // The detail switched off drops its 5 from the rate: 6*6 + 12.
    EXPECT_EQ(total(), 48);
    details[1].setAsInteger("ItemID", 2);
    // Item 1 has no active detail left and counts 0, while item 2 gets 2*3 + 4*3.
    EXPECT_EQ(total(), 18);
    resources[1].Delete();
    EXPECT_EQ(total(), 0);
    // The details kept their ResID of 2 while no such resource existed, so the new row with that
    // id prices them again: (2 + 4)*1 = 6, of which the second fee is 0.6.
    resources.appendNew({{"ResID", 2}, {"Rate", 1}});
    EXPECT_DOUBLE_EQ(fees[1].asFloat("Base"), 0.6);
}

TEST_F(Shop, WritingPinsAnInheritedValueAndNullReleasesIt)
{
    const WLXField band = items[1].field("Band");
    EXPECT_TRUE(band.dataIsNull());
    // Looks like a write of the same value, but the cell held no data of its own; from here on the
    // 4 is entered and no longer follows the parent item.
    band.setAsInteger(band.asInteger());
    items[0].setAsInteger("Band", 9);
    EXPECT_EQ(band.asInteger(), 4);
    band.setIsNull();
    EXPECT_EQ(band.asInteger(), 9);
}

TEST_F(Shop, CycleThrowsUntilItIsMended)
{
    // The first fee now reads the second, which reads the first. The write itself is accepted; the
    // cycle shows when a value is asked for.
    fees[0].setExpression("Base", "F2 + 1");
    EXPECT_THROW(total(), WLXGraphCircularRefException);
    // A constant in the second fee breaks the ring, giving 5 + 1. The text is kept with its
    // spaces, though it calculates as 5.
    fees[1].setExpression("Base", " 5 ");
    EXPECT_EQ(total(), 6);
    EXPECT_EQ(fees[1].expression("Base"), " 5 ");
}

TEST_F(Shop, AbsentThingsAreFoundAsNothingAndRefuseAccess)
{
    const WLXTable absent = model.findTable("Nope");
    // Each lookup on an empty handle gives another empty handle, so whole chains can be written
    // without checks. Every operand must be false for the next to be evaluated, so all four are
    // tried.
    EXPECT_FALSE(absent.locate("A", 1) || absent.locateEx("A") || absent.findByID(1) ||
                 absent.first().findField("A").masterRecord());
    EXPECT_THROW(absent.newRecord(), WLXException);
    EXPECT_THROW(WLXRecord().asString("A"), WLXException);
    EXPECT_THROW(WLXField().setIsNull(), WLXException);
    EXPECT_THROW(items[0].asString("Nope"), WLXException);
    EXPECT_THROW(items[0].setAsFloat("Amount", 1), WLXException);
    EXPECT_THROW(details[0].setAsString("Usage", "abc"), WLXException);
    // A 64-bit integer ends near 9.22e18 either way, so -9.3e18 is just outside. The text form
    // must be refused like the number.
    for (const WLXValue& huge : {WLXValue(1e300), WLXValue(-9.3e18), WLXValue("1e300")})
        EXPECT_THAT(failureOf([&] { items[0].setValue("Band", huge); }), Mentions("超出了整数字段"))
            << huge.asString().toStdString();
    // Large but within range, so it must be stored exactly as the integer.
    items[0].setValue("Band", 8e18);
    EXPECT_EQ(items[0].value("Band"), WLXValue(qint64(8e18)));
    EXPECT_THROW(items[2], WLXException);
    EXPECT_TRUE(WLXPropTable(model.findTable(dbnDB, "OPTION")).isNull("Nope"));
}

TEST_F(Shop, HandlesOutliveTheirRecordAndTheModelsOwnHandle)
{
    const WLXRecord detail = details[2];
    // The deletion cascades to the child item and to the details of both, which is why both tables
    // end up empty.
    items[0].Delete();
    EXPECT_EQ(items.recordCount() + details.recordCount(), 0);
    // Drops every handle the fixture holds. The detail's own handle must be enough to keep what
    // its Cost of 4*2.5 is calculated from; the row number of -1 says that it is in no table.
    model = {}, resources = items = details = fees = {};
    EXPECT_EQ(detail.recNo(), -1);
    EXPECT_EQ(detail.asFloat("Cost"), 10);
}

TEST_F(Shop, IdsAreKeptAcrossModelsAndNeverReused)
{
    resources[2].Delete();
    // Id 3 was just deleted, yet the clone goes on with 4: the count of ids given out travels with
    // the copy instead of being taken from the rows present.
    EXPECT_EQ(WLXModelPersistent::clone(model).table("Resource").newRecord().id(), 4);
    EXPECT_THROW(resources.appendNew({{"ResID", 1}}), WLXException);

    // An id of 0 must not be confused with an absent parent: items without a PID are not its
    // children, so deleting it takes no other row along.
    const WLXRecord zero = items.appendNew({{"ItemID", 0}});
    EXPECT_TRUE(zero.detailRecords(items, "~PID").isEmpty());
    zero.Delete();
    EXPECT_EQ(items.recordCount(), 2);

    resources[1].asTable("Parts").appendNew({{"Share", 0.3}});
    // Copying a row into its own table cannot keep the id, which is taken, so the copy gets a new
    // one. Its nested table of parts comes along.
    resources.appendFrom({resources[1]});
    EXPECT_GT(resources[2].id(), 3);
    EXPECT_EQ(resources[2].asTable("Parts")[0].asFloat("Share"), 0.3);

    // Here Amount is a plain field, so the calculated 60 arrives as a value, while Quantity
    // arrives as its text. Ids and the order of the given list are kept, since nothing in the new
    // table clashes.
    const WLXTable copies = WLXModel::create().addTable("Item", {"Amount: float", "Quantity: expression"});
    copies.appendFrom({items[1], items[0]});
    EXPECT_EQ(valuesOf(copies.records(), "ItemID"), (QStringList{"2", "1"}));
    EXPECT_EQ(copies[1].asFloat("Amount"), 60);
    EXPECT_EQ(copies[1].expression("Quantity"), "2*3");
}

TEST_F(Shop, TriggersFireForRealChangesOnly)
{
    Recorder recorder;
    KPFShareTriggerUtils::attachAfterFieldUpdate(model, "A:Item", "Amount", &recorder, "named");
    KPFShareTriggerUtils::attachAfterFieldUpdate(model, "A:Detail", "Usage", &recorder);
    WLXRecordEvents& events = details.tableSchema().events();
    events.afterInsert.attach(&recorder), events.afterMove.attach(&recorder);
    // The delete trigger is attached twice on purpose of the check below: it must still be called
    // once for each deleted row.
    events.beforeDelete.attach(&recorder), events.afterDelete.attach(&recorder), events.afterDelete.attach(&recorder);

    // 3*2 gives the same 6 as 2*3, so Amount stays 60 and its trigger is silent. The next write
    // makes it 1*10. Likewise 0.5 is what Usage already holds, and the new row reports an
    // insertion rather than an update.
    items[0].setExpression("Quantity", "3*2");
    items[0].setExpression("Quantity", "1");
    details[0].setAsFloat("Usage", 0.5);
    details.appendNew({{"Usage", 1}});
    details.move(3, 0);
    EXPECT_EQ(recorder.take(), (QStringList{"Amount=10", "inserted", "moved"}));

    {
        const WLXTransactionGuard rolledBack(model);
        // The cascade deletes detail 3, the single call expected from this block: the Amount
        // trigger is detached before Quantity changes, and the last deletion happens under the
        // pause.
        items[1].Delete();
        KPFShareTriggerUtils::detachAfterFieldUpdate(model, "A:Item", "Amount", "named");
        items[0].setExpression("Quantity", "2");
        // Declared after the transaction guard and so destroyed before it: the rollback runs with
        // events switched on again, and must still call no trigger.
        const WLXEventPause pause(model);
        details[0].Delete();
    }
    recorder.allowsDeleting = false;
    // A refused deletion does not throw; the row simply stays, and afterDelete is not called.
    details[0].Delete();
    EXPECT_EQ(recorder.take(), QStringList{"deleted 3"});
    EXPECT_EQ(details.recordCount(), 4);
}

TEST_F(Shop, WriteIsTakenBackWhenItsReentrantTriggerThrows)
{
    Recorder recorder;
    // Writing 1 calls the trigger, which writes 2, which calls it again, which writes 3; that call
    // throws. The exception passes through all three nested writes, and each must be undone to
    // bring the total back to 70.
    recorder.onUpdate = [](WLXField& field) {
        if (field.asFloat() > 2)
            throw KPFException("too much");
        field.setAsFloat(field.asFloat() + 1);
    };
    KPFShareTriggerUtils::attachAfterFieldUpdate(model, "A:Detail", "Usage", &recorder);
    EXPECT_THROW(details[0].setAsFloat("Usage", 1), KPFException);
    EXPECT_EQ(recorder.calls, (QStringList{"Usage=1", "Usage=2", "Usage=3"}));
    EXPECT_EQ(total(), 70);
}

TEST_F(Shop, ObserversAndRegisteredExpressionsHearOncePerUpdate)
{
    Recorder recorder;
    model.addObserver(&recorder);
    const WLXExprEvaluator evaluator = items[0].registerExpr("Dummy(Resource.Rate[Code = 'A1'])");
    evaluator.attathRefreshValueEvent(&recorder);

    // Two writes in one update give one call to each listener, the observer first. The second
    // round shows that the evaluator reports again although nobody read its value in between.
    for (const double rate : {11.0, 12.0}) {
        WLXUpdateGuard update(model);
        resources[0].setAsFloat("Rate", rate);
        resources[0].setAsFloat("Rate", rate * 2);
        update.commit();
        EXPECT_EQ(recorder.take(), (QStringList{"changed", "refresh"}));
    }
    // This resource's code is not A1, so the expression does not depend on its rate and just the
    // observer hears.
    resources[1].setAsFloat("Rate", 1);
    EXPECT_EQ(recorder.take(), QStringList{"changed"});
    // The recorder is local to the test while the model belongs to the fixture and outlives it.
    model.removeObserver(&recorder);
}

TEST_F(Shop, RollbackUndoesUpdatesThatWereEndedAndReopened)
{
    const std::string before = snapshot(model);
    const quint64 revision = model.revision();
    model.beginTransaction();
    model.beginUpdate();
    details.clear();
    model.endUpdate();
    // No update is open at this point, so there is nothing to cancel, and the cleared details stay
    // cleared.
    model.cancelUpdate();
    EXPECT_EQ(details.recordCount(), 0);
    model.beginUpdate();
    items[0].Delete();
    // Undoes both the update that was ended and the one still open, and closes the latter, so the
    // endUpdate below finds none. The revision goes back too.
    model.rollback();
    EXPECT_EQ(snapshot(model), before);
    EXPECT_EQ(model.revision(), revision);
    EXPECT_THROW(model.endUpdate(), WLXException);
}

TEST_F(Shop, FunctionFollowsAnotherModel)
{
    const WLXModel bid = WLXModel::create();
    const WLXRecord node = bid.addTable("Node", {"Amount: float = JobTotal * 2"}).appendNew({});
    bid.registerFunction("JobTotal", [this](const WLXRecord&, const auto&) { return total(); });
    // The function reads cells of another model, so the link has to be declared for the cached
    // Amount to be recalculated when that model changes. Deleting item 2 takes 10 off the total,
    // hence 60*2.
    bid.functionFollows("JobTotal", model);
    EXPECT_EQ(node.asFloat("Amount"), 140);
    items[1].Delete();
    EXPECT_EQ(node.asFloat("Amount"), 120);
}

TEST_F(Shop, DataSourceJoinsLiveViewsIntoATree)
{
    WLXDataSource source;
    source.viewNodes() = {items.createView("名称 <> 'hidden'"), details.createView()};
    source.setActive(true);
    // Writes the tree as text: one > per level, the first letter of the table's name, then the id.
    // Sub-items come before details, as in the order of the views.
    const auto outline = [&] {
        source.rebuild();
        std::vector<WLXCustomRowNode*> nodes;
        source.rootRowNode().allRowNodes(nodes);
        QString text;
        for (const WLXCustomRowNode* node : nodes)
            text += QString(node->level(), '>') + node->record().table().name()[0] +
                    QString::number(node->record().id()) + ' ';
        return text;
    };
    EXPECT_EQ(outline(), "I1 >I2 >>D3 >D1 >D2 ");
    details[0].setAsFloat("Usage", 9);
    // Usage decides neither which rows are shown nor where they hang, so the tree need not be
    // rebuilt.
    EXPECT_FALSE(source.isStale());
    details[0].setIsNull("ItemID");
    // Item 2 lay under item 1 until now, and this puts item 1 under item 2; item 2 is expected at
    // the root. The detail without an item moves to the root as well.
    items[0].setAsInteger("PID", 2);
    EXPECT_EQ(outline(), "I2 >I1 >>D2 >D3 D1 ");
    // With item 2 filtered out, item 1 comes up to the root, whereas detail 3, which belongs to
    // the hidden item, is left out.
    items[1].setAsString("名称", "hidden");
    EXPECT_EQ(outline(), "I1 >D2 D1 ");
}

// Whatever is done in whatever brackets, caches and indexes agree with a copy that has neither.
TEST_F(Shop, RandomEditsMatchAFreshCopyAndRollBack)
{
    // A fixed seed repeats the same run, so the step number printed on failure can be reached
    // again. Adding or reordering edits or draws changes everything that follows.
    std::mt19937 random(7);
    // Gives 0 to limit - 1, and 0 for a limit of 0, where the remainder would otherwise divide by
    // zero.
    const auto below = [&](int limit) { return int(random() % unsigned(std::max(limit, 1))); };
    // Appends a row when the table is empty, so an edit has something to work on even after a
    // clear or a cascade.
    const auto anyOf = [&](const WLXTable& table) {
        return table.recordCount() ? table[below(table.recordCount())] : table.appendNew({});
    };
    const auto addDetail = [&] {
        const WLXRecord detail = details.newRecord();
        detail.setAsInteger("ItemID", anyOf(items).id());
        detail.setAsInteger("ResID", anyOf(resources).id());
        detail.setAsFloat("Usage", below(100) / 7.0);
        // The position may equal the row count, which puts the row at the end.
        details.insert(below(details.recordCount() + 1), detail);
    };
    const std::function<void()> edits[] = {
        addDetail,
        [&] {
            // Up to 119 rows at once, so that the table also gets large in a single edit.
            for (int i = below(120); i > 0; --i)
                addDetail();
        },
        [&] {
            items.appendNew({{"PID", below(2) ? WLXValue(anyOf(items).id()) : WLXValue()}});
        },
        [&] {
            // Three possible codes, so the live view, which filters on A1, sees some of them match
            // and others not.
            resources.appendNew({{"Code", "A" + QString::number(below(3))}, {"Rate", below(50)}});
        },
        [&] {
            anyOf(below(2) ? items : below(2) ? resources : details).Delete();
        },
        [&] { anyOf(details).setAsInteger("ItemID", anyOf(items).id()); },
        [&] { anyOf(details).setAsBoolean("Off", below(2)); },
        [&] { anyOf(resources).setAsFloat("Rate", below(90)); },
        [&] { anyOf(items).setValue("Band", below(2) ? WLXValue(below(5)) : WLXValue()); },
        [&] { anyOf(items).setExpression("Quantity", below(2) ? "Band+1" : "Rate/3"); },
        [&] { details.move(anyOf(details).recNo(), below(details.recordCount())); },
        [&] { details.sort(below(2) ? "Cost" : "ResID;Usage"); },
        [&] { model.table("Option")[0].setAsInteger("Digits", below(4)); },
        [&] {
            // Changes the formula for the whole table, so every cached Cost and whatever is summed
            // from it must be dropped.
            details.tableSchema().findFieldSchema("Cost").setExpression(below(2) ? "Usage" : "Usage * ~ResID.Rate");
        },
        [&] {
            // Held to a quarter of its draws, as frequent clearing would keep the table too small
            // to test much.
            if (below(4) == 0)
                details.clear();
        },
    };

    const WLXView live = details.createView("not Off and ~ResID.Code = 'A1'");
    // The open brackets, innermost last: whether each is a transaction, and the model as it was
    // just before it opened.
    std::vector<std::pair<bool, std::string>> brackets;
    for (int step = 0; step < 600; ++step) {
        // One step in ten opens a bracket and one in ten closes the innermost; the rest edit, as
        // does a closing step when none is open.
        const int choice = below(10);
        if (choice == 0) {
            brackets.emplace_back(below(2), snapshot(model));
            brackets.back().first ? model.beginTransaction() : model.beginUpdate();
        } else if (choice == 1 && !brackets.empty()) {
            // Must be a copy: the element it is taken from is removed on the next line, and the
            // snapshot is needed after that.
            const auto [isTransaction, before] = brackets.back();
            brackets.pop_back();
            if (below(2)) {
                isTransaction ? model.endTransaction() : model.endUpdate();
            } else {
                isTransaction ? model.rollback() : model.cancelUpdate();
                ASSERT_EQ(snapshot(model), before) << step;
            }
        } else {
            edits[below(int(std::size(edits)))]();
        }

        // The clone is made anew each step, so it starts without anything the live model has
        // cached.
        const WLXModel fresh = WLXModelPersistent::clone(model);
        const WLXTable freshDetails = fresh.table("A:Detail");
        ASSERT_EQ(snapshot(fresh), snapshot(model)) << step;
        ASSERT_EQ(total(), fresh.table("Fee")[0].asFloat("Base")) << step;
        ASSERT_EQ(valuesOf(items.records(), "Band"), valuesOf(fresh.table("A:Item").records(), "Band")) << step;
        ASSERT_EQ(valuesOf(live.records(), "DetailID"),
                  valuesOf(freshDetails.createRecordList(live.filter()), "DetailID"));
        const int item = anyOf(items).id();
        // The plain comparison can be answered from an index; adding 0 on the copy's side turns
        // the field into an expression, so the two ways of searching are checked against each
        // other.
        ASSERT_EQ(valuesOf(details.createRecordList(wlxFilter("ItemID = %1", item)), "DetailID"),
                  valuesOf(freshDetails.createRecordList(wlxFilter("ItemID + 0 = %1", item)), "DetailID"));
    }
}

// A calculated cell's reads of its own row are kept for the table rather than for each row, so they must still follow
// whatever each row's formula reads now: another branch, a chain of fields, a field added later, a watch, a rollback.
TEST(SameRowReads, FollowWhatEachRowReadsNow)
{
    const WLXModel model = WLXModel::create();
    const WLXTable rows = model.addTable("Line", {"A: float", "B: float", "Flag: bool", "Pick: float = IIF(Flag, A, B)",
                                                  "Twice: float = Pick * 2", "Own: expression"});
    const WLXRecord first = rows.appendNew({{"A", 1}, {"B", 10}, {"Flag", true}, {"Own", "A + 100"}});
    const WLXRecord second = rows.appendNew({{"A", 2}, {"B", 20}, {"Flag", false}, {"Own", "B + 100"}});
    EXPECT_EQ(first.asFloat("Twice"), 2);
    EXPECT_EQ(second.asFloat("Twice"), 40);
    // Own has a formula per row, so the two rows read different fields: 1 + 100 and 20 + 100.
    EXPECT_EQ(first.asFloat("Own"), 101);
    EXPECT_EQ(second.asFloat("Own"), 120);

    Recorder recorder;
    const WLXExprEvaluator evaluator = first.registerExpr("Twice");
    evaluator.attathRefreshValueEvent(&recorder);
    // The watch is on Twice, which reaches A through Pick, so the refresh has to pass along the
    // chain.
    first.setAsFloat("A", 3);
    EXPECT_EQ(recorder.take(), QStringList{"refresh"});
    EXPECT_EQ(first.asFloat("Twice"), 6);
    EXPECT_EQ(first.asFloat("Own"), 103);

    // Pick now takes B, 10, which this row's formula had not read before; the write of 11 after it
    // must be heard all the same.
    first.setAsBoolean("Flag", false);
    EXPECT_EQ(first.asFloat("Twice"), 20);
    first.setAsFloat("B", 11);
    EXPECT_EQ(first.asFloat("Twice"), 22);
    // 2 * 40. This row has Flag off, so its A matters to Own alone and not to Twice.
    second.setExpression("Own", "A * Twice");
    EXPECT_EQ(second.asFloat("Own"), 80);

    rows.tableSchema().addField("Note: text");
    // Twice becomes 5*2 and Own 2*10, read after the table has got another field.
    second.setAsFloat("B", 5);
    EXPECT_EQ(second.asFloat("Twice"), 10);
    EXPECT_EQ(second.asFloat("Own"), 20);

    model.beginTransaction();
    second.setAsFloat("A", 7);
    EXPECT_EQ(second.asFloat("Own"), 70);
    model.rollback();
    EXPECT_EQ(second.asFloat("Own"), 20);
    EXPECT_EQ(first.asFloat("Twice"), 22);
}

// A sum over one key's rows notes what its conditions read of them once for the key, so a change of any of its rows, of
// a row that it reached from them, or of which rows have the key, must still reach it; a summed value tells only the
// sums that took it.
TEST(BucketReads, ASumHearsOfEveryRowItLookedThroughAndOfRowsItReachedFromThem)
{
    const WLXModel model = WLXModel::create();
    const WLXTable lines = model.addTable("Line", {"Head: int", "Kind: int", "Usage: float", "Price: float",
                                                   "Amount: float = Usage * Price", "Link: ref Line"});
    const WLXTable heads =
        model.addTable("Head", {"Total: float = Sum(Line.Amount[Head = ?HeadID and Kind = 1])",
                                "Linked: float = Sum(Line.Usage[Head = ?HeadID and ~Link.Kind = 2])"});
    const WLXRecord head = heads.appendNew({});
    const WLXRecord other = heads.appendNew({});
    const WLXRecord a = lines.appendNew({{"Head", 1}, {"Kind", 1}, {"Usage", 2}, {"Price", 3}});
    const WLXRecord b = lines.appendNew({{"Head", 1}, {"Kind", 2}, {"Usage", 5}, {"Price", 1}});
    const WLXRecord c = lines.appendNew({{"Head", 2}, {"Kind", 1}, {"Usage", 1}, {"Price", 7}});
    // The link leads from a row of head 1 to a row of head 2, so Linked depends on a row outside
    // its own key.
    a.setAsInteger("Link", c.id());
    EXPECT_EQ(head.asFloat("Total"), 6);
    EXPECT_EQ(other.asFloat("Total"), 7);
    EXPECT_EQ(head.asFloat("Linked"), 0);

    Recorder recorder;
    const WLXExprEvaluator evaluator = head.registerExpr("Total");
    evaluator.attathRefreshValueEvent(&recorder);
    // Neither write touches what Total took: c belongs to the other head, and b, being of kind 2,
    // was looked at but not summed.
    c.setAsFloat("Price", 8);
    b.setAsFloat("Price", 2);
    EXPECT_EQ(recorder.take(), QStringList{});
    a.setAsFloat("Price", 4);
    EXPECT_EQ(recorder.take(), QStringList{"refresh"});
    EXPECT_EQ(head.asFloat("Total"), 8);

    // Now b is taken as well, with 5*2 on top of 8.
    b.setAsInteger("Kind", 1);
    EXPECT_EQ(head.asFloat("Total"), 18);
    EXPECT_EQ(head.asFloat("Linked"), 0);
    // A change in a row reached through the link: a passes the condition now, and its Usage of 2
    // is summed.
    c.setAsInteger("Kind", 2);
    EXPECT_EQ(head.asFloat("Linked"), 2);
    // c joins head 1, but has no link and is of kind 2, so it adds to neither sum there.
    c.setAsInteger("Head", 1);
    EXPECT_EQ(head.asFloat("Linked"), 2);
    EXPECT_EQ(other.asFloat("Total"), 0);
    b.setAsInteger("Head", 2);
    EXPECT_EQ(head.asFloat("Total"), 8);
    EXPECT_EQ(other.asFloat("Total"), 10);

    model.beginTransaction();
    a.Delete();
    // Sorting inside the transaction also changes the row order, which the rollback has to restore
    // along with the deleted row.
    lines.sort("Usage");
    EXPECT_EQ(head.asFloat("Total"), 0);
    EXPECT_EQ(head.asFloat("Linked"), 0);
    model.rollback();
    EXPECT_EQ(head.asFloat("Total"), 8);
    EXPECT_EQ(head.asFloat("Linked"), 2);
}

// A field that is only ever calculated keeps no entered value in its rows; fields added later, of either kind, must
// find the values of those before them where they were, and a copy must read back the same.
TEST(ValueSlots, FieldsAddedAmongCalculatedOnesKeepEveryValueInPlace)
{
    const WLXModel model = WLXModel::create();
    const WLXTable lines = model.addTable("Line", {"A: float", "Twice: float = A * 2", "Note: text"});
    const WLXRecord line = lines.appendNew({{"A", 3}, {"Note", "墙"}});
    EXPECT_THROW(line.setAsFloat("Twice", 1), WLXException);

    lines.tableSchema().addField("Thrice: float = A * 3");
    lines.tableSchema().addField("Kind: text default 'x'");
    // Filled from its formula until a value is entered, so unlike Twice and Thrice it needs a
    // place for one.
    lines.tableSchema().addField("Share: float ?= Twice / 2");
    EXPECT_EQ(line.asFloat("A"), 3);
    EXPECT_EQ(line.asString("Note"), "墙");
    EXPECT_EQ(line.asFloat("Twice") + line.asFloat("Thrice"), 15);
    EXPECT_EQ(line.asString("Kind"), "x");
    EXPECT_EQ(line.asFloat("Share"), 3);
    line.setAsFloat("Share", 9);
    line.setAsString("Kind", "y");
    // Thrice follows to 12, but Share keeps the entered 9 where its formula would give 4.
    line.setAsFloat("A", 4);
    EXPECT_EQ(line.asFloat("Thrice"), 12);
    EXPECT_EQ(line.asFloat("Share"), 9);

    const WLXModel copy = WLXModelPersistent::clone(model);
    EXPECT_EQ(snapshot(copy), snapshot(model));
    EXPECT_EQ(copy.table("Line")[0].asString("Kind"), "y");
}

// What a sum's conditions read of a key's rows may be calculated, pinned and released, or go with the last row of the
// key and come back with a new one: each must reach the sum.
TEST(BucketReads, ASumHearsOfCalculatedPinnedAndRefilledConditions)
{
    const WLXModel model = WLXModel::create();
    const WLXTable lines =
        model.addTable("Line", {"Head: int", "Usage: float", "Share: float = Usage * 2", "Floor: float ?= Usage * 10"});
    const WLXTable heads = model.addTable("Head", {"Big: float = Sum(Line.Usage[Head = ?HeadID and Share > 1])",
                                                   "High: float = Sum(Line.Usage[Head = ?HeadID and Floor > 5])"});
    const WLXRecord head = heads.appendNew({});
    // Share is 2 and Floor 10, so this row passes both conditions; the next one, with 0.5 and 2.5,
    // passes neither until its Usage rises to 0.75.
    const WLXRecord a = lines.appendNew({{"Head", 1}, {"Usage", 1}});
    const WLXRecord b = lines.appendNew({{"Head", 1}, {"Usage", 0.25}});
    EXPECT_EQ(head.asFloat("Big"), 1);
    EXPECT_EQ(head.asFloat("High"), 1);

    b.setAsFloat("Usage", 0.75);
    EXPECT_EQ(head.asFloat("Big"), 1.75);
    EXPECT_EQ(head.asFloat("High"), 1.75);
    // An entered 0 overrides the calculated 10 and takes the row out of High; null brings the
    // formula back.
    a.setAsFloat("Floor", 0);
    EXPECT_EQ(head.asFloat("High"), 0.75);
    a.setIsNull("Floor");
    EXPECT_EQ(head.asFloat("High"), 1.75);

    a.Delete();
    b.Delete();
    EXPECT_EQ(head.asFloat("Big"), 0);
    // The key had no rows left when the sum was last read, so the sum must also hear of the first
    // row to arrive.
    const WLXRecord c = lines.appendNew({{"Head", 1}, {"Usage", 3}});
    EXPECT_EQ(head.asFloat("Big"), 3);
    c.setAsFloat("Usage", 0.1);
    EXPECT_EQ(head.asFloat("Big"), 0);
    // The deleted row still calculates from its own Usage of 1.
    EXPECT_EQ(a.asFloat("Share"), 2);
}

TEST(Copies, APriceKeptAsAPairArrivesAsTheOneFieldThatIsWorkedOutUnlessSet)
{
    const WLXTable pairs = WLXModel::create().addTable(
        "Resource", {"Rate: float", "_PreTax: float", "PreTax: float writes _PreTax = Coalesce(_PreTax, Rate * 0.9)"});
    // No price entered, so PreTax reads 90 by the formula; the next row has 80 entered instead.
    pairs.appendNew({{"Rate", 100}});
    pairs.appendNew({{"Rate", 100}, {"_PreTax", 80}});
    const WLXTable single =
        WLXModel::create().addTable("Resource", {"Rate: float", "PreTax: float alias _PreTax ?= Rate * 0.9"});
    single.appendFrom(pairs.records());
    EXPECT_TRUE(single[0].field("PreTax").dataIsNull()) << "a derived price stays derived";
    // Had the copy stored the derived 90 as a value, it would stay there; as a formula it follows
    // to 200*0.9.
    single[0].setAsFloat("Rate", 200);
    EXPECT_DOUBLE_EQ(single[0].asFloat("PreTax"), 180);
    EXPECT_DOUBLE_EQ(single[1].asFloat("_PreTax"), 80) << "an entered one stays entered, under either name";

    const WLXTable back = WLXModel::create().addTable(
        "Resource", {"Rate: float", "_PreTax: float", "PreTax: float writes _PreTax = Coalesce(_PreTax, Rate * 0.9)"});
    back.appendFrom(single.records());
    // The way back must not enter the derived 180 as a price either, while the entered 80 returns
    // to the field that holds it.
    EXPECT_TRUE(back[0].isNull("_PreTax"));
    EXPECT_DOUBLE_EQ(back[1].asFloat("PreTax"), 80);
}
