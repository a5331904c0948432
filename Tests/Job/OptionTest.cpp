/*
 * Checks the answers that job and bid option hooks give for several price book series, then the
 * effect of option choices on prices. The hook tests run tables of cases: a fresh project is built
 * from a row's options, the hook is asked through the plugin interface, and outcome() turns the
 * two runs into a word to compare. The later tests change options through the form or directly on
 * the job and read amounts, rates or settings back from the same project. Dialog scripts and
 * answers are queued before the step that opens the dialog.
 */
#include "Host/Features/Fees/KPFTemplateService.h"
#include "Host/Features/Options/KPFOptionService.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/Options/KPFOptionForm.h"
#include "Tests/Support/TestProject.h"

#include <QTabWidget>

namespace {

/// "true", "false", "untouched" or "unhandled true": what the hook makes of a value and a flag that are set both ways.
template<class Ask>
QString outcome(Ask ask)
{
    // Element 0 is the value and element 1 the handled flag. Starting once from all false and once
    // from all true shows whether the hook really assigns, since an assigned result comes out the
    // same from both starts.
    bool low[] = {false, false};
    bool high[] = {true, true};
    ask(low[0], low[1]);
    ask(high[0], high[1]);
    // Values that still differ were not assigned. Equal flags then mean that the hook wrote the
    // flag alone.
    if (low[0] != high[0])
        return low[1] == high[1] ? "flag only" : "untouched";
    // The second run began with the flag true, so a false here means the hook cleared it. For
    // example, a value set to true with the flag cleared gives "unhandled true".
    return QString(high[1] ? "" : "unhandled ") + (low[0] ? "true" : "false");
}

struct Case
{
    Options options;
    QString key;
    QString argument;
    // One of the strings outcome() can return, compared literally.
    QString expected;
};

const Options k2018(NormDB::Building2018);
const Options k2009(NormDB::Building2009);
const Options k2006(NormDB::Building2006);
// with() is applied to a copy, so k2018 keeps its own settings. The copy also needs k2018 to be
// defined above this line.
const Options kEstimate = Options(k2018).with(BQEstiStyle::Estimate2019);
const Options k2000Norm = Options(NormDB::Building2000).with(PricingMode::Norm);

} // namespace

TEST(Options, JobAnswers)
{
    // Some keys appear twice to show what the answer depends on: the series, as with
    // joIsNeedDisplayDetail, or the argument, as with "S1-设" and "s1-设", which differ only in case
    // and get opposite answers.
    const Case cases[] = {
        {k2018, "JOISNEEDCOSTRATIOSSETTING", "", "true"},
        {k2018, c_sIsNeedCostRatiosSetting, "", "untouched"},
        {k2018, joFormboardLinkVisible, "", "unhandled true"},
        {k2018, joIsNeedDisplayDetail, "", "true"},
        {k2006, joIsNeedDisplayDetail, "", "false"},
        {k2009, joIsNeedDisplayDetail, "", "untouched"},
        {k2006, joOptionEnable, pfnProvisionalAmountCalcType, "false"},
        {k2006, joOptionEnable, "Other", "untouched"},
        {k2018, joQueryImportExcelisNormEquipment, "S1-设", "false"},
        {k2018, joQueryImportExcelisNormEquipment, "s1-设", "true"},
        {k2018, joQueryImportExcelisNormLMMMainMaterail, "1-2", "false"},
        {k2018, "NoNeedResetQuantityExpr", "(1)*0", "untouched"},
        {k2018, joIsNeedPartyEvalFrame, "", "true"},
        {k2009, joIsNeedPartyEvalFrame, "", "untouched"},
        {k2018, joMeasureEditorVisbile, "", "false"},
        {kEstimate, joMeasureEditorVisbile, "", "untouched"},
        {kEstimate, joIsProvisionalResourceEnable, "", "false"},
        {k2000Norm, joIsNeedRemoveCheckGroup, "Dorva2000序列定额", "false"},
        {k2000Norm, joIsNeedRemoveCheckGroup, c_sDefaultConfigName, "true"},
    };
    for (const Case& c : cases) {
        const TestProject p{c.options};
        // outcome() calls this twice on the same project. Both parameters are references, so that
        // what the hook writes reaches the arrays there.
        const auto ask = [&](bool& value, bool& handled) {
            p.job.plugin<IKPFJobOptionPlugin>().call(&IQueryJobOptionPlugin::doQueryJobOption, c.key, c.argument, value,
                                                     handled);
        };
        EXPECT_EQ(outcome(ask), c.expected) << qPrintable(c.key + ' ' + c.argument);
    }
}

TEST(Options, BidAnswers)
{
    // The argument is empty throughout, which is why the failure message below names the key
    // alone.
    const Case cases[] = {
        {k2009, joIsNeedCostRatiosSetting, "", "true"},
        {k2009, c_sIsNeedCostRatiosSetting, "", "false"},
        {k2009, "xov", "", "false"},
        {k2018, boIsNeedSaveBidBDSModel, "", "unhandled true"},
        {k2006, joIsNeedCostConditionGridByRegion, "", "true"},
        {k2009, joIsNeedCostConditionGridByRegion, "", "false"},
        {kEstimate, joIsNeedSetSpecialMaterialTableToJob, "", "false"},
        {k2018, joIsCanSameNodeName, "", "false"},
        {k2006, joIsCanSameNodeName, "", "untouched"},
    };
    for (const Case& c : cases) {
        const TestProject p{c.options};
        const auto ask = [&](bool& value, bool& handled) {
            p.bid->plugin<IKPFBidOptionPlugin>().call(&IKPFQueryOptionPlugin::doQueryOption, c.key, c.argument, value,
                                                      handled);
        };
        EXPECT_EQ(outcome(ask), c.expected) << qPrintable(c.key);
    }
}

