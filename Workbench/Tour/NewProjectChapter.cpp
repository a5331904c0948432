// New projects from the wizard's pages: a 2018 BQ bid with two unit projects, priced from its first items, then a
// 2006 norm estimate and a 2021 project, each with the settings of its series.
#include "Host/Features/Fees/KPFFeeNames.h"
#include "Host/Screens/Wizard/KPFNewProjectForm.h"
#include "Workbench/Tour/KPFTour.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Walks the tour through making projects with the wizard and editing the first of them. The
// helpers find widgets by type or object name; runWizard queues its answers to the dialog, then
// presses the command that opens it, and checks that a bid came out. The steps build on each
// other: the 2018 bid made first carries the items, the typed codes and the installation unit
// project of the next steps, and a cost total read in one step is compared in a later one. The
// last two steps each run the wizard again for another series.
KPFNewProjectForm& formIn(QDialog& dialog)
{
    auto* form = dialog.findChild<KPFNewProjectForm*>();
    KPFTour::require(form, "the wizard's pages are shown");
    return *form;
}

QComboBox& box(QDialog& dialog, const char* name)
{
    // findChild gives null when no box has this object name or the widget is of another type. The
    // reference returned below relies on require not coming back in that case.
    auto* found = dialog.findChild<QComboBox*>(name);
    KPFTour::require(found, QString("the page has the box ") + name);
    return *found;
}

void choose(QComboBox& box, const QString& text)
{
    // findText compares the whole text with its case by default, so a year in brackets must match
    // too. It gives -1 for no match, and setCurrentIndex(-1) would silently clear the box, hence
    // the check in between.
    const int index = box.findText(text);
    KPFTour::require(index >= 0, "the list offers " + text + ", not only " + box.currentText());
    box.setCurrentIndex(index);
}

/// Fills the wizard's pages and finishes it; the picture shows the page with the unit projects.
void runWizard(KPFTour& tour, const QString& estiType, const QString& spec, const QString& city, const QString& tax,
               const QString& name, const QStringList& units, bool showChoices = false)
{
    // The answers run only when the dialog opens, at the press further down. The texts and the
    // list of units are therefore captured by copy, and the tour alone by reference.
    tour.prompt().willRun([=, &tour](QDialog& dialog) {
        // Called for its check alone: it stops here if the dialog that opened is not the wizard.
        formIn(dialog);
        choose(box(dialog, "estiType"), estiType);
        choose(box(dialog, "spec"), spec);
        press(dialog, "下一步");
        choose(box(dialog, "city"), city);
        choose(box(dialog, "taxMethod"), tax);
        // One picture is taken per run: of this page with showChoices, otherwise of the unit
        // projects just before finishing.
        if (showChoices)
            tour.photograph(dialog);
        press(dialog, "下一步");
        dialog.findChild<QLineEdit*>("name")->setText(name);
        auto* table = dialog.findChild<QTableWidget*>();
        // Rows already in the table are filled first, and one is added only when they run out.
        // With one row present and two units, row 0 is reused and row 1 (1 >= 1) presses the
        // button. Rows beyond the units given would be left as they are.
        for (int row = 0; row < units.size(); ++row) {
            if (row >= table->rowCount())
                press(dialog, "添加单位工程");
            table->item(row, 0)->setText(units[row].section('|', 0, 0));
            // Each unit reads "name|norm database". "修缮工程" has no bar, so section gives an empty
            // text and the box keeps what the wizard preset. The cast is unchecked: column 1 must
            // hold a combo box.
            if (const QString normDB = units[row].section('|', 1); !normDB.isEmpty())
                choose(*static_cast<QComboBox*>(table->cellWidget(row, 1)), normDB);
        }
        if (!showChoices)
            tour.photograph(dialog);
        press(dialog, "完成");
    });
    tour.press("新建项目");
    const QStringList surprises = tour.prompt().takeSurprises();
    KPFTour::require(tour.window().bid() && surprises.isEmpty(), "the wizard makes the bid: " + surprises.join(' '));
    tour.showJob(0);
}

