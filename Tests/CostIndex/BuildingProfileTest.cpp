/*
 * Drives the building information page and the profile grid of a cost-index bid through a real
 * summary window. Choosing classification levels in the information grid fills the profile table,
 * and edits in the profile grid are then checked against the stored records as well as the shown
 * cells. The Building helper opens the window and looks its grids up by URL. Tests that need their
 * own template write it before the project is created, while the missing-file test removes the
 * files after that.
 */
#include "Host/Screens/Bid/KPFBidSummaryWindow.h"
#include "Source/CostIndex/Building/KPFDorvaBuildingProfileGrid.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Tests/Support/TestProject.h"

#include <QColor>
#include <QLineEdit>
#include <QTest>

namespace {

constexpr char kContent[] = "内容";
constexpr char kName[] = "名称";
const QString kInfoPage = KPFURLUtils::connectURL({fnBuildingSum, fnBuildingSumGroupFrame, "BuildingInfo"});

Options costIndexBid()
{
    return Options(NormDB::Building2018).underStandard(BidStandard::CostIndex2018);
}

// Reads what the grid displays from top to bottom, so a row the grid hides is absent from the
// result.
QStringList column(KPFGridDriver grid, const QString& caption)
{
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row)
        texts << grid.text(row, caption);
    return texts;
}

/// The summary window of the bid's building, shown.
struct Building
{
    explicit Building(TestProject& p)
        : node(p.bid->model().table(ptnBidNode).locate(pfnNodeName, "单项工程")),
          window(*p.bid, node, p.application.uiFacade()), profileRows(p.bid->model().findTable("BuildingProfile"))
    {
        window.rootFrame()->resize(900, 800);
        window.rootFrame()->show();
        settle();
    }

    KPFGridDriver info() { return KPFGridDriver::at(window, KPFURLUtils::connectURL({kInfoPage, fnMaster})); }
    KPFGridDriver profile()
    {
        return KPFGridDriver::at(window, KPFURLUtils::connectURL({kInfoPage, fnSlaveGroup, "ProfileGridFrame"}));
    }
    // The position in the list decides the level, so {"市政工程", "桥梁工程"} sets levels one and two and
    // leaves the others to the page. It takes at most four values, one for each entry of names.
    void classify(std::initializer_list<const char*> levels)
    {
        int level = 0;
        for (const char* value : levels) {
            static const char* const names[] = {"工程类别一级分类", "工程类别二级分类", "工程类别三级分类",
                                                "工程类别四级分类"};
            // Grid and row are looked up again for each level, so that no driver is carried across
            // a choice that refills the lower levels.
            KPFGridDriver grid = info();
            grid.choose(grid.row(names[level++]), kContent, value);
        }
    }
    // Works for every item of the information page, not just the classification levels.
    QString level(const char* name) { return info().text(info().row(name), kContent); }
    /// The stored value of the building's profile item, whether it is shown or not.
    WLXRecord item(const QString& name) const
    {
        // Matches the stored name, which has no required mark: the row shown as 单项工程名称* is stored
        // as 单项工程名称.
        return profileRows.locate({{pfnBidNodeID, node.id()}, {pfnDescription, name}});
    }
    QString value(const QString& name) const { return item(name).asString(pfnContent); }
    void type(const QString& name, const QString& text)
    {
        KPFGridDriver grid = profile();
        // The row is found through the record, so callers pass the stored name even where the cell
        // shows it with a star.
        grid.type(grid.row(item(name)), kContent, text);
    }
    void choose(const QString& name, const QString& text)
    {
        KPFGridDriver grid = profile();
        grid.choose(grid.row(item(name)), kContent, text);
    }
    /// Whether the profile shows a row by this name.
    bool shows(const QString& shownName);

    // Declared before window because members are initialised in declaration order and the window's
    // constructor takes node.
    WLXRecord node;
    KPFBuildingSummaryWindow window;
    WLXTable profileRows;
};

// Compares displayed text, unlike item(), so the caller must add the star of a required item:
// 人防面积* and 人防面积 are different names here.
bool Building::shows(const QString& shownName)
{
    return column(profile(), kName).contains(shownName);
}

} // namespace

