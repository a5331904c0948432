/*
 * Imports one calculation workbook into fresh projects and checks which tables its rows land in.
 * Projects of the 2018 and 2009 norm databases are tried, with and without PricingMode::Norm,
 * because both choices affect whether a row marked as a measure stays among the sub-item works or
 * moves to the measures. The results are read from the project's own tables once importCalculation
 * has returned. Where undo is tested, the history is switched on before the import.
 */
#include "Host/Base/KPFException.h"
#include "Host/Features/Excel/KPFCalculationImport.h"
#include "Tests/Support/TestProject.h"

namespace {

QString calculationFile()
{
    return KPFBuildTree::workbookPath("工程量计算结果.WLX");
}

QStringList rowsOf(const WLXTable& table)
{
    QStringList rows;
    // Both codes go in with one call, so a percent sign in the first cannot take up the second.
    // The quantity prints without trailing zeros: an empty additional code and 36.5 give
    // "|011702001001|36.5".
    for (const WLXRecord& row : table.records())
        rows << QString("%1|%2|%3").arg(row.asString(pfnAddiCode), row.asString(pfnCode)).arg(row.asFloat(pfnQuantity));
    return rows;
}

} // namespace

TEST(CalculationImport, A2018ProjectTakesMeasuresAsSubItemWorksWithoutWB)
{
    TestProject p(Options(NormDB::Building2018));
    p.bid->keepHistory();
    EXPECT_EQ(KPFCalculationImport::importCalculation(p.job, calculationFile()), 3);
    // The lower-case wb stays part of the code, and the additional code remains empty.
    EXPECT_THAT(rowsOf(p.table(ptnFBFXBQItem)),
                testing::ElementsAre("|010101001001|100", "|011702001001|36.5", "|wb010401001001|8.2"));
    EXPECT_EQ(p.table(ptnCSXMMeasureItem).recordCount(), 0);
    const WLXRecord formwork = p.table(ptnFBFXNormItem).locate(pfnCode, "A12-1");
    EXPECT_EQ(formwork.masterRecord(pfnBQItemID).asString(pfnCode), "011702001001");
    // The BQ item's 36.5 m2 divided by 100 m2 gives 0.365.
    EXPECT_EQ(formwork.asFloat(pfnQuantity), 0.365) << "counted in the norm's unit, 100m2";
    p.bid->history().undo();
    EXPECT_EQ(p.table(ptnFBFXBQItem).recordCount(), 0) << "one step";
}

TEST(CalculationImport, A2009ProjectKeepsTheMeasureFlag)
{
    TestProject p(Options(NormDB::Building2009));
    // Counted before the import, so that measures the project already has do not matter: the
    // marked row must add exactly one.
    const int measures = p.table(ptnCSXMMeasureItem).recordCount();
    KPFCalculationImport::importCalculation(p.job, calculationFile());
    EXPECT_THAT(rowsOf(p.table(ptnFBFXBQItem)), testing::ElementsAre("|010101001001|100", "|wb010401001001|8.2"));
    EXPECT_EQ(p.table(ptnCSXMMeasureItem).recordCount(), measures + 1);
}

TEST(CalculationImport, TheMeasureFlagsOfANormEstimateAreThoseOfItsNormTable)
{
    TestProject p(Options(NormDB::Building2018).with(PricingMode::Norm));
    const WLXModel calculation = WLXModel::create();
    for (const char* name : {"KPF:BQItem", "KPF:NormItem", "HJX:NormItem"})
        calculation.addTable(name, {"IsMeasureItem: bool"}).appendNew({{c_spfnIsMeasureItem, true}});
    // All three flags start as true, so one that reads false afterwards was cleared by this call.
    p.job.plugin<IKPFCalculationImportServicePlugin>().call(&IKPFAfterLoadQEMOModelPlugin::afterLoadQEMOModel,
                                                            calculation);
    EXPECT_TRUE(calculation.table("KPF:BQItem")[0].asBoolean(c_spfnIsMeasureItem));
    EXPECT_FALSE(calculation.table("HJX:NormItem")[0].asBoolean(c_spfnIsMeasureItem));
    EXPECT_THROW(KPFCalculationImport::importCalculation(p.job, KPFBuildTree::workbookPath("空文件.xlsx")),
                 KPFException);
}

TEST(CalculationImport, ANormEstimateTakesTheNormItemsAndKeepsAMarkedOneAsAMeasureWhereTheRegionLetsIt)
{
    const auto normItems = [](TestProject& p) {
        QStringList rows;
        for (const WLXRecord& norm : p.table(ptnFBFXNormItem).records())
            rows << norm.asString(pfnCode) + "|" + norm.asString(pfnDescription) + "|" + norm.asString(pfnQuantity);
        return rows;
    };
    TestProject p18(Options(NormDB::Building2018).with(PricingMode::Norm));
    p18.bid->keepHistory();
    const int measures = p18.table(ptnCSXMMeasureItem).recordCount();
    EXPECT_EQ(KPFCalculationImport::importCalculation(p18.job, calculationFile()), 2);
    EXPECT_THAT(normItems(p18), testing::ElementsAre("J1-1|平整场地|1", "J8-4|复合木模板 独立基础|0.365"));
    EXPECT_NEAR(p18.table(ptnFBFXNormItem).locate(pfnCode, "J1-1").asFloat(pfnLaborRate), 203, 0.005)
        << "filled from the library: 1.45 days at 140";
    EXPECT_EQ(p18.table(ptnCSXMMeasureItem).recordCount(), measures);
    p18.bid->history().undo();
    EXPECT_EQ(p18.table(ptnFBFXNormItem).recordCount(), 0) << "one step";

    TestProject p09(Options(NormDB::Building2009).with(PricingMode::Norm));
    EXPECT_EQ(KPFCalculationImport::importCalculation(p09.job, calculationFile()), 2);
    EXPECT_THAT(normItems(p09), testing::ElementsAre("J1-1|平整场地|1")) << "a norm that the library lacks, as given";
    // The marked row becomes two records: a measure item, and a norm that points to it by
    // pfnMeasureItemID. Both carry the code J8-4 and the quantity 0.365.
    const WLXRecord measure = p09.table(ptnCSXMMeasureItem).locate(pfnCode, "J8-4");
    EXPECT_EQ(measure.asFloat(pfnQuantity), 0.365);
    const WLXRecord norm = p09.table(ptnCSXMNormItem).locate(pfnMeasureItemID, measure.id());
    EXPECT_EQ(norm.asString(pfnCode), "J8-4");
    EXPECT_EQ(norm.asFloat(pfnQuantity), 0.365);
}
