#include "Source/CostIndex/Titles/KPFDorvaTitleTreeHelper.h"
#include "Tests/Support/TestProject.h"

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
