#include "Tests/Engine/Shop.h"

#include <random>

namespace {

struct History : Shop
{
    History() { model.keepHistory(); }

    /// Runs the work as one user step.
    template<class Work>
    void step(Work&& work)
    {
        WLXUpdateGuard update(model);
        work();
        update.commit();
    }
};

struct Counter : WLXAfterUpdateFieldImpl, WLXModelObserver
{
    void afterUpdateField(WLXField& field, bool) override
    {
        ++triggers;
        // Keeps a second resource's rate at twice the first's, as a project's trigger would.
        if (field.record().asString("Code") == "A1")
            field.record().table()[1].setAsFloat("Rate", field.asFloat() * 2);
    }
    void modelChanged() override { ++news; }

    int triggers = 0;
    int news = 0;
};

} // namespace

TEST_F(History, EveryKindOfChangeIsUndoneAndRedoneStepByStep)
{
    std::mt19937 random(11);
    const auto below = [&](int limit) { return int(random() % unsigned(std::max(limit, 1))); };
    const auto anyOf = [&](const WLXTable& table) {
        return table.recordCount() ? table[below(table.recordCount())] : table.appendNew({});
    };
    const std::function<void()> edits[] = {
        [&] {
            const WLXRecord detail = details.newRecord();
            detail.setAsInteger("ItemID", anyOf(items).id());
            detail.setAsInteger("ResID", anyOf(resources).id());
            detail.setAsFloat("Usage", below(100) / 7.0);
            details.insert(below(details.recordCount() + 1), detail);
        },
        [&] {
            items.appendNew({{"PID", below(2) ? WLXValue(anyOf(items).id()) : WLXValue()}});
        },
        [&] {
            anyOf(below(2) ? items : below(2) ? resources : details).Delete();
        },
        [&] { anyOf(resources).setAsFloat("Rate", below(90)); },
        [&] { anyOf(items).setValue("Band", below(2) ? WLXValue(below(5)) : WLXValue()); },
        [&] { anyOf(items).setExpression("Quantity", below(2) ? "Band+1" : "Rate/3"); },
        [&] { details.move(anyOf(details).recNo(), below(details.recordCount())); },
        [&] { details.sort(below(2) ? "Cost" : "ResID;Usage"); },
        [&] { details.tableSchema().findFieldSchema("Cost").setExpression(below(2) ? "Usage" : "Usage*~ResID.Rate"); },
        [&] { model.defineMacro("合计", below(2) ? "Sum(A:Item.Amount)" : "Sum(A:Item.Rate)"); },
        [&] {
            if (below(4) == 0)
                details.clear();
        },
        // Nested updates, one of them cancelled: only what was kept belongs to the step.
        [&] {
            anyOf(resources).setAsFloat("Rate", below(90));
            WLXUpdateGuard cancelled(model);
            details.clear();
        },
        [&] {
            model.beginUpdate();
            anyOf(items).setExpression("Quantity", "2");
            model.endUpdate();
        },
    };

    std::vector<std::pair<std::string, double>> states{{snapshot(model), total()}};
    quint64 stamp = 0;
    for (int count = 0; count < 40; ++count) {
        step([&] {
            for (int edit = below(3) + 1; edit > 0; --edit)
                edits[below(int(std::size(edits)))]();
        });
        // A step that changed nothing is no step.
        if (model.undoStamp() != std::exchange(stamp, model.undoStamp()))
            states.emplace_back(snapshot(model), total());
    }
    ASSERT_GT(states.size(), 30u);

    const auto walk = [&](auto begin, auto end, void (WLXModel::*move)() const) {
        for (auto state = begin; state != end; ++state) {
            (model.*move)();
            ASSERT_EQ(snapshot(model), state->first);
            ASSERT_EQ(total(), state->second);
            ASSERT_EQ(snapshot(WLXModelPersistent::clone(model)), state->first);
        }
    };
    walk(states.rbegin() + 1, states.rend(), &WLXModel::undo);
    EXPECT_FALSE(model.canUndo());
    walk(states.begin() + 1, states.end(), &WLXModel::redo);
    EXPECT_FALSE(model.canRedo());
}

