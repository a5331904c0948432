/*
 * Presses the bid window's buttons on a copy of the 2018 sample and checks the order of the unit
 * projects, the bid's total and the undo history after each step. SampleBid opens the copy in a
 * window, and its select() picks the unit project that the next press acts on. The names are read
 * back from the bid's jobs, so a change of order, a copy and a deletion all show in one list.
 * Prices are compared with totals taken before the first press, which is why those are read at the
 * top of a test.
 */
#include "Host/Features/Job/KPFBidStructureService.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Tests/Support/TestProject.h"
#include "Workbench/App/KPFWorkbenchWindow.h"
#include "Workbench/Kit/KPFBuildTree.h"

#include <QListWidget>
#include <QTableWidget>

namespace {

// Names come in the order of bid.jobs() with duplicates kept, so comparing the list checks order
// and number at once.
QStringList unitNames(const IKPFBidService& bid)
{
    QStringList names;
    for (const IKPFJobService* job : bid.jobs())
        names << job->bidNode().asString(pfnNodeName);
    return names;
}

// Takes the first job of that name: where two units share one, as after an import, the later one
// is out of its reach. An unknown name throws, so callers need no null check.
IKPFJobService& unitNamed(const IKPFBidService& bid, const QString& name)
{
    for (IKPFJobService* job : bid.jobs()) {
        if (job->bidNode().asString(pfnNodeName) == name)
            return *job;
    }
    throw KPFException("no unit project " + name);
}

// Declared after the TestProject in each test, so the window is destroyed before the application
// that it refers to.
struct SampleBid
{
    explicit SampleBid(TestProject& p) : window(p.application)
    {
        window.show();
        // An ASSERT returns from its function, which a constructor does not allow, so a failed
        // opening throws and ends the test.
        if (!window.openCopyOf(KPFBuildTree::samplePath("2018")))
            throw KPFException("the sample does not open");
    }
    IKPFBidService& bid() const { return *window.bid(); }
    void select(const QString& unit) { window.bidWindow()->showJob(unitNamed(bid(), unit)); }

    KPFWorkbenchWindow window;
};

constexpr char kBuilding[] = "建筑工程";
constexpr char kDecoration[] = "装饰装修工程";

} // namespace

TEST(BidTree, MovesAmongSiblingsAndIntoAnotherBuildingAreStepsOfUndo)
{
    TestProject p{"2018"};
    SampleBid sample(p);
    IKPFBidService& bid = sample.bid();
    ASSERT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration}));
    const double total = bid.total();

    sample.select(kDecoration);
    press(sample.window, "上移");
    EXPECT_EQ(unitNames(bid), QStringList({kDecoration, kBuilding}));
    // Decoration is already first, so this press must change nothing.
    press(sample.window, "上移");
    EXPECT_EQ(unitNames(bid), QStringList({kDecoration, kBuilding})) << "the first stays first";
    EXPECT_EQ(bid.history().undoName(), "上移");
    // One undo restores the starting order, which shows that the second press left no empty step
    // on top of the real move.
    ASSERT_TRUE(sample.window.undo());
    EXPECT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration}));
    ASSERT_TRUE(sample.window.redo());
    EXPECT_EQ(unitNames(bid), QStringList({kDecoration, kBuilding}));
    press(sample.window, "下移");
    EXPECT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration}));
    press(sample.window, "下移");
    EXPECT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration})) << "the last stays last";

    press(sample.window, "新建单项工程");
    // The new building is found by its default name, which is the same text as the button's.
    const WLXRecord annex = bid.model().table(ptnBidNode).locate(pfnNodeName, "新建单项工程");
    ASSERT_TRUE(annex);
    const WLXRecord decoration = unitNamed(bid, kDecoration).bidNode();
    // The parent's ID is what a move changes; it is kept here to check both the undo and the
    // refused move at the end.
    const int before = decoration.asInteger(pfnPID);
    sample.select(kDecoration);
    // The script has to be set before the press that opens the dialog.
    p.prompt.willRun([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        // A failed ASSERT in here leaves the lambda, not the test.
        ASSERT_EQ(list->count(), 1) << "only the other building";
        list->setCurrentRow(0);
        press(dialog, "确定");
    });
    press(sample.window, "移到单项工程");
    EXPECT_EQ(decoration.asInteger(pfnPID), annex.id());
    EXPECT_DOUBLE_EQ(bid.total(), total) << "a move changes no price";
    sample.window.undo();
    EXPECT_EQ(decoration.asInteger(pfnPID), before);

    // The 2018 BQ rules keep unit projects inside buildings.
    auto& structure = bid.service<IKPFBidStructureService>();
    // The refusal must come before the parent is changed, hence the second look at pfnPID.
    EXPECT_THROW(structure.moveNode(decoration, bid.rootNode()), KPFException);
    EXPECT_EQ(decoration.asInteger(pfnPID), before);
}

