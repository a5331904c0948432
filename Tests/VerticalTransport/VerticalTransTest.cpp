/*
 * Tests the vertical transport charge by driving its controller directly and through the dialog. A
 * controller works on a temporary model: a test sets classes, filter types and the place for the
 * result there, and executeVerticalTrans() then generates norm items in the project. Classes and
 * filter types pass down from a title to the items below it unless an item stores its own. Repairs
 * supplies known labour sums, so the amounts expected from it can be worked out as 6% of the sums
 * that count.
 */
#include "Host/Features/Items/KPFBQItemService.h"
#include "Host/Features/Items/KPFTitleService.h"
#include "Source/VerticalTransport/KPFDorvaBatchSetForms.h"
#include "Tests/Support/TestProject.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Controller = KPFDorvaVerticalTransController;

/// Three items whose labour costs 1190, 2380 and 4760; the first two stand under one BQ item.
struct Repairs : TestProject
{
    // One unit of X-1-3 carries 119 of labour, so the quantities 10, 20 and 40 give the three
    // sums.
    explicit Repairs(const Options& options = Options(NormDB::RepairBuilding2021)) : TestProject(options)
    {
        add.title("拆除");
        addParent("390101001001");
        add.normItem("X-1-3", 10);
        add.normItem("X-1-3", 20);
        addParent("390101001002");
        last = add.normItem("X-1-3", 40);
    }
    void addParent(const QString& code)
    {
        job.pricingMode() == PricingMode::BQ ? add.bqItem(code, 1) : add.title(code);
    }
    WLXRecordList generated() const { return table(ptnFBFXNormItem).locateAll(pfnIsCZYSNormItem, 1); }
    /// Puts everything into the band whose norm takes 6% of the labour.
    bool run(NormItemLocation location, const QString& code = {})
    {
        // A new controller per call takes up the project as the previous run left it, which lets a
        // test call this repeatedly.
        Controller controller(&job, nullptr);
        const WLXRecord option = controller.getTempModel().table(ptnCZYSOption).first();
        option.setValue(pfnNormItemLocation, location);
        if (!code.isEmpty())
            option.setAsString(pfnCheckBQCode, code);
        controller.setStatType(directTitleTable(controller.getTempModel()).first(), "2");
        // The tests get false when the user cancels or the BQ is locked. A run stopped by a
        // circular reference still returns true.
        return controller.executeVerticalTrans();
    }

    WLXRecord last;
};

} // namespace

TEST(VerticalTransport, PricesOneItemPerParentAndRunsAgainWithoutDuplicates)
{
    // Both modes give the same amounts: 6% of 1190 + 2380 = 3570 is 214.2 for the first parent,
    // and 6% of 4760 is 285.6 for the second.
    for (const PricingMode mode : {PricingMode::BQ, PricingMode::Norm}) {
        Repairs p(Options(NormDB::RepairBuilding2021).with(mode));
        const double total = p.job.total();
        for (int run = 0; run < 2; ++run) {
            p.run(NormItemLocation::OwnParent);
            EXPECT_EQ(valuesOf(p.generated(), pfnLaborAmount), (QStringList{"214.2", "285.6"}));
        }
        EXPECT_EQ(p.table(ptnCZYSStatTypeDict).recordCount(), 19);
        p.press("取消垂直运输");
        EXPECT_EQ(p.job.total(), total);
        // Cancelling takes the generated cost away but leaves this flag set.
        EXPECT_TRUE(p.job.option().asBoolean(pfnHasVerticalTrans));
    }
}

TEST(VerticalTransport, AsksBeforeItMakesTheOneBQItemThatCollects)
{
    Repairs p;
    const std::string before = snapshot(p.job.model());
    p.prompt.willAnswer(kAnswerCancel);
    EXPECT_FALSE(p.run(NormItemLocation::CollectingParent));
    p.job.option().setAsBoolean(pfnBQLocked, true);
    EXPECT_FALSE(p.run(NormItemLocation::CollectingParent));
    EXPECT_EQ(p.prompt.takeMessages().last(), SIsBQLocked);
    // The lock is taken off before the comparison, so that a difference can only come from the two
    // refused runs.
    p.job.option().setAsBoolean(pfnBQLocked, false);
    EXPECT_EQ(snapshot(p.job.model()), before);

    // Declining the new BQ item doesn't stop the run: it yields two items, where collecting would
    // give one.
    p.prompt.willAnswer(kAnswerNo);
    p.run(NormItemLocation::CollectingParent);
    EXPECT_EQ(p.generated().count(), 2);

    p.prompt.willAnswer(kAnswerYes);
    for (int run = 0; run < 2; ++run)
        p.run(NormItemLocation::CollectingParent, "WB01'17");
    // One question comes from the No run and one from the first Yes run. The second Yes run finds
    // the BQ item already made and asks nothing.
    EXPECT_EQ(p.prompt.takeMessages().size(), 2);
    EXPECT_EQ(valuesOf(p.table(ptnFBFXBQItem).locateAll(pfnAddiCode, "WB"), pfnDescription), QStringList{"垂直运输"});
    EXPECT_EQ(valuesOf(p.generated(), pfnLaborAmount), QStringList{"499.8"});
}

