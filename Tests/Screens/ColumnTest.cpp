/*
 * Checks which columns the grids show for a project's options, what the feature switch leaves
 * behind for later windows and restarts, and how the helpers edit a grid setting. The tests on
 * options and on the switch read captions from a live grid. Those on fees and helpers mostly build
 * a setting with settingOf, change it in place and read it back with captionsOf or by asking a
 * column for its binding to a table.
 */
#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"
#include "Tests/Support/TestProject.h"

#include <QFile>

namespace {

// Each identity doubles as the caption, so the helpers can address a column by the name given
// here. The binding is stored under the empty table name, which serves every table that has no
// entry of its own.
WLXGridSetting settingOf(const QStringList& identities)
{
    WLXGridSetting setting;
    for (const QString& identity : identities)
        KPFBaseGridSettingUtils::addColSetting(&setting, identity, "True", identity, {QString()}, {pfnRate}, {}, -1);
    return setting;
}

QStringList captionsOf(const WLXGridSetting& setting)
{
    QStringList captions;
    for (const ZKRColSetting& column : setting.colSettings())
        captions << column.caption;
    return captions;
}

} // namespace

TEST(Columns, DependOnSeriesRoleAndMode)
{
    // Captions outside this list are ignored, so a column whose presence should be tested has to
    // be added here as well as to the cases.
    const QStringList telling{cidSpec,
                              cidSpec08,
                              "招标控制价",
                              kPrecisionRangeColumn,
                              kRatioColumn,
                              cidOverHighStatType,
                              cidVerticalTransportFilterType,
                              kHeightClassColumn,
                              cidNormLaborAmount,
                              cidRemark,
                              kTradeColumn};
    // One series can differ by role and mode: 2705 shows seven of the captions to a bidder, four
    // under Estimate2019 and one under StandardEsti.
    const std::pair<Options, const char*> cases[] = {
        {Options(2705).with(ProductRole::Bidder),
         "项目特征 招标控制价 控制价精度范围(%) 比率(%) 垂直运输过滤类别 垂直高度类别 备注"},
        {Options(3126).with(ProductRole::Owner), "项目特征 垂直运输过滤类别 垂直高度类别 备注"},
        {Options(2705).with(BQEstiStyle::Estimate2019).with(ProductRole::Bidder),
         "项目特征 垂直运输过滤类别 垂直高度类别 备注"},
        {Options(2705).with(JobMode::StandardEsti), "项目特征"},
        {Options(2706).with(PricingMode::Norm), "垂直运输过滤类别 垂直高度类别 备注"},
        {Options(597).with(ProductRole::Bidder), "特征描述 檐高类别 备注"},
        {Options(338).with(PricingMode::Norm), "备注 人工费合价"},
    };
    for (const auto& [options, expected] : cases) {
        QStringList shown;
        // The captions are walked in grid order, so the expected strings fix the order of the
        // columns as well as their presence.
        for (const QString& caption : TestProject(options).grid().captions()) {
            if (telling.contains(caption))
                shown << caption;
        }
        EXPECT_EQ(shown.join(' '), expected);
    }
}

TEST(Columns, EachSeriesDropsTheFeesItDoesNotKnow)
{
    const std::pair<int, QStringList> cases[] = {
        {NormDB::Prefabricated2018, {"文明施工合价", "住房公积金单价"}},
        {NormDB::Building2006, {"夜间施工增加费单价", "住房公积金单价"}},
        {NormDB::Building2009, {"夜间施工增加费单价", "文明施工合价"}},
    };
    for (const auto& [normDB, kept] : cases) {
        TestProject p{Options(normDB).with(PricingMode::Norm)};
        // Every case starts from the same three fees, and the one absent from its expected list is
        // the one its series drops.
        WLXGridSetting setting = settingOf({"夜间施工增加费单价", "文明施工合价", "住房公积金单价"});
        KPFDorvaFBFXGridFrameExtension(&p.window()).customizeGridSetting(&setting);
        EXPECT_EQ(captionsOf(setting), kept);
    }
}

