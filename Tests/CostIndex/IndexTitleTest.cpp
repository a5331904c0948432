#include "Source/CostIndex/Titles/KPFDorvaQueryIndexTitleFrame.h"
#include "Source/CostIndex/Titles/KPFDorvaTitleTreeHelper.h"
#include "Tests/Support/TestProject.h"
#include "Workbench/Kit/KPFDrivers.h"

#include <QColor>
#include <QComboBox>

namespace {

constexpr char kSpec[] = "FBFX:TitleSpec";

/// A small section template: two works, their sections and leaves, and a leaf that has no code.
struct SectionTemplate
{
    explicit SectionTemplate(bool withFeatures = true)
    {
        titles =
            model.addTable(ptnFBFXBQItemTitle, {"PID: ref BQItemTitle", "Code: text", "Description: text", "Level: int",
                                                "IsDetail: bool default false", "Checked: bool default false"});
        if (withFeatures)
            specs = model.addTable(kSpec, {"BQItemTitleID: ref BQItemTitle cascade", "Description: text"});
        add(1, 0, "01", "土建工程", 1);
        add(2, 1, "0101", "基础工程", 2);
        add(3, 2, "010101", "桩基础", 3, true);
        add(4, 2, "010102", "独立基础", 3, true);
        add(5, 1, "0102", "主体结构", 2);
        add(6, 5, "010201", "框架结构", 3, true);
        add(7, 0, "02", "装饰工程", 1);
        add(8, 7, "", "其他", 2, true);
    }
    void add(int id, int pid, const char* code, const char* name, int level, bool leaf = false)
    {
        WLXFieldValues values{
            {"BQItemTitleID", id}, {pfnCode, code}, {pfnDescription, name}, {"Level", level}, {"IsDetail", leaf}};
        if (pid)
            values.push_back({pfnPID, pid});
        titles.appendNew(values);
        if (specs)
            specs.appendNew({{"BQItemTitleID", id}, {pfnDescription, QString(name) + "特征"}});
    }
    void check(const QStringList& codes)
    {
        for (const WLXRecord& title : titles.records())
            title.setAsBoolean(pfnChecked, codes.contains(title.asString(pfnCode)));
    }

    WLXModel model = WLXModel::create();
    WLXTable titles;
    WLXTable specs;
};

QStringList codesOf(const WLXTable& titles)
{
    QStringList codes;
    for (const WLXRecord& title : titles.records())
        codes << title.asString(pfnCode);
    return codes;
}

QStringList run(const SectionTemplate& tpl, const WLXTable& project)
{
    QStringList codes = codesOf(project);
    KPFDorvaTitleTreeHelper helper;
    helper.init(tpl.titles, project);
    helper.run(codes);
    return codes;
}

} // namespace

TEST(IndexTitles, CheckedLeavesComeWithTheirParentsFeaturesAndTheItemsAbove)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXTable titles = p.table(ptnFBFXBQItemTitle);
    const WLXRecord root = titles[0];
    const WLXRecord item = p.table(ptnFBFXBQItem).appendNew({{pfnBQItemTitleID, root.id()}, {pfnCode, "A"}});
    SectionTemplate tpl;
    tpl.check({"010101", "010102"});

    const QStringList codes = run(tpl, titles);

    EXPECT_EQ(codesOf(titles), QStringList({"", "01", "0101", "010101", "010102"}));
    EXPECT_EQ(codes, QStringList({"", "01", "0101", "010101", "010102"}));
    const WLXRecord section = titles.locate(pfnCode, "0101");
    EXPECT_EQ(section.masterRecord(pfnPID).asString(pfnCode), "01");
    EXPECT_EQ(titles.locate(pfnCode, "01").asInteger(pfnPID), root.id());
    EXPECT_EQ(titles.locate(pfnCode, "010102").asInteger(pfnPID), section.id()); // the parent is reused
    // The items that sat under the root move to the first leaf that came in.
    EXPECT_EQ(item.masterRecord(pfnBQItemTitleID).asString(pfnCode), "010101");
    const QString guid = section.asString("GUID");
    EXPECT_EQ(guid.size(), 32);
    EXPECT_NE(guid, titles.locate(pfnCode, "01").asString("GUID"));
    EXPECT_EQ(p.table(kSpec).locate(pfnBQItemTitleID, section.id()).asString(pfnDescription), "基础工程特征");
    EXPECT_EQ(p.table(kSpec).createRecordList(wlxFilter("Description like '%1%'", "桩基础")).count(), 1);

    // Without feature rows in the template nothing changes at all.
    SectionTemplate bare(false);
    bare.check({"010201"});
    run(bare, titles);
    EXPECT_FALSE(titles.locate(pfnCode, "010201"));
}