TEST(BuildingProfile, CostIndexBuildingGetsItsInformationPageSeededOnce)
{
    TestProject p{costIndexBid()};
    {
        // The inner scope closes this window before the second one opens on the same bid, so the
        // second opening meets rows that are already stored.
        Building building(p);
        KPFGridDriver info = building.info();
        EXPECT_EQ(column(info, kName).mid(0, 3), QStringList({"建设单位", "建设地点", "工程类别一级分类"}))
            << "the template's items in its order";
        EXPECT_EQ(info.text(1, kContent), "Dorva省") << "with the template's defaults";
        EXPECT_EQ(info.choices(info.row("工程类别一级分类"), kContent), QStringList({"房屋建筑工程", "市政工程"}));
        EXPECT_EQ(building.profile().rowCount(), 0) << "no profile before the building is classified";
    }
    const int rows = p.bid->model().table("BuildingProjectInfo").recordCount();
    Building again(p);
    EXPECT_EQ(p.bid->model().table("BuildingProjectInfo").recordCount(), rows) << "seeded once";

    TestProject plain{Options(NormDB::Building2018)};
    Building other(plain);
    EXPECT_EQ(other.window.getFrameByURL(kInfoPage), nullptr) << "only a cost-index bid has the page";
}

TEST(BuildingProfile, InformationItemsOtherThanTheClassificationAreTypedAndDatesChecked)
{
    TestProject p{costIndexBid()};
    Building building(p);
    KPFGridDriver info = building.info();
    info.type(info.row("建设单位"), kContent, "滨湖置业");
    info.type(info.row("开工日期"), kContent, "2024-03-01");
    EXPECT_EQ(building.level("建设单位"), "滨湖置业");
    EXPECT_EQ(building.level("开工日期"), "2024-03-01");
    auto& date = info.edit<QLineEdit>(info.row("竣工日期"), kContent);
    EXPECT_EQ(date.placeholderText(), "yyyy-MM-dd") << "the date editor";
    // Leaves the cell without entering anything, so the empty value checked below is the result of
    // the refused date and not of this edit.
    QTest::keyClick(&date, Qt::Key_Escape);

    // Well formed but not in the calendar, since February 2025 has 28 days; a check of the pattern
    // alone would let it through.
    info.type(info.row("竣工日期"), kContent, "2025-02-30");
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("不是日期")));
    EXPECT_EQ(building.level("竣工日期"), "") << "a date that is none is not taken";
    EXPECT_EQ(building.level("工程类别一级分类"), "") << "no other item changes";
}

TEST(BuildingProfile, ClassificationCascadesAndRebuildsTheProfileKeepingTypedValues)
{
    TestProject p{costIndexBid()};
    Building building(p);
    // Only the first level is chosen; the other three must be filled in by the page, and 工程分类 in
    // the profile follows the fourth.
    building.classify({"房屋建筑工程"});
    EXPECT_EQ(building.level("工程类别二级分类"), "居住建筑") << "each lower level takes its first subclass";
    EXPECT_EQ(building.level("工程类别四级分类"), "多层住宅");
    EXPECT_EQ(building.value("单项工程名称"), "单项工程");
    EXPECT_EQ(building.value("工程分类"), "多层住宅");
    EXPECT_EQ(building.profileRows.createRecordList("Description = '住宅户数'").count(), 1)
        << "the profile of housing, not the fallback";

    // These two values are entered before the class changes, so finding them afterwards shows that
    // the rebuild carries them over.
    building.choose("结构类型", "框架");
    building.type("地上建筑面积", "1234567.89");
    building.classify({"房屋建筑工程", "居住建筑", "住宅", "高层住宅"});
    EXPECT_EQ(building.value("工程分类"), "高层住宅");
    EXPECT_EQ(building.value("结构类型"), "框架") << "a value comes back under the same name";
    EXPECT_EQ(building.value("地上建筑面积"), "1234567.89") << "and under the same parent";

    KPFGridDriver info = building.info();
    // Changing the second level leaves the first in place, so the profile falls back to that of
    // 房屋建筑工程, and 结构类型, which is in both, keeps its value.
    info.choose(info.row("工程类别二级分类"), kContent, "公共建筑");
    EXPECT_EQ(building.level("工程类别三级分类"), "办公建筑") << "levels 3 and 4 are reset";
    EXPECT_EQ(building.level("工程类别四级分类"), "行政办公楼");
    EXPECT_EQ(building.profileRows.createRecordList("Description = '住宅户数'").count(), 0)
        << "no profile for offices: the first level's is taken";
    EXPECT_EQ(building.value("结构类型"), "框架");

    // Typed just before the first level changes. The same item exists in the new profile too, so
    // its empty value there shows that nothing was carried over by name.
    building.type("工程造价(万元)", "88");
    building.classify({"市政工程", "桥梁工程"});
    EXPECT_EQ(building.level("工程类别四级分类"), "无") << "a class without subclasses offers 无";
    EXPECT_EQ(building.value("工程分类"), "无");
    EXPECT_EQ(building.value("工程造价(万元)"), "") << "a new first level keeps no value";
    EXPECT_FALSE(building.item("结构类型"));
    EXPECT_EQ(building.profileRows.createRecordList("Description = '道路等级'").count(), 1);
}

