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
    EXPECT_THAT(rowsOf(p.table(ptnFBFXBQItem)),
                testing::ElementsAre("|010101001001|100", "|011702001001|36.5", "|wb010401001001|8.2"));
    EXPECT_EQ(p.table(ptnCSXMMeasureItem).recordCount(), 0);
    EXPECT_EQ(p.table(ptnFBFXNormItem).locate(pfnCode, "A12-1").masterRecord(pfnBQItemID).asString(pfnCode),
              "011702001001");
    p.bid->history().undo();
    EXPECT_EQ(p.table(ptnFBFXBQItem).recordCount(), 0) << "one step";
}

TEST(CalculationImport, A2009ProjectKeepsTheMeasureFlag)
{
    TestProject p(Options(NormDB::Building2009));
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
    p.job.plugin<IKPFCalculationImportServicePlugin>().call(&IKPFAfterLoadQEMOModelPlugin::afterLoadQEMOModel,
                                                            calculation);
    EXPECT_TRUE(calculation.table("KPF:BQItem")[0].asBoolean(c_spfnIsMeasureItem));
    EXPECT_FALSE(calculation.table("HJX:NormItem")[0].asBoolean(c_spfnIsMeasureItem));
    EXPECT_THROW(KPFCalculationImport::importCalculation(p.job, calculationFile()), KPFException);
    EXPECT_THROW(KPFCalculationImport::importCalculation(p.job, KPFBuildTree::workbookPath("空文件.xlsx")),
                 KPFException);
}
