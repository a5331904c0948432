/*
 * Drives the cost-condition and ratio grids of a small priced project as a user would and reads
 * the outcome back from its tables. FeeProject supplies one item with known costs, so the expected
 * amounts can be worked out by hand, and its switchTo() queues an answer, picks a standard and
 * hands back the messages shown. Refused or failed changes are judged by comparing model snapshots
 * from before and after. Other cases check which conditions, cell states and setting file a price
 * series gets. The last one makes the writes of a switch fail one after another.
 */
#include "Source/CostRatio/KPFDorvaFeePlugins.h"
#include "Source/Entry/Common/KPFDorvaTemplateTransUtils.h"
#include "Tests/CostRatio/FeeProject.h"
#include "Tests/Support/FailingWrites.h"

using testing::ElementsAre;

// 550 + 18 % and 12 % of 150 = 595 a unit; measures 0.6 + 1 + 0.8 + 2.2 % and insurance 0.6 % of 1500; dust control
// 1.5 % of the 1000 labour; tax 9 %.
TEST(CostStandard, SwitchMovesTradeTemplatesAndRatios)
{
    FeeProject p;
    // Start from the measures of 民用建筑, so that the switch has a set to replace.
    p.loadMeasures();
    EXPECT_THAT(p.switchTo("工业建筑"), ElementsAre(Mentions("会进行相关费用及模板的切换")));
    // The works, measures, insurance and dust control come to 5950 + 69 + 9 + 15 = 6043. Tax on
    // that is 543.87, which gives 6586.87. The base of 1500 is labour and machine, 150 a unit, for
    // ten units.
    EXPECT_EQ(p.amounts(), QStringList({"5950", "69", "0", "0", "9", "15", "543.87", "6586.87"}));
    EXPECT_EQ(p.item.asInteger(pfnTradeSummaryID), 1003);
    EXPECT_EQ(p.job.bidNode().asString(pfnNormTradeName), "工业建筑");
    EXPECT_EQ(p.conditions().text(0, "内容"), "工业建筑工程");
    EXPECT_EQ(valuesOf(p.table(ptnDustControl).records(), pfnCostRatio), QStringList({"1.5", "80"}));

    // A second switch starts from an already switched project: the two dust rates must be
    // replaced, not joined by two more.
    p.switchTo("装饰");
    EXPECT_EQ(valuesOf(p.table(ptnDustControl).records(), pfnCostRatio), QStringList({"0.6", "100"}));
    EXPECT_EQ(p.table(ptnCSXMMeasureItem).recordCount(), 3);
}

TEST(CostStandard, RefusalChangesNothingAndOffersStayInTheFamily)
{
    for (const auto& [normDB, other, offers] :
         {std::tuple{NormDB::Building2018, "市政", 5}, {NormDB::RepairBuilding2021, "修缮安装", 2}}) {
        FeeProject p{Options(normDB)};
        EXPECT_EQ(p.conditions().choices(0, "内容").size(), offers);
        // Taken after the choices were read and just before the refused switch, so that a
        // difference can come only from the switch.
        const std::string before = snapshot(p.job.model());
        p.switchTo(other, kAnswerNo);
        EXPECT_EQ(snapshot(p.job.model()), before);
        // The same choice with the default answer Yes goes through, so it was the refusal that
        // held it back above.
        p.switchTo(other);
        EXPECT_THAT(p.conditions().text(0, "内容"), Mentions(other));
    }
}

