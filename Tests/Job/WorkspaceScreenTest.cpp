/*
 * Drives pages of the job window as their frames expose them: the answers and actions of the
 * workspace, the cost analysis, the confirmation of a code that two norm books share, and the
 * pages of project information. Pages are fetched by URL, then edited or read, and the outcome is
 * compared with the project's tables or with literals. A dialog's answer has to be registered
 * before the edit that opens the dialog. Two tests also check that the surcharge group of the
 * ribbon is there but hidden.
 */
#include "Host/Features/Job/KPFBidCostAnalysis.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Job/KPFJobWindow.h"
#include "Host/UI/ZKRFrameExtension.h"
#include "Tests/Support/TestProject.h"

namespace {

using JobURL = KPFJobFrameURLUtils;

} // namespace

// Options are answered as a QVariant, where false and no answer differ: the 2006 series must
// answer false, while a name the workspace does not know gives an invalid value.
TEST(JobWorkspace, AnswersWhetherAnImportBringsTheMainQuantitiesBySeries)
{
    const std::pair<int, QVariant> cases[] = {
        {NormDB::Building2018, true},
        {NormDB::Building2000, true},
        {NormDB::Building2009, true},
        {NormDB::Building2006, false},
    };
    for (const auto& [normDBID, answer] : cases) {
        TestProject p{Options(normDBID)};
        ZKRFrame* workspace = p.window().getFrameByURL(JobURL::jobWorkSpaceFrameURL());
        ASSERT_TRUE(workspace);
        // Asked in lower case, so the workspace has to recognise the name in that spelling.
        EXPECT_EQ(workspace->queryOption(QString(c_sIsNeedImportFWQNTZF).toLower()), answer) << normDBID;
        EXPECT_FALSE(workspace->queryOption("NotShowQuery").isValid());
    }
}

TEST(JobWorkspace, HidesTheAutomaticQuantityUpdateUnderThe2009Rules)
{
    for (const auto& [normDBID, visible] : {std::pair{NormDB::Building2009, false}, {NormDB::Building2006, true}}) {
        TestProject p{Options(normDBID)};
        ZKRFrameExtension* extension = p.window().getFrameByURL(JobURL::jobWorkSpaceFrameURL())->getFrameExtension();
        // A container made by the test stands in for the host's, with the one action whose
        // visibility the extension may change.
        IZKRActionContainer actions;
        ZKRAction* update = actions.add(actAutoUpdateFWQQuantity, "自动更新工程量");
        extension->customizeAction(&actions);
        EXPECT_EQ(update->isVisible(), visible) << normDBID;
        // A container without the action must be accepted as well, so the extension cannot count
        // on finding it.
        IZKRActionContainer none;
        extension->customizeAction(&none);
    }
}

// One norm with 10 × 1 × 400 = 4000 of material gives the summary its figures. Amounts and shares
// are worked out here from the summary table and compared as text with two decimals.
TEST(JobWorkspace, CostAnalysisShowsEachFeeLineAsAShareOfThePrice)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.resource("C", CostType::Material, 400);
    p.add.bqItem("010401001001", 10);
    p.add.customNormItem("1", 10);
    p.add.detail("C", 1);
    KPFGridDriver analysis = p.grid(JobURL::jobCostAnalysisGridFrameMasterURL());
    const WLXTable summary = p.table(ptnSummary);
    // Rows are paired by index below, so grid and table must have the same number of rows.
    ASSERT_EQ(analysis.rowCount(), summary.recordCount());
    const double total = p.job.total();
    // The fees on top of the material lift the total above 4000, which also keeps the division
    // below away from zero.
    ASSERT_GT(total, 4000);
    for (int row = 0; row < analysis.rowCount(); ++row) {
        const double amount = summary[row].asFloat(pfnAmount);
        EXPECT_EQ(analysis.text(row, "金额"), QString::number(amount, 'f', 2));
        EXPECT_EQ(analysis.text(row, "占造价比例(%)"), QString::number(amount / total * 100, 'f', 2));
    }
    ZKRFrame* page = p.window().getFrameByURL(JobURL::jobCostAnalysisGridFrameMasterURL());
    // The group has to exist first, so that "not visible" below means hidden and not absent.
    ASSERT_TRUE(page->getToolBar()->hasGroup(RibbonGroup::AddCost));
    EXPECT_FALSE(page->getToolBar()->isGroupVisible(RibbonGroup::AddCost));
}

