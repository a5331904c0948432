// What a unit project, a building and the whole bid cost, part by part, and what the cover says of the project.
#include "Host/Screens/Job/KPFJobWindow.h"
#include "Host/Screens/Measures/KPFMeasurePage.h"
#include "Workbench/Tour/KPFTour.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace {

using URL = KPFJobFrameURLUtils;

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.step("The unit project's cost analysis: each fee line as a share of the price", [&] {
        KPFGridDriver analysis = tour.grid(URL::jobCostAnalysisGridFrameMasterURL());
        // The grid is compared by its displayed text, so the total is formatted with two decimals
        // to match.
        const QString total = QString::number(tour.job().total(), 'f', 2);
        bool whole = false;
        // One row is enough: it has to show the full total and 100.00 together, not each in a row
        // of its own.
        for (int row = 0; row < analysis.rowCount(); ++row)
            whole = whole || (analysis.text(row, "金额") == total && analysis.text(row, "占造价比例(%)") == "100.00");
        KPFTour::require(whole, "the price is the whole");
    });
    tour.step("A formula measure item of quantity 1 shows its amount as its rate", [&] {
        KPFGridDriver grid = tour.grid(URL::measureGridFrameURL());
        // The formula record belongs to a measure item, and it is this master that has a row in
        // the grid.
        const WLXRecord formula = tour.job().model().table(ptnCSXMFormulaEstiItem).first();
        const WLXRecord item = formula.masterRecord(pfnMeasureItemID);
        grid.type(grid.row(item), cidQuantity, "1");
        // With a quantity of 1 the amount is 1 × the rate, so both cells have to show the same
        // text. The row is looked up again after typing in case the grid was rebuilt.
        KPFTour::require(grid.text(grid.row(item), cidRate) == grid.text(grid.row(item), cidAmount), "rate = amount");
    });
    tour.step("The project information, its characteristics and the preface", [&] {
        KPFGridDriver info = tour.grid(KPFURLUtils::connectURL({URL::jobProjectInfoModuleFrameURL(), fnMaster}));
        info.type(info.row("建设单位"), "内容", "Dorva省城建投资有限公司");
        info.type(info.row("编制日期"), "内容", "2026-12-29");
        // Reads the entry back from the grid, which shows that the typed text was taken.
        KPFTour::require(info.text(info.row("建设单位"), "内容").startsWith("Dorva"), "the owner is entered");
    });
    tour.step("A building's cost analysis: its own unit projects", [&] {
        const WLXRecord building = tour.bid().model().table(ptnBidNode).locate(pfnNodeType, NodeType::Building);
        KPFGridDriver analysis = KPFGridDriver::at(tour.window().bidWindow()->showBuilding(building),
                                                   KPFBidFrameURLUtils::buildingCostAnalysisGridFrameURL());
        KPFTour::require(analysis.rowCount() > 0, "the building's unit projects are listed");
    });
    tour.step("The status bar: measures, other items, day-work and the price", [&] {
        // The step before left a building on screen, so the summary of the whole bid is shown
        // first.
        tour.window().bidWindow()->showSummary();
        QString status;
        // The texts of all labels are joined, so the check does not depend on which label shows
        // which part.
        for (const QLabel* label : tour.window().statusBar()->findChildren<QLabel*>())
            status += label->text();
        KPFTour::require(status.contains("措施项目：") && status.contains("计日工："), "the parts are shown");
    });

    tour.openSample("2006");
    tour.step("A 2006 job: find a norm on the quick-query page of the measures", [&] {
        // The same address serves twice: for the grid of results and for the frame that holds the
        // search field.
        const QString url = KPFURLUtils::connectURL({URL::measureModuleGroupFrameURL(), fnQuickQueryFrame});
        KPFGridDriver query = tour.grid(url);
        // QLineEdit::setText emits textChanged but not textEdited, and no key or button follows,
        // so the query has to respond to the change itself. The rows are counted after it.
        tour.jobWindow().getFrameByURL(url)->findChild<QLineEdit*>()->setText("模板");
        KPFTour::require(query.rowCount() > 0, "the book's formwork norms are found");
    });
}

const KPFTour::Chapter chapter(87, walk);

} // namespace