TEST(CostStandard, FaultyTemplateIsReportedAndAllIsAsBefore)
{
    const TestInstallation installation;
    // Two kinds of fault: one template is missing, the other is present but holds a lone brace
    // that cannot be parsed.
    installation.remove("Templates/清单计价/工业建筑.FY");
    installation.write("Templates/清单计价/全费用模板/费用汇总.FY", "{");
    FeeProject p{Options(NormDB::Building2018).with(TaxMethod::VatShownAsSimple), installation.path()};
    // The bid belongs to the comparison because a switch writes there too, for example the trade
    // name on its node.
    const std::string before = snapshot(p.job.model()) + snapshot(p.bid->model());

    // The error comes after the message that announces the switch, hence the last one.
    EXPECT_THAT(p.switchTo("工业建筑").last(), Mentions("工业建筑.FY"));
    p.choose("取费方式", "全费用");
    EXPECT_THAT(p.prompt.takeMessages(), ElementsAre(Mentions("费用汇总.FY")));
    EXPECT_EQ(snapshot(p.job.model()) + snapshot(p.bid->model()), before);
    // A failed change must also end its operation, not just restore the data.
    EXPECT_EQ(p.job.operationState(), OperationState::Idle);
}

TEST(CostStandard, TenderKeepsItsTemplates)
{
    FeeProject p{Options(NormDB::Building2018).with(ProductRole::Bidder)};
    p.loadMeasures();
    p.bid->bidOption().setAsBoolean(pfnIsImportBidFile, true);
    EXPECT_THAT(p.switchTo("工业建筑"), ElementsAre(Mentions("只会进行管理费和利润的切换")));
    // The item's rate does move to 595, but the measures stay at 2.3 % of 1500 = 34.5 and the
    // summary keeps its seven lines. Tax is 9 % of 5999.5 = 539.955, rounded to 539.96.
    EXPECT_EQ(p.amounts(), QStringList({"5950", "34.5", "0", "0", "15", "539.96", "6539.46"}));
    EXPECT_THAT(p.mainRatios(), Mentions("Ratio1206=0.5"));
}

TEST(CostStandard, NormItemsUnderReplacedMeasuresAreKept)
{
    FeeProject p;
    p.switchTo("工业建筑");
    // The norm item refers to its measure by row id, so it would be orphaned if the measures were
    // replaced without carrying it over.
    const auto addUnder = [&](const char* measure) {
        return p.table(ptnCSXMNormItem)
            .appendNew({{pfnMeasureItemID, p.table(ptnCSXMMeasureItem).locate(pfnDescription, measure).id()}});
    };
    const WLXRecordList kept{addUnder("二次搬运费"), addUnder("赶工措施费")};
    // The dialog's handling has to be queued first, since the switch back does not return until
    // the dialog is closed.
    p.prompt.willRun([](QDialog& dialog) { press(dialog, "确定"); });
    p.switchTo("民用建筑");
    // Follow the reference to the description instead of comparing ids, as the measure rows may be
    // new ones.
    EXPECT_EQ(kept[0].evaluate("~MeasureItemID.Description").asString(), "二次搬运费");
    EXPECT_EQ(kept[1].evaluate("~MeasureItemID.Description").asString(), "赶工措施费");
    // Neither lost nor doubled by the two switches.
    EXPECT_EQ(p.table(ptnCSXMNormItem).recordCount(), 2);
    EXPECT_EQ(p.table(ptnCSXMFormulaEstiItem).recordCount(), 3);
}

TEST(CostConditions, FullCostWayMovesTheTaxIntoUnitPrices)
{
    FeeProject p{Options(NormDB::Building2009)};
    // With the tax in the unit price the summary taxes just the 34.5 of measures: 3.105, rounded
    // to 3.11. The total is 6420.1 + 34.5 + 3.11 = 6457.71.
    p.choose("取费方式", "全费用");
    EXPECT_EQ(p.item.asFloat(pfnRate), 642.01); // 589 and 9 %
    // Only the measures that a formula prices are left to be taxed in the summary.
    EXPECT_EQ(p.amounts(), QStringList({"6420.1", "34.5", "0", "3.11", "6457.71"}));
    EXPECT_TRUE(KPFDorvaTemplateTransUtils::hasAllFeeNode(p.bid->rootNode()));
    // Going back must undo both effects: the mark on the bid's node and the tax inside the rate.
    p.choose("取费方式", "一般");
    EXPECT_FALSE(KPFDorvaTemplateTransUtils::hasAllFeeNode(p.bid->rootNode()));
    EXPECT_EQ(p.item.asFloat(pfnRate), 589);
}

