/*
 * Checks the measures page of a unit project, and the merged editor that shows the measures and
 * other items of a whole bid. The tests build projects for several norm databases, open the page
 * through its grid and read cells, columns, actions and frame options, since these differ by
 * series. Edits made on the page are followed into the records and, for prices, into the fee
 * summary. Some checks go past the grid and ask the region's handler or frame extension itself.
 */
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/Screens/Bid/KPFMergedBidEditorWindow.h"
#include "Host/Screens/Fees/KPFRateDetailFrames.h"
#include "Host/Screens/Job/KPFBQGridFrame.h"
#include "Host/Screens/Measures/KPFMeasureGridFrame.h"
#include "Host/Screens/Measures/KPFMeasurePage.h"
#include "Host/Screens/Others/KPFOtherPages.h"
#include "Source/CostRatio/Summary/KPFDorvaShortenDurationCostRatioForm.h"
#include "Source/Job/Measures/KPFDorvaCSXMGridFrameExtension.h"
#include "Source/Job/Measures/KPFDorvaCSXMGridFrameExtensionHandler.h"
#include "Source/Job/Others/KPFDorvaOtherItemsExtensions.h"
#include "Tests/Support/TestProject.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using JobURL = KPFJobFrameURLUtils;

ZKRGridFrame* measureFrame(TestProject& p)
{
    p.grid(JobURL::measureGridFrameURL());
    // The page has to be opened by the line above before it can be looked up. The general grid
    // frame is enough for these tests, so the result is cast no further.
    return qobject_cast<ZKRGridFrame*>(p.window().getFrameByURL(JobURL::measureGridFrameURL()));
}

bool hasColumn(ZKRGridFrame* frame, const QString& identity)
{
    // A column the region has removed is no longer in the setting, and its index is then negative.
    return KPFBaseGridSettingUtils::indexOfCol(frame->getDataSource()->gridSetting(), identity) >= 0;
}

bool isEnabled(ZKRGridFrame* frame, const QString& action)
{
    // Waiting events are handled and the states refreshed first, so the answer belongs to the row
    // just selected.
    settle();
    frame->refreshActions();
    return frame->getActionContainer()->find(action)->isEnabled();
}

double summaryAmount(const TestProject& p, const QString& code)
{
    // Reads one line of the fee summary by its code; the pricing test uses B, which carries the
    // total of the measures.
    return p.table(ptnSummary).locate(pfnCode, code).asFloat(pfnAmount);
}

} // namespace

TEST(MeasuresPage, PricesMeasuresByNormItemsAndFormulasIntoTheFeeSummary)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord scaffold = p.add.measure("011701001001", 100, "综合脚手架", "m2");
    // With QDL as its quantity the norm item follows the measure item's 100, so one R-1 at 12.50
    // each makes 1250 of labour.
    p.add.customNormItem("B-1", "QDL");
    p.add.resource("R-1", CostType::Labor, 12.5, "工日");
    p.add.detail("R-1", 1);
    // This item has no norm items; its amount comes from the formula row added next, where 1000 at
    // 3.5 % is 35.00.
    const WLXRecord formulaItem = p.table(ptnCSXMMeasureItem).appendNew({{pfnDescription, "安全文明施工费"}});
    p.table(ptnCSXMFormulaEstiItem)
        .appendNew({{pfnMeasureItemID, formulaItem.id()}, {pfnBaseAmount, "1000"}, {pfnCostRatio, 3.5}});

    KPFGridDriver grid = p.grid(JobURL::measureGridFrameURL());
    // Labour alone, 100 m2 at 12.50, before the item's overhead and profit.
    const double byNorms = scaffold.asFloat(pfnAmount);
    EXPECT_GE(byNorms, 1250);
    EXPECT_EQ(grid.text(grid.row("综合脚手架"), cidAmount), QString::number(byNorms, 'f', 2));
    EXPECT_EQ(grid.text(grid.row("安全文明施工费"), cidAmount), "35.00");
    // Line B adds up both ways of pricing.
    EXPECT_DOUBLE_EQ(summaryAmount(p, "B"), byNorms + 35);
    // A formula item's rate is its amount by its quantity; the amount stays the formula's.
    for (const auto& [quantity, rate] : {std::pair{1, "35.00"}, {2, "17.50"}, {0, "0.00"}}) {
        // 35.00 by 2 is 17.50, and a quantity of 0 gives a rate of 0.00 rather than a division by
        // zero; the amount does not move.
        formulaItem.setValue(pfnQuantity, quantity);
        EXPECT_EQ(grid.text(grid.row("安全文明施工费"), cidRate), rate) << quantity;
        EXPECT_EQ(grid.text(grid.row("安全文明施工费"), cidAmount), "35.00") << quantity;
    }

    // A ratio changed on the page reaches the summary; a bad one changes nothing.
    const int formulaRow = grid.row(p.table(ptnCSXMFormulaEstiItem).first());
    grid.type(formulaRow, cidCostRatio, "4");
    EXPECT_DOUBLE_EQ(summaryAmount(p, "B"), byNorms + 40);
    // Text that is no number is refused with one message, and the ratio of 4 stays in force, so
    // the summary keeps its 40.
    grid.type(formulaRow, cidCostRatio, "abc");
    EXPECT_DOUBLE_EQ(summaryAmount(p, "B"), byNorms + 40);
    EXPECT_THAT(p.prompt.takeMessages(), testing::SizeIs(1));
}

