// The report preview of a unit project of the 2018 sample: its dust-control sheet asks for the base quantities of the
// fees when the estimator arrives on it, then shows the unit project's fees.

#include "Host/Screens/Bid/KPFBidReportWindow.h"
#include "Workbench/Tour/KPFTour.h"

#include <QTableWidget>

namespace {

constexpr char kDustSheet[] = "建设工程施工扬尘治理措施费用计算表";

void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.jobWindow();
    press(tour.window(), "报表");
    KPFBidReportWindow& reports = *tour.window().reportWindow();
    tour.step("报表 of a unit project: its dust-control sheet asks for the base quantities on arrival", [&] {
        bool asked = false;
        tour.prompt().willRun([&](QDialog& dialog) {
            asked = true;
            tour.photograph(dialog);
            press(dialog, "确定");
        });
        reports.rootFrame()->resize(1000, 600);
        reports.rootFrame()->show();
        reports.navigator().selectReport(kDustSheet);
        settle();
        KPFTour::require(asked, "the sheet asks for its base quantities");
        KPFTour::require(reports.preview().table()->rowCount() == tour.job().model().table("DustControl").recordCount(),
                         "the sheet shows the unit project's dust-control fees");
    });
    tour.step("The sheet, with the unit project's fees and their amounts", [&] {
        tour.photograph(*reports.rootFrame());
        reports.rootFrame()->hide();
    });
}

const KPFTour::Chapter chapter(139, walk);

} // namespace