TEST(CostConditions, EnvironmentalTaxTakesThePlaceOfTheSewageFee)
{
    FeeProject p;
    EXPECT_FALSE(p.ratios().isEditable(0, "工程排污费"));
    p.choose("环境保护税", "按规定");
    EXPECT_EQ(p.line(991).asFloat(pfnAmount), 4.5);
    p.switchTo("工业建筑");
    // Stops here if the switch dropped the line, because the next check reads from it.
    ASSERT_TRUE(p.line(991));
    EXPECT_EQ(p.line(991).asFloat(pfnAmount), 4.5);
    p.switchTo("民用建筑");
    p.ratios().type(0, "环境保护税", "1.23456789");
    // A typed ratio is kept to six decimals.
    EXPECT_EQ(p.line(991).asFloat(pfnCostRatio), 1.234568);
    p.choose("环境保护税", "不计取");
    // The old line returns with nothing charged; the tax's ratio must not pass to it.
    EXPECT_EQ(p.line(802).asString(pfnDescription), "工程排污费");
    EXPECT_EQ(p.line(802).asFloat(pfnAmount), 0);
}

TEST(CostConditions, EachSeriesShowsItsOwn)
{
    const auto shown = [](IKPFRatioFilesService& ratios) {
        return valuesOf(ratios.populateSettings().table(ptnCostConditions).records(), pfnDescription).join(' ');
    };
    for (const auto& [normDB, ofJob, ofBid] :
         {std::tuple{NormDB::Building2018, "取费标准 工程所在地 环境保护税", "环境保护税"},
          {NormDB::RepairBuilding2021, "取费标准 工程所在地 环境保护税", "工程所在地 环境保护税"},
          {NormDB::Building2009, "取费标准 取费方式 工程所在地 取费地区 工程类别 劳保类别",
           "取费方式 工程所在地 取费地区 工程类别 劳保类别 发包方式"},
          {NormDB::Building2006, "取费标准 工程所在地 工程类别 劳保类别", "工程所在地 工程类别 劳保类别 发包方式"}}) {
        // The conditions depend on the options alone, so no priced item is needed.
        TestProject p{Options(normDB)};
        EXPECT_EQ(shown(p.job.service<IKPFRatioFilesService>()), ofJob);
        EXPECT_EQ(shown(p.bid->service<IKPFRatioFilesService>()), ofBid);
    }
    // An empty place falls back to 1, the same id as 合肥市.
    for (const auto& [place, id] : {std::pair{"芜湖市", 4}, {"合肥市", 1}, {"", 1}}) {
        TestProject p{Options(NormDB::Building2006).fromTemplate(place)};
        EXPECT_EQ(p.job.service<IKPFRatioFilesService>().condition(ptnJobTplTypeDict).asInteger(pfnContent), id);
    }
    FeeProject hefei{Options(NormDB::HefeiBuilding2000).with(PricingMode::Norm)};
    EXPECT_EQ(hefei.conditions().choices(hefei.conditions().row("工程类别"), "内容").last(), "零星(四类)工程");
    EXPECT_FALSE(hefei.ratios().isEditable(0, "Ratio900"));
}