TEST_F(History, TriggerWritesAreUndoneWithTheirCauseAndNoTriggerFires)
{
    Counter counter;
    KPFShareTriggerUtils::attachAfterFieldUpdate(model, "Resource", "Rate", &counter);
    model.addObserver(&counter);
    step([&] {
        model.nameStep("改单价");
        resources[0].setAsFloat("Rate", 20);
    });
    ASSERT_EQ(resources[1].asFloat("Rate"), 40);
    ASSERT_EQ(total(), 20 * 0.5 * 6 + 40 * 2 * 6 + 40 * 4);
    EXPECT_EQ(model.undoName(), "改单价");

    const quint64 stamp = model.undoStamp();
    counter.triggers = counter.news = 0;
    model.undo();
    EXPECT_EQ(counter.triggers, 0);
    EXPECT_EQ(counter.news, 1);
    EXPECT_EQ(resources[0].asFloat("Rate"), 10);
    EXPECT_EQ(resources[1].asFloat("Rate"), 2.5);
    EXPECT_EQ(total(), 70);
    EXPECT_EQ(model.redoStamp(), stamp);
    EXPECT_EQ(model.redoName(), "改单价");

    model.redo();
    EXPECT_EQ(counter.triggers, 0);
    EXPECT_EQ(resources[1].asFloat("Rate"), 40);
    EXPECT_EQ(model.undoStamp(), stamp);
    model.removeObserver(&counter);
}

TEST_F(History, NewStepsDropRedoAndUnloggedChangesDropAll)
{
    step([&] { resources[0].setAsFloat("Rate", 11); });
    step([&] { resources[0].setAsFloat("Rate", 12); });
    model.undo();
    step([&] { resources[1].setAsFloat("Rate", 3); });
    EXPECT_FALSE(model.canRedo());
    model.undo();
    model.undo();
    EXPECT_EQ(resources[0].asFloat("Rate"), 10);
    EXPECT_EQ(resources[1].asFloat("Rate"), 2.5);

    // A rolled-back or empty bracket is no step.
    model.redo();
    {
        const WLXTransactionGuard rolledBack(model), update(model);
        resources[0].setAsFloat("Rate", 99);
    }
    step([] {});
    EXPECT_TRUE(model.canRedo());
    EXPECT_TRUE(model.canUndo());

    // A single write is a step of its own.
    resources[0].setAsFloat("Rate", 13);
    EXPECT_FALSE(model.canRedo());
    model.undo();
    EXPECT_EQ(resources[0].asFloat("Rate"), 11);

    // Nothing is undone past a change made outside any update.
    model.redo();
    model.defineMacro("合计", "Sum(A:Item.Rate)");
    EXPECT_FALSE(model.canUndo());
    EXPECT_FALSE(model.canRedo());
    EXPECT_EQ(resources[0].asFloat("Rate"), 13);
}

TEST_F(History, DepthIsBoundedAndHistoryIsOffUnlessAsked)
{
    model.keepHistory(3);
    for (int rate = 1; rate <= 5; ++rate)
        step([&] { resources[0].setAsFloat("Rate", rate); });
    while (model.canUndo())
        model.undo();
    EXPECT_EQ(resources[0].asFloat("Rate"), 2);

    model.beginUpdate();
    EXPECT_THROW(model.redo(), WLXException);
    model.endUpdate();
    EXPECT_EQ(resources[0].asFloat("Rate"), 2);

    model.keepHistory(0);
    EXPECT_FALSE(model.canRedo());
    const WLXModel other = WLXModelPersistent::clone(model);
    {
        WLXUpdateGuard update(other);
        other.table("Resource")[0].setAsFloat("Rate", 7);
        update.commit();
    }
    EXPECT_FALSE(other.canUndo());
}

TEST_F(History, ListenerHearsEachStepOnceWithItsStamp)
{
    std::vector<quint64> heard;
    model.onStepCommitted([&](quint64 stamp) { heard.push_back(stamp); });
    step([&] { step([&] { resources[0].setAsFloat("Rate", 1); }); });
    step([&] { resources[0].setAsFloat("Rate", 2); });
    model.undo();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_LT(heard[0], heard[1]);
    EXPECT_EQ(model.undoStamp(), heard[0]);
    EXPECT_EQ(model.redoStamp(), heard[1]);
}