TEST(VerticalTransport, WithoutACodeNoBQItemIsMadeAndTheFirstSourcesCollects)
{
    Repairs p;
    const int bqItems = p.table(ptnFBFXBQItem).recordCount();
    // The helper run() can't be used here, because it leaves the code option untouched when it is
    // given an empty code.
    Controller controller(&p.job, nullptr);
    const WLXRecord option = controller.getTempModel().table(ptnCZYSOption).first();
    option.setValue(pfnNormItemLocation, NormItemLocation::CollectingParent);
    option.setAsString(pfnCheckBQCode, "");
    controller.setStatType(directTitleTable(controller.getTempModel()).first(), "2");
    controller.executeVerticalTrans();
    EXPECT_EQ(p.table(ptnFBFXBQItem).recordCount(), bqItems);
    EXPECT_THAT(p.prompt.takeMessages(), testing::IsEmpty());
    EXPECT_EQ(valuesOf(p.generated(), pfnLaborAmount), QStringList{"499.8"});
    EXPECT_EQ(p.generated().first().masterRecord(pfnBQItemID).asString(pfnCode), "390101001001");
}

TEST(VerticalTransport, FailedRunLeavesTheProject)
{
    Repairs p;
    // The project gets a filled option row before the snapshot, so the comparison also shows
    // whether a failed run wrote its options back.
    p.table(ptnCZYSOption).first().assign(Controller(&p.job, nullptr).getTempModel().table(ptnCZYSOption).first());
    for (const char* field : {pfnNormItemLocation, pfnCZYSLocationDictID})
        p.table(ptnCZYSOption).first().setAsInteger(field, 1);
    // Once a generated item exists, this quantity depends on its labour, which is itself a
    // percentage of this item's labour. Until then the sum has no rows to add.
    p.last.setExpression(pfnQuantityExpr, "40 + Sum(NormItem.LaborAmount[IsCZYSNormItem = 1])");
    const std::string before = snapshot(p.job.model());
    EXPECT_TRUE(p.run(NormItemLocation::OwnParent));
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"循环引用"});
    EXPECT_EQ(snapshot(p.job.model()), before);

    struct Refuser : WLXAfterUpdateFieldImpl
    {
        void afterUpdateField(WLXField&, bool) override { throw KPFException("refused"); }
    };
    // The hook makes a write to the filter type throw. That failure reaches the caller as an
    // exception, unlike the circular reference, which is shown as a message.
    p.table(ptnFBFXNormItem)
        .tableSchema()
        .findFieldSchema(pfnCZYSFilterType)
        .events()
        .afterUpdate.attach(std::make_shared<Refuser>());
    EXPECT_EQ(failureOf([&] { p.run(NormItemLocation::OwnParent); }), "refused");
    EXPECT_EQ(snapshot(p.job.model()), before);
    EXPECT_EQ(p.job.operationState(), OperationState::Idle);
}

TEST(VerticalTransport, OnlyAKeyOrABracketedTextChangesARow)
{
    Repairs p;
    Controller controller(&p.job, nullptr);
    const WLXRecord title = controller.getTempModel().table(ptnFBFXBQItemTitle)[1];
    const WLXRecordList items = controller.getTempModel().table(ptnFBFXNormItem).records();
    controller.setStatType(title, "2");
    controller.setStatType(items[0], "5");
    // A band's plain name, an empty text and the number 19 aren't accepted as keys, so the earlier
    // choices stand: 5 for the first item and the title's 2 for the others.
    for (const char* text : {"人力运输高度12m以内", "", "19"})
        controller.setStatType(title, text);
    EXPECT_EQ(valuesOf(items, pfnCZYSStatType), (QStringList{"5", "2", "2"}));
    // Setting the title also replaces the first item's own 5.
    controller.setStatType(title, "[高度3.6m以内]");
    EXPECT_EQ(valuesOf(items, pfnCZYSStatType), (QStringList{"0", "0", "0"}));

    p.add.resource("超高费", CostType::Machine, 1);
    p.add.detail("超高费", 1);
    // The last item now has 超高费 among its details and keeps 1 although the batch asks for 0.
    controller.batchSetFilterType(items, 0);
    EXPECT_EQ(valuesOf(items, pfnCZYSFilterType), (QStringList{"0", "0", "1"}));
    KPFDorvaVerticalTransBatchSetStatTypeForm form(items, &controller, nullptr, nullptr);
    form.findChild<QComboBox*>()->setCurrentText("人力运输高度18m以内 X-14-22");
    form.accept();
    EXPECT_EQ(valuesOf(items, pfnCZYSStatType), (QStringList{"3", "3", "3"}));
}