TEST(MeasuresPage, RemovesTheColumnsThatTheSeriesDoesNotUse)
{
    // Describes one project and the column identities expected to be missing from, or present in,
    // its grid setting.
    struct Case
    {
        Options options;
        QStringList gone;
        QStringList kept;
    };
    // The lists name only the columns in question, not the whole grid. Under norm pricing none of
    // them is expected to go, so the last case has an empty first list.
    const Case cases[] = {
        {Options(NormDB::Building2006), {cidSpec, cidUsage, cidLimitingRate}, {cidOverHighFilterType}},
        {Options(NormDB::RepairBuilding2021),
         {cidLimitingRate, cidOverHighFilterType, "夜间施工增加费单价"},
         {cidSpec}},
        {Options(NormDB::Building2009), {cidUsage, cidLimitingRate}, {cidSpec, cidOverHighFilterType}},
        {Options(NormDB::Building2000).with(PricingMode::Norm), {}, {cidSpec, cidUsage, cidLimitingRate}},
    };
    for (const Case& c : cases) {
        TestProject p{c.options};
        ZKRGridFrame* frame = measureFrame(p);
        for (const QString& column : c.gone)
            EXPECT_FALSE(hasColumn(frame, column)) << c.options.normDBID << column.toStdString();
        for (const QString& column : c.kept)
            EXPECT_TRUE(hasColumn(frame, column)) << c.options.normDBID << column.toStdString();
    }
}

TEST(MeasuresPage, AnswersTheFrameOptionsBySeries)
{
    // An empty QVariant means that the option is left unanswered, which is not the same as false.
    // The 2019 estimate style turns the answers of the 2018 database into those of 2009.
    const std::tuple<Options, QVariant, QVariant, QVariant> cases[] = {
        {Options(NormDB::Building2018), true, false, true},
        {Options(NormDB::Building2009), QVariant(), QVariant(), true},
        {Options(NormDB::Building2006), QVariant(), false, false},
        {Options(NormDB::Building2018).with(BQEstiStyle::Estimate2019), QVariant(), QVariant(), true},
    };
    for (const auto& [options, notShowQuery, canInsertBQ, importFWQ] : cases) {
        TestProject p{options};
        ZKRGridFrame* frame = measureFrame(p);
        EXPECT_EQ(frame->queryOption(c_sNotShowQuery), notShowQuery) << options.normDBID;
        EXPECT_EQ(frame->queryOption(c_sCanInsertBQ), canInsertBQ) << options.normDBID;
        EXPECT_EQ(frame->queryOption(c_sIsNeedImportFWQNTZF), importFWQ) << options.normDBID;
        EXPECT_EQ(frame->queryOption(c_sHideAddiCostAction), true);
    }
}