TEST(CostRatios, OtherTradesOfAnOldSeriesHaveOnlyOverheadAndProfit)
{
    FeeProject p{Options(NormDB::Building2006).with(TaxMethod::BusinessTax)};
    const KPFGridDriver grid = p.ratios();
    EXPECT_EQ(grid.text(0, "Ratio900"), "3.475");
    EXPECT_EQ(grid.text(1, "Ratio900"), "");
    // Puts the query to the grid's listeners directly, so that an unanswered query (false) can be
    // told from one answered with an empty value.
    const auto attribute = [&](int row, int role) {
        QVariant value;
        const bool handled = grid.view().dataSource()->listeners().ask(
            &ZKRGridEventHandler::onQueryCellAttribute,
            grid.view().dataSource()->cell(row, grid.index(row, "Ratio900").column()), role, value);
        return std::pair{handled, value};
    };
    // Row 1 is answered, with an empty tip and its own background; for row 0 the tooltip query is
    // left unanswered.
    EXPECT_EQ(attribute(1, Qt::ToolTipRole), std::pair(true, QVariant(QString())));
    EXPECT_EQ(attribute(1, Qt::BackgroundRole).second.value<QBrush>().color(), QColor(255, 255, 215));
    EXPECT_FALSE(attribute(0, Qt::ToolTipRole).first);
    EXPECT_EQ(grid.text(1, "取费专业"), "工业建筑工程");
    EXPECT_FALSE(grid.isEditable(1, "Ratio900"));
    EXPECT_TRUE(grid.isEditable(1, "Ratio600"));
}

TEST(CostRatios, ClearedRatioIsNoLongerCharged)
{
    FeeProject p;
    const double rate = p.item.asFloat(pfnRate);
    // An emptied cell must count as no charge, not leave the last ratio in force.
    p.ratios().type(0, "Ratio600", "");
    EXPECT_EQ(p.item.asFloat(pfnRate), rate - 22.5); // 15 % of 150
}

TEST(CostRatios, SettingFileFollowsSeriesAndTax)
{
    const std::pair<Options, const char*> cases[] = {
        {Options(NormDB::Building2018), "BQ_AVT"},
        {Options(NormDB::Building2018).with(TaxMethod::SimpleVat), "BQ"},
        {Options(NormDB::Building2018).with(TaxMethod::VatShownAsSimple), "BQ_全费用_AVT"},
        {Options(NormDB::Building2018).with(PricingMode::Norm), "AVT"},
        {Options(NormDB::Building2009), "2009_Dorva_AVT"},
        {Options(NormDB::Building2006).with(TaxMethod::BusinessTax).fromTemplate("合肥市"), "2006_合肥营业税"},
        {Options(NormDB::HefeiBuilding2000), "2000_合肥"},
    };
    for (const auto& [options, name] : cases) {
        TestProject p{options};
        QString file;
        // The plugin returns the path through its argument. Just the file name is compared, since
        // the folder depends on the installation.
        KPFDorvaJobGetWLFFilePlugin(&p.job).doGetWLFFile(file);
        EXPECT_EQ(extractFileName(file), QString("Job_CostRatiosSetting_%1.WLF").arg(name));
    }
}

TEST(CostStandard, FailureAtAnyWriteOfTheSwitchLeavesBidAndUnitAsBefore)
{
    const auto models = [](const FeeProject& p) { return std::vector<WLXModel>{p.job.model(), p.bid->model()}; };
    const auto state = [](const FeeProject& p) { return snapshot(p.job.model()) + snapshot(p.bid->model()); };
    // An undisturbed run counts the writes first. Position 0 makes none of them fail, because the
    // failing positions below start at 1.
    int writes = 0;
    {
        FeeProject p;
        const FailingWrites counter(models(p), 0);
        p.switchTo("工业建筑");
        writes = counter.count();
    }
    // Guards against an empty loop: with no writes counted, the checks below would pass without
    // testing anything.
    ASSERT_GT(writes, 20);
    QStringList changed;
    for (int failing = 1; failing <= writes; ++failing) {
        // A new project for each position, so that damage from one failure cannot spill into the
        // next round.
        FeeProject p;
        const std::string before = state(p);
        {
            // The inner scope lifts the failure before the state is compared.
            const FailingWrites failure(models(p), failing);
            EXPECT_THAT(p.switchTo("工业建筑").join('\n'), Mentions("写入失败")) << failing;
        }
        // Positions are collected instead of asserted one by one, so a single message names each
        // write that left a trace.
        if (state(p) != before)
            changed << QString::number(failing);
        EXPECT_EQ(p.job.operationState(), OperationState::Idle);
    }
    EXPECT_EQ(changed, QStringList()) << "of " << writes << " writes";
}
