// A day of a new estimator: a bidder's bid made by the wizard takes the owner's control prices from a workbook, and
// its other items add up to what the status bar says.

#include "Host/Features/Job/KPFBidCostAnalysis.h"
#include "Host/Screens/Import/KPFImportExcelForm.h"
#include "Workbench/Kit/KPFBuildTree.h"
#include "Workbench/Tour/KPFTour.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Makes a bidder's bid with the wizard, enters two BQ items, imports control prices from a
// workbook and fills the other-items list. The helper picks a combo box entry by its text and
// first requires that it exists, because findText() gives -1 for an unknown text and that index
// would clear the box. The steps work on one bid in turn: the import matches rows against the
// items entered before it, and the last step compares the list's sum with the figure of the cost
// analysis.
void choose(QDialog& dialog, const char* name, const QString& text)
{
    auto* box = dialog.findChild<QComboBox*>(name);
    KPFTour::require(box && box->findText(text) >= 0, QString("the box %1 offers %2").arg(name, text));
    box->setCurrentIndex(box->findText(text));
}

void walk(KPFTour& tour)
{
    // Set before the wizard runs, so that the new bid is kept in the tour's scratch folder.
    tour.window().setProjectFolder(tour.scratchPath("工程"));
    tour.step("Make a bid by the wizard: the interface with the price composition is offered first", [&] {
        tour.prompt().willRun([&](QDialog& dialog) {
            auto* spec = dialog.findChild<QComboBox*>("spec");
            KPFTour::require(spec && spec->currentText() == "Dorva省建设工程工程量清单(2018，新接口)",
                             "the wizard proposes the interface that keeps the norm items");
            press(dialog, "下一步");
            choose(dialog, "city", "合肥市");
            press(dialog, "下一步");
            dialog.findChild<QLineEdit*>("name")->setText("滨湖花园幼儿园");
            dialog.findChild<QTableWidget*>()->item(0, 0)->setText("建筑工程");
            tour.photograph(dialog);
            press(dialog, "完成");
        });
        tour.press("新建项目");
        KPFTour::require(tour.window().bid() != nullptr, "the wizard makes the bid");
        KPFTour::require(tour.bid().productRole() == ProductRole::Bidder, "the bid is the bidder's");
        tour.showJob(0);
    });
    tour.step("Enter the BQ items of the tender; one item's features are written without their number", [&] {
        tour.grid().select(0);
        tour.enterBQItem("010101001001", "100", "J1-1");
        tour.enterBQItem("010101002001", "12.5", "J1-9");
        const WLXTable items = tour.job().model().table(ptnFBFXBQItem);
        // The two features differ in form: this one carries the number "1." and the next one has
        // none on either of its lines.
        items.locate(pfnCode, "010101001001").setAsString(pfnSpec, "1.土壤类别：三类土");
        items.locate(pfnCode, "010101002001").setAsString(pfnSpec, "挖土深度：2m以内\n弃土运距：1km");
        KPFTour::require(tour.total() > 0, "the items are priced");
    });
    tour.step("Import the owner's control prices from a workbook: the import says which rows found no item", [&] {
        const double total = tour.total();
        // Two dialogs follow one press, the choice of file and then the import form, so both
        // answers are queued beforehand.
        tour.prompt().willChooseFile(KPFBuildTree::workbookPath("控制价清单.xlsx"));
        tour.prompt().willRun([](QDialog& dialog) { dialog.findChild<KPFImportExcelForm*>()->accept(); });
        tour.photographMessages();
        tour.press("导入Excel控制价文件");
        // Ends the photographing of messages, so that those of the later steps are not caught by
        // it.
        tour.prompt().onMessage = nullptr;
        const QStringList told = tour.prompt().takeMessages();
        // The size is tested before told[0] is read. Of the workbook's 4 rows, 1 gets its price
        // written, and the message must also give differing features as a reason.
        KPFTour::require(told.size() == 1 && told[0].startsWith("已为表中 4 行清单中的 1 行写入控制价。") &&
                             told[0].contains("项目特征不同"),
                         "the import counts the rows and names the features that differ: " + told.join('|'));
        const WLXRecord site = tour.job().model().table(ptnFBFXBQItem).locate(pfnCode, "010101001001");
        KPFTour::require(site.asFloat(pfnLimitingRate) == 3.46, "平整场地 takes its control price");
        // The control price goes into a rate field of its own beside the bidder's price, so the
        // total must be exactly what it was before the import.
        KPFTour::require(tour.total() == total, "the bid's figures stay as they were");
    });
    tour.step("Enter a provisional sum and day work on the other-items list, which adds up to the status bar", [&] {
        {
            KPFGridDriver list = tour.grid(KPFJobFrameURLUtils::otherGridFrameURL());
            tour.press("插入暂列金额");
            list.type(0, "名称", "暂列金额");
            list.type(0, "金额", "50000");
            // The second insertion makes row 1, whose amount is not typed here; it comes from the
            // quantity and rate entered on the day-work page.
            tour.press("插入计日工");
            list.type(1, "名称", "普工");
        }
        {
            KPFGridDriver dayWork = tour.grid(KPFJobFrameURLUtils::dayWorkGridFrameFrameURL());
            dayWork.type(0, "数量", "20");
            dayWork.type(0, cidNormRate, "152");
        }
        // Opened afresh, because the day-work page was shown in between and its amount has to
        // appear here.
        KPFGridDriver list = tour.grid(KPFJobFrameURLUtils::otherGridFrameURL());
        double listed = 0;
        for (int row = 0; row < list.rowCount(); ++row)
            listed += strToFloat(list.text(row, "金额"));
        const KPFBidCostAnalysis::Parts parts = KPFBidCostAnalysis(tour.bid()).parts();
        // 50000 of provisional sum and 20 × 152 = 3040 of day work make 53040. The row count rules
        // out further lines that happen to add nothing.
        KPFTour::require(list.rowCount() == 2 && qAbs(listed - 53040) < 0.005,
                         "the list holds both lines: " + QString::number(listed));
        KPFTour::require(qAbs(parts.otherItems - listed) < 0.005, "the status bar's 其他项目 is the list's sum");
    });
}

const KPFTour::Chapter chapter(131, walk);

} // namespace