TEST(MeasuresPage, KeepsInsertPasteAndCopyAwayFromItemsThatNormItemsPrice)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord byFormula = p.add.measure("JC-01", 1, "夜间施工增加费");
    byFormula.setValue(pfnEstiStyle, int(MeasureEstiStyle::Formula));
    const WLXRecord byNorms = p.add.measure("011701001001", 10, "综合脚手架");
    byNorms.setValue(pfnEstiStyle, int(MeasureEstiStyle::ByNormItems));
    // The helper puts the norm item under the measure added last, so byNorms has to be created
    // after byFormula.
    p.add.customNormItem("B-1", "QDL");
    ZKRGridFrame* frame = measureFrame(p);
    KPFGridDriver grid = p.grid(JobURL::measureGridFrameURL());

    grid.select(grid.row(byFormula));
    EXPECT_TRUE(isEnabled(frame, actMeasureInsertItem));
    // Copying the formula item fills the clipboard first; the refusals in the loop below are then
    // due to the row and not to an empty clipboard.
    frame->getActionContainer()->find(actMeasureCopy)->trigger();
    EXPECT_TRUE(isEnabled(frame, actMeasurePaste));

    for (const WLXRecord& declined : {byNorms, p.table(ptnCSXMNormItem).first()}) {
        grid.select(grid.row(declined));
        EXPECT_FALSE(isEnabled(frame, actMeasureInsertItem));
        EXPECT_FALSE(isEnabled(frame, actMeasurePaste));
    }
    // The copy of a measure that norm items price is declined, so nothing is left to paste.
    grid.select(grid.row(byNorms));
    frame->getActionContainer()->find(actMeasureCopy)->trigger();
    // Pasting was allowed on this row before, so its refusal now shows that the declined copy also
    // dropped the earlier one.
    grid.select(grid.row(byFormula));
    EXPECT_FALSE(isEnabled(frame, actMeasurePaste));
}

TEST(MeasuresPage, OffersTheSeriesItsActionsOnTheRibbon)
{
    // The entries are compared in order, so an action added to this menu has to be listed here at
    // its place. The standard estimate mode drops the last two entries of the 2006 database.
    const std::pair<Options, QStringList> cases[] = {
        {Options(NormDB::Building2006),
         {actMeasureBatchConv, actMeasureImportExcel, actBatchSetOverHighFilterType, actMeasureMoveNormToFBFX}},
        {Options(NormDB::Building2006).with(JobMode::StandardEsti), {actMeasureBatchConv, actMeasureImportExcel}},
        {Options(NormDB::Building2018), {actMeasureImportExcel}},
        {Options(NormDB::Building2009), {actMeasureBatchConv, actMeasureImportExcel}},
    };
    for (const auto& [options, entries] : cases) {
        TestProject p{options};
        ZKRGridFrame* frame = measureFrame(p);
        QStringList shown;
        for (const ZKRAction* entry : frame->getActionContainer()->find(actMeasureOther)->entries())
            shown << entry->getName();
        EXPECT_EQ(shown, entries) << options.normDBID;
        EXPECT_FALSE(frame->getActionContainer()->find(actMeasureOverHigh)->isVisible());
    }
}

TEST(MeasuresHandler, NarrowsPricingStylesFixesNormPricesAndRoundsRatios)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord measure = p.add.measure("JC-01", 1, "夜间施工增加费");
    p.add.customNormItem("B-1", "QDL");
    // The formula row has a base but no ratio yet; the ratios typed below are stored in it.
    p.table(ptnCSXMFormulaEstiItem).appendNew({{pfnMeasureItemID, measure.id()}, {pfnBaseAmount, "100"}});
    KPFGridDriver grid = p.grid(JobURL::measureGridFrameURL());

    // The 2018 rules leave three of the host's styles; the 2009 test below expects the full list.
    EXPECT_EQ(grid.choices(grid.row(measure), cidEstiStyle), (QStringList{"计算公式组价", "实物量组价", "费率组价"}));
    EXPECT_FALSE(grid.isEditable(grid.row(p.table(ptnCSXMNormItem).first()), cidNormLaborRate));

    const WLXRecord formula = p.table(ptnCSXMFormulaEstiItem).first();
    // Typed ratios are trimmed and rounded to six decimals: 2.12345678 becomes 2.123457.
    const std::pair<QString, QVariant> ratios[] = {{"2.12345678", 2.123457}, {" 3 ", 3.0}};
    for (const auto& [typed, stored] : ratios) {
        grid.type(grid.row(formula), cidCostRatio, typed);
        EXPECT_DOUBLE_EQ(formula.asFloat(pfnCostRatio), stored.toDouble()) << typed.toStdString();
    }
}