// Typing a code that stands in two books opens a list of candidates. Cancelling leaves the line as
// it was; confirming takes description and database from the chosen row.
TEST(ConfirmNormItem, ACodeOfSeveralDatabasesIsConfirmedFirstAndCancellingChangesNothing)
{
    // The decoration book of the 2006 series gets a norm of the building book's code.
    const TestInstallation installation;
    installation.write("NormLibrary/DV2006/Decoration/Chapters/Twin.WLX", R"({"format": "WLX", "tables": [
        {"name": "NormItem", "rows": [{"Code": "A10-21", "Description": "装饰木模板", "Unit": "m2"}]}]})");
    // Tax options, the candidate row to confirm, and whether the list has a column for the trade.
    const std::tuple<Options, int, bool> cases[] = {
        {Options(NormDB::Building2006).with(TaxMethod::GeneralVat), 1, true},
        {Options(NormDB::Building2006).with(TaxMethod::BusinessTax), 0, false},
    };
    for (const auto& [options, choice, tradeColumn] : cases) {
        TestProject p{options, installation.path()};
        p.add.bqItem("010401001001", 10);
        const WLXRecord item = p.add.customNormItem("B-1");
        KPFGridDriver grid = p.grid();
        QStringList offered;
        bool hasTrade = false;
        // Registers what to do with the next dialog. The lambda runs later, from inside the grid
        // edit, when this call has returned: that is why confirm and row are captured by value,
        // while the results go by reference to variables that outlive the edit.
        const auto answer = [&](bool confirm, int row) {
            p.prompt.willRun([&, confirm, row](QDialog& dialog) {
                KPFGridDriver candidates = KPFGridDriver::in(dialog);
                // The dialog comes up twice in each case, and without clearing the names would
                // pile up.
                offered.clear();
                for (int i = 0; i < candidates.rowCount(); ++i)
                    offered << candidates.text(i, "名称");
                hasTrade = candidates.captions().contains("专业");
                candidates.select(row, "名称");
                press(dialog, confirm ? "确定" : "取消");
            });
        };
        // Row 1 is selected before cancelling, so a selection alone must not change the line.
        answer(false, 1);
        grid.type(grid.row(item), "编码", "A10-21");
        EXPECT_EQ(offered, QStringList({"复合木模板 矩形柱", "装饰木模板"})) << "the job's own book first";
        EXPECT_EQ(hasTrade, tradeColumn);
        EXPECT_EQ(item.asString(pfnCode), "B-1") << "cancelled";

        answer(true, choice);
        grid.type(grid.row(item), "编码", "A10-21");
        EXPECT_EQ(item.asString(pfnDescription), offered.at(choice));
        // Row 0 is the job's own building book and row 1 the decoration book, so the database
        // shows which of the two norms was taken.
        EXPECT_EQ(item.asInteger(pfnDBID), choice ? NormDB::Decoration2006 : NormDB::Building2006);
    }
}

// Text typed into a grid must reach the table behind the page, where the field is called Content
// whatever the column's caption says.
TEST(JobWorkspace, ProjectInformationPagesEditTheirRowsWithoutSurcharges)
{
    TestProject p{Options(NormDB::Building2018)};
    KPFGridDriver info = p.grid(KPFURLUtils::connectURL({JobURL::jobProjectInfoModuleFrameURL(), fnMaster}));
    info.type(info.row("建设单位"), "内容", "城建集团");
    EXPECT_EQ(p.table("JobProjectInfo").locate(pfnDescription, "建设单位").asString("Content"), "城建集团");
    KPFGridDriver characters = p.grid(JobURL::jobProjectCharacterGridFrameURL());
    EXPECT_GE(characters.row("建筑面积(m2)"), 0);
    KPFGridDriver preface = p.grid(JobURL::jobEditPrefaceGridFrameURL());
    preface.type(0, "编制说明", "依据施工图编制。");
    EXPECT_EQ(p.table("EditPreface")[0].asString("Content"), "依据施工图编制。");

    for (const QString& url : {KPFURLUtils::connectURL({JobURL::jobProjectInfoModuleFrameURL(), fnMaster}),
                               JobURL::jobProjectCharacterGridFrameURL(), JobURL::jobEditPrefaceGridFrameURL()}) {
        const IZKRToolBar* toolBar = p.window().getFrameByURL(url)->getToolBar();
        ASSERT_TRUE(toolBar->hasGroup(RibbonGroup::AddCost)) << url.toStdString();
        EXPECT_FALSE(toolBar->isGroupVisible(RibbonGroup::AddCost)) << url.toStdString();
    }
}
