/*
 * Checks the fee summary from its amounts to the dialogs that feed it, mostly against figures that
 * can be worked out by hand. Edits go in through the grids, and results are read from the summary
 * lines, the main trade's ratios or the job's total. Calling summary() or grid() also brings that
 * page to the front, which matters because buttons are pressed on the open page and the tax base
 * is refreshed on arrival. Dialog steps and file choices are queued on the prompt before the press
 * that needs them.
 */
#include "Tests/CostRatio/FeeProject.h"

using testing::ElementsAre;

// 550 + 15 % and 11 % of 150 = 589 a unit; measures 0.5 + 1 + 0.8 % of 1500; a provisional sum of 1000.
TEST(FeeSummary, EqualsTheOneWorkedByHand)
{
    FeeProject vat;
    vat.loadMeasures();
    vat.table(ptnOtherItem).appendNew({{pfnOtherItemTypeID, 1}, {pfnAmount, 1000}});
    // Ten units give 5890. Tax is 9 % of 5890 + 34.5 + 1000 = 6924.5, so 623.21; without the
    // provisional sum the base is 5924.5 and the tax 533.21.
    EXPECT_EQ(vat.amounts(), QStringList({"5890", "34.5", "1000", "0", "0", "623.21", "7547.71"}));
    vat.summary();
    vat.press("暂列金额 不计税");
    EXPECT_EQ(vat.line(GrossRateType::Tax).asFloat(pfnAmount), 533.21);
    vat.switchTo("工业建筑");
    // The industrial trade brings its dust-control rows: 1.5 % of 1000 labour, taxed as well.
    EXPECT_EQ(vat.line(GrossRateType::Tax).asFloat(pfnAmount), 543.87) << "the exemption outlasts the template";
    vat.summary();
    vat.press("暂列金额 计税");
    // Exactly 90 more than before, the 9 % on the provisional sum of 1000.
    EXPECT_EQ(vat.line(GrossRateType::Tax).asFloat(pfnAmount), 633.87);

    FeeProject business{Options(NormDB::Building2006).with(TaxMethod::BusinessTax)};
    business.loadMeasures();
    // No provisional sum was added here, so the base is 5924.5, and 205.88 is 3.475 % of it.
    EXPECT_EQ(business.amounts(), QStringList({"5890", "34.5", "0", "0", "0", "205.88", "6130.38"}));
    business.choose("工程所在地", "县城");
    EXPECT_EQ(business.line(GrossRateType::Tax).asFloat(pfnAmount), 202.03); // 3.41 %
}

TEST(FeeSummary, RatiosAreRoundedAndReachTheTrade)
{
    const TestInstallation installation;
    // Builds on the shipped template and replaces one value, the ratio of SummaryID 6. That is the
    // tax line, which the grid shows as row 5.
    installation.write(
        "Templates/Own.FY",
        R"({"format": "WLX", "extends": ["清单计价/民用建筑.FY"], "tables": [{"name": "Summary", "rows": [{"SummaryID": 6, "CostRatio": 2.1234567}]}]})");
    FeeProject p;
    // At six decimals 8.99999951 carries up to 9.000000, which is written without its zeros.
    p.summary().type(5, cidCostRatio, "8.99999951");
    EXPECT_THAT(p.mainRatios(), Mentions("Ratio900=9"));
    p.prompt.willChooseFile(installation.path() + "Templates/Own.FY");
    p.press("载入模板");
    EXPECT_THAT(p.mainRatios(), Mentions("Ratio900=2.123457"));

    // A base that cannot be worked out is refused with a warning in the user's words, naming the line.
    std::vector<KPFMessage::Kind> kinds;
    p.prompt.onMessage = [&](const KPFMessage& message) { kinds.push_back(message.kind); };
    // The two texts fail for different reasons: F would make the line depend on its own result,
    // XYZ is no known variable. Neither is kept, so the first amount is still 5890 at the end.
    p.summary().type(0, cidBaseAmount, "F");
    p.summary().type(0, cidBaseAmount, "XYZ");
    // The callback holds a reference to kinds, which is destroyed before p, so it is taken off
    // once the two messages are in.
    p.prompt.onMessage = nullptr;
    EXPECT_THAT(p.prompt.takeMessages(),
                ElementsAre("无法计算“F”：这样“" + p.table(ptnSummary)[0].asString(pfnDescription) +
                                "”一行的计算会用到它自己的结果。",
                            "无法计算“XYZ”：其中的“XYZ”既不是数字，也不是可以使用的变量。"));
    EXPECT_EQ(kinds, std::vector<KPFMessage::Kind>(2, KPFMessage::Kind::Warning));
    EXPECT_EQ(p.amounts().first(), "5890");
}