TEST(MeasuresHandler, LeavesRatiosAndStylesAloneOutsideThe2018Rules)
{
    TestProject p{Options(NormDB::Building2009)};
    const WLXRecord measure = p.add.measure("JC-01", 1, "夜间施工增加费");
    const WLXRecord normItem = p.add.customNormItem("B-1", "QDL");
    p.table(ptnCSXMFormulaEstiItem).appendNew({{pfnMeasureItemID, measure.id()}, {pfnBaseAmount, "100"}});
    KPFGridDriver grid = p.grid(JobURL::measureGridFrameURL());
    EXPECT_EQ(grid.choices(grid.row(measure), cidEstiStyle).count(), measureEstiStyles().count());
    // A norm item's prices come from its details in every series; a measure item's cells stay the host's.
    const auto editorMode = [&](const WLXRecord& record) {
        WLXGridCell cell;
        cell.record = record;
        cell.field = record.field(pfnLaborAmount);
        if (record.isSelfName(ptnCSXMNormItem))
            cell.field = record.field(pfnLaborRate);
        // Starts as true, so a false can only come from a handler.
        bool editable = true;
        const bool handled = measureFrame(p)->getDataSource()->editorModeListeners().ask(
            &ZKRGridEventHandler::onQueryEditorMode, cell, editable);
        return handled && !editable;
    };
    EXPECT_TRUE(editorMode(normItem));
    EXPECT_FALSE(editorMode(measure));
    const WLXRecord formula = p.table(ptnCSXMFormulaEstiItem).first();
    grid.type(grid.row(formula), cidCostRatio, "2.12345678");
    // The 2009 rules store the ratio as typed, where 2018 would round it to 2.123457.
    EXPECT_DOUBLE_EQ(formula.asFloat(pfnCostRatio), 2.12345678);
}

TEST(MeasuresPage, NamesItsTemplateAsTheRulesWordIt)
{
    // Each pair holds a sample project and the whole caption expected for it. The 2018 caption
    // goes on with the template's name and a red note; the note is part of the label's rich text,
    // so its markup is compared too.
    const std::pair<QString, QString> cases[] = {
        {"2018",
         "措施模板：民用建筑   <span style='color:red';>根据2018版计价依据，单价措施应在分部分项界面记取</span>"},
        {"2009", "措施模板："},
    };
    for (const auto& [sample, caption] : cases) {
        TestProject p{sample};
        measureFrame(p);
        EXPECT_EQ(
            p.window().getFrameByURL(JobURL::measureGridFrameURL())->findChild<QLabel*>("MeasureTemplate")->text(),
            caption);
    }
}

TEST(MeasuresPage, ActionsAreHarmlessWithoutRowsOrWithAnOrphanNormItem)
{
    TestProject p{Options(NormDB::Building2018)};
    // Both the items and their divisions go, so the page has no measure row that an action could
    // start from.
    for (const char* table : {ptnCSXMMeasureItem, ptnCSXMMeasureItemTitle})
        p.table(table).clear();
    ZKRGridFrame* frame = measureFrame(p);
    // Keep the delete action last: the second round runs the first five only, and deleting would
    // take away the orphan that has to be moved.
    const QStringList harmless{actMeasureInsertNormItem, actMeasureCopy,           actMeasurePaste,
                               actMeasurePasteAsChild,   actMeasureMoveNormToFBFX, actMeasureDelete};
    // Each is run as if its state had been left enabled.
    const auto force = [frame](const QString& name) {
        ZKRAction* action = frame->getActionContainer()->find(name);
        // Enabling by hand gets past the page's own states, so the action's code has to cope with
        // a missing row itself.
        action->setEnabled(true);
        action->trigger();
        settle();
    };
    for (const QString& name : harmless)
        force(name);
    EXPECT_EQ(p.table(ptnCSXMNormItem).recordCount(), 0);

    // A norm item whose measure item is gone can still leave for the sub-item works.
    const WLXRecord orphan = p.table(ptnCSXMNormItem).appendNew({{pfnCode, "B-9"}, {pfnQuantityExpr, 2}});
    KPFGridDriver grid = p.grid(JobURL::measureGridFrameURL());
    // The orphan must have a row of its own even without a measure item above it, or it could not
    // be selected.
    ASSERT_GE(grid.row(orphan), 0);
    grid.select(grid.row(orphan));
    for (const QString& name : harmless.mid(0, 5))
        force(name);
    EXPECT_EQ(p.table(ptnCSXMMeasureItem).recordCount(), 0);
    // The empty table shows two things: the move took the orphan out, and neither inserting nor
    // pasting left another norm item.
    EXPECT_EQ(p.table(ptnCSXMNormItem).recordCount(), 0);
    EXPECT_TRUE(p.table(ptnFBFXNormItem).locate(pfnCode, "B-9"));
}