TEST(IndexTitles, UncheckedLeavesGoAndParentsStayWhileTheyHoldAnything)
{
    struct Case
    {
        const char* name;
        bool ownTitle; // the user's own title under the section of the unchecked leaf
        QStringList after;
    };
    const Case cases[] = {
        {"nothing else under the section", false, {"", "01", "0102", "010201"}},
        {"a title of the user's own under it", true, {"", "01", "0101", "0101X", "0102", "010201"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProject p{Options(NormDB::Building2018)};
        const WLXTable titles = p.table(ptnFBFXBQItemTitle);
        SectionTemplate tpl;
        tpl.check({"010101"});
        run(tpl, titles);
        if (c.ownTitle)
            titles.appendNew({{pfnPID, titles.locate(pfnCode, "0101").id()}, {pfnCode, "0101X"}});
        // The root has no code, like the template's leaf "其他": that leaf names no project title.
        tpl.check({"010201"});

        const QStringList codes = run(tpl, titles);

        EXPECT_EQ(codesOf(titles), c.after);
        EXPECT_EQ(codes, c.after);
        EXPECT_EQ(titles[0].asString(pfnDescription), "整个项目");
    }
}

namespace {

/// The dialog over the unit project of a 2018 bid, built as the sub-item works action builds it.
struct QueryDialog
{
    explicit QueryDialog(TestProject& p, const QString& nameSpace = pnsFBFX)
        : dialog(nullptr, &p.window(), &p.job, nameSpace)
    {
        dialog.loadTemplate(dialog.municipalFirst());
        dialog.buildUi();
        dialog.resize(800, 600);
        dialog.show();
        settle();
    }
    KPFGridDriver tree() { return KPFGridDriver(*dialog.treeFrame()->getGrid()); }
    KPFGridDriver grid() { return KPFGridDriver(*dialog.gridFrame()->getGrid()); }

    KPFDorvaQueryIndexTitleFrame dialog;
};

} // namespace

TEST(QueryIndexTitles, PicksSectionsInTheGridAndInsertsThem)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXTable titles = p.table(ptnFBFXBQItemTitle);
    const WLXRecord own =
        titles.appendNew({{pfnPID, titles[0].id()}, {pfnCode, "0501"}, {pfnDescription, "现浇混凝土"}});
    const WLXRecord item = p.table(ptnFBFXBQItem).appendNew({{pfnBQItemTitleID, own.id()}, {pfnCode, "A"}});
    QueryDialog q(p);

    EXPECT_EQ(q.dialog.comboBox()->currentText(), "建筑工程");
    // The tree opens on the works' sections; the grid shows the whole template until a title is chosen.
    EXPECT_GT(q.tree().row("现浇混凝土 0501"), 0);
    EXPECT_EQ(q.grid().rowCount(), q.dialog.templateTitles().recordCount());
    EXPECT_TRUE(q.dialog.templateTitles().locate(pfnCode, "0501").asBoolean(pfnChecked)); // the project has it
    EXPECT_EQ(q.grid().index(q.grid().row("0501"), "名称").data(Qt::ForegroundRole).value<QColor>(),
              QColor(3, 153, 230));

    q.tree().select(q.tree().row("混凝土及钢筋混凝土工程 05"));
    settle();
    EXPECT_EQ(q.grid().rowCount(), 6); // 0501, its four leaves and 0502
    // Checking a leaf checks its parents; unchecking a parent unchecks what is below it only.
    q.grid().toggle(q.grid().row("050103"), "选择");
    EXPECT_TRUE(q.dialog.templateTitles().locate(pfnCode, "05").asBoolean(pfnChecked));
    q.grid().doubleClick(q.grid().row("0502"), "编码");
    settle();

    EXPECT_EQ(codesOf(titles), QStringList({"", "05", "0501", "050103", "0502"}));
    EXPECT_EQ(item.masterRecord(pfnBQItemTitleID).asString(pfnCode), "050103");
    // The codes are taken before the titles are sorted by code.
    EXPECT_EQ(q.dialog.codes(), QStringList({"", "0501", "050103", "05", "0502"}));
}

TEST(QueryIndexTitles, MeasureSectionsComeUnderTheUnitPricedMeasuresWithTheirFeatures)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXTable titles = p.table(ptnCSXMMeasureItemTitle);
    const WLXRecord root = titles.appendNew({{pfnDescription, "单价措施费"}, {pfnMeasureItemTitleTypeID, 1}});
    const WLXRecord measure = p.table(ptnCSXMMeasureItem).appendNew({{pfnMeasureItemTitleID, root.id()}});
    QueryDialog q(p, pnsCSXM);
    EXPECT_EQ(q.dialog.templateTitles().recordCount(), 9);
    for (const char* code : {"0102", "0201"})
        q.dialog.templateTitles().locate(pfnCode, code).setAsBoolean(pfnChecked, true);
    q.dialog.onInsert();

    // Each section comes with its group below the root; a new title goes right after its parent's row, before any
    // sibling with a greater code. The measure that sat under the root moves into the first new leaf.
    EXPECT_EQ(codesOf(titles), QStringList({"", "01", "02", "0201", "0102"}));
    const WLXRecord formwork = titles.locate(pfnCode, "0102");
    EXPECT_EQ(formwork.masterRecord(pfnPID).asString(pfnCode), "01");
    EXPECT_EQ(titles.locate(pfnCode, "01").asInteger(pfnPID), root.id());
    EXPECT_EQ(titles.locate(pfnCode, "0201").asInteger(pfnMeasureItemTitleTypeID), 2);
    EXPECT_EQ(measure.asInteger(pfnMeasureItemTitleID), formwork.id());
    EXPECT_EQ(p.table("CSXM:TitleSpec").createRecordList(wlxFilter("MeasureItemTitleID = %1", formwork.id())).count(),
              2);
}