TEST(Options, LeavingThePrescribedStyleTakesAYes)
{
    TestProject p{k2018};
    const WLXRecord bqItem = p.add.bqItem("010101001001", 3000);
    const WLXRecord item = p.add.normItem("J1-9", 10);
    // The item's amount is read here, before the dialog has changed anything. No comes first,
    // because the style must still be the prescribed one when the second pass leaves it. The 0.0
    // is a marker for "not switched", not an expected amount.
    for (const auto& [answer, amount] : {std::pair{kAnswerNo, 0.0}, {kAnswerYes, item.asFloat(pfnAmount)}}) {
        p.prompt.willAnswer(answer);
        p.prompt.willRun([](QDialog& dialog) {
            press(dialog, "子目合价之和");
            press(dialog, "确定");
        });
        p.press("选项");
        // Exactly one message is expected per pass, so the question must come up again after it
        // was declined.
        EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("定额站")));
        // After No the bill item still costs its rate times its quantity of 3000. After Yes it
        // costs the sum of its norm items, here the single J1-9. That amount must be above zero,
        // or the check would fall back to the first formula.
        EXPECT_DOUBLE_EQ(bqItem.asFloat(pfnAmount), amount > 0 ? amount : bqItem.asFloat(pfnRate) * 3000);
    }
}

TEST(Options, GrossRateStyleChoosesWhoseTradeTakesTheFees)
{
    TestProject p{k2018};
    const WLXRecord bqItem = p.add.bqItem("010101001001", 1);
    const WLXRecord item = p.add.normItem("J1-9");
    // A template with no rates entered, so a trade that points to it adds no fees.
    const WLXRecord noFees = p.table(ptnGrossRateTempletDict).appendNew({});
    // The bill item gets a trade of its own, reached through the master table of its trade field,
    // while the norm item's trade is left alone. The two trades therefore give different rates.
    bqItem.setAsInteger(
        pfnTradeSummaryID,
        bqItem.field(pfnTradeSummaryID).masterTable().appendNew({{pfnGrossRateTempletID, noFees.id()}}).id());
    // Shows that the norm item carries fees from its own trade at first. Without this the equality
    // below could hold for an item that never had fees.
    EXPECT_GT(item.asFloat(pfnRate), item.asFloat(pfnNormRate));
    p.job.option().setValue(pfnGrossRateCalcStyle, GrossRateCalcStyle::ByBQItem);
    EXPECT_EQ(item.asFloat(pfnRate), item.asFloat(pfnNormRate));
}

TEST(Options, ABidsOptionsReachItsJobsUnaskedInOtherSeries)
{
    TestProject p{k2000Norm};
    KPFBidWindow window(*p.bid, p.application.uiFacade());
    // No answer is queued for a question, unlike in the 2018 test above. The second option is
    // pressed after the form has been turned to its second tab.
    p.prompt.willRun([](QDialog& dialog) {
        press(dialog, "按清单的专业取费");
        dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
        press(dialog, "显示子目的人材机明细");
        press(dialog, "确定");
    });
    KPFOptionForm::execute(&window, nullptr);
    // The form was opened on the bid's window, yet the values are read from the job, which shows
    // that they were passed down.
    EXPECT_EQ(p.job.option().as<GrossRateCalcStyle>(pfnGrossRateCalcStyle), GrossRateCalcStyle::ByBQItem);
    EXPECT_TRUE(p.job.option().asBoolean(pfnShowLMMDetail));
}

TEST(Options, The2006BooksMoveNormItemsAndNameTheirOwnCostCodes)
{
    for (const auto& [normDB, isOwn] : {std::pair{NormDB::Building2006, true}, {NormDB::Building2018, false}}) {
        TestProject p{Options(normDB)};
        // Starts as false, so the 2006 series has to set it, while for 2018 it must still be false
        // after the call.
        bool needed = false;
        p.job.plugin<IKPFJobOptionPlugin>().call(&IKPFQueryNeedMoveNormFormPlugin::doQueryNeedMoveNormForm, needed);
        EXPECT_EQ(needed, isOwn) << normDB;
        // A placeholder that cannot match the ending below, so a hook that leaves the name alone
        // counts as having no file of its own. Comparing the ending keeps the folder in front of
        // it out of the test.
        QString file = "host.WLF";
        p.job.plugin<IKPFCostCodeServicePlugin>().call(&IKPFGetJobCustomCostCodeWLFPlugin::doGetJobCustomCostCodeWLF,
                                                       file);
        EXPECT_EQ(file.endsWith("Job/Common/CostCode/CostCode06.WLF"), isOwn) << normDB;
    }
}