TEST(IndependentFee, AfterTaxFeeBearsNoTaxAndSharesNoPrice)
{
    FeeProject p;
    EXPECT_EQ(p.summary().text(5, cidBaseAmount), "A+B+C+D+E");
    const auto addFee = [&](const char* action, const char* price) {
        KPFGridDriver grid = p.grid();
        grid.select(grid.row(p.item));
        p.press(action);
        // A new fee lands directly behind the selected item, so index 1 is the newest one on each
        // call.
        const WLXRecord fee = p.table(ptnFBFXNormItem)[1];
        grid.type(grid.row(fee), cidQuantity, "1");
        grid.type(grid.row(fee), cidNormRate, price);
        return fee;
    };
    const WLXRecord first = addFee("增加税后独立费", "1000.004");
    // The price is rounded to 1000 and added after tax: 5890 x 1.09 = 6420.10, plus 1000.
    EXPECT_EQ(p.job.total(), 7420.10);
    EXPECT_EQ(p.summary().text(5, cidBaseAmount), "A+B+C+D+E-税后独立费_ZJF");

    const WLXRecord second = addFee("增加税前独立费", "1000");
    // Two fees of 1000 share one resource here. Repricing the second must therefore leave the
    // first at 1000, and 123457 must stay apart from 123456.78 although both read the same at six
    // significant digits.
    EXPECT_EQ(p.table(ptnResource).createRecordList("Code like 'DLF%'").count(), 1);
    p.grid().type(p.grid().row(second), cidNormRate, "123457");
    const WLXRecord third = addFee("增加税后独立费", "123456.78");
    EXPECT_EQ(valuesOf({first, second, third}, pfnNormRate), QStringList({"1000", "123457", "123456.78"}));
    // Fees after tax and fees before tax are numbered separately, so the third fee made is number
    // 002 of its kind.
    EXPECT_EQ(valuesOf({first, second, third}, pfnCode), QStringList({"SHDLF_001", "SQDLF_001", "SHDLF_002"}));
}

TEST(IndependentFee, TaxBaseFollowsTheFeeWhenTheSummaryComesToTheFront)
{
    FeeProject p;
    KPFGridDriver grid = p.grid();
    grid.select(grid.row(p.item));
    p.press("增加税后独立费");
    const WLXRecord fee = p.table(ptnFBFXNormItem)[1];
    grid.type(grid.row(fee), cidQuantity, "1");
    grid.type(grid.row(fee), cidNormRate, "250");
    const auto base = [&] { return p.summary().text(5, cidBaseAmount); };
    EXPECT_EQ(base(), "A+B+C+D+E-税后独立费_ZJF");
    // The page in front keeps what it showed until it comes to the front again.
    fee.setAsFloat(pfnQuantity, 0);
    EXPECT_EQ(base(), "A+B+C+D+E-税后独立费_ZJF");
    // Leaves the summary so that the next call to base() is a fresh arrival; with quantity 0 the
    // fee then drops out of the tax base.
    p.grid();
    EXPECT_EQ(base(), "A+B+C+D+E");
}

