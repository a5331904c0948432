// The bid's tree: unit projects move up, down and into another building, and copying or deleting one is undone like
// any other edit.
#include "Host/Features/Job/KPFBidStructureService.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Workbench/Tour/KPFTour.h"

#include <QListWidget>

namespace {

// Searches the unit projects in the bid's order and returns the first with exactly this name, so a
// duplicate name gives the earlier one. A missing name throws, which lets callers use the
// reference without a check.
IKPFJobService& unitNamed(KPFTour& tour, const QString& name)
{
    for (IKPFJobService* job : tour.bid().jobs()) {
        if (job->bidNode().asString(pfnNodeName) == name)
            return *job;
    }
    throw KPFException("the bid has no unit project " + name);
}

// The front of the job list stands for the top of the tree, so the reordering steps can check the
// order by one name.
QString firstUnit(KPFTour& tour)
{
    return tour.bid().jobs().front()->bidNode().asString(pfnNodeName);
}

// The first three steps form one chain: two of them make three edits and the third takes all three
// back. The copying steps then start from the sample's own tree, so adding an edit to the chain
// means adding an undo as well.
void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("Move the decoration above the building works", [&] {
        tour.window().bidWindow()->showJob(unitNamed(tour, "装饰装修工程"));
        tour.press("上移");
        KPFTour::require(firstUnit(tour) == "装饰装修工程", "the decoration comes first");
    });
    tour.step("Add a building and move the decoration into it", [&] {
        tour.press("新建单项工程");
        // Adding the building may change what is current, so the decoration is shown again; the
        // move acts on the unit project shown.
        tour.window().bidWindow()->showJob(unitNamed(tour, "装饰装修工程"));
        tour.prompt().willRun([&](QDialog& dialog) {
            dialog.findChild<QListWidget*>()->setCurrentRow(0);
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("移到单项工程");
        // The parent is followed from the node's parent id, so the check reads the stored tree and
        // not what the screen displays.
        const WLXRecord parent = unitNamed(tour, "装饰装修工程").bidNode().masterRecord(pfnPID);
        KPFTour::require(parent.asString(pfnNodeName) == "新建单项工程", "the decoration is in the new building");
    });
    tour.step("Undo the move and the reordering: the sample's tree is back", [&] {
        // One undo for each edit so far, the latest first: the move into the new building, the
        // adding of that building, and the move upwards.
        tour.press("撤销");
        tour.press("撤销");
        tour.press("撤销");
        const WLXRecord parent = unitNamed(tour, "装饰装修工程").bidNode().masterRecord(pfnPID);
        KPFTour::require(parent.asString(pfnNodeName) == "服务楼" && firstUnit(tour) == "建筑工程",
                         "both unit projects in 服务楼, the building works first");
    });
    // Taken between the steps, once the tree is restored, so that it is the level both for the
    // undone copy and for the redone one.
    const double total = tour.total();
    tour.step("Copy the building works, undo the copy and redo it: the total follows", [&] {
        tour.window().bidWindow()->showJob(unitNamed(tour, "建筑工程"));
        const double building = unitNamed(tour, "建筑工程").total();
        tour.press("复制单位工程");
        tour.press("撤销");
        KPFTour::require(tour.bid().jobs().size() == 2 && qAbs(tour.total() - total) < 0.005, "the copy is gone");
        tour.press("恢复");
        // With the copy back, the bid must exceed the earlier total by the price of the building
        // works alone.
        KPFTour::require(tour.bid().jobs().size() == 3 && qAbs(tour.total() - total - building) < 0.01,
                         "the copy is back with its price");
    });
    tour.step("Copy a building that stands inside another: the BQ bid puts the copy at the top of the project", [&] {
        const WLXRecord house = unitNamed(tour, "建筑工程").bidNode().masterRecord(pfnPID);
        const WLXRecord annex = tour.bid().addBuilding("附楼");
        // The new building is put inside the existing one by writing its parent id. With the
        // decoration moved into it, the tree reads 服务楼, then 附楼, then the decoration.
        annex.setValue(pfnPID, house.id());
        tour.bid().service<IKPFBidStructureService>().moveNode(unitNamed(tour, "装饰装修工程").bidNode(), annex);
        tour.window().bidWindow()->showJob(unitNamed(tour, "装饰装修工程"));
        tour.press("复制单项工程");
        const WLXRecord copy = tour.bid().model().table(ptnBidNode).locate(pfnNodeName, "附楼(复制)");
        // The original's parent is the outer building, so a copy that merely kept its parent id
        // would fail here; the root's id is required instead.
        KPFTour::require(copy && copy.asInteger(pfnPID) == tour.bid().rootNode().id(),
                         "the copy stands directly below the project");
    });
}

const KPFTour::Chapter chapter(8, walk);

} // namespace
