/*
 * Checks the over-high surcharge from both ways in: the buttons, whose dialogs a scripted prompt
 * operates, and the service, which takes a settings object made from the job. A run replaces the
 * surcharges of the run before it, so later steps compare the full list again instead of counting
 * additions. The last two tests cover entering norm codes, where a code gets completed and a main
 * material gets its description.
 */
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/Surcharges/KPFOverHighService.h"
#include "Tests/Support/TestProject.h"

#include <QDialog>

namespace {

QStringList surcharges(const TestProject& p, const QString& field)
{
    return valuesOf(p.table(ptnFBFXNormItem).locateAll(pfnNormItemType, NormItemType::Surcharge), field);
}

} // namespace

TEST(OverHigh, AveragesByFloorAreaAndCancelRestoresTheRule)
{
    TestProject p{Options(NormDB::Building2006).with(PricingMode::Norm)};
    p.add.customNormItem("B-1", 10);
    p.add.resource("R", CostType::Labor, 100);
    p.add.detail("R", 1);
    // A dialog's script has to be queued before the button that opens it is pressed.
    p.prompt.willRun([](QDialog& dialog) { press(dialog, "取消"); });
    p.press("多檐高记取超高降效");
    EXPECT_FALSE(KPFDorvaUtils::isAvgOverHigh(&p.job));

    // A file saved before its surcharges took their labour from the machines' is brought up to date by the next run.
    p.job.option().setAsBoolean("IsBeforeVersion24", true);
    p.prompt.willRun([](QDialog& dialog) {
        // The item's labour is 10 x 1 x 100 = 1000. Areas of 300 and 100 split it 3 to 1 into the
        // 750 and 250 behind the expected amounts.
        KPFGridDriver::in(dialog).type(0, "建筑面积", "300");
        KPFGridDriver::in(dialog).type(1, "建筑面积", "100");
        press(dialog, "确定");
    });
    p.press("多檐高记取超高降效");
    EXPECT_EQ(surcharges(p, pfnLaborAmount), (QStringList{"30", "20"})); // 4% of 750 and 8% of 250
    EXPECT_FALSE(p.job.option().asBoolean("IsBeforeVersion24"));

    // Neither of these rows comes from the run, yet both have the surcharge type that surcharges()
    // selects by. Cancelling must therefore tell generated rows from others by more than that
    // type.
    p.table(ptnFBFXNormItem).appendNew({{pfnCode, "Z7-31"}, {pfnNormItemType, NormItemType::Surcharge}});
    p.table(ptnFBFXNormItem)
        .appendNew({{pfnCode, "V"}, {pfnNormItemType, NormItemType::Surcharge}, {pfnIsCZYSNormItem, 1}});
    p.press("取消超高降效");
    EXPECT_EQ(surcharges(p, pfnCode), (QStringList{"Z7-31", "V"}));
}

TEST(OverHigh, The2009SeriesKeepsDecorationAndThenAverages)
{
    TestProject p{Options(NormDB::Building2009)};
    p.add.bqItem("01170400100", 1).setAsString(pfnAddiCode, "WB");
    const WLXRecord item = p.add.normItem("1-8", 10);
    const WLXTable classes = p.table(ptnOverHighStatTypeDict);
    item.setAsInteger(pfnOverHighStatType, classes.locate(pfnNormItemCode, "CG-11").id());
    classes.locate(pfnNormItemCode, "CG-1").setAsFloat(pfnFloorArea, 500);

    auto& service = p.job.service<KPFOverHighService>();
    ASSERT_TRUE(service.executeOverHigh(service.createSettings()));
    EXPECT_EQ(surcharges(p, pfnCode), (QStringList{"CG-11", "CG-1"}));
    EXPECT_TRUE(KPFDorvaUtils::isAvgOverHigh(&p.job));
    EXPECT_EQ(p.table(ptnFBFXBQItem).recordCount(), 1);
    // CG-11 was found in the project's own table above, but a new settings object leaves it out of
    // its classes.
    EXPECT_FALSE(service.createSettings().table(ptnOverHighStatTypeDict).locate(pfnNormItemCode, "CG-11"));

    // Structural work classed by eaves height drops the floor areas.
    p.table(ptnOverHighOption).first().setValue(pfnOverHighRuleType, OverHighRule::ByEavesHeight);
    item.setAsInteger(pfnOverHighStatType, classes.locate(pfnNormItemCode, "CG-2").id());
    service.executeOverHigh(service.createSettings());
    EXPECT_EQ(surcharges(p, pfnCode), QStringList{"CG-2"});
    EXPECT_FALSE(KPFDorvaUtils::isAvgOverHigh(&p.job));
}

TEST(OverHigh, BatchDialogChangesOnlyEnteredNormItems)
{
    TestProject p{Options(NormDB::Building2006)};
    // With the title at 0, a row that the dialog passes over reads 0 and the changed one stands
    // out as 1.
    p.table(ptnFBFXBQItemTitle).first().setAsInteger(pfnOverHighFilterType, 0);
    const WLXRecord plain = p.add.customNormItem("B-1");
    // These three rows are the ones to be passed over: an empty code, a child of the first item,
    // and an additional cost.
    p.add.customNormItem("");
    p.add.customNormItem("B-2").setAsInteger(pfnPID, plain.id());
    p.add.customNormItem("B-3").setValue(pfnNormItemType, NormItemType::AdditionalCost);
    p.grid().selectRange(0, 5, cidCode);
    p.prompt.willRun([](QDialog& dialog) { press(dialog, "确定"); });
    p.press("批量设置超高过滤类别");
    EXPECT_EQ(valuesOf(p.table(ptnFBFXNormItem).records(), pfnOverHighFilterType), (QStringList{"1", "0", "0", "0"}));
}

TEST(NormInput, TakesTheCurrentNormAndNamesItsMainMaterialOnce)
{
    TestProject p{Options(NormDB::Installation2018)};
    p.add.bqItem("031001001001", 1).setAsInteger(pfnCZYSStatType, 2);
    p.add.normItem("A8-1");
    // Entering the norm a second time would show a size that is appended to the shared material
    // again.
    const WLXRecord item = p.add.normItem("A8-1");
    EXPECT_EQ(item.asString(pfnDescription), "室内镀锌钢管 DN25");
    EXPECT_FALSE(item.field(pfnCZYSStatType).dataIsNull());
    EXPECT_EQ(p.resource("1703A01B03BY").asString(pfnDescription), "镀锌钢管 DN25");
}

TEST(NormInput, CompletesACodeWithItsDatabasesPrefix)
{
    TestProject p{Options(NormDB::RepairBuilding2021)};
    EXPECT_EQ(p.add.normItem("3-2").asString(pfnCode), "X-3-2");
}
