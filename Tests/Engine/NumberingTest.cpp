/*
 * Applies 800 random steps to three models, the fixture's own and two clones, and checks every
 * living view and expression after each step. A view must list the same rows as a record list made
 * afresh with its filter. An expression must have told its listener if a fresh evaluation differs
 * from the last one noted. Expressions are compared only while their model has no transaction
 * open, views at every step.
 */
#include "Host/Engine/WLXView.h"
#include "Tests/Engine/Shop.h"

#include <random>

namespace {

struct Heard : WLXEvaluatorRefreshValueImpl
{
    void onEvaluatorRefreshValue() override { ++count; }
    int count = 0;
};

} // namespace

// Views, watches and registered expressions come and go in several models at once, between edits in brackets:
// each still tells what the model holds now, and hears of what it read.
TEST_F(Shop, ViewsAndExpressionsThatComeAndGoStayCurrent)
{
    // The fixed seed repeats the same numbers on each run, so the step printed by a failure can be
    // reached again.
    std::mt19937 random(11);
    // A limit of 0 is raised to 1, which avoids a division by zero and yields 0.
    const auto below = [&](int limit) { return int(random() % unsigned(std::max(limit, 1))); };
    const QString filters[] = {"not Off", "~ResID.Code = 'A1'", "Cost > 5", "Usage < 1", "ItemID = 1"};
    const QString texts[] = {"Sum(A:Detail.Cost[ItemID = ?ItemID])", "Amount + Rate", "Resource.Rate[Code = 'B2']",
                             "合计"};

    // A look keeps its own model handle, so it goes on being checked after its model has been
    // replaced in the list.
    struct Look
    {
        WLXModel model;
        WLXView view;
        WLXRecord record;
        QString text;
        WLXExprEvaluator evaluator;
        // On the heap because the evaluator is given its address, which must not change when the
        // vector moves its looks.
        std::unique_ptr<Heard> heard;
        double lastValue = 0;
    };
    std::vector<WLXModel> models{model, WLXModelPersistent::clone(model), WLXModelPersistent::clone(model)};
    std::vector<Look> looks;
    std::vector<int> depth(models.size(), 0);

    for (int step = 0; step < 800; ++step) {
        const size_t which = size_t(below(int(models.size())));
        const WLXModel& target = models[which];
        const WLXTable ds = target.table("A:Detail");
        const WLXTable is = target.table("A:Item");
        const WLXTable rs = target.table("Resource");
        const int choice = below(12);
        if (choice == 0 && looks.size() < 12) {
            Look look{target, ds.createView(filters[below(5)]), {}, {}, {}, std::make_unique<Heard>()};
            // Without items the look has only its view; its evaluator stays empty and is skipped
            // by the check below.
            if (is.recordCount()) {
                look.record = is[below(is.recordCount())];
                look.text = texts[below(4)];
                look.evaluator = look.record.registerExpr(look.text);
                look.evaluator.attathRefreshValueEvent(look.heard.get());
                look.lastValue = look.evaluator.value().asFloat();
            }
            looks.push_back(std::move(look));
        } else if (choice == 1 && !looks.empty()) {
            looks.erase(looks.begin() + below(int(looks.size())));
        } else if (choice == 2 && depth[which] < 3) {
            ++depth[which];
            target.beginTransaction();
        } else if (choice == 3 && depth[which] > 0) {
            --depth[which];
            below(2) ? target.rollback() : target.endTransaction();
        } else if (choice == 4) {
            if (ds.recordCount())
                ds[below(ds.recordCount())].Delete();
        } else if (choice == 5) {
            // Usages are eighths from 0 to 2.375, which a double holds exactly.
            ds.appendNew({{"ItemID", is.recordCount() ? is[below(is.recordCount())].id() : 1},
                          {"ResID", 1 + below(3)},
                          {"Usage", below(20) / 8.0}});
        } else if (choice == 6) {
            rs[below(rs.recordCount())].setAsFloat("Rate", below(30));
        } else if (choice == 7 && ds.recordCount()) {
            ds[below(ds.recordCount())].setAsBoolean("Off", below(2));
        } else if (choice == 8 && ds.recordCount() > 1) {
            ds.move(below(ds.recordCount()), below(ds.recordCount()));
        } else if (choice == 9) {
            is.appendNew({{"PID", is.recordCount() ? WLXValue(is[0].id()) : WLXValue()}});
        } else if (choice == 10 && below(5) == 0) {
            ds.clear();
        } else if (choice == 11 && below(3) == 0) {
            // Open transactions are rolled back first, so the clone starts with a depth of 0, as
            // does the model it replaces.
            for (; depth[which] > 0; --depth[which])
                target.rollback();
            models[which] = WLXModelPersistent::clone(target);
        }

        for (Look& look : looks) {
            const WLXTable table = look.view.table();
            ASSERT_EQ(valuesOf(look.view.records(), "DetailID"),
                      valuesOf(table.createRecordList(look.view.filter()), "DetailID"))
                << step;
            const auto open = std::find(models.begin(), models.end(), look.model);
            // A model no longer in the list had its transactions closed when it was replaced, so
            // it counts as settled.
            const bool isSettled = open == models.end() || depth[size_t(open - models.begin())] == 0;
            if (look.evaluator && isSettled) {
                // Told when its value changed; being told when it did not is allowed.
                const double now = look.record.evaluate(look.text).asFloat();
                if (now != look.lastValue) {
                    ASSERT_GT(look.heard->count, 0) << step << look.text.toStdString();
                }
                // Reset only here, so refreshes heard during a transaction still count at the
                // first comparison after it.
                look.heard->count = 0;
                look.lastValue = now;
            }
        }
    }
    for (size_t i = 0; i < models.size(); ++i) {
        while (depth[i]-- > 0)
            models[i].rollback();
    }
}
