// The resources of a whole bid: one summary over its unit projects, whose edits reach each of them.
#include "Host/Features/Job/KPFBidStructureService.h"
#include "Host/Features/Resources/KPFBidResourceService.h"
#include "Host/Screens/Bid/KPFBidResourceWindow.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/Resources/KPFMaterialPages.h"
#include "Workbench/Tour/KPFTour.h"

#include <QLineEdit>
#include <QTableWidget>

namespace {

using URL = KPFBidFrameURLUtils;

// The code of the material that the building uses and the decoration does not, which is what lets
// a step tell the two unit projects apart.
constexpr char kCement[] = "0401A13B52BT";

// Reads the price from the unit project's own resource table. After an edit in the bid's summary
// this shows whether the edit reached the unit project, which the summary row alone could not.
double priceIn(const IKPFJobService& job)
{
    return job.model().table(ptnResource).locate(pfnCode, kCement).asFloat(pfnMarketPreTaxRate);
}

// The steps run on one bid and build on each other: a price is raised, the edit is undone, then a
// factor is applied and a supply type refused. The references to the two unit projects are held
// throughout, which suits these steps because they edit resources and neither add nor remove a
// unit project.
void walk(KPFTour& tour)
{
    tour.openSample("2018");
    IKPFJobService& building = *tour.bid().jobs().at(0);
    IKPFJobService& decoration = *tour.bid().jobs().at(1);
    // Both totals are taken before any edit, since they serve twice: as the level that the raised
    // price must exceed, and as the state that undo must restore.
    const double buildingTotal = building.total(), decorationTotal = decoration.total();
    const auto summary = [&] {
        return KPFGridDriver::at(tour.window().bidWindow()->showResources(), URL::bidResSumGridFrameURL());
    };

    tour.step("Open the bid's resources: labour used by both unit projects is one row with two unit projects", [&] {
        KPFGridDriver grid = summary();
        const WLXRecord labour = tour.bid().model().table(ptnResource).locate(pfnCode, "0001A01B01BC");
        // The detail grid lists the sources of the row selected in the summary, so the labour row
        // is selected before the details are counted.
        grid.select(grid.row(labour));
        KPFGridDriver details =
            KPFGridDriver::at(tour.window().bidWindow()->showResources(), URL::bidResSumSlaveGridFrameURL());
        KPFTour::require(details.rowCount() == 2, "labour comes from both unit projects");
    });
    tour.step("Raise the price of cement in the bid: the building's unit project changes, the decoration's not", [&] {
        KPFGridDriver grid = summary();
        const WLXRecord cement = tour.bid().model().table(ptnResource).locate(pfnCode, kCement);
        grid.type(grid.row(cement), cidMarketPreTaxRate, "0.6");
        KPFTour::require(priceIn(building) == 0.6, "the building uses the new price");
        // The decoration's total is compared exactly because it must not move at all. The sum
        // below allows half a cent, since adding doubles can leave a small remainder.
        KPFTour::require(building.total() > buildingTotal && decoration.total() == decorationTotal,
                         "only the unit project that uses cement changes");
        KPFTour::require(qAbs(tour.bid().total() - building.total() - decoration.total()) < 0.005,
                         "the bid's total is the sum of its unit projects");
    });
    tour.step("Undo: the bid and both unit projects are as before", [&] {
        KPFTour::require(tour.window().undo(), "the edit can be undone");
        // Undo has to bring back the very same figures, so neither total is given a tolerance.
        KPFTour::require(building.total() == buildingTotal && decoration.total() == decorationTotal,
                         "both totals are back");
        summary();
    });
    tour.step("Adjust the first three resources by a factor of 1.1 in every unit project that uses them", [&] {
        KPFGridDriver grid = KPFGridDriver::at(tour.window().bidWindow()->showResources(), URL::bqAdjustBidResSumURL());
        const WLXRecord first = grid.record(0);
        // The price is copied into a number because the record is read again after the adjustment
        // and then gives the new price.
        const double before = first.asFloat(pfnMarketRate);
        grid.selectRange(0, 2, "系数");
        tour.prompt().willRun([&](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText("1.1");
            tour.photograph(dialog);
            ::press(dialog, "确定");
        });
        tour.press("系数调整");
        // The tolerance covers floating-point noise only, so the adjusted price must not be
        // rounded to cents: 12.34 has to become 13.574, not 13.57.
        KPFTour::require(qAbs(first.asFloat(pfnMarketRate) - before * 1.1) < 1e-9, "adjusted by the factor");
    });
    tour.step("A provisional material cannot be supplied by the owner", [&] {
        KPFGridDriver grid = KPFGridDriver::at(tour.window().bidWindow()->showResources(), URL::bqAdjustBidResSumURL());
        const WLXRecord cement = tour.bid().model().table(ptnResource).locate(pfnCode, kCement);
        // The flag is written straight to the record to set up the case. The supply type below is
        // chosen through the grid instead, so that the grid's own check has a chance to refuse it.
        cement.setAsBoolean(pfnIsProvisional, true);
        grid.choose(grid.row(cement), "供货方式", "甲供材料");
        KPFTour::require(tour.prompt().takeMessages() ==
                             QStringList{"该材料已被关联暂估材料，请先取消关联，再设置发包人材料."},
                         "the adjustment grid's own words");
        // The message alone would not prove the refusal, so the stored supply type is read too; 1
        // stands for supply by the contractor.
        KPFTour::require(cement.asInteger(pfnSupplyTypeID) == 1, "the material stays the contractor's");
    });
}

/// The bid's tree: unit projects copied and imported, and the checks that keep it whole.
void walkStructure(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("Copy the building's unit project, then import the unit projects of another bid file", [&] {
        // The bid is saved before the copy is made, so the file holds the two unit projects of the
        // sample. The count checked below follows from this: 2 of the sample, 1 copy and 2
        // imported make 5. Saving after the copy would bring in three.
        tour.bid().save(tour.scratchPath("other.kpf"));
        tour.window().bidWindow()->showJob(*tour.bid().jobs().at(0));
        tour.press("复制单位工程");
        tour.prompt().willChooseFile(tour.scratchPath("other.kpf"));
        tour.press("导入单位工程");
        KPFTour::require(tour.bid().jobs().size() == 5, "a copy and two imported unit projects");
    });
    tour.step("Add a building beside the one of the selected unit project: it opens empty", [&] {
        // The imports may have changed what is shown, so a unit project is shown again before the
        // button that works beside it is pressed.
        tour.window().bidWindow()->showJob(*tour.bid().jobs().at(0));
        const int nodes = tour.bid().model().table(ptnBidNode).recordCount();
        tour.press("新建单项工程");
        KPFTour::require(tour.bid().model().table(ptnBidNode).recordCount() == nodes + 1, "one node more");
    });
    tour.step("A filing e-bid needs a code of its own for each unit project: two coded \"01 \" are refused", [&] {
        const std::vector<IKPFJobService*> units = tour.bid().jobs();
        // The first two unit projects get the same code with a trailing space, and the others "0"
        // with their index: for five units the codes are "01 ", "01 ", "02", "03" and "04". The
        // space must survive, as the expected message quotes it.
        for (size_t index = 0; index < units.size(); ++index)
            units[index]->bidNode().setValue(pfnNodeCode, index < 2 ? QString("01 ") : QString("0%1").arg(index));
        // The property marks the bid as a filing e-bid, the kind this rule applies to, so it is
        // set before the codes are checked.
        tour.bid().setProperty("EBidding", "IsBAEbidding", 1);
        KPFTour::require(!tour.bid().service<IKPFBidStructureService>().checkNodeCodes(), "the codes are refused");
        KPFTour::require(tour.prompt().takeMessages() == QStringList{"单位工程编号【01 】有重复项，请重新设置编号！"},
                         "the repeated code is named");
    });
    tour.step("The last unit project of a bid cannot be deleted", [&] {
        // The 2021 sample takes the place of the bid built up so far because it has a single unit
        // project, the one case in which deletion must be refused.
        tour.openSample("2021");
        tour.press("删除单位工程");
        KPFTour::require(tour.prompt().takeMessages() == QStringList{"项目中至少要保留一个单位工程，不能删除。"},
                         "refused with a message");
        KPFTour::require(tour.bid().jobs().size() == 1, "the bid keeps it");
    });
}

/// The owner's copy of a bid under the 2021 interface lists the materials whose price may be adjusted later.
void walkAdjustable(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("Under the 2021 interface the owner's adjustable materials show the unit projects they come from", [&] {
        // Both settings are written directly to the bid's values, and before the resource window
        // is shown, because the page opened below belongs to this interface and to the owner's
        // role.
        const WLXRecord values = tour.bid().model().table(ptnProjectValues).first();
        values.setValue(pfnInterfaceStandard, "Dorva18清单计价规范-建标[2021]42号新接口");
        values.setValue(pfnProductRole, int(ProductRole::Owner));
        KPFBidResourceWindow& window = tour.window().bidWindow()->showResources();
        const WLXRecord labour = tour.bid().model().table(ptnResource).locate(pfnCode, "0001A01B01BC");
        // The list refers to the material by the id of its row in the bid's resource table, so the
        // labour record has to be found first.
        tour.bid().model().table("AdjustableEvaluationMaterial").appendNew({{pfnResID, labour.id()}});
        const QString page =
            KPFURLUtils::connectURL({URL::bidResSumGroupFramURL(), "DorvaBidAdjustableEvaluationMaterialFrame"});
        KPFGridDriver list = KPFGridDriver::at(window, KPFURLUtils::connectURL({page, fnMaster}));
        // The source grid below depends on the row selected in this list, so the selection comes
        // before the rows are counted.
        list.select(0);
        KPFGridDriver sources = KPFGridDriver::at(
            window, KPFURLUtils::connectURL(
                        {page, fnSlaveGroup, "来源分析", "KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrame"}));
        KPFTour::require(sources.rowCount() == 2, "labour comes from both unit projects");
    });
    tour.step("Show the norm items of every unit project that use the adjustable labour", [&] {
        const QString list = KPFURLUtils::connectURL(
            {URL::bidResSumGroupFramURL(), "DorvaBidAdjustableEvaluationMaterialFrame", fnMaster});
        // The frame itself is fetched here, not a grid driver, because the step calls its method
        // directly. The requirement that follows guards that call against a null frame.
        auto* frame = tour.window().bidWindow()->showResources().getFrameByURL<KPFMainMaterialGridFrame>(list);
        KPFTour::require(frame, "the adjustable materials are listed");
        // The count lives outside the handler because the dialog is finished by the time it is
        // checked. Starting at 0 makes the check fail if no dialog ever opens.
        int uses = 0;
        tour.prompt().willRun([&](QDialog& dialog) {
            uses = dialog.findChild<QTableWidget*>()->rowCount();
            tour.photograph(dialog);
            // The dialog is only looked at, so it is left by rejecting it and not by confirming.
            dialog.reject();
        });
        frame->showNormItem();
        KPFTour::require(uses > 1, "norm items of both unit projects use labour");
    });
}

// These objects are not used by name again: constructing them during static initialisation is what
// hands the walks over. The first two share the number 88, while the structure walk has 89.
KPFTour::Chapter chapter(88, walk);
KPFTour::Chapter adjustableChapter(88, walkAdjustable);
KPFTour::Chapter structureChapter(89, walkStructure);

} // namespace