TEST(QueryIndexTitles, WithoutTemplatesOrTheirFolderTheDialogIsEmptyAndChangesNothing)
{
    TestInstallation installation;
    installation.remove("NormLibrary/DV2018/清单计价/指标模板/市政工程.WLX");
    TestProject p{Options(NormDB::Building2018), installation.path()};
    const QStringList before = codesOf(p.table(ptnFBFXBQItemTitle));
    QueryDialog q(p);
    EXPECT_EQ(q.tree().rowCount(), 0);
    EXPECT_EQ(q.grid().rowCount(), 0);
    q.dialog.onInsert();
    EXPECT_EQ(codesOf(p.table(ptnFBFXBQItemTitle)), before);

    // An estimate type that the installation has no folder for gives no path, rather than reading past the list.
    TestProject other{Options(NormDB::Building2018)};
    WLXPropTable(other.table(ptnOption)).setAsInteger(pfnEstiType, 7);
    EXPECT_EQ(KPFDorvaQueryIndexTitleFrame(nullptr, &other.window(), &other.job, pnsFBFX).templateFolder(), "");
}

TEST(QueryIndexTitles, OpensFromTheSubItemWorksRibbonOfACostIndexBid)
{
    TestProject p{Options(NormDB::Building2018).underStandard(BidStandard::CostIndex2018)};
    QStringList shown;
    p.prompt.willRun([&](QDialog& dialog) {
        shown << dialog.windowTitle() << QString::number(KPFGridDriver::in(dialog, 0).rowCount())
              << QString::number(KPFGridDriver::in(dialog, 1).rowCount());
        dialog.reject();
    });
    p.press("查询指标分部");
    EXPECT_EQ(shown, QStringList({"查询指标分部", "22", "18"}));
}
