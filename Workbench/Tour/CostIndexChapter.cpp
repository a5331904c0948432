// A cost-index bid: a building's information and profile, the areas of the index summary, the index analyses.

#include "Host/Screens/Bid/KPFBidReportWindow.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Workbench/Tour/KPFTour.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

// Drives a cost-index bid through classifying a house, previewing its index summary and analyses,
// importing the house from a saved file and querying index sections. walk opens the sample and
// runs the steps in order, and later steps rely on what earlier ones stored: the class of the
// house, the first analysis's value and the inserted titles. Dialog handlers are queued on the
// tour's prompt before the action that opens the dialog. Checks read either a grid or the tables
// of the bid and its jobs.
constexpr char kContent[] = "内容";
// The common prefix of two grids that walk drives: the master grid for the information and the one
// in the slave group for the profile.
const QString kInfoPage = KPFURLUtils::connectURL({fnBuildingSum, fnBuildingSumGroupFrame, "BuildingInfo"});

/// Each analysis with the figure typed into its first line.
const struct
{
    const char* report;
    // Typed into row 1 of the analysis's dialog. The entry at index 0 is also read back by a later
    // step, so the housing analysis has to stay first. Its figure is the floor area that walk
    // builds up, 1234567.89 + 3200.5.
    const char* firstLine;
} kAnalyses[] = {{"房屋建筑工程招标主要指标分析表", "1237768.39"},
                 {"市政道路工程招标主要指标分析表", "860"},
                 {"市政高架桥梁工程招标主要指标分析表", "320"},
                 {"景观绿化工程主要指标分析表", "5400"}};

/// The dialog of index sections, opened from the sub-item works ribbon: the given template leaves are toggled, then
/// inserted, and the dialog is closed.
void queryAndInsert(KPFTour& tour, const QStringList& codes)
{
    tour.prompt().willRun([&tour, codes](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog, 0); // the grid of sections, beside the tree
        // A toggle flips the present state: a code whose section is already in the project gets
        // unchecked, which is how querySections removes 0101 in its second step.
        for (const QString& code : codes)
            grid.toggle(grid.row(code), "选择");
        tour.photograph(dialog);
        press(dialog, "插入分部");
        // Rejecting does not undo the insertion, as querySections finds the new titles afterwards.
        dialog.reject();
    });
    tour.press("查询指标分部");
}

/// The house, saved in another bid file, is brought back in as a building of its own, with its index lines.
void importBuilding(KPFTour& tour, const WLXRecord& house)
{
    const QString file = tour.scratchPath("index-source.kpf");
    const WLXTable lines = tour.bid().model().table("IndexAnalysis");
    // Queues the answer to the list of buildings. The name is captured by value because the
    // handler runs after pick has returned. With an empty name no named item matches, so the
    // selection stays as the dialog set it.
    const auto pick = [&tour](const QString& name) {
        tour.prompt().willRun([&tour, name](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>();
            const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
            if (!found.isEmpty())
                list->setCurrentItem(found.first());
            tour.photograph(dialog);
            press(dialog, "确定");
        });
    };
    tour.step("Import a building from another bid file: none picked is refused, the house comes in with its index "
              "lines",
              [&] {
                  // The bid is saved first, so that the file to import from holds the same house
                  // as the open bid.
                  tour.bid().save(file);
                  tour.window().bidWindow()->showBuilding(house);
                  // Counted before the refused attempt and compared after it, so that a message
                  // alone does not pass for a refusal.
                  const int nodes = tour.bid().model().table(ptnBidNode).recordCount();
                  tour.prompt().willChooseFile(file);
                  pick({});
                  tour.press("导入单项工程");
                  KPFTour::require(tour.prompt().takeMessages() == QStringList({"请先选择要导入的单项工程。"}),
                                   "a building is asked for");
                  KPFTour::require(tour.bid().model().table(ptnBidNode).recordCount() == nodes, "nothing came in");
                  // The second attempt needs a file choice and a dialog answer of its own.
                  tour.prompt().willChooseFile(file);
                  pick(house.asString(pfnNodeName));
                  tour.press("导入单项工程");
                  // The imported building keeps its name, so the lookup by name returns both
                  // houses. The count of two is checked before added[1] is read.
                  const WLXRecordList added =
                      tour.bid().model().table(ptnBidNode).locateAll(pfnNodeName, house.asString(pfnNodeName));
                  KPFTour::require(added.count() == 2, "a second house");
                  KPFTour::require(lines.locateAll(pfnBidNodeID, added[1].id()).count() ==
                                       lines.locateAll(pfnBidNodeID, house.id()).count(),
                                   "its index lines came along");
              });
}

