/*
 * Drives the bid's resource screens as a user would and checks what arrives in the models behind
 * them. Edits typed, chosen, filled or loaded into a summary grid change a record of the bid, and
 * the bid's resource service carries them to the unit projects that use the resource. Tests of
 * prices and ratios therefore compare both sides, the bid's row and the unit project's own record.
 * Resources added by hand to a unit project are gathered with refresh() before a test looks for
 * them in the bid. Unless a dialog opens unasked, its script is queued before the step that opens
 * it.
 */
#include "Host/Features/Resources/KPFBidResourceService.h"
#include "Host/Screens/Bid/KPFBidResourceWindow.h"
#include "Host/Screens/Bid/KPFMergedBidEditorWindow.h"
#include "Host/Screens/Resources/KPFMaterialPages.h"
#include "Source/Resource/Grids/KPFDorvaBidResSumGrids.h"
#include "Tests/Support/TestProject.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace {

// In the 2018 sample this resource is used by the first unit project only, which lets the tests
// check that the second one stays as it was.
constexpr char kCement[] = "0401A13B52BT";

/// The bid's resource summary, shown.
struct BidResources
{
    explicit BidResources(TestProject& p) : bid(*p.bid), window(bid, p.application.uiFacade())
    {
        window.rootFrame()->resize(1200, 700);
        window.rootFrame()->show();
        settle();
    }

    // The three grids belong to the one window: the summary, the unit projects behind its selected
    // row, and the separate page for adjusting prices. Each call finds its grid again by URL.
    KPFGridDriver summary() { return KPFGridDriver::at(window, KPFBidFrameURLUtils::bidResSumGridFrameURL()); }
    KPFGridDriver details() { return KPFGridDriver::at(window, KPFBidFrameURLUtils::bidResSumSlaveGridFrameURL()); }
    KPFGridDriver adjust() { return KPFGridDriver::at(window, KPFBidFrameURLUtils::bqAdjustBidResSumURL()); }
    // Reads the bid's own table. The unit project's side of the same code is read with priceIn().
    WLXRecord row(const QString& code) const { return bid.model().table(ptnResource).locate(pfnCode, code); }

    // Must stay declared before the window: members are initialised in the order of declaration,
    // and the window is constructed from this reference.
    IKPFBidService& bid;
    KPFBidResourceWindow window;
};

// The page of adjustable materials exists only with the owner's role, so tests that open it under
// the 2021 interface start from these options.
KPFProjectOptions owners2021()
{
    return KPFProjectOptions(NormDB::Building2018).underStandard(c_s18NewInterface2021).with(ProductRole::Owner);
}

/// A norm item that uses 2 of the material C01; gives the use.
WLXRecord useMaterial(TestProject& p)
{
    // The detail is given only the resource's code, not a norm item. It lands under 补1, the item
    // added just before, where the test of the norm item list expects to find it with a use of 2.
    p.add.bqItem("010401001001", 10);
    p.add.customNormItem("补1", "QDL");
    p.add.resource("C01", CostType::Material, 300);
    return p.add.detail("C01", 2);
}

// Looks the price without tax up in the unit project's model, so a value found here has really
// left the bid's summary.
double priceIn(const IKPFJobService& job, const QString& code)
{
    return job.model().table(ptnResource).locate(pfnCode, code).asFloat(pfnMarketPreTaxRate);
}

} // namespace