TEST(BidTree, CopyingAndDeletingAUnitProjectCanBeUndoneAndRedone)
{
    TestProject p{"2018"};
    SampleBid sample(p);
    IKPFBidService& bid = sample.bid();
    const double total = bid.total();
    const double building = unitNamed(bid, kBuilding).total();
    // A building that cost nothing would let the totals below agree even if the copy were not
    // counted.
    ASSERT_GT(building, 0);

    sample.select(kBuilding);
    press(sample.window, "复制单位工程");
    const QString copyName = QString(kBuilding) + "(复制)";
    // The copy goes to the end, after the decoration unit, not next to its source.
    ASSERT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration, copyName}));
    // Sums of doubles may differ in their last digits, so totals are compared to within 0.01.
    EXPECT_NEAR(bid.total(), total + building, 0.01);
    EXPECT_EQ(bid.history().undoName(), "复制单位工程");

    ASSERT_TRUE(sample.window.undo());
    EXPECT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration}));
    EXPECT_NEAR(bid.total(), total, 0.01);
    ASSERT_TRUE(sample.window.redo());
    EXPECT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration, copyName}));
    EXPECT_NEAR(bid.total(), total + building, 0.01);

    // An edit of the copy, then its deletion: undo brings the copy back as it was edited, and then the edit goes.
    IKPFJobService& copy = unitNamed(bid, copyName);
    const WLXRecord item = copy.model().table(ptnFBFXBQItem).first();
    const double quantity = item.asFloat(pfnQuantity);
    {
        // The scope ends the edit's step before the deletion starts another, leaving three to
        // undo: copy, edit, delete.
        const KPFHistory::Action edit("修改工程量");
        item.setValue(pfnQuantityExpr, quantity * 2);
    }
    const double edited = bid.total();
    sample.select(copyName);
    press(sample.window, "删除单位工程");
    EXPECT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration}));
    EXPECT_NEAR(bid.total(), total, 0.01);
    ASSERT_TRUE(sample.window.undo());
    EXPECT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration, copyName}));
    EXPECT_NEAR(bid.total(), edited, 0.01);
    ASSERT_TRUE(sample.window.undo());
    // The record was fetched before the deletion and must be readable again once undo has brought
    // its unit project back.
    EXPECT_DOUBLE_EQ(item.asFloat(pfnQuantity), quantity);
    EXPECT_NEAR(bid.total(), total + building, 0.01);

    // What is saved is what the tree shows.
    const QTemporaryDir folder;
    // Third undo, after the deletion's and the edit's: it takes away the copy itself, so the file
    // must hold the two original units.
    sample.window.undo();
    bid.save(folder.filePath("撤销后.kpf"));
    const std::unique_ptr<IKPFBidService> reopened = IKPFBidService::open(p.application, folder.filePath("撤销后.kpf"));
    EXPECT_EQ(unitNames(*reopened), QStringList({kBuilding, kDecoration}));
}