// Works on the titles and items of the first unit project. The second step needs the titles 01 and
// 0101 that the first one inserts, so the two cannot change places.
void querySections(KPFTour& tour)
{
    tour.showJob(0);
    const WLXTable titles = tour.job().model().table(ptnFBFXBQItemTitle);
    const WLXTable items = tour.job().model().table(ptnFBFXBQItem);
    tour.step("Query index sections: three leaves come in with their parents and features, and the items under an "
              "existing parent move into the first",
              [&] {
                  const WLXRecord concrete = titles.locate(pfnDescription, QString("混凝土及钢筋混凝土工程"));
                  // With the code 05 the existing title becomes the parent of 0501, so the
                  // sections 050101 and 050102 go below it and its items have somewhere to move.
                  concrete.setAsString(pfnCode, "05");
                  // Counted while the items still hang directly on the title; after the insertion
                  // the same number has to be found under 050101.
                  const int itemCount = items.locateAll(pfnBQItemTitleID, concrete.id()).count();
                  queryAndInsert(tour, {"0101", "050101", "050102"});
                  // Only the three leaves were asked for. 01 and 0501 are in this list because the
                  // insertion has to bring the missing parents along.
                  for (const char* code : {"01", "0101", "0501", "050101", "050102"})
                      KPFTour::require(bool(titles.locate(pfnCode, QString(code))), QString("title %1").arg(code));
                  KPFTour::require(items.locateAll(pfnBQItemTitleID, titles.locate(pfnCode, "050101").id()).count() ==
                                       itemCount,
                                   "the items under the works moved into the first new section");
              });
    tour.step("Unchecking a section that the project has removes it; its parent stays for the user's own title", [&] {
        // The extra title has no code and hangs below 01, so the parent still has a child once
        // 0101 is gone.
        titles.appendNew({{pfnPID, titles.locate(pfnCode, "01").id()}, {pfnDescription, "场地平整(自列)"}});
        // 0101 came in with the step before, so this toggle clears its check mark.
        queryAndInsert(tour, {"0101"});
        KPFTour::require(!titles.locate(pfnCode, "0101"), "the unchecked section is gone");
        KPFTour::require(bool(titles.locate(pfnCode, "01")), "its parent keeps the user's title");
    });
}

