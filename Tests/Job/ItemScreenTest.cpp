/*
 * Drives the item grid of a unit project and the frames that belong to it as a user would: cells
 * are typed into, menu entries and buttons are triggered by caption, and the records are read
 * back. Dialogs are answered by a handler queued on the prompt before the step that opens them,
 * and messages are kept there until a test takes them. The tests cover price limits, copying,
 * quantity details, batch generation, rebar, moving a norm, division features and the multiple
 * selection drop-down.
 */
#include "Source/Entry/Common/KPFDorvaDropSelectMultiGridFrame.h"
#include "Source/Job/Features/KPFDorvaTitleSpecGridFrame.h"
#include "Tests/Support/TestProject.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

namespace {

const Options kBidder = Options(NormDB::Building2018).with(ProductRole::Bidder);
constexpr char kRange[] = "控制价精度范围(%)";

/// Picks an entry of the grid's popup menu; false when it is disabled.
bool pick(const KPFGridDriver& grid, const QString& caption)
{
    settle();
    auto* frame = qobject_cast<ZKRFrame*>(grid.view().parentWidget());
    // Enabled states are worked out anew for the current selection before they are read. A caption
    // missing from the menu ends in false as well.
    frame->refreshActions();
    for (ZKRAction* action : frame->getPopupMenu()->entries()) {
        if (action->getCaption() == caption && action->isEnabled()) {
            action->trigger();
            settle();
            return true;
        }
    }
    return false;
}

QString slaveURL(const QStringList& names)
{
    return KPFURLUtils::connectURL(QStringList{KPFJobFrameURLUtils::bqSlaveGroupFrameURL()} + names);
}

} // namespace

TEST(PrecisionRange, RefusesBadBoundsAndColoursWhatLiesOutside)
{
    TestProject p{kBidder};
    const WLXRecord bqItem = p.add.bqItem("010101001001", 1);
    p.add.normItem("J1-9");
    KPFGridDriver grid = p.grid();
    const auto enter = [&](const QString& low, const QString& high) {
        // The handler has to be waiting before the double click, since the dialog runs while the
        // click is handled.
        p.prompt.willRun([=](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(kRiskScopeLow)->setText(low);
            dialog.findChild<QLineEdit*>(kRiskScopeHigh)->setText(high);
            press(dialog, "确定");
        });
        grid.doubleClick(0, kRange);
    };
    // A missing high bound and a lone minus sign both count as empty, and 10 to 5 is upside down;
    // after the three refusals the range is still (0,0).
    enter("-10", "");
    enter("-", "5");
    enter("10", "5");
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("为空"), Mentions("为空"), Mentions("大于")));
    EXPECT_EQ(grid.text(0, kRange), "(0,0)");
    EXPECT_EQ(grid.text(1, "比率(%)"), "");
    EXPECT_FALSE(grid.isEditable(1, cidLimitingRate));
    // A tab as the low bound is accepted and gives 0.
    enter("\t", "5");
    EXPECT_EQ(grid.text(0, kRange), "(0,5)");

    enter("-20", "25");
    EXPECT_EQ(p.bid->option().asFloat(kRiskScopeLow), -20);
    for (const auto& [percent, isRed] : {std::pair{25, false}, {26, true}, {-20, false}, {-21, true}}) {
        // The limit is chosen so that the ratio comes out at percent: for 25 it is rate / 1.25,
        // for -20 it is rate / 0.8. Both bounds belong to the range, so 26 and -21 are the first
        // whole numbers shown in red.
        bqItem.setAsFloat(pfnLimitingRate, bqItem.asFloat(pfnRate) / (1 + percent / 100.0));
        EXPECT_EQ(grid.text(1, "比率(%)"), QString::number(percent));
        for (const char* column : {cidRate, "比率(%)"})
            EXPECT_EQ(grid.index(1, column).data(Qt::ForegroundRole).value<QBrush>() == Qt::red, isRed) << percent;
    }
}

TEST(Clipboard, CopiesKeepTheirPriceButNotTheControlPrice)
{
    TestProject p{kBidder};
    const WLXRecord title = p.add.title("砌筑");
    const WLXRecord bqItem = p.add.bqItem("010401001001", 10);
    p.add.normItem("J2-1");
    bqItem.setAsFloat(pfnLimitingRate, 600);
    KPFGridDriver grid = p.grid();
    grid.type(grid.row(bqItem), cidCode, "WB010401001");
    for (const WLXRecord& row : {bqItem, title}) {
        grid.select(grid.row(row));
        p.press("复制");
        grid.select(0);
        p.press("粘贴");
    }
    // Pasting the item gives a second one and pasting its division a third, so three records are
    // expected, and only the source keeps its limit of 600.
    const WLXRecordList items = p.table(ptnFBFXBQItem).records();
    EXPECT_EQ(valuesOf(items, pfnLimitingRate), (QStringList{"600", "", ""}));
    EXPECT_THAT(valuesOf(items, pfnAmount), testing::Each(bqItem.asString(pfnAmount)));
    EXPECT_THAT(valuesOf(items, pfnAddiCode), testing::Each(QString("WB")));
    // The project starts with one division, 砌筑 is the second and its copy the third, hence index
    // 2.
    EXPECT_EQ(p.table(ptnFBFXBQItemTitle)[2].asFloat(pfnAmount), bqItem.asFloat(pfnAmount));

    const WLXRecord transport = p.add.customNormItem("V");
    transport.setAsInteger("IsCZYSNormItem", 1);
    grid.select(grid.row(transport));
    EXPECT_FALSE(pick(grid, "复制"));
}

