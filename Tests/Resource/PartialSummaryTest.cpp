/*
 * Builds a project with two bill items, one holding owner-supplied material, and sums first one
 * and then both through the partial summary form. The summary is also built directly, so that its
 * own model can be compared with the project's tables. The total and links are read again after
 * summing to show that the project did not change.
 */
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Screens/Resources/KPFPartialSummaryForm.h"
#include "Tests/Support/TestProject.h"

#include <QTableWidget>

// J1-1 takes 1.45 工日 at 140 for 100 m2; J2-1 of the brick footing stands outside the sum.
TEST(PartialSummary, SumsTheCheckedItemsAloneAndLeavesTheProjectAsItWas)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.bqItem("010101001001", 100, "平整场地", "m2");
    p.add.normItem("J1-1");
    p.add.bqItem("010401001001", 10, "砖基础", "m3");
    const WLXRecord brick = p.add.normItem("J2-1");
    // The owner supplies the bricks of the footing.
    WLXRecord bricks;
    for (const WLXRecord& detail : IKPFNormItemService::details(brick)) {
        if (detail.masterRecord(pfnResID).asInteger(pfnCostTypeID) == int(CostType::Material))
            bricks = detail.masterRecord(pfnResID);
    }
    ASSERT_TRUE(bricks);
    const WLXRecord supplied =
        p.table(ptnOSMRes).appendNew({{pfnCode, bricks.asString(pfnCode)}, {pfnResID, bricks.id()}});
    p.table(ptnRelatedOSMResDetail).appendNew({{pfnOSMResID, supplied.id()}, {pfnResID, bricks.id()}});
    // Taken after the supply links are made, so that the comparison further down measures the
    // summing alone.
    const double total = p.job.total();

    KPFPartialSummaryForm form(p.job, nullptr, nullptr);
    // Nothing is checked yet, so the form answers with a message.
    form.summarize();
    EXPECT_EQ(p.prompt.takeMessages(), QStringList({"请先勾选要汇总的清单或子目。"}));
    ASSERT_TRUE(form.check("010101001001"));
    form.summarize();
    // Held by reference: the row count after the second summing is read through this same table.
    const QTableWidget& rows = *form.result();
    ASSERT_EQ(rows.rowCount(), 1);
    // One row of 1.45 workdays × 140 = 203.00, which is also the whole total.
    EXPECT_EQ(QStringList(
                  {rows.item(0, 3)->text(), rows.item(0, 4)->text(), rows.item(0, 5)->text(), rows.item(0, 6)->text()}),
              QStringList({"工日", "1.4500", "140.00", "203.00"}));
    EXPECT_THAT(form.totalText(), Mentions("市场价合计 203.00 元"));

    // The region settles the material links of the copy that was summed; the project keeps its own.
    const KPFPartialSummary summary(p.job, {p.table(ptnFBFXBQItem).first()});
    EXPECT_TRUE(summary.model().table(ptnOSMRes).first().isNull(pfnResID));
    EXPECT_EQ(summary.model().table(ptnRelatedOSMResDetail).recordCount(), 0);
    EXPECT_EQ(supplied.asInteger(pfnResID), bricks.id());
    EXPECT_EQ(p.table(ptnRelatedOSMResDetail).recordCount(), 1);
    EXPECT_EQ(p.job.total(), total);

    // The first item was never unchecked, so this one adds to it.
    ASSERT_TRUE(form.check("010401001001"));
    form.summarize();
    EXPECT_GT(rows.rowCount(), 1) << "the footing's resources join the sum";
}
