// The control-price band, the features of a division, the calculation options and the rebar link.
#include "Workbench/Tour/KPFTour.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr char kRangeColumn[] = "控制价精度范围(%)";

// Opens the sample that the calculation-style and rebar steps in walk() go on using, with the
// limiting rates set here.
void showPrecisionRange(KPFTour& tour)
{
    tour.step("Enter a precision range of -10 and 5 in the bidder's 2018 sample", [&] {
        tour.openSample("2018");
        // One factor for each remainder of the record number by 4. Measured against the limiting
        // rate, the item's own rate is about 2.0% below, 11.1% above, 5.7% below and 16.7% below.
        // In a band from -10 to 5 the first and third lie inside, the second and fourth outside.
        constexpr double kOwnersPrice[] = {1.02, 0.9, 1.06, 1.2};
        for (const WLXRecord& item : tour.job().model().table(ptnFBFXBQItem).records())
            item.setAsFloat(pfnLimitingRate, fRound(item.asFloat(pfnRate) * kOwnersPrice[item.recNo() % 4], 2));
        // Prepared first, since the double click at the end of the step is what opens the dialog.
        tour.prompt().willRun([&](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("RiskScopeLow")->setText("-10");
            dialog.findChild<QLineEdit*>("RiskScopeHigh")->setText("5");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.grid().doubleClick(0, kRangeColumn);
    });
    tour.step("See the rates outside the band turn red", [&] {
        const KPFGridDriver grid = tour.grid();
        // A cell without a foreground colour gives a default brush, which is not equal to red, so
        // it counts as not red.
        const auto isRed = [&](const QString& code) {
            return grid.index(grid.row(code), cidRate).data(Qt::ForegroundRole).value<QBrush>() == Qt::red;
        };
        KPFTour::require(grid.text(0, kRangeColumn) == "(-10,5)", "the range is shown");
        // Two items inside the band and two outside, so that colouring everything or nothing fails
        // the check.
        KPFTour::require(!isRed("010101001001") && isRed("010101002001") && !isRed("010101003001") &&
                             isRed("010103001001"),
                         "only the rates outside the band are red");
    });
}

// Opens a fresh copy of the sample, dropping the changes of the earlier steps, and leaves the
// second unit project in front.
void showDivisionFeatures(KPFTour& tour)
{
    tour.step("Give a division of a cost-index bid its features", [&] {
        tour.openSample("2018");
        // The second unit project's window is not open yet, and so is built under the new standard.
        tour.bid().bidOption().setAsString(pfnBidClassificationID, "Dorva18清单计价规范-指标接口");
        tour.showJob(1);
        KPFGridDriver items = tour.grid();
        const int division = items.row("楼地面工程");
        // Appends a feature record tied to the division by its id. The two kinds are filled
        // differently below: kind 4 by choosing one value, kind 5 by ticking several in a popup.
        const auto addFeature = [&](const QString& name, int kind, const QString& values) {
            tour.job()
                .model()
                .table("FBFX:TitleSpec")
                .appendNew({{pfnBQItemTitleID, items.record(division).id()},
                            {pfnDescription, name},
                            {"ExtractKind", kind},
                            {"ValueList", values},
                            {pfnRemark, "按施工图选择" + name}});
        };
        addFeature("基层", 4, "混凝土、砂石");
        addFeature("面层材料", 5, "地砖、石材、木地板");
        // The division is selected before the feature grid is used, so that the grid shows this
        // division's features.
        items.select(division);

        KPFGridDriver features = tour.grid(KPFURLUtils::connectURL(
            {KPFJobFrameURLUtils::bqSlaveGroupFrameURL(), fnSpecAndWorkScopeSlaveFrame, fnSpecGridFrame}));
        features.choose(0, "特征值", "混凝土");
        auto& box = features.edit<ZKRWindowComboBoxEx>(1, "特征值");
        box.showPopup();
        // Rows 0 and 2 of the list are 地砖 and 木地板; 石材 in row 1 stays unticked, and so is missing
        // from the expected text.
        for (const int row : {0, 2})
            KPFGridDriver::in(*box.popupWidget()).toggle(row, "选择");
        box.hidePopup();
        // Moving to another row ends the edit of row 1 before the main grid's text is read.
        features.select(0);
        KPFTour::require(items.text(division, cidSpec08) == "1.基层:混凝土\r\n2.面层材料:地砖，木地板",
                         "the main grid shows the numbered text");
    });
}

void walk(KPFTour& tour)
{
    showPrecisionRange(tour);
    tour.step("Change the calculation style, answer No, and find the choice restored", [&] {
        // The No is for the question that comes up while the dialog is open, when the other style
        // is pressed, so it has to be ready beforehand.
        tour.prompt().willAnswer(kAnswerNo);
        tour.prompt().willRun([&](QDialog& dialog) {
            press(dialog, "子目合价之和");
            // findChild gives the first radio button it meets, so this check relies on the usual
            // style being the first.
            KPFTour::require(dialog.findChild<QRadioButton*>()->isChecked(), "the usual style is back");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("选项");
        tour.prompt().takeMessages();
    });
    tour.step("Link rebar to the columns, with the reference chart at hand", [&] {
        // Taken before the link is made, as the step only requires that the total rises.
        const double total = tour.total();
        tour.prompt().willRun([&](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            grid.type(grid.row("J3-10"), "钢筋子目", "J4-3");
            grid.type(grid.row("J3-10"), "钢筋含量", "0.13");
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        tour.press("提取钢筋项目");
        KPFTour::require(tour.total() > total, "the rebar is priced");
    });
    showDivisionFeatures(tour);
}

// At 100 it runs after the items chapter, which has 10.
const KPFTour::Chapter chapter(100, walk);

} // namespace