TEST(BuildingProfile, ValuesAreCheckedAndRoundedByType)
{
    TestProject p{costIndexBid()};
    Building building(p);
    building.classify({"房屋建筑工程"});
    // The cases run in order on one building, and a refused entry must leave what an earlier case
    // stored: 二百 keeps the 200.46 that came from 200.456. The cost is rounded to four places, so
    // 8.123456 becomes 8.1235, the areas to two, and an emptied cost is stored as 0.
    const struct
    {
        const char* item;
        const char* typed;
        const char* stored;
        const char* tip;
    } cases[] = {
        {"地上建筑面积", "1234567.89", "1234567.89", ""},
        {"工程造价(万元)", "12345.6789", "12345.6789", ""},
        {"工程造价(万元)", "8.123456", "8.1235", ""},
        {"地下建筑面积", "200.456", "200.46", ""},
        {"地上层数", "3.5", "", "请输入合法整数"},
        {"地上层数", " 18 ", "18", ""},
        {"地下建筑面积", "二百", "200.46", "请输入合法小数"},
        {"工程造价(万元)", "", "0", ""},
    };
    for (const auto& c : cases) {
        building.type(c.item, c.typed);
        EXPECT_EQ(building.value(c.item), c.stored) << c.item << " " << c.typed;
        // An empty tip means that no message may appear. Messages are taken in each round, so one
        // case cannot pass on the message of another.
        EXPECT_EQ(p.prompt.takeMessages(), c.tip[0] ? QStringList({c.tip}) : QStringList()) << c.typed;
    }
    // 1234567.89 above ground plus 200.46 below ground gives 1234768.35.
    EXPECT_EQ(building.value("建筑面积"), "1234768.35") << "the sum of the parts, the refused value left out";
}

TEST(BuildingProfile, MarksRequiredItemsHidesUnmetConditionsAndLocksFixedCells)
{
    TestProject p{costIndexBid()};
    Building building(p);
    building.classify({"房屋建筑工程"});
    KPFGridDriver grid = building.profile();
    // A missing row gives a negative number, and the assertion ends the test before that number is
    // used as an index.
    const int name = grid.row("单项工程名称*");
    ASSERT_GE(name, 0) << "a required item is marked";
    EXPECT_EQ(grid.index(name, kName).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // Both spellings are checked, because a row shown without its star would slip past the first
    // check alone.
    EXPECT_FALSE(building.shows("人防面积*")) << "hidden until its condition is met";
    EXPECT_FALSE(building.shows("人防面积"));
    building.choose("有无人防", "有");
    EXPECT_TRUE(building.shows("人防面积")) << "not required: its values are no third-level class";

    // Fetched again because the choice above has changed which rows are shown.
    KPFGridDriver shown = building.profile();
    EXPECT_FALSE(shown.isEditable(shown.row("建筑面积*"), kContent)) << "the total follows its parts";
    EXPECT_TRUE(shown.isEditable(shown.row("地上建筑面积*"), kContent));
    EXPECT_FALSE(shown.isEditable(shown.row("面积"), kContent)) << "a heading";
    EXPECT_FALSE(shown.isEditable(shown.row("工程分类"), kContent)) << "filled by the classification";
    EXPECT_EQ(shown.choices(shown.row("结构类型*"), kContent), QStringList({"框架", "剪力墙", "框架-剪力墙", "砖混"}));
}

TEST(BuildingProfile, QuotesInNamesAndConditionsWithoutValuesAreSafe)
{
    const TestInstallation installation;
    // The quote in 甲'类 and 乙'项 would end a text literal in a filter such as Description = '...' if
    // it were put in as it stands. The information rows name a third level beside the first, so
    // that the first is not the deepest; the next test shows that the deepest level selects no
    // profile. There is no row for the underground area, which the total has to cope with.
    installation.write("Regions/Dorva/WLXFiles/Building/buildingInfo.WLX", R"({"format": "WLX", "tables": [
        {"name": "BuildingProjectInfo", "fields": ["Description: text", "Content: text"], "rows": [
          {"Description": "工程类别一级分类"}, {"Description": "工程类别三级分类"}]},
        {"name": "BuildingProjectCatalog", "fields": ["PID: int", "Description: text", "CatalogType: int"], "rows": [
          {"BuildingProjectCatalogID": 1, "Description": "甲'类", "CatalogType": 1}]},
        {"name": "BuildingProfile", "fields": ["PID: int", "Description: text", "Content: text", "Type: int",
          "Required: bool", "RequiredFilter: text", "Filter: text"], "rows": [
          {"BuildingProfileID": 1, "Description": "乙'项", "Type": 1, "Filter": "甲'类"},
          {"BuildingProfileID": 2, "Description": "条件项", "Required": true, "RequiredFilter": "乙'项=有",
           "Filter": "甲'类"},
          {"BuildingProfileID": 3, "Description": "无条件项", "Required": true, "RequiredFilter": "无等号",
           "Filter": "甲'类"},
          {"BuildingProfileID": 4, "Description": "建筑面积", "Type": 3, "Filter": "甲'类"},
          {"BuildingProfileID": 5, "Description": "地上建筑面积", "Type": 3, "Filter": "甲'类"}]}]})");
    TestProject p{costIndexBid(), installation.path()};
    Building building(p);
    building.classify({"甲'类"});
    ASSERT_EQ(building.profileRows.recordCount(), 5) << "the class with a quote selects its templates";
    // 乙'项 has no value yet, so its condition 乙'项=有 is not met.
    EXPECT_FALSE(building.shows("条件项*"));
    building.type("乙'项", "有");
    EXPECT_TRUE(building.shows("条件项*")) << "the condition finds the item whose name has a quote";
    EXPECT_TRUE(building.shows("无条件项*")) << "a condition without = holds nothing back";

    building.type("地上建筑面积", "12.5");
    EXPECT_EQ(building.value("建筑面积"), "12.5") << "a missing underground row counts as empty";
    // With the total row gone, entering a part has nowhere to write the sum and must still store
    // the part.
    building.profileRows.remove(building.item("建筑面积"));
    building.type("地上建筑面积", "20");
    EXPECT_EQ(building.value("地上建筑面积"), "20") << "without a total row only the part is written";
}

