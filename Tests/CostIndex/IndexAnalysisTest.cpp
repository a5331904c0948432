/*
 * Covers the index analysis of a building: the dialog that comes up when its report is opened, the
 * lines it saves, and what becomes of them when the building is copied or imported. Dialog tests
 * queue a handler with willRun and then open the report; the handler works the dialog, and the
 * saved lines are read back from the bid's tables. The quote test leaves the dialog out and calls
 * the data class itself, in the order openTables, initTitles, loadRows, saveRows.
 */
#include "Host/Features/Job/KPFBidStructureService.h"
#include "Host/Screens/Bid/KPFBidReportWindow.h"
#include "Source/CostIndex/Analysis/KPFDorvaIndexAnalysisData.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Tests/Support/TestProject.h"

#include <QColor>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <tuple>

namespace {

constexpr char kHousing[] = "房屋建筑工程招标主要指标分析表";
constexpr char kContent[] = "内容";
constexpr char kLine[] = "指标";

Options costIndexBid()
{
    return Options(NormDB::Building2018).underStandard(BidStandard::CostIndex2018);
}

// Goes by the default node name, which is clear only while a single building has it. The import
// test brings in a second 单项工程 and therefore uses record ids from then on.
WLXRecord building(IKPFBidService& bid)
{
    return bid.model().table(ptnBidNode).locate(pfnNodeName, "单项工程");
}

/// The saved value of a line of the building's analysis of this kind.
QString saved(IKPFBidService& bid, const QString& line, int kind = 1)
{
    return bid.model()
        .table("IndexAnalysis")
        .locate({{pfnBidNodeID, building(bid).id()}, {pfnTrade, kind}, {pfnDescription, line}})
        .asString(pfnContent);
}

/// The report preview of the bid's building.
struct Preview
{
    explicit Preview(TestProject& p) : window(*p.bid, p.application.uiFacade(), building(*p.bid))
    {
        window.rootFrame()->resize(1000, 600);
        window.rootFrame()->show();
        settle();
    }
    // A handler for the dialog must be queued before this call, since the dialog is run and closed
    // by the time it returns.
    void open(const QString& report)
    {
        window.navigator().selectReport(report);
        settle();
    }

    KPFBidReportWindow window;
};

} // namespace

TEST(IndexAnalysis, FirstAnalysisShowsDefaultsAndTheUnitsAreaAndChecksValuesByType)
{
    TestProject p{costIndexBid()};
    p.bid->model().table(ptnBidNode).locate(pfnNodeName, "单位工程").setAsInteger("TradeTypeID", 1);
    // The dialog is expected to offer this area of the unit project as the building's own, so it
    // has to be stored before the report is opened.
    p.job.model().table("ProjectAttr").appendNew({{pfnDescription, "建筑面积(m2)"}, {pfnContent, "8650.5"}});
    Preview preview(p);
    // Filled inside the handler and compared after open, because the dialog is gone by then.
    QStringList shown;
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        for (int row = 0; row < grid.rowCount(); ++row)
            shown << grid.text(row, kLine);
        EXPECT_EQ(grid.text(grid.row("建筑面积(m2)"), kContent), "8650.5") << "taken from the unit project";
        EXPECT_EQ(grid.index(grid.row("工程概况"), kLine).data(Qt::BackgroundRole).value<QColor>(),
                  QColor(255, 255, 245));
        EXPECT_EQ(grid.choices(grid.row("结构类型"), kContent), QStringList({"框架", "剪力墙", "砖混"}));
        const int floors = grid.row("地上层数");
        // -3 and 三 are refused and account for the two messages expected below. "12 " passes in
        // spite of its space, and 0 passes last, which is why 0 is the saved value.
        for (const char* typed : {"-3", "三", "12 ", "0"})
            grid.type(floors, kContent, typed);
        // The cell shows just 2026-03 while the full date is saved. 三月 is then dropped without a
        // message, and the earlier date stays.
        grid.type(grid.row("材料信息价"), kContent, "2026-03-15");
        grid.type(grid.row("材料信息价"), kContent, "三月");
        EXPECT_EQ(grid.text(grid.row("材料信息价"), kContent), "2026-03") << "a price list by the month";
        press(dialog, "确定");
    });
    preview.open(kHousing);
    EXPECT_EQ(shown.mid(0, 4), QStringList({"工程概况", "建筑面积(m2)", "结构类型", "地上层数"}));
    EXPECT_EQ(p.prompt.takeMessages(),
              QStringList({"输入不合法，请输入大于零的数字", "输入不合法，请输入大于零的数字"}));
    EXPECT_EQ(saved(*p.bid, "地上层数"), "0") << "zero passes, as the dialog has it";
    EXPECT_EQ(saved(*p.bid, "材料信息价"), "2026-03-15") << "what reads as no date keeps the date";
    EXPECT_EQ(saved(*p.bid, "建筑面积(m2)"), "8650.5");
    EXPECT_EQ(p.bid->model().table("IndexAnalysisTitle").recordCount(), 4) << "the sections are copied once";
}

