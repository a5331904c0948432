/*
 * Turns the ribbon of the BQ grid into one line of text and compares it with a literal for each
 * kind of project. The helper builds a project from the options, adds a norm item, triggers the
 * shown buttons of two groups with their entries and notes which dialogs came up. The test puts
 * the expected lines together from fragments that the cases share. As whole lines are compared,
 * the order of the buttons counts as much as their presence.
 */
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Tests/Support/TestProject.h"

namespace {

/// The buttons for surcharges and the province's own, each followed by its entries. "caption>title" opens that dialog.
QString offeredActions(const Options& options)
{
    TestProject p{options};
    p.add.customNormItem("B-1");
    const IZKRToolBar* ribbon = p.window().getFrameByURL(KPFJobFrameURLUtils::bqGridFrameURL())->getToolBar();
    QStringList offered;
    for (ZKRAction* button : ribbon->shownActions()) {
        // A button is kept when either group holds it, so it is skipped only when both lookups
        // fail.
        if (!ribbon->hasActionInGroup(RibbonGroup::AddCost, button->getName()) &&
            !ribbon->hasActionInGroup("VDQ_RegionPlugin", button->getName()))
            continue;
        for (ZKRAction* action : QList<ZKRAction*>{button} + button->entries()) {
            action->trigger();
            // Taken straight after the trigger, so the titles belong to this action. An empty
            // result means it opened no dialog, and then no ">" is written.
            const QString title = p.prompt.takeSurprises().join(',').remove("dialog: ");
            // Spaces leave the caption because a space separates the entries of the joined line.
            offered << action->getCaption().remove(' ') + (title.isEmpty() ? "" : '>' + title);
        }
    }
    return offered.join(' ');
}

} // namespace

TEST(Ribbon, OffersEachKindOfProjectItsActionsAndDialogs)
{
    // Each fragment ends in a space so that fragments can be chained; the comparison trims the
    // last one. A word put in front, as with "装饰", changes the first caption alone.
    const QString overHigh = "超高降效>超高降效 记取超高降效>超高降效 取消超高降效 ";
    const QString transport = "垂直运输>设置垂直运输 记取垂直运输>设置垂直运输 取消垂直运输 ";
    const QString decoration = "装饰" + overHigh + "装饰" + transport;
    const QString filterType = "批量设置超高过滤类别>批量设置超高降效 ";
    const QString bothRules2006 =
        "超高降效 单檐高记取超高降效>超高降效 取消超高降效 多檐高记取超高降效>超高降效 " + filterType;
    const QString bothRules2009 =
        "超高降效>超高降效 按檐高记取超高降效>超高降效 取消超高降效 按面积记取超高降效>超高降效 " + filterType;
    const QString fees = "独立费 增加税前独立费 增加税后独立费 ";
    const QString addiCost = "安装费用>安装费用 记取安装费用>安装费用 清除安装费用 ";
    const QString formwork = "提取模板项目>提取模板项目 ";
    const QString rebar = formwork + "提取钢筋项目>提取钢筋 ";
    const QString concrete = "混凝土换算>混凝土换算 ";
    const QString mortar = "砂浆换算>砂浆换算 ";
    // The button is there, but triggering it brings up no dialog.
    const QString idleMortar = "砂浆换算 ";
    const QString cityMortar = "砂浆换算 砂浆换算(合肥)>砂浆换算 砂浆换算(滁州)>砂浆换算 ";

    const std::pair<Options, QString> cases[] = {
        {Options(NormDB::Building2018), addiCost + decoration + fees + rebar + concrete + mortar},
        {Options(NormDB::Building2018).with(PricingMode::Norm), decoration + fees + rebar + concrete + mortar},
        {Options(NormDB::Building2018).with(BQEstiStyle::Estimate2019),
         addiCost + "装饰" + overHigh + concrete + idleMortar},
        {Options(NormDB::Building2018).with(JobMode::StandardEsti), addiCost + "装饰" + overHigh + concrete + mortar},
        {Options(NormDB::Decoration2018), addiCost + decoration + fees + concrete + mortar},
        {Options(NormDB::Prefabricated2018), addiCost + fees + rebar + concrete + mortar},
        {Options(NormDB::Maintenance2022), fees + formwork + concrete + mortar},
        {Options(NormDB::RailCivil2020), addiCost + fees + formwork + concrete + idleMortar},
        {Options(NormDB::RepairBuilding2021), addiCost + overHigh + transport + fees + rebar + concrete + idleMortar},
        {Options(NormDB::RepairBuilding2021).with(NormDBSelection::BeforeRevision),
         addiCost + overHigh + transport + fees + rebar + concrete + mortar},
        {Options(NormDB::Building2009), bothRules2009 + fees + formwork + mortar},
        {Options(NormDB::Building2006).fromTemplate("Dorva省"), bothRules2006 + fees + cityMortar},
        {Options(NormDB::Decoration2006), overHigh + fees + mortar},
        {Options(NormDB::Building2000).with(PricingMode::Norm), fees + "砂浆换算(合肥)>砂浆换算(合肥)"},
    };
    for (const auto& [options, expected] : cases)
        EXPECT_EQ(offeredActions(options), expected.trimmed()) << options.normDBID;
}