TEST(BidResourceScreen, PriceTypedInTheSummaryReachesTheUnitProjectsThatUseIt)
{
    TestProject p{"2018"};
    // History has to be on before the price is typed, because the test ends by undoing that edit.
    p.bid->keepHistory();
    IKPFJobService& building = *p.bid->jobs().at(0);
    IKPFJobService& decoration = *p.bid->jobs().at(1);
    const double buildingTotal = building.total(), decorationTotal = decoration.total();
    BidResources screen(p);

    KPFGridDriver summary = screen.summary();
    const int cement = summary.row(screen.row(kCement));
    summary.select(cement);
    // One row means one unit project uses the cement. That is why the decoration's total must not
    // move below.
    EXPECT_EQ(screen.details().rowCount(), 1);
    EXPECT_EQ(screen.details().text(0, "单位工程"), p.bid->nodePath(building.bidNode().id(), '/'));
    EXPECT_TRUE(screen.details().text(0, "单位工程").endsWith("/建筑工程"));

    summary.type(cement, cidMarketPreTaxRate, "0.6");
    EXPECT_DOUBLE_EQ(priceIn(building, kCement), 0.6);
    // Holds only while 0.6 is dearer than the sample's price for the cement. Another figure typed
    // here would have to stay above that price too, and differ from it for the check after the
    // undo.
    EXPECT_GT(building.total(), buildingTotal);
    EXPECT_DOUBLE_EQ(decoration.total(), decorationTotal);
    EXPECT_DOUBLE_EQ(p.bid->total(), building.total() + decoration.total());

    // A single undo must take the price back in the unit project as well, not just in the bid's
    // row where it was typed.
    p.bid->history().undo();
    EXPECT_DOUBLE_EQ(building.total(), buildingTotal);
    EXPECT_NE(priceIn(building, kCement), 0.6);
}

TEST(BidResourceScreen, AFactorAdjustsAGroupOfResourcesInEveryUnitProject)
{
    TestProject p{"2018"};
    BidResources screen(p);
    KPFGridDriver adjust = screen.adjust();
    // The records are kept rather than their row numbers, so the checks after the adjustment read
    // the same two resources wherever the grid then shows them.
    const WLXRecord first = adjust.record(0), second = adjust.record(1);
    const double before = first.asFloat(pfnMarketRate), beforeSecond = second.asFloat(pfnMarketRate);
    adjust.selectRange(0, 1, "系数");
    p.prompt.willRun([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>()->setText("1.1");
        ::press(dialog, "确定");
    });
    press(*screen.window.rootFrame(), "系数调整");

    // The tolerance leaves no room for rounding to the cent: a price of 0.27 has to become 0.297,
    // and 0.30 would fail.
    EXPECT_NEAR(first.asFloat(pfnMarketRate), before * 1.1, 1e-9);
    EXPECT_NEAR(second.asFloat(pfnMarketRate), beforeSecond * 1.1, 1e-9);
    // The unit projects' records are measured against the bid's old price, so the factor must
    // reach them exactly once. Applied twice, 100 would become 121 instead of 110.
    for (const KPFBidResourceSource& source : p.bid->service<IKPFBidResourceService>().sources(first))
        EXPECT_NEAR(source.resource.asFloat(pfnMarketRate), before * 1.1, 1e-9);
}

TEST(BidResourceScreen, ProvisionalAndOwnerSuppliedMaterialsExcludeEachOtherWithEachGridsOwnWords)
{
    struct Case
    {
        const char* grid;
        const char* column;
        const char* entry;
        const char* tip;
    };
    // The two grids refuse the same choice in slightly different words. The texts are compared
    // whole, so the differing characters and punctuation matter.
    const Case cases[] = {
        {"summary", "供货方式", "甲供材料", "该材料已经关联暂估材料，请先取消关联, 然后再设置发包人材料."},
        {"adjust", "供货方式", "甲供材料", "该材料已被关联暂估材料，请先取消关联，再设置发包人材料."},
    };
    for (const Case& each : cases) {
        // A new project for each grid, since the provisional flag set below would otherwise carry
        // over into the next case.
        TestProject p{"2018"};
        BidResources screen(p);
        const WLXRecord cement = p.bid->model().table(ptnResource).locateEx("CostTypeID = 2");
        ASSERT_TRUE(cement);
        // Set on the record itself, not through the grid, so the choice of supply type is the only
        // step that can raise a message.
        cement.setAsBoolean(pfnIsProvisional, true);
        KPFGridDriver grid = QString(each.grid) == "summary" ? screen.summary() : screen.adjust();
        grid.choose(grid.row(cement), each.column, each.entry);
        EXPECT_EQ(p.prompt.takeMessages(), QStringList{each.tip}) << each.grid;
        // The refused choice must leave the supply type at 1. The value that blocks the opposite
        // direction, set further down, is 2.
        EXPECT_EQ(cement.asInteger(pfnSupplyTypeID), 1) << each.grid;
    }

    // The other way round: an owner-supplied material cannot become provisional.
    TestProject p{"2018"};
    BidResources screen(p);
    const WLXRecord cement = p.bid->model().table(ptnResource).locateEx("CostTypeID = 2");
    cement.setAsInteger(pfnSupplyTypeID, 2);
    KPFGridDriver adjust = screen.adjust();
    adjust.toggle(adjust.row(cement), "是否暂估");
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"该材料已被关联发包人供应材料，请先取消关联，再设置暂估材料."});
    EXPECT_FALSE(cement.asBoolean(pfnIsProvisional));
}