TEST(IndexAnalysis, SavedValuesComeBackAndCancelKeepsThem)
{
    TestProject p{costIndexBid()};
    Preview preview(p);
    const auto typeFloors = [&](const char* value, const char* button) {
        // Captures by value, because the handler runs when the report is opened, after typeFloors
        // has returned and its parameters are gone.
        p.prompt.willRun([=](QDialog& dialog) {
            KPFGridDriver grid = KPFGridDriver::in(dialog);
            grid.type(grid.row("地上层数"), kContent, value);
            press(dialog, button);
        });
    };
    typeFloors("18", "确定");
    preview.open(kHousing);
    // Another report in between makes the second opening of kHousing a new selection, which brings
    // the dialog up again.
    preview.open("单位工程费汇总表");
    QString reopened;
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        reopened = grid.text(grid.row("地上层数"), kContent);
        // Typed and then cancelled, so the 18 found below shows that the edit stayed in the
        // dialog.
        grid.type(grid.row("地上层数"), kContent, "20");
        press(dialog, "取消");
    });
    preview.open(kHousing);
    EXPECT_EQ(reopened, "18");
    EXPECT_EQ(saved(*p.bid, "地上层数"), "18");
    // The dialog has been opened twice by now; a second set of lines would make 16.
    EXPECT_EQ(p.bid->model().table("IndexAnalysis").createRecordList("Trade = 1").count(), 8)
        << "one set of lines for the node and kind";
    EXPECT_EQ(preview.window.preview().table()->rowCount(), 8) << "the report shows the saved lines";
}

TEST(IndexAnalysis, DescriptionWithAQuoteIsFoundAgainAndAMissingTemplateDeletesNothing)
{
    const TestInstallation installation;
    // A template with a single line whose description holds a quote, and 无 as its default content,
    // which tells a first load from a later one.
    installation.write("Regions/Dorva/WLXFiles/Bid/IndexAnalysisModel.WLX", R"({"format": "WLX", "tables": [
        {"name": "IndexAnalysisTitle", "fields": ["Description: text", "isNeedShow: bool default true"],
         "rows": [{"IndexAnalysisTitleID": 1, "Description": "概况"}]},
        {"name": "IndexAnalysisDict", "fields": ["IndexAnalysisTitleID: int", "Trade: int", "Description: text",
         "Type: int", "Content: text", "Short: text"], "rows": [
         {"Trade": 1, "Description": "业主's 说明", "IndexAnalysisTitleID": 1, "Type": 1, "Content": "无"}]},
        {"name": "IndexAnalysis", "fields": ["BidNodeID: int", "IndexAnalysisTitleID: ref IndexAnalysisTitle",
         "Trade: int", "Description: text", "Type: int", "Content: text", "Short: text"]},
        {"name": "IndexDropDown", "fields": ["IndexAnalysisDictID: int", "Description: text"]}]})");
    TestProject p{costIndexBid(), installation.path()};
    // The data object is given the bid and the kind but no node, so the building is made the
    // current one first.
    p.bid->setCurrentNode(building(*p.bid));
    for (const char* value : {"第一次", "第二次"}) {
        // A new object in each round, so the second round can get 第一次 from the bid's table only,
        // not from rows still held in memory.
        KPFDorvaIndexAnalysisData data(p.bid.get(), 1);
        data.openTables();
        data.initTitles();
        data.loadRows();
        EXPECT_EQ(data.workingRows().first().asString(pfnContent), value == QString("第一次") ? "无" : "第一次")
            << "the saved value comes back";
        data.workingRows().first().setAsString(pfnContent, value);
        data.saveRows();
    }
    EXPECT_EQ(saved(*p.bid, "业主's 说明"), "第二次");

    installation.remove("Regions/Dorva/WLXFiles/Bid/IndexAnalysisModel.WLX");
    KPFDorvaIndexAnalysisData missing(p.bid.get(), 1);
    missing.openTables();
    missing.initTitles();
    missing.loadRows();
    // Without the template there are no working rows; saving must not replace the stored line with
    // that empty set.
    missing.saveRows();
    EXPECT_EQ(saved(*p.bid, "业主's 说明"), "第二次") << "no lines shown, none deleted";
}