TEST(MeasuresHandler, OpensTheRatioOfAShorterPeriodInItsDescriptionCell)
{
    TestProject p{Options(NormDB::Building2006)};
    p.job.option().setAsInteger("TradeTypeID", 1);
    const WLXRecord shorter = p.add.measure("JC-05", 1, "缩短工期措施费(缩短10%)");
    // Of the two measures only this one is given an item type, along with a formula row to take
    // the picked ratio; night gets neither.
    shorter.setAsInteger(pfnMeasureItemTypeID, 2);
    const WLXRecord formula =
        p.table(ptnCSXMFormulaEstiItem).appendNew({{pfnMeasureItemID, shorter.id()}, {pfnCostRatio, 0}});
    const WLXRecord night = p.add.measure("JC-06", 1, "夜间施工增加费");
    KPFGridDriver grid = p.grid(JobURL::measureGridFrameURL());

    auto& box = grid.edit<ZKRWindowComboBoxEx>(grid.row(shorter), "名称");
    auto* form = dynamic_cast<KPFDorvaShortenDurationCostRatioForm*>(box.popupWidget());
    ASSERT_TRUE(form) << "the picker is the cell's drop-down";
    box.showPopup();
    settle();
    // The second row is picked: OK writes its ratio of 2.1 to the formula row and changes the 10%
    // in the description to 20%.
    KPFGridDriver::in(*form).toggle(1, "选择");
    press(*form, "确定");
    EXPECT_EQ(formula.asFloat(pfnCostRatio), 2.1);
    EXPECT_EQ(shorter.asString(pfnDescription), "缩短工期措施费(缩短20%)");

    // Asking for a combo box throws, as this cell opens another kind of editor.
    EXPECT_THROW(grid.edit<ZKRWindowComboBoxEx>(grid.row(night), "名称"), KPFException)
        << "another measure's description is typed as text";
}