TEST(BidResourceScreen, ClearingAProvisionalFlagWithoutUnitProjectRowsGoesOn)
{
    TestProject p{KPFProjectOptions(NormDB::Building2006)};
    // The copying of the budget price checked at the end is tested for a bid of this kind, so the
    // test stops here if the default options no longer give one.
    ASSERT_TRUE(KPFDorvaUtils::is06SeriesBQEstiAVTTaxMethod(p.bid.get()));
    BidResources screen(p);
    // A resource that no unit project uses yet has no rows below it.
    const WLXRecord loose =
        p.bid->model()
            .table(ptnResource)
            .appendNew(
                {{pfnCode, "X01"}, {pfnDescription, "零星材料"}, {pfnIsProvisional, true}, {pfn_BudgetRate, 10}});
    const WLXRecord used =
        p.bid->model()
            .table(ptnResource)
            .appendNew({{pfnCode, "X02"}, {pfnDescription, "砂"}, {pfnIsProvisional, true}, {pfn_BudgetRate, 12}});
    // The row's budget price differs from the 12 of its parent, so 11.3 in the result can only
    // come from the row itself. With a ratio of 0, a price worked out by multiplying with it would
    // be 0, which shows that the price is copied and not calculated.
    used.asTable(ResField::ResourceDetail).appendNew({{pfnBidNodeID, 1}, {pfn_BudgetRate, 11.3}, {"_TaxRatio", 0}});
    KPFGridDriver summary = screen.summary();

    summary.toggle(summary.row(loose), "是否暂估");
    EXPECT_FALSE(loose.asBoolean(pfnIsProvisional));
    summary.toggle(summary.row(used), "是否暂估");
    EXPECT_FALSE(used.asBoolean(pfnIsProvisional));
    EXPECT_DOUBLE_EQ(used.asTable(ResField::ResourceDetail).first().asFloat("_BudgetTaxRate"), 11.3)
        << "clearing copies the budget price unchanged";
    EXPECT_EQ(p.prompt.takeSurprises(), QStringList());
}

TEST(BidResourceScreen, LeavingTheSummaryWritesThePriceStillBeingTyped)
{
    TestProject p{"2018"};
    IKPFJobService& building = *p.bid->jobs().at(0);
    BidResources screen(p);
    KPFGridDriver summary = screen.summary();
    const int cement = summary.row(screen.row(kCement));
    summary.select(cement, cidMarketPreTaxRate);
    QLineEdit& editor = summary.edit<QLineEdit>(cement, cidMarketPreTaxRate);
    editor.setText("0.6");
    // setText() clears the modified mark of a QLineEdit, while real typing sets it. Setting it by
    // hand makes the text count as the user's unfinished entry.
    editor.setModified(true);
    EXPECT_NE(priceIn(building, kCement), 0.6);

    // The request goes to the group that holds the pages, not to the grid, so it has to be passed
    // down to the grid whose editor is open.
    screen.window.getFrameByURL<ZKRFrame>(KPFBidFrameURLUtils::bidResSumGroupFramURL())->leaveQuery();
    EXPECT_DOUBLE_EQ(priceIn(building, kCement), 0.6);
    EXPECT_FALSE(summary.view().indexWidget(summary.index(cement, cidMarketPreTaxRate))) << "the editor is closed";
}

