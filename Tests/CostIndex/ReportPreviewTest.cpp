/*
 * Selects reports in the bid's report window and checks which of them bring up a dialog first, and
 * what the answer to that dialog does to the bid. Each test makes a TestProject and puts a Preview
 * over it. A test that expects a dialog queues its handling with willRun, which has to happen
 * before the open that brings the dialog up. Areas are read back from the bid's node table, so the
 * checks see what was stored and not what a grid shows.
 */
#include "Host/Screens/Bid/KPFBidReportWindow.h"
#include "Source/CostIndex/Collect/KPFDorvaIndexCollectForm.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Tests/Support/TestProject.h"

#include <QListWidget>
#include <QTableWidget>

namespace {

constexpr char kIndexSummary[] = "单位工程指标汇总表";
constexpr char kArea[] = "建筑面积(m2)";

Options costIndex(int normDB)
{
    return Options(normDB).underStandard(BidStandard::CostIndex2018);
}

/// A cost-index bid whose building holds a unit project of each of three norm databases, and its report preview.
struct Preview
{
    // Holds a reference to the project's bid, so the TestProject must outlive the Preview; the
    // tests declare it first for that reason.
    explicit Preview(TestProject& p) : bid(*p.bid)
    {
        const WLXRecord building = bid.model().table(ptnBidNode).locate(pfnNodeName, "单项工程");
        bid.addUnitProject(building, "装饰工程",
                           KPFProjectFactory::newJobModel(p.application, costIndex(NormDB::Decoration2018)));
        bid.addUnitProject(building, "安装工程",
                           KPFProjectFactory::newJobModel(p.application, costIndex(NormDB::Installation2018)));
        window = std::make_unique<KPFBidReportWindow>(bid, p.application.uiFacade());
        window->rootFrame()->resize(1000, 600);
        window->rootFrame()->show();
        settle();
    }

    void open(const QString& report)
    {
        window->navigator().selectReport(report);
        settle();
    }
    // Finds the node by its name alone, so the unit projects of the building need distinct names.
    double area(const QString& unit) const
    {
        return bid.model().table(ptnBidNode).locate(pfnNodeName, unit).asFloat("BuildArea");
    }

    IKPFBidService& bid;
    std::unique_ptr<KPFBidReportWindow> window;
};

} // namespace

TEST(ReportPreview, IndexSummaryAsksForTheAreasAndKeepsThemOnlyOnOK)
{
    TestProject p{costIndex(NormDB::Building2018)};
    Preview preview(p);
    QStringList listed, databases;
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        for (int row = 0; row < grid.rowCount(); ++row) {
            listed << grid.text(row, "单位工程");
            databases << grid.text(row, "定额库");
        }
        grid.type(grid.row("单位工程"), kArea, "1500");
        press(dialog, "取消");
    });
    preview.open(kIndexSummary);
    // Preview also put "安装工程" into the building; its installation database keeps it out of the
    // list.
    EXPECT_EQ(listed, QStringList({"单位工程", "装饰工程"})) << "the unit projects of the two building databases";
    EXPECT_EQ(databases.value(0), p.application.normDBList().findNormDB(NormDB::Building2018)->name())
        << "a database by its name";
    EXPECT_EQ(preview.area("单位工程"), 0) << "cancel leaves the bid as it was";

    // Moving to another report makes the next open of the summary a change of selection again.
    preview.open("单位工程费汇总表");
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        // Four entries give three messages: "-0" is not above zero, "一千" is not written in digits,
        // and "2 380.5" has a space inside. Only the full-width "２３８０.５" is taken, as 2380.5.
        grid.type(grid.row("装饰工程"), kArea, "-0");
        grid.type(grid.row("装饰工程"), kArea, "一千");
        grid.type(grid.row("单位工程"), kArea, "2 380.5");
        grid.type(grid.row("单位工程"), kArea, "２３８０.５");
        press(dialog, "确定");
    });
    preview.open(kIndexSummary);
    EXPECT_EQ(p.prompt.takeMessages(), QStringList({"输入不合法，请输入大于零的数字", "输入不合法，请输入大于零的数字",
                                                    "输入不合法，请输入大于零的数字"}));
    EXPECT_EQ(preview.area("单位工程"), 2380.5) << "full-width digits are read";
    QTableWidget* shown = preview.window->preview().table();
    ASSERT_EQ(shown->rowCount(), 3);
    EXPECT_EQ(shown->item(0, 1)->text(), "2380.5") << "the report shows the area after OK";

    // No handler is queued for this call, so a dialog that came up here would count as a surprise.
    preview.window->preview().refreshReport(preview.window->navigator().currentReport());
    EXPECT_TRUE(p.prompt.isUsedUp()) << "a refresh asks nothing";
    EXPECT_TRUE(p.prompt.takeSurprises().isEmpty());
}

