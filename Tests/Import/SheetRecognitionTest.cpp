/*
 * Runs the job's hooks that recognize the columns and rows of an Excel sheet, and checks what they
 * make of it. The fixture's match() calls the column hook before the row hook on one sheet, and
 * both leave their results in that sheet as column rules and row identities. The sheets are read
 * from a workbook or built in memory, and the kind passed along decides whether a sheet is
 * recognized.
 */
#include "Host/Features/Excel/KPFImportExcelService.h"
#include "Tests/Support/TestProject.h"

namespace {

// The kinds whose sheets get column rules here; 1, 2, 4 and 6 are tested to get none.
constexpr int kAnalysis = 0;
constexpr int kDayWork = 3;
constexpr int kEstimate = 5;

struct Recognition : TestProject
{
    Recognition() : TestProject(Options(NormDB::Building2018)) {}

    void match(TVNExcelModel& sheet, int kind)
    {
        auto& hooks = job.plugin<IKPFJobProjectServicePlugin>();
        hooks.call(&IKPFAfterMatchExcelColPlugin::afterMatchExcelCol, &sheet, kind);
        hooks.call(&IKPFAfterMatchExcelRowPlugin::afterMatchExcelRow, &sheet, kind);
    }
};

QStringList identities(const TVNExcelModel& sheet)
{
    QStringList result;
    // Written as identity@column in the order of the rules, with columns counted from 0.
    for (int index = 0; index < sheet.colRuleCount(); ++index)
        result << QString("%1@%2").arg(sheet.colRule(index).identity).arg(sheet.colRule(index).matchCol);
    return result;
}

TVNExcelModel named(const QString& name, const QList<QStringList>& rows)
{
    TVNExcelModel sheet(name);
    for (int row = 0; row < rows.size(); ++row) {
        // Rows may differ in length: a title row of one cell leaves the other columns of its row
        // unset.
        for (int col = 0; col < rows[row].size(); ++col)
            sheet.setCell(row, col, {rows[row][col], {}});
    }
    return sheet;
}

} // namespace

TEST(SheetRecognition, TheAnalysisSheetOfTheWorkbookGetsItsNormColumnsAndRows)
{
    Recognition p;
    TVNExcelModel sheet = readExcelWorkbook(KPFBuildTree::workbookPath("控制价清单.xlsx")).sheets.at(1);
    p.match(sheet, kAnalysis);
    // Column 3 gets no rule, so the identities go from column 2 to column 4.
    EXPECT_THAT(identities(sheet), testing::ElementsAre("子目编码@0", "名称@1", "子目单位@2", "工程数量@4"));
    EXPECT_EQ(sheet.rowIdentity(3), "子目行") << "SQD1-1";
    EXPECT_EQ(sheet.rowIdentity(4), "无效行") << "a header row of the norm list";
    // A row above the norm list gets no identity at all, which is not the same as being marked
    // 无效行.
    EXPECT_EQ(sheet.rowIdentity(1), "");
}

TEST(SheetRecognition, BudgetSheetsDayWorkAndOtherKinds)
{
    Recognition p;
    TVNExcelModel budget = named("单位工程预算表一", {{"单位工程预算表"},
                                                      {"编号", "名称", "单位", "数量", "备注"},
                                                      {"sqd0101", "挖土", "m3", "3", ""},
                                                      {"", "合价", "", "", ""},
                                                      {"", "", "", "", "数量"}});
    // The spaces behind 名称 and 单位 are part of the identity. The 数量 in the bottom right cell would
    // call for a second quantity column if the last column were read.
    p.match(budget, kEstimate);
    EXPECT_THAT(identities(budget), testing::ElementsAre("编码@0", "名称  @1", "单位  @2", "工程量@3"))
        << "the last column is never read";
    // A code in lower case makes a norm item row, while the row without a code that holds 合价 is
    // marked invalid.
    EXPECT_EQ(budget.rowIdentity(2), "子目行");
    EXPECT_EQ(budget.rowIdentity(3), "无效行");

    TVNExcelModel dayWork = named("其他", {{"计 日 工 表"}, {"序", "编码", "名称", "单位", "编码", "x"}});
    p.match(dayWork, kDayWork);
    // Both columns headed 编码, 1 and 4, get the identity 序号, and the column headed 序 gets none.
    EXPECT_THAT(identities(dayWork), testing::ElementsAre("序号@1", "序号@4"));

    // The sheet has the title and the headings of a budget, so it is the kind alone that keeps it
    // from being matched.
    for (const int kind : {1, 2, 4, 6}) {
        TVNExcelModel other =
            named("单位工程预算表", {{"单位工程预算表"}, {"编号", "名称", "单位", "x"}, {"SQD1", "挖土", "m3", ""}});
        p.match(other, kind);
        EXPECT_EQ(other.colRuleCount(), 0) << kind;
        EXPECT_EQ(other.rowIdentity(2), "") << kind;
    }
}