TEST(BidResourceScreen, AdjustableMaterialsOfTheOwnersCopyShowWhereTheyComeFrom)
{
    for (const ProductRole role : {ProductRole::Bidder, ProductRole::Owner}) {
        TestProject p{KPFProjectOptions(NormDB::Building2018).underStandard(c_s18NewInterface2021).with(role)};
        p.add.bqItem("010401001001", 10);
        p.add.customNormItem("补1", "QDL");
        p.add.resource("C01", CostType::Material, 300);
        p.add.detail("C01", 2);
        auto& summary = p.bid->service<IKPFBidResourceService>();
        // Gathers C01 from the unit project into the bid's table. The lookup on the next line
        // depends on it.
        summary.refresh();
        const WLXRecord cement = p.bid->model().table(ptnResource).locate(pfnCode, "C01");
        // The entry holds no more than the resource's ID; code, name and origin have to be found
        // through that link.
        p.bid->model().table("AdjustableEvaluationMaterial").appendNew({{pfnResID, cement.id()}});

        BidResources screen(p);
        auto* group = screen.window.getFrameByURL<KPFGroupFrame>(KPFBidFrameURLUtils::bidResSumGroupFramURL());
        ASSERT_TRUE(group);
        EXPECT_EQ(group->pageCaptions().contains("可调差评审材料"), role == ProductRole::Owner);
        // The bidder's window has no such page, so there are no grids to look at and only the
        // missing caption is checked.
        if (role != ProductRole::Owner)
            continue;
        const QString page = KPFURLUtils::connectURL(
            {KPFBidFrameURLUtils::bidResSumGroupFramURL(), "DorvaBidAdjustableEvaluationMaterialFrame"});
        KPFGridDriver list = KPFGridDriver::at(screen.window, KPFURLUtils::connectURL({page, fnMaster}));
        ASSERT_EQ(list.rowCount(), 1);
        list.select(0);
        // The lower grid sits on a tab of the slave group and follows the row selected in the
        // master list, so the selection has to come first.
        KPFGridDriver sources = KPFGridDriver::at(
            screen.window, KPFURLUtils::connectURL({page, fnSlaveGroup, "来源分析",
                                                    "KPFDorvaBidAdjustableEvaluationMaterialDetailGridFrame"}));
        ASSERT_EQ(sources.rowCount(), 1);
        EXPECT_EQ(sources.text(0, "单位工程"), p.bid->nodePath(p.job.bidNode().id(), '/'));
    }
}

TEST(BidResourceScreen, AnAdjustableMaterialShowsTheNormItemsThatUseIt)
{
    TestProject p{owners2021()};
    // The use is kept because the test removes it later to make the bid's gathered summary out of
    // date.
    const WLXRecord detail = useMaterial(p);
    p.bid->service<IKPFBidResourceService>().refresh();
    p.bid->model()
        .table("AdjustableEvaluationMaterial")
        .appendNew({{pfnResID, p.bid->model().table(ptnResource).locate(pfnCode, "C01").id()}});

    BidResources screen(p);
    const QString url = KPFURLUtils::connectURL(
        {KPFBidFrameURLUtils::bidResSumGroupFramURL(), "DorvaBidAdjustableEvaluationMaterialFrame", fnMaster});
    KPFGridDriver list = KPFGridDriver::at(screen.window, url);
    auto* frame = screen.window.getFrameByURL<KPFMainMaterialGridFrame>(url);
    ASSERT_TRUE(frame);

    QStringList shown;
    p.prompt.willRun([&](QDialog& dialog) {
        auto* table = dialog.findChild<QTableWidget*>();
        // Of the first row, these columns hold the unit project's path, the norm item's code and
        // the quantity used. Column 2 is not checked.
        for (int column : {0, 1, 3})
            shown << table->item(0, column)->text();
    });
    list.select(list.row("C01"));
    frame->showNormItem();
    EXPECT_EQ(shown, (QStringList{p.bid->nodePath(p.job.bidNode().id(), '/'), "补1", "2"}));

    // The summary is gathered again only on request, so it may still name a use that the unit project has dropped.
    detail.table().remove(detail);
    // No dialog script is queued this time, as a message is expected in place of the list.
    frame->showNormItem();
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"没有子目使用该人材机。"});
}