TEST(BuildingProfile, AClassificationOfOneLevelChoosesNoFallback)
{
    const TestInstallation installation;
    // The profile row's filter matches 甲类 exactly, so an empty profile is due to the
    // classification having a single level and not to a filter that fails.
    installation.write("Regions/Dorva/WLXFiles/Building/buildingInfo.WLX", R"({"format": "WLX", "tables": [
        {"name": "BuildingProjectInfo", "fields": ["Description: text", "Content: text"], "rows": [
          {"Description": "工程类别一级分类"}]},
        {"name": "BuildingProjectCatalog", "fields": ["PID: int", "Description: text", "CatalogType: int"], "rows": [
          {"BuildingProjectCatalogID": 1, "Description": "甲类", "CatalogType": 1}]},
        {"name": "BuildingProfile", "fields": ["PID: int", "Description: text", "Content: text", "Type: int",
          "Filter: text"], "rows": [
          {"BuildingProfileID": 1, "Description": "甲类之项", "Type": 1, "Filter": "甲类"}]}]})");
    TestProject p{costIndexBid(), installation.path()};
    Building building(p);
    building.classify({"甲类"});
    EXPECT_EQ(building.profileRows.recordCount(), 0) << "the deepest level is no part of the choice";
}

TEST(BuildingProfile, MissingTemplateOrGridSettingShowsAnEmptyPageAndChangesNothing)
{
    const TestInstallation installation;
    TestProject p{costIndexBid(), installation.path()};
    // Removed after the project is created but before the window opens, so the bid has its tables
    // and only the page meets the missing files.
    installation.remove("Regions/Dorva/WLXFiles/Building/buildingInfo.WLX");
    installation.remove("Regions/Dorva/WLFFiles/Building/BuildingProjectProfile.WLF");
    const WLXTable info = p.bid->model().table("BuildingProjectInfo");
    const WLXRecord node = p.bid->model().table(ptnBidNode).locate(pfnNodeName, "单项工程");
    // One information row and one profile row are stored by hand. They give the page something to
    // edit and make the counts below exact: a seeded row would raise them, a discarded profile
    // would lower them.
    info.appendNew({{pfnBidNodeID, node.id()}, {pfnDescription, "工程类别一级分类"}, {pfnContent, "房屋建筑工程"}});
    const WLXRecord kept =
        p.bid->model()
            .table("BuildingProfile")
            .appendNew({{pfnBidNodeID, node.id()}, {pfnDescription, "结构类型"}, {pfnContent, "框架"}});

    Building building(p);
    EXPECT_EQ(building.profile().view().model()->columnCount(), 0) << "no grid setting, no columns";
    KPFGridDriver grid = building.info();
    // In the cascade test a new first level empties the profile's values; the same step must leave
    // the stored row alone when there is no template to rebuild from.
    grid.choose(grid.row("工程类别一级分类"), kContent, "市政工程");
    EXPECT_EQ(info.recordCount(), 1) << "nothing seeded without the template";
    EXPECT_EQ(p.bid->model().table("BuildingProfile").recordCount(), 1) << "nor the profile thrown away";
    EXPECT_EQ(kept.asString(pfnContent), "框架");
    EXPECT_TRUE(p.prompt.takeSurprises().isEmpty());
}