namespace {
// A Qt message handler is a plain function that can't capture anything, so what it collects has to
// live outside the test.
QStringList printed;
void notePrinted(QtMsgType, const QMessageLogContext&, const QString& text)
{
    printed << text;
}
} // namespace

TEST(ReportPreview, TheListShowsEveryReportsWholeName)
{
    TestProject p{costIndex(NormDB::Building2018)};
    Preview preview(p);
    auto* list = preview.window->navigator().findChild<QListWidget*>();
    ASSERT_TRUE(list && list->count() > 0);
    const QFontMetrics metrics(list->font());
    // The viewport is measured rather than the list, since frame and scroll bar take their width
    // from the list and not from the text.
    for (int row = 0; row < list->count(); ++row)
        EXPECT_GE(list->viewport()->width(), metrics.horizontalAdvance(list->item(row)->text()))
            << list->item(row)->text().toStdString();
}

TEST(ReportPreview, OpeningAReportPrintsNothing)
{
    TestProject p{costIndex(NormDB::Building2018)};
    Preview preview(p);
    // Cleared and hooked only after the window is up, so messages from building it don't count.
    printed.clear();
    const QtMessageHandler before = qInstallMessageHandler(notePrinted);
    preview.open("单位工程费汇总表");
    // Put back before the check, so that later output goes its usual way again.
    qInstallMessageHandler(before);
    EXPECT_THAT(printed, testing::IsEmpty());
}

TEST(ReportPreview, ClosingTheAreaDialogByItsWindowButtonRollsBack)
{
    TestProject p{costIndex(NormDB::Building2018)};
    Preview preview(p);
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        grid.type(grid.row("装饰工程"), kArea, "0");
        dialog.close();
    });
    // Set before the dialog opens and different from the typed 0, so finding 12 afterwards shows
    // that the typed value was undone.
    preview.bid.model().table(ptnBidNode).locate(pfnNodeName, "装饰工程").setAsFloat("BuildArea", 12);
    preview.open(kIndexSummary);
    EXPECT_EQ(preview.area("装饰工程"), 12);

    {
        // The form is never shown or answered. The area goes from 12 to 30 while it exists, and
        // its destruction at the closing brace has to bring back 12, so the check must stay
        // outside the block.
        KPFDorvaIndexCollectForm form(nullptr, preview.window.get(), &preview.bid);
        preview.bid.model().table(ptnBidNode).locate(pfnNodeName, "装饰工程").setAsFloat("BuildArea", 30);
    }
    EXPECT_EQ(preview.area("装饰工程"), 12) << "a form destroyed without an answer undoes what it held";
}

TEST(ReportPreview, OtherSeriesAndPricingModesOpenNoDialog)
{
    // Preview adds the same two 2018 unit projects as in the other tests, so it is the options of
    // the project's own bid that keep the dialog away. Both cases keep the cost-index standard,
    // which shows that the standard alone doesn't open it.
    for (const Options& options :
         {Options(NormDB::Building2018).with(PricingMode::Norm).underStandard(BidStandard::CostIndex2018),
          Options(NormDB::Building2009).underStandard(BidStandard::CostIndex2018)}) {
        TestProject p{options};
        Preview preview(p);
        preview.open(kIndexSummary);
        EXPECT_TRUE(p.prompt.takeSurprises().isEmpty());
        EXPECT_EQ(preview.window->preview().title(), kIndexSummary) << "the report is shown at once";
    }
}

TEST(ReportPreview, DustReportOpensTheDustDialogOfItsTradeKindOrRefusesMixedRatios)
{
    constexpr char kDust[] = "建设工程施工扬尘污染防治和建筑工人实名制管理措施项目及未落实扣除费率表（合肥）";
    TestProject p{costIndex(NormDB::Building2018)};
    const WLXTable conditions = p.bid->model().table(ptnCostConditions);
    const WLXRecord way = conditions.appendNew({{pfnTableName, "FBFS"}, {pfnContent, 4}});
    Preview preview(p);
    QString title;
    p.prompt.willRun([&](QDialog& dialog) {
        title = dialog.windowTitle();
        press(dialog, "取消");
    });
    preview.open(kDust);
    EXPECT_FALSE(title.isEmpty()) << "the dust-control dialog opens for a municipal way";

    // The same condition row is changed from 4 to 1, and the dust report is selected anew by way
    // of another report. This time a message takes the place of the dialog.
    way.setAsInteger(pfnContent, 1);
    preview.open("单位工程费汇总表");
    preview.open(kDust);
    EXPECT_EQ(p.prompt.takeMessages(), QStringList({"单位工程费率不一致，请在取费设置中检查调整单位工程费率"}))
        << "no unit project tells the trade";
}