TEST(IndependentFee, TypedCodeMakesOne)
{
    FeeProject p{Options(NormDB::Building2000).with(PricingMode::Norm)};
    // The next code takes its number from this option. The typed xSQD merely contains SQD, yet it
    // turns the existing item into a fee with a new name and a rate of 0.
    p.job.option().setAsInteger("SQDLF_Index", 100);
    p.grid().type(p.grid().row(p.item), cidCode, "xSQD");
    EXPECT_EQ(p.item.asString(pfnCode), "SQDLF_100");
    EXPECT_EQ(p.item.asString(pfnDescription), "税前独立费");
    EXPECT_EQ(p.item.asFloat(pfnNormRate), 0);
}

TEST(LaborAdjustment, ReachesTheSummaryOnlyOnOk)
{
    FeeProject p{Options(NormDB::Building2000).with(PricingMode::Norm).with(TaxMethod::BusinessTax)};
    p.summary();
    // Cancel comes first on the same project, so an amount of 0 shows that nothing leaked out of
    // the dialog before OK writes it.
    for (const auto& [button, amount] : {std::pair{"取消", 0.0}, {"确定", 133.57}}) {
        p.prompt.willRun([&, button = button](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            // Spaces are dropped and the rate is rounded to 112.483; the text that is no number is
            // refused and leaves that rate standing.
            grid.type(0, "调整单价", " 112.4834 ");
            grid.type(0, "调整单价", "多");
            // A valid rate is accepted even when a listener before this one hesitated.
            QVariant rate = "7.00049";
            bool accept = false;
            // Asks the handlers directly without storing anything, so the cell keeps 112.483 for
            // the amount checked below.
            WLXGridDataSource& source = *grid.view().dataSource();
            source.editHideListeners().ask(&ZKRGridEventHandler::onQueryEditHide,
                                           source.cell(0, grid.index(0, "调整单价").column()), rate, accept);
            EXPECT_TRUE(accept);
            EXPECT_EQ(rate, "7");
            grid.choose(0, "地区系数", "一类");
            EXPECT_EQ(grid.text(1, "调整金额"), "133.57"); // 10 days x (112.483 - 100) x 1.07
            EXPECT_FALSE(grid.isEditable(1, "调整单价"));
            // The folder does not exist, so the export fails with a message, and the dialog must
            // stay open for the button after it.
            p.prompt.willChooseFile("/nowhere/人工费调整.xls");
            press(dialog, "导出Excel");
            press(dialog, button);
        });
        p.press("人工费调整");
        EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("输入不合法，请输入数字", "导出excel失败"));
        EXPECT_EQ(p.line(1500).asFloat(pfnAmount), amount);
    }
}

TEST(AdvancePayment, TypeDecidesWhatMayBeEntered)
{
    FeeProject p;
    p.summary();
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        EXPECT_FALSE(grid.isEditable(0, "最低标准"));
        grid.choose(0, "工程类型", "住宅");
        grid.type(0, "面积(m2)", "100");
        // The negative area is refused with the first of the two messages, and the payment still
        // rests on 100 m2.
        grid.type(0, "面积(m2)", "-1");
        EXPECT_EQ(grid.text(0, "预付款"), "26000.00");
        grid.choose(0, "工程类型", "市政");
        EXPECT_FALSE(grid.isEditable(0, "面积(m2)"));
        grid.type(0, "工期(天)", "");
        EXPECT_EQ(grid.text(0, "工期(天)"), "0");
        grid.type(0, "最低标准", "多");
        grid.type(0, "工期(天)", "200");
        // 642.01 is a tenth of 6420.10, which is what 5890 comes to with 9 % tax.
        EXPECT_EQ(grid.text(0, "预付款"), "642.01");
        press(dialog, "确定");
    });
    p.press("工程预付款");
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre("输入不合法，请输入非负数!", "输入不合法，请输入非负数!"));
    // The 100 m2 typed for the dwelling must not survive the change to a type that takes no area.
    EXPECT_TRUE(p.table(ptnAdvancePayment)[0].isNull("Area"));
    EXPECT_EQ(p.job.bidNode().asFloat("ContractDate"), 200);
}
