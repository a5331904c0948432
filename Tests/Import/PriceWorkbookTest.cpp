/*
 * Reads sample price workbooks through KPFPriceFile and checks which price column their figures
 * reach and how a refusal is worded. The tests turn each outcome into text, a list of rows or the
 * exception's message, and compare that.
 */
#include "Host/Base/KPFException.h"
#include "Host/Features/Excel/KPFPriceFile.h"
#include "Tests/Support/TestProject.h"

namespace {

// A field the table lacks leaves its side empty: 520.5 held as the pre-tax rate alone gives
// "C1=/520.5".
QStringList pricesOf(const WLXTable& prices)
{
    QStringList result;
    for (const WLXRecord& row : prices.records())
        result << row.asString(pfnCode) + "=" + (prices.hasField(pfnMarketRate) ? row.asString(pfnMarketRate) : "") +
                      "/" + (prices.hasField(pfnMarketPreTaxRate) ? row.asString(pfnMarketPreTaxRate) : "");
    return result;
}

QString refusal(IKPFJobService& job, const QString& file)
{
    try {
        KPFPriceFile::readWorkbook(KPFBuildTree::workbookPath(file), job);
    } catch (const KPFException& failure) {
        return failure.message();
    }
    // Neither expected message occurs in "read", so a workbook accepted by mistake fails the test.
    return "read";
}

} // namespace

TEST(PriceWorkbook, TheRegionNamesTheUnitPriceColumnOfAnOlderSeries)
{
    TestProject vat09(Options(NormDB::Building2009).with(TaxMethod::GeneralVat));
    TestProject business09(Options(NormDB::Building2009).with(TaxMethod::BusinessTax));
    const QString file = KPFBuildTree::workbookPath("材料价格.xlsx");
    // One workbook serves both projects; their tax methods decide the field.
    EXPECT_THAT(pricesOf(KPFPriceFile::readWorkbook(file, vat09.job)), testing::ElementsAre("C1=/520.5", "C2=/98"));
    EXPECT_THAT(pricesOf(KPFPriceFile::readWorkbook(file, business09.job)),
                testing::ElementsAre("C1=520.5/", "C2=98/"));
}

TEST(PriceWorkbook, AnUnnamedColumnOrATextPriceIsRefusedWithItsRow)
{
    TestProject p18(Options(NormDB::Building2018));
    TestProject p09(Options(NormDB::Building2009).with(TaxMethod::BusinessTax));
    EXPECT_THAT(refusal(p18.job, "材料价格.xlsx"), Mentions("表头须有“编码”列"));
    EXPECT_THAT(refusal(p09.job, "材料价格_文字.xlsx"), Mentions("第4行的价格“面议”不是非负的数字"));
}
