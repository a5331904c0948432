// The resource summary's market prices saved to a workbook, in the columns that the region names.

#include "Host/Features/Excel/TVNExcelModel.h"
#include "Tests/Support/TestProject.h"

namespace {

/// Cement used by one norm item, 400 a tonne with tax and 354 without.
struct Cement : TestProject
{
    explicit Cement(const Options& options, double price = 400) : TestProject(options)
    {
        add.resource("C", CostType::Material, price, "t").setAsFloat(pfnTaxRatio, 0.885);
        add.customNormItem("B-1", 10);
        add.detail("C", 1);
        grid(KPFJobFrameURLUtils::resSumGridFrameURL());
    }
};

/// The head of the first sheet and the cement's row, as the project's workbook reader sees them.
std::pair<QStringList, QStringList> readBack(const QString& path)
{
    const TVNExcelModel sheet = readExcelWorkbook(path).sheets.front();
    QStringList head, cement;
    for (int col = 0; col < sheet.colCount(); ++col) {
        head << sheet.asString(0, col);
        cement << sheet.asString(1, col);
    }
    return {head, cement};
}

} // namespace

// A 2006 project priced with value-added tax shows the price on both sides of the tax and the ratio between them; the
// others keep the host's columns, with the price that their tax method shows.
TEST(MarketPriceExport, WritesTheColumnsOfTheRegionsLayout)
{
    struct Case
    {
        int normDB;
        TaxMethod taxMethod;
        QStringList head;
        QStringList cement;
    };
    const QStringList common{"编码", "名称", "规格型号", "单位"};
    for (const Case& c :
         {Case{NormDB::Building2006,
               TaxMethod::GeneralVat,
               common + QStringList{"市场价", "除税系数", "不含税市场价"},
               {"C", "C", "", "t", "400", "0.885", "354"}},
          Case{
              NormDB::Building2006, TaxMethod::BusinessTax, common + QStringList{"市场价"}, {"C", "C", "", "t", "400"}},
          Case{NormDB::Building2018,
               TaxMethod::GeneralVat,
               common + QStringList{"不含税市场价"},
               {"C", "C", "", "t", "354"}}}) {
        Cement p{Options(c.normDB).with(c.taxMethod)};
        QTemporaryDir folder;
        const QString path = folder.filePath("市场价.xls");
        p.prompt.willChooseFile(path);
        p.press("导出市场价");
        EXPECT_EQ(p.prompt.takeMessages(), QStringList{"市场价已导出。"});
        const auto [head, cement] = readBack(path);
        EXPECT_EQ(head, c.head) << c.normDB << " " << int(c.taxMethod);
        EXPECT_EQ(cement, c.cement) << c.normDB << " " << int(c.taxMethod);
    }
}

// What one project saves, another of its kind loads with 载价; a chooser closed saves nothing.
TEST(MarketPriceExport, LoadsBackIntoAnotherProject)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("市场价.xls");
    Cement source{Options(NormDB::Building2006).with(TaxMethod::GeneralVat)};
    source.prompt.willChooseFile({});
    source.press("导出市场价");
    EXPECT_FALSE(QFileInfo::exists(path));
    source.prompt.willChooseFile(path);
    source.press("导出市场价");
    source.prompt.takeMessages();

    Cement target{Options(NormDB::Building2006).with(TaxMethod::GeneralVat), 300};
    target.prompt.willChooseFile(path);
    target.press("载价");
    target.prompt.takeMessages();
    EXPECT_DOUBLE_EQ(target.resource("C").asFloat(pfnMarketRate), 400);
}