TEST(IndexAnalysis, ACopiedBuildingTakesItsLinesAlongAndLeavesTheSourceAsItWas)
{
    TestProject p{costIndexBid()};
    const WLXTable lines = p.bid->model().table("IndexAnalysis");
    const WLXRecord house = building(*p.bid);
    // No title is added for id 4, so finding 4 on the copy shows that the number is taken over as
    // it is. 层数 comes last and is expected at index 2, so the order counts too.
    for (const char* line : {"建筑面积", "结构类型", "层数"})
        lines.appendNew({{pfnBidNodeID, house.id()},
                         {pfnTrade, 1},
                         {pfnDescription, line},
                         {pfnContent, "甲"},
                         {"IndexAnalysisTitleID", 4}});

    const WLXRecord copy = IKPFBidStructureService(*p.bid).copyBuilding(house);

    EXPECT_EQ(copy.asString(pfnNodeName), "单项工程(复制)");
    EXPECT_EQ(p.bid->model().table(ptnBidNode).locateAll(pfnPID, copy.id()).count(), 1); // its unit project
    const WLXRecordList copied = lines.locateAll(pfnBidNodeID, copy.id());
    ASSERT_EQ(copied.count(), 3);
    EXPECT_EQ(copied[2].asString(pfnDescription), "层数");
    EXPECT_EQ(copied[2].asInteger("IndexAnalysisTitleID"), 4); // the source's title, as it stands
    EXPECT_EQ(lines.locateAll(pfnBidNodeID, house.id()).count(), 3);
}

