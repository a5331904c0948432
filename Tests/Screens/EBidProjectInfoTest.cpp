/*
 * Opens the bid information form twice on a cost-index bid, once to confirm and once to cancel,
 * and compares what the bid's project information table holds afterwards. The scripts work on the
 * grid inside the form through projectInfoOf, and hand what they saw to variables of the test,
 * which are checked when the dialog has closed.
 */
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Bid/KPFBidInfoForm.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Tests/Support/TestProject.h"
#include "Workbench/App/KPFWorkbenchWindow.h"
#include "Workbench/Kit/KPFBuildTree.h"

#include <QLineEdit>

namespace {

constexpr char kContent[] = "内容";

// The dialog may be the form itself or a frame around it, so both are tried. A missing form or
// grid throws instead of giving a driver with nothing behind it.
KPFGridDriver projectInfoOf(QDialog& dialog)
{
    auto* form = dynamic_cast<KPFBidInfoForm*>(&dialog);
    if (!form)
        form = dialog.findChild<KPFBidInfoForm*>();
    if (!form || !form->projectInfoWindow())
        throw KPFException("the form shows no project information");
    return KPFGridDriver::at(*form->projectInfoWindow(), KPFBidFrameURLUtils::ebiddingBidProjectInfoGridFrameURL());
}

// Lines that already hold text keep it; the empty ones get a number, 180 for the duration and
// 20000 for the rest.
void fillRequiredLines(QDialog& dialog)
{
    for (QLineEdit* line : dialog.findChildren<QLineEdit*>()) {
        if (line->text().isEmpty())
            line->setText(line->objectName() == "BidderDuration" ? "180" : "20000");
    }
}

} // namespace

// The e-bid's information shows the rest of the project information in the grid that the region extends for the
// e-bid: a cost-index bid picks its unit, its floor area is rounded by it, and a form that is cancelled keeps nothing.
TEST(EBidProjectInfo, TheBidInformationEditsTheOtherRowsInTheRegionsGrid)
{
    TestProject p{"2018"};
    KPFWorkbenchWindow window(p.application);
    window.show();
    ASSERT_TRUE(window.openCopyOf(KPFBuildTree::samplePath("2018")));
    // Set before the form opens, since the choice of units depends on it.
    window.bid()->bidOption().setAsString(pfnBidClassificationID, "Dorva18清单计价规范-指标接口");
    const WLXTable info = window.bid()->model().table(ptnProjectInfo);
    // Reads the bid's own table and not the form, so it shows what confirming or cancelling really
    // left there.
    const auto stored = [&](const char* code) { return info.locate(pfnCode, code).asString(pfnContent); };

    QStringList units;
    QString example;
    // Starts as true, so the check below fails if the script never runs.
    bool ownerInGrid = true;
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = projectInfoOf(dialog);
        units = grid.choices(grid.row("计算单位"), kContent);
        grid.choose(grid.row("计算单位"), kContent, "t");
        grid.type(grid.row("建筑面积"), kContent, "1234.56789");
        example = grid.text(grid.row("项目所在地"), kContent);
        // grid.row throws for a row that is not there, and the catch turns that into false.
        ownerInGrid = grid.rowCount() > 0 && [&] {
            try {
                grid.row("招标人");
                return true;
            } catch (const KPFException&) {
                return false;
            }
        }();
        fillRequiredLines(dialog);
        press(dialog, "确定");
    });
    press(window, "标书信息");
    EXPECT_EQ(units, QStringList({"m2", "m", "t", "其他"}));
    EXPECT_TRUE(example.startsWith("示例:")) << example.toStdString();
    EXPECT_FALSE(ownerInGrid) << "a required row is edited on its line only";
    // The stored value matches the place of t in the list, counted from 0: m2, m, t.
    EXPECT_EQ(stored("CalcType"), "2");
    // 1234.56789 becomes 1234.568 because t was chosen before the area was typed.
    EXPECT_EQ(stored(CFloorAreaID), "1234.568") << "a weight is kept to three decimals";

    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = projectInfoOf(dialog);
        grid.type(grid.row("建筑面积"), kContent, "99");
        press(dialog, "取消");
    });
    press(window, "标书信息");
    EXPECT_EQ(stored(CFloorAreaID), "1234.568") << "cancelling takes the grid's edit back";
}