TEST(BidResourceScreen, FillingFromAnEmptyCellIsRefusedAndChangesNothing)
{
    TestProject p{"2018"};
    BidResources screen(p);
    KPFGridDriver summary = screen.summary();
    const int col = summary.index(0, "价格来源说明").column();
    summary.record(0).setIsNull(pfnPriceSource);
    // The target gets a value of its own, so a fill that went ahead with the empty cell would be
    // seen to wipe it.
    summary.record(1).setValue(pfnPriceSource, "信息价");
    // Read after the two preparing writes, so that only the fill could still change it.
    const quint64 revision = p.bid->model().revision();
    EXPECT_FALSE(summary.view().dataSource()->fillDown({0, col, 1, col}));
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"没有可填充的内容，请先选择有内容的单元格。"});
    EXPECT_EQ(summary.record(1).asString(pfnPriceSource), "信息价");
    EXPECT_EQ(p.bid->model().revision(), revision);
}

TEST(BidResourceScreen, TheHandMadeChoiceOfAdjustableMaterialsOpensOnLabourMaterialsAndMachines)
{
    TestProject p{owners2021()};
    useMaterial(p);
    // A second resource on the same norm item, of the type that the choice is expected to leave
    // out. Without it the hidden entries would go untested.
    p.add.resource("P01", CostType::PrimaryMaterial, 80);
    p.add.detail("P01", 1);
    p.bid->service<IKPFBidResourceService>().refresh();

    BidResources screen(p);
    const QString url = KPFURLUtils::connectURL(
        {KPFBidFrameURLUtils::bidResSumGroupFramURL(), "DorvaBidAdjustableEvaluationMaterialFrame", fnMaster});
    KPFGridDriver list = KPFGridDriver::at(screen.window, url);
    QStringList shown;
    p.prompt.willRun([&](QDialog& dialog) {
        auto* items = dialog.findChild<QListWidget*>();
        for (int i = 0; i < items->count(); ++i) {
            if (!items->item(i)->isHidden()) {
                // An entry's text begins with the code, followed by two spaces, so the part before
                // the first double space is the code alone, here C01.
                shown << items->item(i)->text().section("  ", 0, 0);
                items->item(i)->setCheckState(Qt::Checked);
            }
        }
        ::press(dialog, "确定");
    });
    screen.window.getFrameByURL<KPFMainMaterialGridFrame>(url)
        ->getActionContainer()
        ->find(actSelectFromResSummary)
        ->trigger();
    EXPECT_EQ(shown, QStringList{"C01"}) << "main materials are hidden, as in the unit project";
    EXPECT_EQ(list.rowCount(), 1) << "what is ticked is listed";
}

TEST(BidResourceScreen, TheMergedBidEditorPricesTheBidsResourcesUnderTheRegionsExtensions)
{
    TestProject p{"2018"};
    p.bid->keepHistory();
    IKPFJobService& building = *p.bid->jobs().at(0);
    IKPFJobService& decoration = *p.bid->jobs().at(1);
    KPFMergedBidEditorWindow window(*p.bid, p.application.uiFacade());
    window.rootFrame()->resize(1200, 900);
    window.rootFrame()->show();
    settle();

    using MergedURL = KPFMergeBidEditorFrameURLUtils;
    // Gives null where the grid is missing. A dynamic_cast of null is null again, so the
    // expectations below fail in that case instead of crashing the test run.
    const auto extensionAt = [&](const QString& url) {
        auto* grid = window.getFrameByURL<ZKRGridFrame>(url);
        return grid ? grid->getFrameExtension() : nullptr;
    };
    EXPECT_TRUE(
        dynamic_cast<KPFDorvaBidResSumGridFrameExtension*>(extensionAt(MergedURL::mergedBidResSumGridFrameURL())));
    EXPECT_TRUE(dynamic_cast<KPFDorvaBidResourceDetailGridFrameExtension*>(
        extensionAt(MergedURL::bidResourceDetailGridFrameURL())));
    EXPECT_TRUE(dynamic_cast<KPFDorvaBidAdjustResSumGridFrameExtension*>(
        extensionAt(MergedURL::mergedBidEditorAdjustBidResSumGridFrame())));

    // Taken once the editor is open, so that only the price typed below lies between the two
    // readings.
    const double decorationTotal = decoration.total();
    KPFGridDriver summary = KPFGridDriver::at(window, MergedURL::mergedBidResSumGridFrameURL());
    const int cement = summary.row(p.bid->model().table(ptnResource).locate(pfnCode, kCement));
    summary.type(cement, cidMarketPreTaxRate, "0.6");
    EXPECT_DOUBLE_EQ(priceIn(building, kCement), 0.6);
    EXPECT_DOUBLE_EQ(decoration.total(), decorationTotal);
}