TEST(IndexAnalysis, AnImportedBuildingBringsItsLinesAndTheTitlesABidWithoutTitlesLacks)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("来源.kpf");
    {
        // The source lives in its own scope and is gone after the save, so the import works from
        // the file alone.
        TestProject source{costIndexBid()};
        const WLXModel model = source.bid->model();
        // isNeedShow is set to false here and checked after the import, so the title has to arrive
        // with its fields and not just its name.
        model.table("IndexAnalysisTitle").appendNew({{pfnDescription, "概况"}, {"isNeedShow", false}});
        for (const char* line : {"建筑面积", "层数"})
            model.table("IndexAnalysis")
                .appendNew({{pfnBidNodeID, building(*source.bid).id()},
                            {pfnTrade, 1},
                            {pfnDescription, line},
                            {pfnContent, "甲"},
                            {"Short", "简"},
                            {"IndexAnalysisTitleID", 7}});
        source.bid->save(file);
    }
    TestProject p{costIndexBid()};
    auto& structure = p.bid->service<IKPFBidStructureService>();
    const WLXTable nodes = p.bid->model().table(ptnBidNode);
    // Taken before the refused imports, to show that none of them leaves a node behind.
    const int nodeCount = nodes.recordCount();
    const auto buildings = IKPFBidStructureService::buildingsIn(p.bid->context(), file);
    ASSERT_EQ(buildings.size(), 1u);
    EXPECT_EQ(buildings[0].second, "单项工程");

    // A file that holds no bid and a node that is no building are refused, and nothing comes in.
    const QString notABid = folder.filePath("清单.kpf");
    // The temporary QFile creates the file and closes it at the end of the statement, which leaves
    // an empty file under a bid's extension.
    QFile(notABid).open(QIODevice::WriteOnly);
    const int unitNode = nodes.locate(pfnNodeType, int(NodeType::UnitProject)).id();
    for (const auto& [path, node, message] :
         {std::tuple{notABid, buildings[0].first, "“清单.kpf”不是项目文件，无法导入。"},
          std::tuple{file, 0, "请先选择要导入的单项工程。"},
          std::tuple{file, unitNode, "请先选择要导入的单项工程。"}}) {
        try {
            structure.importBuilding(p.bid->rootNode(), path, node);
            // Reached only if the import was not refused. ADD_FAILURE records this and goes on, so
            // the remaining cases still run.
            ADD_FAILURE() << message;
        } catch (const KPFException& refusal) {
            EXPECT_EQ(refusal.message(), message);
        }
    }
    EXPECT_EQ(nodes.recordCount(), nodeCount);

    const WLXTable titles = p.bid->model().table("IndexAnalysisTitle");
    // Makes this a bid without titles, the case in which the import brings the source's titles
    // along.
    titles.clear();
    const WLXRecord imported = structure.importBuilding(p.bid->rootNode(), file, buildings[0].first);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported.asString(pfnNodeName), "单项工程");
    EXPECT_EQ(nodes.locateAll(pfnPID, imported.id()).count(), 1); // its unit project
    const WLXRecordList lines = p.bid->model().table("IndexAnalysis").locateAll(pfnBidNodeID, imported.id());
    ASSERT_EQ(lines.count(), 2);
    EXPECT_EQ(lines[1].asString(pfnDescription), "层数");
    EXPECT_EQ(lines[1].asString("Short"), "简");
    EXPECT_EQ(lines[1].asInteger("IndexAnalysisTitleID"), 7); // the source's title id, as it stands
    ASSERT_EQ(titles.recordCount(), 1);
    EXPECT_EQ(titles.first().asString(pfnDescription), "概况");
    EXPECT_FALSE(titles.first().asBoolean("isNeedShow"));

    // A bid that has titles of its own keeps them as they are; only the lines come in.
    titles.first().setAsString(pfnDescription, "自有");
    const WLXRecord again = structure.importBuilding(p.bid->rootNode(), file, buildings[0].first);
    ASSERT_TRUE(again);
    // Counted under the new node's id, so the two lines of the first import do not add to it.
    EXPECT_EQ(p.bid->model().table("IndexAnalysis").locateAll(pfnBidNodeID, again.id()).count(), 2);
    ASSERT_EQ(titles.recordCount(), 1);
    EXPECT_EQ(titles.first().asString(pfnDescription), "自有");
}

TEST(IndexAnalysis, TheExplanationOpensInAnEditFormThatWritesTheCellOnOKOnly)
{
    TestProject p{costIndexBid()};
    Preview preview(p);
    const auto editForm = [&](const QString& text, const char* button) {
        // Text and button are captured by value, because the form opens after editForm has
        // returned.
        p.prompt.willRun([=](QDialog& form) {
            EXPECT_EQ(form.windowTitle(), kContent) << "named after the column";
            auto* editor = form.findChild<QPlainTextEdit*>();
            // Ends this handler only, not the test, as an assertion returns from the function it
            // stands in.
            ASSERT_TRUE(editor);
            editor->setPlainText(text);
            press(form, button);
        });
    };
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        const int row = grid.row("其他说明");
        // Queued from within the running dialog's handler, right before the button that opens the
        // form, so the nested form finds its own handler waiting.
        editForm("地基为岩层，\n采用独立基础。", "确定");
        grid.pressEditButton(row, kContent);
        // Read from the grid's record while the dialog is still open; the bid's table is checked
        // after the dialog's own OK.
        EXPECT_EQ(grid.record(row).asString(pfnContent), "地基为岩层，\n采用独立基础。");
        editForm("不要", "取消");
        grid.pressEditButton(row, kContent);
        EXPECT_EQ(grid.record(row).asString(pfnContent), "地基为岩层，\n采用独立基础。") << "cancel leaves it";
        press(dialog, "确定");
    });
    preview.open(kHousing);
    // Three handlers were queued, one for the dialog and two for the form. If a form never opened,
    // its checks would be skipped unnoticed without this line.
    EXPECT_TRUE(p.prompt.isUsedUp());
    EXPECT_EQ(saved(*p.bid, "其他说明"), "地基为岩层，\n采用独立基础。");
}