TEST(Columns, IndependentFeesShowInTheirOwnColumns)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.resource("DLF", CostType::Material, 120.5);
    p.add.customNormItem("SQDLF_001", 2);
    p.add.detail("DLF", 1);
    const KPFGridDriver grid = p.grid();
    // One unit of a material at 120.5 gives a rate of 120.50, and the quantity of 2 makes 241.00
    // on row 0. The after-tax column must not count the same fee again.
    EXPECT_EQ(grid.text(2, "税前独立费单价"), "120.50");
    EXPECT_EQ(grid.text(0, "税前独立费合价"), "241.00");
    EXPECT_EQ(grid.text(2, "税后独立费合价"), "0.00");
}

TEST(Columns, FeatureSwitchIsRememberedForTheNextWindow)
{
    TestProject p{"2018"};
    p.press("项目特征 隐藏");
    EXPECT_FALSE(p.grid().captions().contains(cidSpec08));
    // Built after the switch was pressed, so it can know of the hidden column only from what was
    // remembered.
    const KPFJobWindow second(p.job, p.application.uiFacade());
    EXPECT_FALSE(KPFGridDriver::at(second, KPFJobFrameURLUtils::bqGridFrameURL()).captions().contains(cidSpec08));
    p.press("项目特征 显示");
    EXPECT_TRUE(p.grid().captions().contains(cidSpec08));
}

TEST(Columns, FeatureSwitchOutlastsARestart)
{
    QString file;
    {
        TestProject p{"2018"};
        p.press("项目特征 隐藏");
        file = p.application.settings().fileName();
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_THAT(QString::fromUtf8(kept.readAll()), Mentions("[Columns]"));
    TestProject restarted{"2018"};
    EXPECT_FALSE(restarted.grid().captions().contains(cidSpec08));
}

TEST(Columns, HelpersRenameDeleteAndRebind)
{
    TestProject p{Options(NormDB::Building2018)};
    WLXGridSetting setting = settingOf({"a", "b", "c", "d"});
    // Renaming c gives two columns the caption d, and the pair for a caption that no column has is
    // passed over.
    KPFDorvaUtils::changeColByCaption(&setting, {{"c", "d"}, {"absent", "x"}});
    // Both columns now called d have to go, and the list names the caption twice.
    KPFDorvaUtils::deleteColByCaption(&setting, QStringList{"d", "d"});
    EXPECT_EQ(captionsOf(setting), (QStringList{"a", "b"}));

    // Asks for the binding as a row of that table would get it, fallback to the empty name
    // included.
    const auto binding = [&](int col, const char* table) {
        return setting.colSettings()[col].fieldSettingFor(p.table(table));
    };
    KPFDorvaUtils::delWLFFieldShow(&setting, "a");
    KPFDorvaUtils::delWLFFieldShow(&setting, "b");
    KPFDorvaUtils::editWLFColExpr(&setting, ptnFBFXBQItem, "b", pfnCode, "Price*Qty");
    // Column a had delWLFFieldShow alone and still binds the rate on measure rows, so that call by
    // itself does not blank b there.
    EXPECT_EQ(binding(0, ptnCSXMMeasureItem).editFieldName, pfnRate);
    EXPECT_EQ(binding(1, ptnCSXMMeasureItem).editFieldName, "");
    EXPECT_EQ(binding(1, ptnCSXMNormItem).editFieldName, pfnRate);
    // The expression is given without an equals sign and stored with one in front.
    EXPECT_EQ(binding(1, ptnFBFXBQItem).displayExpr, "=Price*Qty");

    // A column that only BQ items show gains no binding on other rows.
    KPFBaseGridSettingUtils::addColSetting(&setting, "e", "True", "e", {ptnFBFXBQItem}, {pfnCode}, {}, -1);
    KPFDorvaUtils::editWLFColExpr(&setting, ptnFBFXNormItem, "e", pfnRate, "Price");
    KPFDorvaUtils::delWLFFieldShow(&setting, "e");
    // The lower-case name must find the entry that exists: a second key beside it would fail the
    // check of the keys.
    KPFDorvaUtils::editWLFColExpr(&setting, "fbfx:bqitem", "e", pfnRate, "Price");
    // Column e is at index 2 because a and b are all that is left before it.
    EXPECT_EQ(setting.colSettings()[2].fieldSettings.keys(), QStringList{ptnFBFXBQItem});
    EXPECT_EQ(binding(2, ptnFBFXBQItem).displayExpr, "=Price");
    EXPECT_EQ(binding(2, ptnFBFXNormItem).editFieldName, "");
}