TEST(BidResourceScreen, ATaxRatioFilledOverTheSummaryReachesTheUnitProjectsOfTheRowsThatTakeIt)
{
    TestProject p{"2018"};
    p.bid->keepHistory();
    BidResources screen(p);
    KPFGridDriver summary = screen.summary();
    const int col = summary.index(0, cidTaxRatio).column();
    const int rows = summary.rowCount();
    std::vector<double> before;
    // Row 0 is recorded too, which keeps the index in this list equal to the row number in the
    // grid.
    for (int row = 0; row < rows; ++row)
        before.push_back(summary.record(row).asFloat(pfnTaxRatio));
    const auto unitProjectRatios = [&](const WLXRecord& row) {
        std::vector<double> ratios;
        for (const KPFBidResourceSource& source : screen.bid.service<IKPFBidResourceService>().sources(row))
            ratios.push_back(source.resource.asFloat(pfnTaxRatio));
        return ratios;
    };
    summary.record(0).setAsFloat(pfnTaxRatio, 0.77);

    // Row 0 is the source and the rows below it are the targets, hence the loops from 1. The fill
    // reports success even though some rows do not take the ratio.
    ASSERT_TRUE(summary.view().dataSource()->fillDown({0, col, rows - 1, col}));
    int filled = 0, kept = 0;
    for (int row = 1; row < rows; ++row) {
        const WLXRecord resource = summary.record(row);
        // Whether a row accepts the ratio is read from the result and not predicted. The test
        // demands only that a row which does not take 0.77 keeps its old ratio, and that its unit
        // projects agree with it either way.
        const bool takesIt = sameValue(resource.asFloat(pfnTaxRatio), 0.77);
        (takesIt ? filled : kept) += 1;
        const std::string code = resource.asString(pfnCode).toStdString();
        if (!takesIt) {
            EXPECT_DOUBLE_EQ(resource.asFloat(pfnTaxRatio), before[row]) << code;
        }
        for (double ratio : unitProjectRatios(resource))
            EXPECT_DOUBLE_EQ(ratio, resource.asFloat(pfnTaxRatio)) << code;
    }
    // Both kinds of row must occur, or one half of the loop above would have checked nothing.
    EXPECT_GT(filled, 0);
    EXPECT_GT(kept, 0);

    p.bid->history().undo();
    for (int row = 1; row < rows; ++row) {
        // After one undo the unit projects must be back at the ratios that the bid's rows showed
        // before the fill, whether or not a row had taken the new one.
        for (double ratio : unitProjectRatios(summary.record(row)))
            EXPECT_DOUBLE_EQ(ratio, before[row]) << row;
    }
}

TEST(BidResourceScreen, APriceWorkbookLoadedIntoTheBidPricesItsUnitProjectsUnderTheRegionsColumnNames)
{
    // The list heads its price "单价(元)", which only the region reads, as the price without tax of a VAT bid.
    TestProject p{Options(NormDB::Building2009).with(TaxMethod::GeneralVat)};
    p.add.customNormItem("补1", "QDL");
    p.add.resource("C1", CostType::Material, 300);
    p.add.detail("C1", 2);
    BidResources screen(p);
    p.prompt.willChooseFile(KPFBuildTree::workbookPath("材料价格.xlsx"));
    press(*screen.window.rootFrame(), "载价");
    // Loading the list succeeds without any message, so a column that is not recognised and
    // reported would show up here.
    EXPECT_EQ(p.prompt.takeMessages(), QStringList());
    EXPECT_DOUBLE_EQ(priceIn(p.job, "C1"), 520.5);
    EXPECT_DOUBLE_EQ(screen.row("C1").asFloat(pfnMarketPreTaxRate), 520.5);
}