TEST(MeasuresHandler, NarrowsAPricingStyleListFromItsFirstEntryAndKeepsValuesInStep)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord measure = p.add.measure("JC-01", 1, "夜间施工增加费");
    // The handler is called directly, so the test can hand it lists of its own making.
    KPFDorvaCSXMGridFrameExtensionHandler handler(&p.job);
    WLXGridCell cell;
    cell.record = measure;

    // A list that starts with an item-priced style, and a value list shorter than its texts.
    cell.field = measure.field(pfnEstiStyle);
    QStringList items{"清单组价", "计算公式组价", "定额组价", "费率组价"};
    QStringList values{"3", "1", "2"};
    bool handled = false;
    // Entries 0 and 2 go from both lists. Entry 3 is kept but has no value, so only the 1 of entry
    // 1 is left: the values have to be shortened by index without reading past their end.
    handler.onGetDropDownList(cell, items, values, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(items, (QStringList{"计算公式组价", "费率组价"}));
    EXPECT_EQ(values, QStringList{"1"});

    // Any other cell of a 2018 job is left unhandled, whatever an earlier handler said.
    cell.field = measure.field(pfnDescription);
    items = QStringList{"清单组价"};
    // Set beforehand to show that the handler writes false itself instead of leaving the flag
    // alone.
    handled = true;
    handler.onGetDropDownList(cell, items, values, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(items, QStringList{"清单组价"});
}

TEST(MeasuresHandler, ShowsVerticalTransportAsDrawnAndHidesAnAveragedHeightClass)
{
    TestProject p{Options(NormDB::Building2006)};
    p.add.measure("JC-07", 1, "垂直运输");
    const WLXRecord transport = p.add.customNormItem("Z7-31", 1);
    const WLXRecord other = p.add.customNormItem("B-1", 1);
    const WLXTable classes = p.table(ptnOverHighStatTypeDict);
    ASSERT_GT(classes.recordCount(), 0);
    // The class is stored by its record id, so the dictionary must not be empty.
    transport.setAsInteger(pfnOverHighStatType, classes.first().id());
    KPFGridDriver grid = p.grid(JobURL::measureGridFrameURL());

    // Vertical transport is named by the database it was drawn from, a made-up norm item by the host.
    EXPECT_EQ(grid.text(grid.row(transport), cidType), "借");
    EXPECT_EQ(grid.text(grid.row(other), cidType), "补");

    const std::pair<OverHighRule, bool> rules[] = {{OverHighRule::ByEavesHeight, true},
                                                   {OverHighRule::Averaged, false}};
    for (const auto& [rule, shown] : rules) {
        // The test changes only the rule between the two passes and leaves the norm item alone, so
        // the blank cell follows from the rule.
        p.table(ptnOverHighOption).first().setValue(pfnOverHighRuleType, rule);
        EXPECT_EQ(!grid.text(grid.row(transport), cidOverHighStatType).isEmpty(), shown) << int(rule);
    }
}

TEST(MeasuresPage, TheMergedBidEditorsMeasuresHideAdditionalCostsAndItsOtherItemsAreTheRegions)
{
    TestProject p{Options(NormDB::Building2018).with(BQEstiStyle::Estimate2019)};
    using MergedURL = KPFMergeBidEditorFrameURLUtils;
    IKPFMergedBidEditorUIService mergedEditor(*p.bid);
    const std::unique_ptr<IZKRUIPlugin> plugin(p.application.uiFacade()->createUIPlugin(&mergedEditor));
    ZKRFrameExtension* measures = plugin->getFrameExtension(MergedURL::mergedBidEditorMeasureGridFrameURL());
    ASSERT_TRUE(measures);
    // The name is put into lower case first, and the extension still has to recognise it.
    EXPECT_EQ(measures->queryOption(QString(c_sHideAddiCostAction).toLower(), {}), true);
    EXPECT_FALSE(measures->queryOption(c_sCanInsertBQ, {}).isValid());

    auto* others =
        dynamic_cast<ZKRGridFrameExtension*>(plugin->getFrameExtension(MergedURL::mergedBidEditorOtherGridFrameURL()));
    ASSERT_TRUE(dynamic_cast<KPFDorvaOtherGridFrameExtension*>(others));
    // Without a unit project behind the window, no series removes a column.
    WLXGridSetting setting = *measureFrame(p)->getDataSource()->gridSetting();
    const int columns = setting.colSettings().size();
    // The extension works on the setting it is handed, so it gets a local one, and the column
    // count is compared before and after.
    others->customizeGridSetting(&setting);
    EXPECT_EQ(setting.colSettings().size(), columns);
}

TEST(MeasuresPage, QuickQueryPutsANormOfTheBookUnderTheCurrentMeasureItem)
{
    // The 2018 database has no quick query page; 2006 has one after the measures.
    for (const auto& [normDBID, pages] :
         {std::pair{NormDB::Building2006, "措施项目 快速查询"}, {NormDB::Building2018, "措施项目"}}) {
        TestProject p{Options(normDBID)};
        p.grid(JobURL::measureGridFrameURL());
        auto* group = qobject_cast<KPFGroupFrame*>(p.window().getFrameByURL(JobURL::measureModuleGroupFrameURL()));
        EXPECT_EQ(group->pageCaptions().join(' '), pages) << normDBID;
    }

    TestProject p{Options(NormDB::Building2006)};
    const QString queryURL = KPFURLUtils::connectURL({JobURL::measureModuleGroupFrameURL(), fnQuickQueryFrame});
    KPFGridDriver query = p.grid(queryURL);
    p.window().getFrameByURL(queryURL)->findChild<QLineEdit*>()->setText("木模板 矩形");
    ASSERT_EQ(query.rowCount(), 1);
    EXPECT_EQ(query.text(0, "编号"), "A10-21");
    query.select(0);
    p.press("插入到措施项");
    EXPECT_THAT(p.prompt.takeMessages(), testing::SizeIs(1)) << "there is no measure item yet";
    EXPECT_EQ(p.table(ptnCSXMNormItem).recordCount(), 0);

    const WLXRecord measure = p.add.measure("011702001001", 20, "模板", "m2");
    KPFGridDriver measures = p.grid(JobURL::measureGridFrameURL());
    measures.select(measures.row(measure));
    // Going back to the query page must not lose the measure item selected on the other page, as
    // that is where the norm goes.
    p.grid(queryURL).select(0);
    p.press("插入到措施项");
    const WLXRecord normItem = p.table(ptnCSXMNormItem).first();
    ASSERT_TRUE(normItem);
    EXPECT_EQ(normItem.asString(pfnCode), "A10-21");
    EXPECT_EQ(normItem.asInteger(pfnMeasureItemID), measure.id());
    // A10-21 at 2511.08 (32 days at 39, 24.7 boards at 38, and 15 % and 11 % of the labour) on 0.2 (100 m2) gives
    // 502.22, a rate of 25.11 over 20 m2.
    EXPECT_NEAR(measure.asFloat(pfnAmount), 502.20, 0.005);

    // The region may hide or grey the page.
    auto* group = qobject_cast<KPFGroupFrame*>(p.window().getFrameByURL(JobURL::measureModuleGroupFrameURL()));
    // Both messages go out from the root frame and must be reported as handled. The page is then
    // disabled as well as hidden, two states that are read separately.
    for (const char* message : {c_sDisableQuickQueryTab, c_sHideQuickQueryTab}) {
        bool handled = false;
        p.window().rootFrame()->broadcast(message, handled, -1, -1);
        EXPECT_TRUE(handled) << message;
    }
    EXPECT_FALSE(group->isPageEnabled(fnQuickQueryFrame));
    EXPECT_FALSE(group->isPageVisible(fnQuickQueryFrame));
}

TEST(MeasuresPage, RateDetailShowsTheFeeLinesOfNormPricedRowsAndTheFormulaOfAFormulaItem)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord scaffold = p.add.measure("011701001001", 100, "综合脚手架", "m2");
    const WLXRecord norm = p.add.customNormItem("B-1", "QDL");
    p.add.resource("R-1", CostType::Labor, 12.5, "工日");
    p.add.detail("R-1", 1);
    const WLXRecord formulaItem = p.table(ptnCSXMMeasureItem).appendNew({{pfnDescription, "安全文明施工费"}});
    p.table(ptnCSXMFormulaEstiItem)
        .appendNew({{pfnMeasureItemID, formulaItem.id()},
                    {pfnBaseAmount, "1000"},
                    {pfnBaseAmountRemark, "一千元"},
                    {pfnCostRatio, 3.5}});

    KPFGridDriver measures = p.grid(JobURL::measureGridFrameURL());
    // Selects the row first and then fetches the detail grid, as the detail shows whatever row is
    // current.
    const auto detailOf = [&](const WLXRecord& row) {
        measures.select(measures.row(row));
        return p.grid(JobURL::measureRateDetailGridFrameURL());
    };

    // The item and its norm item show the lines of the template that prices them, with their ratios.
    const WLXRecord grossRate = KPFRateDetailGridFrame::grossRateOf(scaffold);
    ASSERT_TRUE(grossRate);
    const WLXRecordList lines = grossRate.asTable(pfnTempletDetail).createView().records();
    ASSERT_FALSE(lines.isEmpty());
    // The norm item is expected to show the same records as its measure item, and the record
    // comparison below would tell them from mere look-alikes.
    for (const WLXRecord& row : {scaffold, norm}) {
        KPFGridDriver detail = detailOf(row);
        ASSERT_EQ(detail.rowCount(), lines.count()) << row.table().fullName().toStdString();
        for (int i = 0; i < lines.count(); ++i) {
            EXPECT_EQ(detail.text(i, "名称"), lines[i].asString(pfnDescription));
            EXPECT_EQ(detail.record(i), lines[i]);
        }
    }

    // A formula item shows its base, ratio and amount: 1000 at 3.5 % is 35.00, and 40.00 once 4 is typed here.
    KPFGridDriver detail = detailOf(formulaItem);
    ASSERT_EQ(detail.rowCount(), 1);
    EXPECT_EQ(detail.text(0, "计算基数"), "1000");
    EXPECT_EQ(detail.text(0, "基数说明"), "一千元");
    EXPECT_EQ(detail.text(0, "金额"), "35.00");
    detail.type(0, "费率(%)", "4");
    EXPECT_EQ(detail.text(0, "金额"), "40.00");
    EXPECT_DOUBLE_EQ(formulaItem.asFloat(pfnAmount), 40);
    detail.type(0, "费率(%)", "abc");
    EXPECT_DOUBLE_EQ(formulaItem.asFloat(pfnAmount), 40);
    EXPECT_THAT(p.prompt.takeMessages(), testing::SizeIs(1));
}

