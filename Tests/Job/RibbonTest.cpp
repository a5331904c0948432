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
        if (!ribbon->hasActionInGroup(RibbonGroup::AddCost, button->getName()) &&
            !ribbon->hasActionInGroup("VDQ_RegionPlugin", button->getName()))
            continue;
        for (ZKRAction* action : QList<ZKRAction*>{button} + button->entries()) {
            action->trigger();
            const QString title = p.prompt.takeSurprises().join(',').remove("dialog: ");
            offered << action->getCaption().remove(' ') + (title.isEmpty() ? "" : '>' + title);
        }
    }
    return offered.join(' ');
}

} // namespace

TEST(Ribbon, OffersEachKindOfProjectItsActionsAndDialogs)
{
    const QString overHigh = "超高降效>超高降效 记取超高降效>超高降效 取消超高降效 ";
    const QString transport = "垂直运输>设置垂直运输 记取垂直运输>设置垂直运输 取消垂直运输 ";
    const QString filterType = "批量设置超高过滤类别>批量设置超高降效 ";
    const QString rebar = "提取钢筋项目>提取钢筋 ";

    const std::pair<Options, QString> cases[] = {
        {Options(NormDB::Building2018), "装饰" + overHigh + "装饰" + transport + rebar},
        {Options(NormDB::Building2018).with(PricingMode::Norm), "装饰" + overHigh + "装饰" + transport + rebar},
        {Options(NormDB::Building2018).with(BQEstiStyle::Estimate2019), "装饰" + overHigh},
        {Options(NormDB::Building2018).with(JobMode::StandardEsti), "装饰" + overHigh},
        {Options(NormDB::Decoration2018), "装饰" + overHigh + "装饰" + transport},
        {Options(NormDB::Prefabricated2018), rebar},
        {Options(NormDB::Maintenance2022), ""},
        {Options(NormDB::RailCivil2020), ""},
        {Options(NormDB::RepairBuilding2021), overHigh + transport + rebar},
        {Options(NormDB::Building2009),
         "超高降效>超高降效 按檐高记取超高降效>超高降效 取消超高降效 按面积记取超高降效>超高降效 " + filterType},
        {Options(NormDB::Building2006).fromTemplate("Dorva省"),
         "超高降效 单檐高记取超高降效>超高降效 取消超高降效 多檐高记取超高降效>超高降效 " + filterType},
        {Options(NormDB::Decoration2006), overHigh},
        {Options(NormDB::Building2000).with(PricingMode::Norm), ""},
    };
    for (const auto& [options, expected] : cases)
        EXPECT_EQ(offeredActions(options), expected.trimmed()) << options.normDBID;
}