void walk(KPFTour& tour)
{
    // Set before any wizard runs, so that the window's project folder lies in the tour's scratch
    // area and not among the user's projects.
    tour.window().setProjectFolder(tour.scratchPath("工程"));
    tour.step("See the start screen, which offers a new project", [&] {});
    tour.step("Start a 2018 BQ bid under general VAT in Hefei, with two unit projects", [&] {
        runWizard(tour, "清单计价", "Dorva省建设工程工程量清单(2018)", "合肥市", "增值税", "青禾社区服务中心",
                  {"建筑工程|建筑工程计价定额(2018)", "装饰装修工程|装饰装修工程计价定额(2018)"}, true);
        KPFTour::require(tour.bid().jobs().size() == 2, "the bid has its two unit projects");
        KPFTour::require(tour.total() == 0, "it starts empty");
        KPFTour::require(tour.job().option().asBoolean(pfnAddiCostOnMarketRate),
                         "the 2018 series prices installation costs at market prices");
    });
    tour.step("Enter two BQ items with their norm items, priced with the Hefei template's ratios", [&] {
        tour.showJob(0);
        tour.grid().select(0);
        // Each pair is a BQ code and the norm item entered under it. Both items get the quantity
        // 100, and the check asks only for a total above zero, so it does not depend on particular
        // rates.
        const std::pair<const char*, const char*> items[] = {{"010101001001", "J1-1"}, {"010401001001", "J2-1"}};
        for (const auto& [code, norm] : items)
            tour.enterBQItem(code, "100", norm);
        KPFTour::require(tour.total() > 0, "the items are priced");
    });
    tour.step("Type codes: WB apart from the code, the next sequence by smart input, and a supplementary item", [&] {
        // The row is read from the view after the insertion, because the command decides where the
        // new row goes. The code is then typed there, and the record is returned as it stands
        // after the edit.
        const auto enter = [&](const QString& text) {
            tour.press("插入 清单");
            const int row = tour.grid().view().currentIndex().row();
            tour.grid().type(row, cidCode, text);
            return tour.grid().record(row);
        };
        const WLXRecord added = enter("WB010101001001");
        KPFTour::require(added.asString(pfnAddiCode) == "WB" && added.asString(pfnCode) == "010101001001",
                         "the WB stands apart");
        // Nine digits ask for the next three-digit sequence. 010101001001 is already taken, by the
        // item of the step before and by the WB item just typed, so the result is 010101001002.
        const WLXRecord next = enter("010101001");
        KPFTour::require(next.asString(pfnCode) == "010101001002", "the next number of 010101001 without WB");
        tour.press("补充 清单");
        const KPFGridDriver grid = tour.grid();
        KPFTour::require(grid.record(grid.view().currentIndex().row()).asString(pfnCode) == "ZB000000000001",
                         "a supplementary code");
    });
    // Declared outside the steps because one step writes it and the removal step compares with it.
    double beforeCosts = 0;
    tour.step("Add an installation unit project to the bid, and charge its installation costs", [&] {
        // This dialog has the wizard's table layout: the name in column 0, the norm database's box
        // in column 1.
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* table = dialog.findChild<QTableWidget*>();
            table->item(0, 0)->setText("给排水工程");
            choose(*static_cast<QComboBox*>(table->cellWidget(0, 1)), "安装工程计价定额(2018)");
            press(dialog, "完成");
        });
        tour.press("新建单位工程");
        // Indexes start at 0 and the wizard made two unit projects, so the added one is number 2.
        tour.showJob(2);
        tour.grid().select(0);
        tour.enterBQItem("031001006001", "120", "A10-5");
        // Read after the item is entered and before the costs are charged, so that the difference
        // is the costs alone.
        beforeCosts = tour.total();
        tour.prompt().willRun([&](QDialog& dialog) {
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("安装费用");
        KPFTour::require(tour.grid().row("BM1") >= 0 && tour.grid().row("WB031301017") >= 0,
                         "the scaffolding is collected in its WB item");
        KPFTour::require(tour.total() > beforeCosts, "the costs are charged");
    });
    tour.step("See the installation costs, named by the series and charged on the labour",
              [&] { tour.grid().select(tour.grid().row("BM3")); });
    tour.step("Remove the installation costs, and find the project as it was", [&] {
        tour.press("清除安装费用");
        // The comparison is exact, without a tolerance: removing the costs must bring back the
        // very same double. BM1 is looked up in the model's table, so a row merely hidden in the
        // grid would not pass.
        KPFTour::require(!tour.job().model().table(ptnFBFXNormItem).locate(pfnCode, "BM1") &&
                             tour.total() == beforeCosts,
                         "the project is restored");
    });
    tour.step("Make a 2006 norm estimate under business tax", [&] {
        // Queued ahead of the wizard, so that a question asked during the run is answered No. The
        // messages left over are taken and dropped after it, lest they turn up in a later step.
        tour.prompt().willAnswer(kAnswerNo);
        runWizard(tour, "定额计价", "Dorva省2006序列定额", "Dorva省", "营业税", "东岗粮库管理用房", {"建筑工程"});
        tour.prompt().takeMessages();
        const WLXPropTable option = tour.job().option();
        KPFTour::require(option.asInteger(pfnGrossRateCalcStyle) == 0 &&
                             option.asInteger(pfnConcreteLinkLocationTypeID) == 1,
                         "the 2006 series prices by the BQ item and puts formwork into the measures");
    });
    tour.step("Make a 2021 repair project, with its advance payment and dust control", [&] {
        runWizard(tour, "清单计价", "Dorva省房屋修缮工程工程量清单(2021)", "芜湖市", "增值税", "望湖小学教学楼修缮",
                  {"修缮工程"});
        // No item has been entered yet, so the rows in both tables can only come from making the
        // project.
        KPFTour::require(tour.job().model().table(ptnDustControl).recordCount() > 0 &&
                             tour.job().model().table(ptnProjectType).recordCount() > 0,
                         "the dust-control and advance-payment tables are filled");
    });
}

// Nothing in the file calls walk; this object hands it to the tour when it is constructed at
// program start.
const KPFTour::Chapter chapter(5, walk);

} // namespace