TEST(BidTree, AUnitProjectFromTheWizardComesAndGoesAsOneStep)
{
    TestProject p{"2018"};
    SampleBid sample(p);
    IKPFBidService& bid = sample.bid();
    const double total = bid.total();
    sample.select(kBuilding);
    p.prompt.willRun([](QDialog& dialog) {
        dialog.findChild<QTableWidget*>()->item(0, 0)->setText("附属用房");
        press(dialog, "完成");
    });
    press(sample.window, "新建单位工程");
    ASSERT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration, "附属用房"}));
    // Counted before the undo, so that redo can be checked to bring back every measure and not
    // just an empty unit project.
    const int measures = unitNamed(bid, "附属用房").model().table(ptnCSXMMeasureItem).recordCount();
    ASSERT_GT(measures, 0) << "the wizard fills in the trade's measures";
    EXPECT_EQ(bid.history().undoName(), "新建单位工程");

    ASSERT_TRUE(sample.window.undo());
    EXPECT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration}));
    EXPECT_NEAR(bid.total(), total, 0.01);
    // The wizard's press was the first change to this bid, so a single undo must leave the history
    // empty.
    EXPECT_FALSE(bid.history().canUndo()) << "one step, however much the wizard filled in";
    ASSERT_TRUE(sample.window.redo());
    EXPECT_EQ(unitNamed(bid, "附属用房").model().table(ptnCSXMMeasureItem).recordCount(), measures);
    EXPECT_NEAR(bid.total(), total, 0.01) << "a unit project without BQ items adds nothing";
}

TEST(BidTree, ABuildingOfABQBidIsCopiedToTheTopOfTheProject)
{
    TestProject p{"2018"};
    SampleBid sample(p);
    IKPFBidService& bid = sample.bid();
    // The building is reached as the parent of a unit project inside it.
    const WLXRecord house = unitNamed(bid, kBuilding).bidNode().masterRecord(pfnPID);
    // A building inside a building, as an older file may hold it.
    const WLXRecord annex = bid.addBuilding("附楼");
    annex.setValue(pfnPID, house.id());
    bid.service<IKPFBidStructureService>().moveNode(unitNamed(bid, kDecoration).bidNode(), annex);

    // The button copies the building that holds the selected unit project, here the annex.
    sample.select(kDecoration);
    press(sample.window, "复制单项工程");
    const WLXRecord copy = bid.model().table(ptnBidNode).locate(pfnNodeName, "附楼(复制)");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy.asInteger(pfnPID), bid.rootNode().id()) << "not beside the annex, inside the house";
    // The copied building brings its unit project along under an unchanged name, so decoration is
    // listed twice.
    EXPECT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration, kDecoration}));
    ASSERT_TRUE(sample.window.undo());
    EXPECT_FALSE(bid.model().table(ptnBidNode).locate(pfnNodeName, "附楼(复制)"));
    EXPECT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration}));

    // A bid priced by norms keeps the copy beside the building it copies.
    bid.model().table(ptnProjectValues).first().setValue(pfnEstiType, int(KPFEstiType::Norm));
    // The first copy was undone, so the name looked up below can match the new copy alone.
    sample.select(kDecoration);
    press(sample.window, "复制单项工程");
    const WLXRecord beside = bid.model().table(ptnBidNode).locate(pfnNodeName, "附楼(复制)");
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside.asInteger(pfnPID), house.id());
}

TEST(BidTree, UnitProjectsImportedFromAnotherBidComeAndGoAsOneStep)
{
    TestProject p{"2018"};
    SampleBid sample(p);
    IKPFBidService& bid = sample.bid();
    const double total = bid.total();
    sample.select(kBuilding);
    p.prompt.willChooseFile(KPFBuildTree::samplePath("2018"));
    press(sample.window, "导入单位工程");
    // Imported units are appended under their own names, without the suffix that a copy gets.
    const QStringList imported({kBuilding, kDecoration, kBuilding, kDecoration});
    ASSERT_EQ(unitNames(bid), imported);
    EXPECT_NEAR(bid.total(), 2 * total, 0.01) << "the other bid is the same sample";
    EXPECT_EQ(bid.history().undoName(), "导入单位工程");

    ASSERT_TRUE(sample.window.undo());
    EXPECT_EQ(unitNames(bid), QStringList({kBuilding, kDecoration}));
    EXPECT_NEAR(bid.total(), total, 0.01);
    ASSERT_TRUE(sample.window.redo());
    EXPECT_EQ(unitNames(bid), imported);
    EXPECT_NEAR(bid.total(), 2 * total, 0.01);
}
