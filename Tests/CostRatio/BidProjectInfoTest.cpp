/*
 * Works the project information grid and the preface editor of a bid's summary window. Values go
 * in through the grid as a user would enter them, and are then compared both as the grid shows
 * them and as the model stores them. The two can differ: a unit is shown as text but stored as a
 * number, and an example is shown but not stored. Cost-index bids get these extras, and a plain
 * 2018 bid serves as the contrast.
 */
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Bid/KPFBidSummaryWindow.h"
#include "Tests/Support/TestProject.h"

#include <QColor>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

constexpr char kContent[] = "内容";

/// The project information of a bid's summary window, shown.
struct ProjectInfo
{
    explicit ProjectInfo(TestProject& p)
        : window(*p.bid, p.application.uiFacade()), info(p.bid->model().table(ptnProjectInfo))
    {
        window.rootFrame()->resize(1060, 900);
        window.rootFrame()->show();
        settle();
    }

    // Looks the grid up afresh on each call, so no driver is kept between steps.
    KPFGridDriver grid() { return KPFGridDriver::at(window, KPFBidFrameURLUtils::bidProjectInfoGridFrameURL()); }
    int row(const QString& caption) { return grid().row(caption); }
    QString stored(const QString& code) const { return info.locate(pfnCode, code).asString(pfnContent); }
    // A cell that sets no colour gives an invalid QColor, which also counts as different from the
    // example's grey.
    QColor colour(const QString& caption)
    {
        return grid().index(row(caption), kContent).data(Qt::ForegroundRole).value<QColor>();
    }

    KPFBidSummaryWindow window;
    WLXTable info;
};

Options costIndexBid()
{
    return Options(NormDB::Prefabricated2018).underStandard(BidStandard::CostIndex2018);
}

} // namespace

TEST(BidProjectInfo, CostIndexBidPicksTheUnitAndRoundsTheFloorAreaByIt)
{
    TestProject p{costIndexBid()};
    ProjectInfo page(p);
    const int unit = page.row("计算单位");
    const int area = page.row("建筑面积");
    EXPECT_EQ(page.grid().choices(unit, kContent), QStringList({"m2", "m", "t", "其他"}));

    struct Case
    {
        const char* unit;
        const char* typed;
        const char* stored;
    };
    // Square metres keep two decimals and tonnes three, so 123.45678 becomes 123.46 or 123.457.
    // The case of -0.005 shows that halves round away from zero. Empty text and text that is no
    // number are stored as 0.
    const Case cases[] = {
        {"m2", "123.45678", "123.46"},
        {"t", "123.45678", "123.457"},
        {"m", "-0.005", "-0.01"},
        {"其他", "2.3349", "2.33"},
        {"t", "", "0"},
        {"m2", "一百", "0"},
    };
    for (const Case& c : cases) {
        // The unit has to be chosen before the area is typed, because the rounding happens on
        // entry.
        page.grid().choose(unit, kContent, c.unit);
        EXPECT_EQ(page.grid().text(unit, kContent), c.unit) << "the unit's text, not the number stored for it";
        page.grid().type(area, kContent, c.typed);
        EXPECT_EQ(page.stored(CFloorAreaID), c.stored) << c.unit << " " << c.typed;
    }
    // The last case left m2 chosen, the first of the choices, hence 0.
    EXPECT_EQ(page.stored("CalcType"), "0") << "the unit is stored by its number";

    // Under t, 8.1237 is stored as 8.124. Rounding again for m2 would give 8.12, so the check
    // would notice it.
    page.grid().choose(unit, kContent, "t");
    page.grid().type(area, kContent, "8.1237");
    page.grid().choose(unit, kContent, "m2");
    EXPECT_EQ(page.stored(CFloorAreaID), "8.124") << "a change of unit leaves the area as it was typed";
}

TEST(BidProjectInfo, EmptyItemsShowAGreyExampleUntilFilledIn)
{
    TestProject p{costIndexBid()};
    ProjectInfo page(p);
    const struct
    {
        const char* caption;
        const char* example;
    } rows[] = {{"项目所在地", "示例:Dorva省淮南市田家庵区"},
                {"材料价格依据", "示例:淮南市2022年3月信息价"},
                {"人工费依据", "示例:淮南市2022年1季度人工价"}};
    for (const auto& r : rows) {
        EXPECT_EQ(page.grid().text(page.row(r.caption), kContent), r.example);
        EXPECT_EQ(page.colour(r.caption), QColor(Qt::lightGray)) << r.caption;
    }
    EXPECT_EQ(page.stored("ProjectLocation"), "") << "the example is shown, not stored";
    EXPECT_NE(page.colour("编制人"), QColor(Qt::lightGray)) << "other empty items show nothing";

    const int location = page.row("项目所在地");
    page.grid().type(location, kContent, "城关镇");
    EXPECT_EQ(page.grid().text(location, kContent), "城关镇");
    EXPECT_NE(page.colour("项目所在地"), QColor(Qt::lightGray));
    // Clearing the cell counts as empty again, so the example returns.
    page.grid().type(location, kContent, "");
    EXPECT_EQ(page.grid().text(location, kContent), "示例:Dorva省淮南市田家庵区");
}

TEST(BidProjectInfo, ListedRowOtherThanTheUnitKeepsTheHostsList)
{
    TestProject p{costIndexBid()};
    p.bid->model().table(ptnProjectInfo).locate(pfnCode, CBidCodeID).setValue(pfnType, 4);
    ProjectInfo page(p);
    // An empty list and not an exception: the row does have a drop-down, but the unit's four
    // choices must not turn up in it.
    EXPECT_EQ(page.grid().choices(page.row("项目编码"), kContent), QStringList());
}

TEST(BidProjectInfo, OtherBidsKeepThePlainGrid)
{
    TestProject p{"2018"};
    ProjectInfo page(p);
    EXPECT_THROW(page.grid().choices(page.row("计算单位"), kContent), KPFException) << "no drop-down";
    page.grid().type(page.row("建筑面积"), kContent, "123.45678");
    EXPECT_EQ(page.stored(CFloorAreaID), "123.45678");
    EXPECT_EQ(page.grid().text(page.row("项目所在地"), kContent), "");
}

TEST(BidProjectInfo, AMacroDoubleClickedInThePrefaceGoesInAtTheCursorAndIsKept)
{
    TestProject p{"2018"};
    ProjectInfo page(p);
    auto* text = page.window.rootFrame()->findChild<QPlainTextEdit*>("prefaceText");
    auto* macros = page.window.rootFrame()->findChild<QListWidget*>("prefaceMacros");
    ASSERT_TRUE(text && macros);
    // Checked with ASSERT because first() is called on the same search below and needs a match.
    ASSERT_FALSE(macros->findItems("工程总造价", Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(macros->findItems("工程造价（旧）", Qt::MatchExactly).isEmpty()) << "the region offers visible ones";

    text->setFocus();
    // Inserting leaves the cursor behind the new text, which is where the macro is then expected.
    text->insertPlainText("本工程总价为");
    // The signal is emitted directly, so no mouse position is needed. The list holds the bare
    // name, and the braces are added on insertion.
    emit macros->itemDoubleClicked(macros->findItems("工程总造价", Qt::MatchExactly).first());
    const WLXTable preface = p.bid->model().table("EditPreface");
    EXPECT_EQ(preface.first().asString(pfnContent), "本工程总价为{工程总造价}");
}