TEST(ItemScreen, HidingQuantityDetailsKeepsTheQuantity)
{
    TestProject p{kBidder};
    const WLXRecord bqItem = p.add.bqItem("010401001001", 4);
    KPFGridDriver grid = p.grid();
    grid.select(1);
    KPFGridDriver lines = p.grid(slaveURL({fnQuantityDetailFrame}));
    pick(lines, "插入");
    pick(lines, "插入");
    lines.type(1, "计算式", "-2*3.25");
    grid.type(1, cidQuantity, "10-gclmxhj");
    grid.selectRange(0, 1, cidCode);
    pick(grid, "隐藏工程量明细");
    // The details add up to 4 - 6.5 = -2.5, as the item's earlier quantity of 4 counts beside the
    // typed line, and 10 - (-2.5) is 12.5. Hiding removes the lines, so the quantity must no
    // longer depend on their sum.
    EXPECT_EQ(bqItem.asFloat(pfnQuantity), 12.5);
    EXPECT_EQ(p.table(ptnFBFXBQItemQuantityDetail).recordCount(), 0);
}

TEST(ItemScreen, BatchGenerationReplacesAllOrNothing)
{
    TestProject p{kBidder};
    p.application.settings().setValue(sopcOther, "BatchGenerateNormItem", true);
    p.add.normItem("J1-9");
    const WLXTable normItems = p.table(ptnFBFXNormItem);
    p.press("批量生成共用工程");
    EXPECT_THAT(valuesOf(normItems.records(), pfnTradeID), testing::Each(QString("3")));
    p.press("批量生成当前库");
    EXPECT_FALSE(normItems.locate(pfnCode, "CG-1"));
    EXPECT_EQ(normItems.locate(pfnCode, "J3-35").expression(pfnQuantityExpr), "10.000");
    EXPECT_EQ(p.prompt.takeMessages(), (QStringList{"批量生成子目完成", "批量生成子目完成"}));

    // The snapshot is taken before the library is spoilt: an unknown detail code stops one run
    // with a message, the run after the trades are cleared adds no message, and neither may change
    // the job.
    const std::string before = snapshot(p.job.model());
    const WLXModel normDB = p.job.mainNormDB()->model();
    normDB.table(ptnNormItem)[3].asTable(ptnLMMDetail).first().setAsString(pfnCode, "Absent");
    p.press("批量生成当前专业");
    normDB.table(ptnTrade).clear();
    p.press("批量生成共用工程");
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("Absent")));
    EXPECT_EQ(snapshot(p.job.model()), before);
    EXPECT_FALSE(p.prompt.isProgressOpen());
}

TEST(ItemScreen, RebarFollowsItsConcreteAndEachChartOpensOnce)
{
    TestProject p{kBidder};
    const WLXRecord concrete = p.add.normItem("J3-10", 20);
    // The second extraction replaces the rebar of the first: only one such item is left at the
    // end, and 30 of concrete at 0.13 make 3.9.
    for (const char* content : {"0.1", "0.13"}) {
        p.prompt.willRun([=](QDialog& dialog) {
            KPFGridDriver::in(dialog).type(0, "钢筋子目", "J4-3");
            KPFGridDriver::in(dialog).type(0, "钢筋含量", content);
            press(dialog, "显示98定额现浇钢筋含量表");
            press(dialog, "显示98定额现浇钢筋含量表");
            // The chart's dialog is found by its object name; two presses of the button must still
            // leave only one.
            const QList<QDialog*> charts = dialog.findChildren<QDialog*>(":/Icons/SituSteel.png");
            ASSERT_EQ(charts.size(), 1);
            EXPECT_GT(charts[0]->width(), 500);
            press(dialog, "确定");
        });
        p.press("提取钢筋项目");
    }
    concrete.setExpression(pfnQuantityExpr, "30");
    EXPECT_EQ(valuesOf(p.table(ptnFBFXNormItem).records(), pfnQuantity), (QStringList{"30", "3.9"}));
}

TEST(ItemScreen, NormMovesToTheMeasuresAtItsPrice)
{
    TestProject p{"2006"};
    KPFGridDriver grid = p.grid();
    grid.select(grid.row("A3-1"));
    const double amount = grid.view().currentRecord().asFloat(pfnAmount);
    p.prompt.willRun([](QDialog& dialog) { press(dialog, "确定"); });
    p.press("子目移到措施项目");
    EXPECT_EQ(p.table(ptnCSXMNormItem).locate(pfnCode, "A3-1").asFloat(pfnAmount), amount);
    EXPECT_FALSE(p.table(ptnFBFXNormItem).locate(pfnCode, "A3-1"));
}

