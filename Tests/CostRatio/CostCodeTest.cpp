#include "Host/Screens/Fees/KPFCostCodeForm.h"
#include "Tests/CostRatio/FeeProject.h"

namespace {

struct Listed
{
    QStringList captions;
    QStringList codes;
    QString amountOf(const QString& code) const { return amounts.value(codes.indexOf(code)); }
    QStringList amounts;
};

/// Opens the cost codes from the button of a line's base, reads the list and picks the code, or cancels without one.
Listed pickCostCode(FeeProject& p, int line, const QString& code)
{
    Listed listed;
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        listed.captions = grid.captions();
        for (int row = 0; row < grid.rowCount(); ++row) {
            // The layouts differ in their captions, not in their order.
            listed.codes << grid.text(row, listed.captions.first());
            listed.amounts << grid.text(row, listed.captions.last());
        }
        auto* form = dialog.findChild<KPFCostCodeForm*>();
        ASSERT_TRUE(form);
        if (code.isEmpty() || !form->pick(code))
            press(dialog, "取消");
        else
            press(dialog, "确定");
    });
    p.summary().pressEditButton(line, cidBaseAmount);
    return listed;
}

} // namespace

// Ten units at 550 (labour 1000 in all): the dust-control line (E) takes the works' labour as a further base, and the
// tax of 9 % and the total follow it.
TEST(CostCodes, APickedCodeJoinsTheLinesBaseAndPricesIt)
{
    FeeProject p;
    const int dust = p.summary().row("扬尘治理费");
    const double total = p.line(GrossRateType::Total).asFloat(pfnAmount);
    const Listed listed = pickCostCode(p, dust, "分部分项人工费");
    EXPECT_EQ(listed.amountOf("分部分项人工费"), "1000.00");
    EXPECT_EQ(listed.amountOf("分部分项合计"), "5890.00");
    EXPECT_EQ(listed.amountOf("A"), "5890.00") << "the lines above are codes as well";
    for (const char* absent : {"E", "F", "G", "TaxFactor"})
        EXPECT_FALSE(listed.codes.contains(absent)) << absent << ": the line itself, lines below, or a row's own value";
    EXPECT_FALSE(listed.codes.contains("HZGJ")) << "a steel quantity that names nothing but itself is no cost";
    EXPECT_TRUE(listed.codes.contains("YLJ")) << "a short code that stands for 暂列金额 is";

    const WLXRecord line = p.table(ptnSummary)[dust];
    EXPECT_EQ(line.expression(pfnBaseAmount), "扬尘治理费+分部分项人工费");
    EXPECT_EQ(line.asFloat(pfnAmount), 1000);
    EXPECT_DOUBLE_EQ(p.line(GrossRateType::Total).asFloat(pfnAmount), total + 1090);

    // Cancelling leaves the base as it was.
    pickCostCode(p, dust, {});
    EXPECT_EQ(line.expression(pfnBaseAmount), "扬尘治理费+分部分项人工费");
}

// The 2006 books show the codes in a layout of the region's; the others in the host's.
TEST(CostCodes, The2006BooksListThemInTheRegionsColumns)
{
    for (const auto& [normDB, captions] : {std::pair{NormDB::Building2006, QStringList{"费用代码", "费用名称", "金额"}},
                                           {NormDB::Building2018, QStringList{"代号", "名称", "金额"}}}) {
        FeeProject p{Options(normDB)};
        EXPECT_EQ(pickCostCode(p, 0, {}).captions, captions) << normDB;
    }
}
