#include "Host/Screens/Bid/KPFBidReportWindow.h"
#include "Source/CostRatio/Summary/KPFDorvaDustControlForm.h"
#include "Tests/Support/TestProject.h"

#include <QListWidget>
#include <QTableWidget>

namespace {

constexpr char kDustSheet[] = "建设工程施工扬尘治理措施费用计算表";

QStringList listed(const KPFBidReportWindow& window)
{
    QStringList names;
    for (int row = 0; row < window.navigator().list()->count(); ++row)
        names << window.navigator().list()->item(row)->text();
    return names;
}

} // namespace

// A unit project's dust-control sheet is listed for the unit project, beside the bid's reports. Each arrival on it asks
// the bidder for the base quantities of its fees; the sheet shows the unit project's own rows.
TEST(UnitProjectReports, TheDustControlSheetAsksForItsBaseQuantitiesOnArrival)
{
    TestProject p{"2018"};
    const QStringList bidReports = listed(KPFBidReportWindow(*p.bid, p.application.uiFacade()));
    EXPECT_FALSE(bidReports.contains(kDustSheet));

    KPFBidReportWindow window(*p.bid, p.application.uiFacade(), p.job.bidNode());
    window.rootFrame()->show();
    EXPECT_EQ(listed(window), bidReports + QStringList{kDustSheet});
    int asked = 0;
    for (int arrival = 0; arrival < 2; ++arrival) {
        p.prompt.willRun([&](QDialog& dialog) {
            ++asked;
            EXPECT_TRUE(dialog.findChild<KPFDorvaDustControlForm*>() ||
                        dynamic_cast<KPFDorvaDustControlForm*>(&dialog));
            dialog.reject();
        });
    }
    window.navigator().selectReport(kDustSheet);
    const WLXRecordList rows = p.table("DustControl").records();
    ASSERT_FALSE(rows.isEmpty());
    ASSERT_EQ(window.preview().table()->rowCount(), rows.count());
    EXPECT_EQ(window.preview().table()->item(0, 0)->text(), rows[0].asString(pfnDescription));
    EXPECT_EQ(window.preview().table()->item(0, 3)->text(), rows[0].asString(pfnAmount));
    window.navigator().selectReport(bidReports.first());
    window.navigator().selectReport(kDustSheet);
    EXPECT_EQ(asked, 2);
}

// Only a bill priced by its BQ items has the fees whose base quantities the dust-control form sets: a unit project
// priced by norm items shows the sheet without asking.
TEST(UnitProjectReports, ANormPricedUnitProjectShowsTheDustControlSheetWithoutAsking)
{
    TestProject p{Options(NormDB::Building2018).with(PricingMode::Norm)};
    KPFBidReportWindow window(*p.bid, p.application.uiFacade(), p.job.bidNode());
    window.rootFrame()->show();
    ASSERT_TRUE(listed(window).contains(kDustSheet));
    window.navigator().selectReport(kDustSheet);
    EXPECT_EQ(window.preview().table()->rowCount(), p.table("DustControl").recordCount());
}