TEST(MergedBidEditor, ShowsTheMeasuresAndOtherItemsOfEveryUnitProjectUnderTheRegionsExtensions)
{
    const Options estimate = Options(NormDB::Building2018).with(BQEstiStyle::Estimate2019);
    TestProject p{estimate};
    p.add.measure("011701001001", 100, "综合脚手架", "m2");
    p.table(ptnOtherItem).appendNew({{pfnOtherItemTypeID, int(OtherItemType::OverallService)}});
    // The second unit project gets a model of its own under the same root node. Only a measure is
    // added to it, no other item, so the grid of other items is expected to have one row.
    IKPFJobService& garage =
        p.bid->addUnitProject(p.bid->rootNode(), "车库", KPFProjectFactory::newJobModel(p.application, estimate));
    KPFJobBuilder(garage).measure("011702001001", 20, "基础模板", "m2");
    EXPECT_TRUE(KPFMergedBidEditorWindow::isOfferedFor(*p.bid));

    using MergedURL = KPFMergeBidEditorFrameURLUtils;
    KPFMergedBidEditorWindow window(*p.bid, p.application.uiFacade());
    window.rootFrame()->resize(900, 600);
    // Showing the window and handling its events lets the frames come up before they are looked
    // up.
    window.rootFrame()->show();
    settle();

    auto* measureFrame = window.getFrameByURL<ZKRGridFrame>(MergedURL::mergedBidEditorMeasureGridFrameURL());
    ASSERT_TRUE(measureFrame);
    // Under the 2019 estimate style the measures have an extension class of their own.
    ASSERT_TRUE(dynamic_cast<KPFDorva19BQCSXMGridFrameExtension*>(measureFrame->getFrameExtension()));
    EXPECT_EQ(measureFrame->getFrameExtension()->queryOption(QString(c_sHideAddiCostAction).toLower(), {}), true);
    KPFGridDriver measures = KPFGridDriver::at(window, MergedURL::mergedBidEditorMeasureGridFrameURL());
    EXPECT_GE(measures.row("综合脚手架"), 0);
    EXPECT_GE(measures.row("基础模板"), 0) << "the second unit project's measure";

    // Without a unit project behind the window, the region leaves a typed ratio as entered; the unit project's own
    // page rounds it.
    auto* otherFrame = window.getFrameByURL<ZKRGridFrame>(MergedURL::mergedBidEditorOtherGridFrameURL());
    ASSERT_TRUE(otherFrame);
    ASSERT_TRUE(dynamic_cast<KPFDorvaOtherGridFrameExtension*>(otherFrame->getFrameExtension()));
    KPFGridDriver others = KPFGridDriver::at(window, MergedURL::mergedBidEditorOtherGridFrameURL());
    ASSERT_EQ(others.rowCount(), 1);
    // Both pages edit the same record: the merged editor stores 1.12345678, then the project's own
    // page stores 1.123457.
    others.type(0, cidCostRatio, "1.12345678");
    EXPECT_DOUBLE_EQ(p.table(ptnOtherItem).first().asFloat(pfnCostRatio), 1.12345678);
    p.grid(JobURL::otherGridFrameURL()).type(0, cidCostRatio, "1.12345678");
    EXPECT_DOUBLE_EQ(p.table(ptnOtherItem).first().asFloat(pfnCostRatio), 1.123457);
}

TEST(MergedBidEditor, IsOfferedOnlyForBidsOf2019BQEstimates)
{
    // The 2019 estimate style decides: the 2018 database without it does not qualify, neither with
    // its default pricing nor with norm pricing.
    for (const auto& [options, offered] :
         {std::pair{Options(NormDB::Building2018).with(BQEstiStyle::Estimate2019), true},
          {Options(NormDB::Building2018), false},
          {Options(NormDB::Building2018).with(PricingMode::Norm), false}}) {
        TestProject p{options};
        EXPECT_EQ(KPFMergedBidEditorWindow::isOfferedFor(*p.bid), offered) << int(options.estiStyle);
        KPFBidWindow window(*p.bid, p.application.uiFacade());
        // The window must agree with isOfferedFor: where the editor is not offered, asking for it
        // gives null.
        EXPECT_EQ(window.showMergedEditor() != nullptr, offered) << int(options.estiStyle);
    }
}
