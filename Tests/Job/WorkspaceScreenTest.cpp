#include "Host/Features/Fees/KPFBidCostAnalysis.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Job/KPFJobWindow.h"
#include "Host/UI/ZKRFrameExtension.h"
#include "Tests/Support/TestProject.h"

namespace {

using JobURL = KPFJobFrameURLUtils;

} // namespace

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
        EXPECT_EQ(workspace->queryOption(QString(c_sIsNeedImportFWQNTZF).toLower()), answer) << normDBID;
        EXPECT_FALSE(workspace->queryOption("NotShowQuery").isValid());
    }
}

TEST(JobWorkspace, HidesTheAutomaticQuantityUpdateUnderThe2009Rules)
{
    for (const auto& [normDBID, visible] : {std::pair{NormDB::Building2009, false}, {NormDB::Building2006, true}}) {
        TestProject p{Options(normDBID)};
        ZKRFrameExtension* extension = p.window().getFrameByURL(JobURL::jobWorkSpaceFrameURL())->getFrameExtension();
        IZKRActionContainer actions;
        ZKRAction* update = actions.add(actAutoUpdateFWQQuantity, "自动更新工程量");
        extension->customizeAction(&actions);
        EXPECT_EQ(update->isVisible(), visible) << normDBID;
        IZKRActionContainer none;
        extension->customizeAction(&none);
    }
}

TEST(JobWorkspace, CostAnalysisShowsEachFeeLineAsAShareOfThePrice)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.resource("C", CostType::Material, 400);
    p.add.bqItem("010401001001", 10);
    p.add.customNormItem("1", 10);
    p.add.detail("C", 1);
    KPFGridDriver analysis = p.grid(JobURL::jobCostAnalysisGridFrameMasterURL());
    const WLXTable summary = p.table(ptnSummary);
    ASSERT_EQ(analysis.rowCount(), summary.recordCount());
    const double total = p.job.total();
    ASSERT_GT(total, 4000);
    for (int row = 0; row < analysis.rowCount(); ++row) {
        const double amount = summary[row].asFloat(pfnAmount);
        EXPECT_EQ(analysis.text(row, "金额"), QString::number(amount, 'f', 2));
        EXPECT_EQ(analysis.text(row, "占造价比例(%)"), QString::number(amount / total * 100, 'f', 2));
    }
    ZKRFrame* page = p.window().getFrameByURL(JobURL::jobCostAnalysisGridFrameMasterURL());
    ASSERT_TRUE(page->getToolBar()->hasGroup(RibbonGroup::AddCost));
    EXPECT_FALSE(page->getToolBar()->isGroupVisible(RibbonGroup::AddCost));
}
