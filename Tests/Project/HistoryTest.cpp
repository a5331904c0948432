/*
 * Exercises undo and redo across a bid and two of its unit projects. The fixture switches history
 * on before a test edits anything, and each test compares text snapshots of the models around its
 * steps. Edits made while an Action lives form one step under its name, while an edit outside one
 * becomes a step of its own.
 */
#include "Tests/Support/TestProject.h"

namespace {

struct BidHistory : testing::Test
{
    BidHistory() { p.bid->keepHistory(); }

    // Must stay the first member: history, first and second are initialised from it in declaration
    // order.
    TestProject p{"2018"};
    KPFHistory& history = p.bid->history();
    WLXModel first = p.bid->jobs().at(0)->model();
    WLXModel second = p.bid->jobs().at(1)->model();

    std::vector<std::string> states() const { return {snapshot(p.bid->model()), snapshot(first), snapshot(second)}; }
    void raiseQuantities()
    {
        for (const WLXModel& job : {first, second})
            job.table(ptnFBFXBQItem)[0].setAsFloat(pfnQuantity, 500);
    }
};

} // namespace

TEST_F(BidHistory, OneActionOverSeveralProjectsIsOneStep)
{
    const std::vector<std::string> before = states();
    const double total = p.bid->total();
    {
        const KPFHistory::Action action("调整工程量");
        raiseQuantities();
        p.bid->rootNode().setAsString(pfnNodeName, "改名");
    }
    first.table(ptnFBFXBQItem)[0].setAsFloat(pfnQuantity, 600);
    const std::vector<std::string> after = states();
    ASSERT_NE(p.bid->total(), total);
    EXPECT_EQ(history.undoName(), "") << "an edit outside any action keeps its update's name";

    // Two steps are stacked here. The first undo takes back only the 600, which uncovers the named
    // step; the second restores both unit projects and the bid's node name together.
    history.undo();
    EXPECT_EQ(history.undoName(), "调整工程量");
    history.undo();
    EXPECT_EQ(states(), before);
    EXPECT_EQ(p.bid->total(), total);
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(p.bid->isModified());

    history.redo();
    history.redo();
    EXPECT_EQ(states(), after);
    EXPECT_FALSE(history.canRedo());
}

TEST_F(BidHistory, AStepThatAProjectCanNoLongerTakeBackIsRefusedWhole)
{
    {
        const KPFHistory::Action action("调整工程量");
        raiseQuantities();
    }
    const std::vector<std::string> raised = states();
    // A change that the project cannot undo by itself; the other project, undone first, is put back.
    first.defineMacro("无关", "1");
    EXPECT_THAT(failureOf([&] { history.undo(); }), Mentions("“调整工程量”已无法撤销"));
    // Index 2 is the second unit project, following the order in states().
    EXPECT_EQ(snapshot(second), raised[2]);
    EXPECT_FALSE(history.canUndo());

    const double quantity = first.table(ptnFBFXBQItem)[0].asFloat(pfnQuantity);
    {
        const KPFHistory::Action action("调整工程量");
        first.table(ptnFBFXBQItem)[0].setAsFloat(pfnQuantity, 7);
    }
    // Deleting a unit project is a step of its own, taken back before the edit under it.
    p.bid->removeUnitProject(p.bid->jobs().at(1)->bidNode());
    EXPECT_EQ(p.bid->jobs().size(), 1u);
    history.undo();
    ASSERT_EQ(p.bid->jobs().size(), 2u);
    EXPECT_EQ(snapshot(second), raised[2]);
    history.undo();
    EXPECT_EQ(first.table(ptnFBFXBQItem)[0].asFloat(pfnQuantity), quantity);
}