TEST(DivisionFeatures, AreInsertedMovedAndNumbered)
{
    TestProject p{Options(kBidder).underStandard(BidStandard::CostIndex2018)};
    const WLXRecord title = p.add.title("砌筑");
    p.add.bqItem("010401001001", 1);
    const WLXTable specs = p.table("FBFX:TitleSpec");
    specs.appendNew(
        {{pfnBQItemTitleID, title.id()}, {pfnDescription, "甲"}, {"ExtractKind", 4}, {"ValueList", "a、b，c"}});
    specs.appendNew({{pfnBQItemTitleID, title.id()}, {pfnDescription, "隐"}, {"ExtractKind", 32}, {pfnValue, "h"}});
    KPFGridDriver items = p.grid();
    items.select(2);
    items.select(1);
    KPFGridDriver features = p.grid(slaveURL({fnSpecAndWorkScopeSlaveFrame, fnSpecGridFrame}));
    // The value list is split at the full-width comma but not at the enumeration comma.
    EXPECT_EQ(features.choices(0, "特征值"), (QStringList{"a、b", "c"}));
    // The feature that came with the division cannot be deleted, and as the only row shown it
    // cannot move down either. The inserted 乙 can be deleted further on.
    EXPECT_FALSE(pick(features, "删除") || pick(features, "下移"));
    pick(features, "插入");
    features.type(1, "特征", "乙");
    features.type(1, "特征值", "x");
    // Only features with a value are numbered: 甲 has none and is skipped, while 隐 is left out of
    // the grid but still written as number 2.
    EXPECT_EQ(items.text(1, cidSpec08), "1.乙:x\r\n2.隐:h");
    pick(features, "上移");
    EXPECT_EQ(features.text(0, "特征"), "乙");
    EXPECT_TRUE(pick(features, "删除"));
    EXPECT_EQ(features.rowCount(), 1);
    items.select(2);
    EXPECT_FALSE(features.view().isVisible());
}

TEST(DivisionFeatures, AreReadFromTheFeaturesOfTheDivisionsOwnPart)
{
    TestProject p{kBidder};
    const WLXRecord masonry = p.add.title("砌筑");
    const WLXRecord earthworks = p.add.title("土方");
    // The measures division has the id of a sub-item works one, and features of its own.
    const WLXRecord measures = p.table(ptnCSXMMeasureItemTitle)
                                   .appendNew({{pfnMeasureItemTitleID, masonry.id()}, {pfnDescription, "总价措施"}});
    // The test rests on equal ids: with different ones, a reader that looked in the wrong table
    // could still pass.
    ASSERT_EQ(measures.id(), masonry.id());
    const WLXTable items = p.table("FBFX:TitleSpec");
    for (const auto& [division, name] : {std::pair{masonry, "甲"}, {earthworks, "乙"}, {masonry, "丙"}})
        items.appendNew({{pfnBQItemTitleID, division.id()}, {pfnDescription, name}});
    p.table("CSXM:TitleSpec").appendNew({{pfnMeasureItemTitleID, measures.id()}, {pfnDescription, "丁"}});

    const auto read = [](const WLXRecord& division) {
        return valuesOf(KPFDorvaTitleSpecReader().titleSpecRecords(division), pfnDescription);
    };
    EXPECT_EQ(read(masonry), (QStringList{"甲", "丙"}));
    EXPECT_EQ(read(measures), (QStringList{"丁"}));
    EXPECT_EQ(read(p.add.resource("R1", CostType::Material, 1)), QStringList()) << "no part of the project";
    EXPECT_EQ(read(WLXRecord()), QStringList());
}

TEST(MultiSelect, WritesEachClickAndIsEmptyWithoutItsModel)
{
    const TestInstallation installation;
    TestProject p{kBidder, installation.path()};
    const WLXRecord source = WLXModel::create()
                                 .addTable("Info", {"Content: text", "DropDownList: text"})
                                 .appendNew({{pfnContent, "c|gone|a"}, {"DropDownList", "a|b|c"}});
    ZKRWindowComboBoxEx box;
    const auto open = [&] {
        popupMultiSelectFrame(&p.window(), &box, source, std::make_unique<KPFDorvaDropSelectMultiGridFrame>());
        box.showPopup();
        return KPFGridDriver::in(*box.popupWidget());
    };
    // Checking b rewrites the whole text in the order of the list, and gone is dropped because the
    // list has no such entry.
    open().toggle(1, "选择");
    EXPECT_EQ(source.asString(pfnContent), "a|b|c");
    // Opening builds a new frame, which has no rows once its model file is missing.
    installation.remove("Regions/Dorva/WLXFiles/Building/selectTemp.WLX");
    EXPECT_EQ(open().rowCount(), 0);
}
