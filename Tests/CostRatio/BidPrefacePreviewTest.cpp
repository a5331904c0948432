/*
 * Types a preface into the summary window and compares the preview beside it with the bid's own
 * values, then checks how amounts are written in capitals. The project information is filled in
 * before the window is made, and the preview is read right after the text is set.
 */
#include "Host/Features/Job/KPFBidPreface.h"
#include "Host/Screens/Bid/KPFBidSummaryWindow.h"
#include "Tests/Support/TestProject.h"

#include <QPlainTextEdit>

// The preview prints the preface with the bid's own values in place of the macros that the region offers.
TEST(BidPreface, ThePreviewFillsTheOfferedMacrosWithTheBidsValues)
{
    TestProject p{"2018"};
    const WLXTable info = p.bid->model().table(ptnProjectInfo);
    info.locate(pfnCode, "Owner").setAsString(pfnContent, "城市建设投资公司");
    info.locate(pfnCode, "BidTime").setAsString(pfnContent, "2026-12-30");
    KPFBidSummaryWindow window(*p.bid, p.application.uiFacade());
    window.rootFrame()->show();
    settle();
    auto* text = window.rootFrame()->findChild<QPlainTextEdit*>("prefaceText");
    auto* preview = window.rootFrame()->findChild<QPlainTextEdit*>("prefacePreview");
    ASSERT_TRUE(text && preview);

    text->setPlainText("{工程名称}由{招标人}招标，{编制日期}编制，总造价{工程总造价}元。旧稿：{工程造价（旧）}");
    // A bid without a name of its own is expected to appear under the name of its root node.
    const QString name = p.bid->model().table(ptnProjectInfo).locate(pfnCode, "BidName").asString(pfnContent);
    EXPECT_EQ(preview->toPlainText(),
              QString("%1由城市建设投资公司招标，2026-12-30编制，总造价%2元。旧稿：{工程造价（旧）}")
                  .arg(name.isEmpty() ? p.bid->rootNode().asString(pfnNodeName) : name)
                  .arg(p.bid->total(), 0, 'f', 2))
        << "a macro that is no longer offered stays as typed";
}

TEST(BidPreface, TheTotalInCapitalsReadsAsOnACheque)
{
    // The cases cover the zeros and the ending. A run of zeros is read once, as in 100000001,
    // "壹亿零壹元整". "整" closes whole amounts only, so 1409.5 ends in "伍角", and 0.07 drops the yuan
    // altogether.
    const std::pair<double, const char*> cases[] = {
        {1847696.04, "壹佰捌拾肆万柒仟陆佰玖拾陆元零肆分"},
        {100000, "壹拾万元整"},
        {100000001, "壹亿零壹元整"},
        {1409.5, "壹仟肆佰零玖元伍角"},
        {0.07, "柒分"},
        {0, "零元整"},
    };
    for (const auto& [amount, capitals] : cases)
        EXPECT_EQ(KPFBidPreface::inCapitals(amount), QString(capitals)) << amount;

    TestProject p{"2018"};
    EXPECT_EQ(KPFBidPreface(*p.bid).macroValue("工程总造价（大写）"), KPFBidPreface::inCapitals(p.bid->total()));
}