TEST(BidResourceScreen, TheSummarysColumnMenuShowsAndHidesColumnsAndOffersNoTaxRatesInA2006Bid)
{
    for (const auto& [sample, offersTaxRates] : {std::pair{"2018", true}, {"2006", false}}) {
        SCOPED_TRACE(sample);
        TestProject p{sample};
        BidResources screen(p);
        KPFGridDriver summary = screen.summary();
        auto& frame = *qobject_cast<ZKRGridFrame*>(summary.view().parent());
        EXPECT_EQ(summary.view().horizontalHeader()->contextMenuPolicy(), Qt::CustomContextMenu)
            << "the header opens the menu";
        const auto offered = [&] {
            QStringList captions;
            // A hidden column is marked with a trailing "-". Thus "含税市场价-" stands for a column
            // that the menu offers but the grid does not show at first.
            for (const KPFColMenuEntry& entry : frame.columnMenu())
                captions << entry.caption + (entry.visible ? "" : "-");
            return captions;
        };
        EXPECT_EQ(offered().contains("含税市场价-"), offersTaxRates);
        // filter() matches parts of a text, so the entry is counted whether it is visible or
        // carries the "-" of a hidden one.
        EXPECT_EQ(offered().filter("除税系数").size(), offersTaxRates ? 1 : 0);
        EXPECT_TRUE(offered().contains("规格型号"));

        frame.setColumnShown("规格型号", false);
        EXPECT_FALSE(summary.captions().contains("规格型号"));
        EXPECT_TRUE(offered().contains("规格型号-"));
        frame.setColumnShown("规格型号", true);
        EXPECT_TRUE(summary.captions().contains("规格型号"));
    }
}

TEST(BidResourceScreen, TheBalanceIsTheMarketPriceToTheCentOverTheBudgetPriceWhereTheSeriesShowsIt)
{
    // 10.456 is 10.46 to the cent, 0.46 above the budget price; over 100 units 46.00, where the plain difference
    // would give 45.60.
    TestProject p{"2009"};
    BidResources screen(p);
    const WLXRecord row = p.bid->model().table(ptnResource).first();
    row.setAsFloat(pfnBudgetRate, 10);
    row.setAsFloat(pfnMarketRate, 10.456);
    row.setAsFloat(pfnQuantity, 100);
    KPFGridDriver summary = screen.summary();
    EXPECT_EQ(summary.text(summary.row(row), cidBalance), "0.46");
    // This is the check that tells the two ways of calculating apart: a plain difference of 0.456
    // would also read 0.46 at two places, but its amount would be 45.60.
    EXPECT_EQ(summary.text(summary.row(row), cidBalanceAmount), "46.00");

    // A 2006 bid shows no balance on its summary, whatever its tax method.
    TestProject old{"2006"};
    // The temporary screen lives until the end of the statement, long enough for the captions to
    // be read from its window.
    EXPECT_THAT(BidResources(old).summary().captions(), testing::Not(testing::Contains(QString(cidBalance))));
}

TEST(BidResourceScreen, ANameTypedIntoTheSummaryIsTakenAndOneTooLongIsRefusedWithTheReason)
{
    TestProject p{"2009"};
    BidResources screen(p);
    const WLXRecord row = p.bid->model().table(ptnResource).first();
    KPFGridDriver summary = screen.summary();
    summary.type(summary.row(row), "名称", "中砂");
    EXPECT_EQ(row.asString(pfnDescription), "中砂");
    EXPECT_THAT(p.prompt.takeMessages(), testing::IsEmpty());

    // One character more than the limit of 255 that the message names.
    summary.type(summary.row(row), "名称", QString(256, QChar(0x7EDF)));
    // The refusal keeps the name accepted before; the long text is neither cut to fit nor does it
    // empty the cell.
    EXPECT_EQ(row.asString(pfnDescription), "中砂");
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"字符串长度不能超过255，请重新输入"});
}