void walk(KPFTour& tour)
{
    tour.openSample("2018-index");
    const WLXRecord house = tour.bid().model().table(ptnBidNode).locate(pfnNodeName, "3号住宅楼");
    KPFBuildingSummaryWindow& summary = tour.window().bidWindow()->showBuilding(house);
    // This lambda and the next look their grid up at each call instead of keeping a driver, so
    // each use works on the grid that is there at that moment.
    const auto info = [&] { return KPFGridDriver::at(summary, KPFURLUtils::connectURL({kInfoPage, fnMaster})); };
    const auto profile = [&] {
        return KPFGridDriver::at(summary, KPFURLUtils::connectURL({kInfoPage, fnSlaveGroup, "ProfileGridFrame"}));
    };
    // Finds the profile line in the table by building and description. The checks thus see the
    // stored value and not the grid's text, and typeItem uses the same record to find its row.
    const auto item = [&](const QString& name) {
        return tour.bid().model().table("BuildingProfile").locate({{pfnBidNodeID, house.id()}, {pfnDescription, name}});
    };
    const auto typeItem = [&](const QString& name, const QString& text) {
        KPFGridDriver grid = profile();
        grid.type(grid.row(item(name)), kContent, text);
    };
    const auto level = [&](const QString& name, const QString& value) {
        KPFGridDriver grid = info();
        grid.choose(grid.row(name), kContent, value);
    };

    tour.step("Classify the house as housing: the lower levels follow and its profile is built", [&] {
        // Level 1 comes before level 4, as choosing it brings the lower levels along; levels 2 and
        // 3 are not chosen here.
        level("工程类别一级分类", "房屋建筑工程");
        level("工程类别四级分类", "高层住宅");
        typeItem("地上建筑面积", "1234567.89");
        typeItem("地下建筑面积", "3200.5");
        KPFTour::require(item("地上建筑面积").asString(pfnContent) == "1234567.89", "the area as typed");
        // 1234567.89 + 3200.5 = 1237768.39, although nothing was typed into the total's own line.
        KPFTour::require(item("建筑面积").asString(pfnContent) == "1237768.39", "the total follows its parts");
        KPFTour::require(item("工程分类").asString(pfnContent) == "高层住宅", "the deepest class");
    });
    tour.step("A new second level resets levels 3 and 4 and keeps the areas typed", [&] {
        level("工程类别二级分类", "公共建筑");
        KPFGridDriver grid = info();
        KPFTour::require(grid.text(grid.row("工程类别三级分类"), kContent) == "办公建筑", "level 3 reset");
        // The lookup by name runs again after the change of class, so the value is found even if
        // the line has become another record.
        KPFTour::require(item("地上建筑面积").asString(pfnContent) == "1234567.89", "same name, same parent");
        // The house goes back to residential before the storeys are typed, so that it is housing
        // again for the previews below.
        level("工程类别二级分类", "居住建筑");
        // The number is written in Chinese numerals, which the cell refuses with a message. The
        // message is taken before the valid 28 is typed.
        typeItem("地上层数", "二十八");
        KPFTour::require(tour.prompt().takeMessages() == QStringList({"请输入合法整数"}), "a number is asked for");
        typeItem("地上层数", "28");
    });

    // The reports of the building chosen in the tree, as the estimator opens them from the window's bar.
    tour.window().bidWindow()->showBuilding(house);
    press(tour.window(), "报表");
    KPFBidReportWindow& reports = *tour.window().reportWindow();
    // Shows the report frame on each call because two of the steps below hide it at their end.
    // Where a report asks for values, the handler of its dialog has to be queued before this call,
    // as the selection is what opens the dialog.
    const auto preview = [&](const QString& report) {
        reports.rootFrame()->show();
        reports.navigator().selectReport(report);
        settle();
    };
    tour.step("Preview the index summary: the areas of the building unit projects, kept on OK", [&] {
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            // Each of the two unit projects gets the floor area of the whole house; the check
            // after the preview expects one table row for each of them.
            grid.type(0, "建筑面积(m2)", "1237768.39");
            grid.type(1, "建筑面积(m2)", "1237768.39");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        preview("单位工程指标汇总表");
        KPFTour::require(reports.preview().table()->rowCount() == 2, "both unit projects are counted");
    });
    for (const auto& analysis : kAnalyses) {
        tour.step(QString("Preview %1: its lines by section, typed by their kind").arg(analysis.report), [&] {
            tour.prompt().willRun([&](QDialog& dialog) {
                KPFGridDriver grid = KPFGridDriver::in(dialog);
                // Row 1 takes the figure in each of the four analyses, and confirming is what
                // stores it for the read-back in the next step.
                grid.type(1, kContent, analysis.firstLine);
                tour.photograph(dialog);
                press(dialog, "确定");
            });
            preview(analysis.report);
        });
    }
    tour.step("The housing analysis again: the values saved come back", [&] {
        preview("单位工程费汇总表");
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            KPFTour::require(grid.text(1, kContent) == kAnalyses[0].firstLine, "the saved value");
            tour.photograph(dialog);
            // Cancelled, so that reading the values back does not save them once more.
            press(dialog, "取消");
        });
        preview(kAnalyses[0].report);
        reports.rootFrame()->hide();
    });
    tour.step("The housing analysis's other explanation opens in an edit form from its button; OK writes it", [&] {
        // The housing analysis is still the report selected last, so another one is selected first
        // and the second selection opens the dialog anew.
        preview("单位工程费汇总表");
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            const int row = grid.row("其他说明");
            // Queued from within the outer handler, while its dialog is open: it serves the edit
            // form that the cell's button opens on top. It has to be in place before
            // pressEditButton runs.
            tour.prompt().willRun([&tour](QDialog& form) {
                form.findChild<QPlainTextEdit*>()->setPlainText("地下室采用筏板基础；\n屋面为倒置式保温。");
                tour.photograph(form);
                press(form, "确定");
            });
            grid.pressEditButton(row, kContent);
            // The text is in the grid's record as soon as the edit form is confirmed, before the
            // outer dialog is.
            KPFTour::require(grid.record(row).asString(pfnContent).startsWith("地下室"), "the text is in the cell");
            press(dialog, "确定");
        });
        preview(kAnalyses[0].report);
        reports.rootFrame()->hide();
    });
    // Comes after the building steps, because from here on two nodes bear the house's name and a
    // lookup by name would no longer be unique.
    importBuilding(tour, house);
    querySections(tour);
}

const KPFTour::Chapter chapter(132, walk);

} // namespace