TEST(VerticalTransport, DialogFillsDownAndSendsTheItemsToAChosenBQItem)
{
    Repairs p;
    p.add.customNormItem("ZMZJF1");
    p.prompt.willRun([&](QDialog& dialog) {
        KPFGridDriver grid = KPFGridDriver::in(dialog);
        EXPECT_EQ(grid.text(grid.row("ZMZJF1"), cidOverHighFilterType), "不计取");
        grid.choose(0, cidOverHighStatType, "人力运输高度12m以内");
        grid.choose(3, cidOverHighFilterType, "不计取");
        // Rows 3 and 4 are the first two norm items. Filling down excludes them both, which leaves
        // the labour of 4760, and 6% of it is the 285.6 expected below.
        grid.selectRange(3, 4, cidOverHighFilterType);
        grid.view().fillDown();
        press(dialog, "高级设置");
        press(dialog, "确定");
    });
    // Scripts are used in the order in which the dialogs open: the main one, then the advanced
    // settings, then the list of places.
    p.prompt.willRun([](QDialog& advanced) {
        EXPECT_EQ(advanced.findChild<QComboBox*>()->count(), 3);
        press(advanced, "...");
        EXPECT_EQ(advanced.findChild<QLineEdit*>()->text(), "390101001001");
        press(advanced, "确定");
    });
    p.prompt.willRun([](QDialog& places) { press(places, "确定"); });
    p.press("垂直运输");
    EXPECT_EQ(valuesOf(p.table(ptnFBFXBQItem)[0].detailRecords(p.table(ptnFBFXNormItem), pfnBQItemID), pfnLaborAmount),
              (QStringList{"1190", "2380", "285.6"}));
}

TEST(VerticalTransport, SettlingTitlesRegeneratesUnderNormPricing)
{
    TestProject p{Options(NormDB::Decoration2018).with(PricingMode::Norm)};
    p.add.title("甲");
    p.add.normItem("Z1-1", 100);
    p.add.normItem("Z2-1", 100);
    p.add.customNormItem("B-1", 1);
    Controller controller(&p.job, nullptr);
    controller.setStatType(controller.getTempModel().table(ptnFBFXNormItemTitle)[1], "1");
    controller.executeVerticalTrans();
    const double total = p.job.total();

    p.job.service<IKPFTitleService>().settleTitles();
    EXPECT_EQ(valuesOf(p.table(ptnFBFXNormItemTitle).records(), pfnCode),
              (QStringList{"", "02", "0201", "0202", "补", "01"}));
    // The charge is generated again for the settled titles and now stands in three items, so the
    // total is compared with a tolerance.
    EXPECT_EQ(p.table(ptnFBFXNormItem).locateAll(pfnCode, "Z7-31").count(), 3);
    EXPECT_NEAR(p.job.total(), total, 0.05);
}

TEST(VerticalTransport, ApplyingToAllStopsTheTopTitleCounting)
{
    Repairs p;
    Controller controller(&p.job, nullptr);
    const WLXRecord top = directTitleTable(controller.getTempModel()).first();
    const WLXRecordList items = controller.getTempModel().table(ptnFBFXNormItem).records();
    EXPECT_EQ(top.asInteger(pfnCZYSFilterType), 1);
    // A filter type of its own cuts this item off from the top title, so it can go on counting
    // when the title stops.
    items[1].setAsInteger(pfnCZYSFilterType, 1);
    controller.setStatType(items[2], "4");
    controller.applyToAll(items[2], items);
    EXPECT_FALSE(top.field(pfnCZYSFilterType).dataIsNull());
    // Only the second item stores a filter type; it takes what the source showed when the user applied it, before
    // the top title stopped counting. The other two follow the top title.
    EXPECT_EQ(valuesOf(items, pfnCZYSFilterType), (QStringList{"0", "1", "0"}));
    // Applying passes on the filter type but no class: the 4 stays with the source item.
    EXPECT_EQ(valuesOf(items, pfnCZYSStatType), (QStringList{"0", "0", "4"}));
    controller.getTempModel().table(ptnCZYSOption).first().setValue(pfnNormItemLocation, NormItemLocation::OwnParent);
    controller.setStatType(top, "2");
    controller.executeVerticalTrans();
    // 6 % of the second item's labour of 2380.
    EXPECT_EQ(valuesOf(p.generated(), pfnLaborAmount), (QStringList{"142.8"}));
}
