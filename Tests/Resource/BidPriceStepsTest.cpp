// 信息价 and 导出市场价 on the bid's resource summary: a published price reaches the unit projects behind a row under
// the bid's own rules, and the bid's market prices go to a workbook in the columns that the region names for it.

#include "Host/Features/Excel/TVNExcelModel.h"
#include "Host/Features/Resources/KPFBidResourceService.h"
#include "Host/Screens/Bid/KPFBidResourceWindow.h"
#include "Host/Screens/Resources/KPFPriceLibraryForm.h"
#include "Tests/Resource/PublishedPriceCases.h"
#include "Tests/Support/TestProject.h"

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>

namespace {

/// The bid's resource summary, shown, on the row of a resource.
struct BidSummary
{
    BidSummary(TestProject& p, const QString& code) : p(p), window(*p.bid, p.application.uiFacade())
    {
        window.rootFrame()->resize(1200, 700);
        window.rootFrame()->show();
        settle();
        KPFGridDriver summary = KPFGridDriver::at(window, KPFBidFrameURLUtils::bidResSumGridFrameURL());
        summary.select(summary.row(row(code)));
    }

    WLXRecord row(const QString& code) const { return p.bid->model().table(ptnResource).locate(pfnCode, code); }
    void press(const QString& caption) { ::press(*window.rootFrame(), caption); }

    /// Opens 信息价 on the current row and takes the record of the code from November's list.
    void pick(const QString& code)
    {
        p.prompt.willRun([code](QDialog& dialog) {
            auto* form = dialog.findChild<KPFPriceLibraryForm*>();
            ASSERT_TRUE(form);
            EXPECT_FALSE(findButton(dialog, "新建人材机")) << "the bid's rows are what its unit projects use";
            ASSERT_TRUE(form->choosePeriod(kNovember));
            form->search({});
            ASSERT_TRUE(form->choose(code));
            ::press(dialog, "取价");
            ::press(dialog, "关闭");
        });
        press("信息价");
    }

    static QPushButton* findButton(QDialog& dialog, const QString& caption)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == caption && button->isVisible())
                return button;
        }
        return nullptr;
    }

    TestProject& p;
    KPFBidResourceWindow window;
};

/// Sand at 135 with tax and a ratio of 0.8547, used 2 m3 by a norm item of the user's own.
void addSand(TestProject& p)
{
    p.add.bqItem("010101001001", 1);
    p.add.customNormItem("B-1");
    p.add.resource("S", CostType::Material, 135).setAsFloat(pfnTaxRatio, 0.8547);
    p.resource("S").setAsString(pfnDescription, "中(粗)砂");
    p.resource("S").setAsString(pfnUnit, "m3");
    p.add.detail("S", 2);
}

/// The head of the first sheet and the row of the code, as the project's workbook reader sees them.
std::pair<QStringList, QStringList> readBack(const QString& path, const QString& code)
{
    const TVNExcelModel sheet = readExcelWorkbook(path).sheets.front();
    QStringList head, found;
    for (int col = 0; col < sheet.colCount(); ++col)
        head << sheet.asString(0, col);
    for (int row = 1; row < sheet.rowCount() && found.isEmpty(); ++row) {
        if (sheet.asString(row, 0) == code) {
            for (int col = 0; col < sheet.colCount(); ++col)
                found << sheet.asString(row, col);
        }
    }
    return {head, found};
}

} // namespace

// Today's series takes the publication's three figures as they stand; the 2006 series keeps the bid's ratio and works
// the price with tax out from the one without, 145.50 / 0.8547 = 170.2352, to the cent. Either way the unit project
// costs 2 m3 at 145.50 without tax, and the workbook shows what the series shows.
TEST(BidPriceSteps, APublishedPriceReachesTheUnitProjectAndIsExportedInTheSeriesColumns)
{
    const QStringList common{"编码", "名称", "规格型号", "单位"};
    const struct
    {
        int normDB;
        double ratio;
        double withTax;
        QStringList head;
        QStringList sand;
    } cases[] = {
        {NormDB::Building2018, 0.97, 150, common + QStringList{"不含税市场价"}, {"S", "中(粗)砂", "", "m3", "145.5"}},
        {NormDB::Building2006,
         0.8547,
         170.24,
         common + QStringList{"市场价", "除税系数", "不含税市场价"},
         {"S", "中(粗)砂", "", "m3", "170.24", "0.8547", "145.5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normDB);
        TestProject p{Options(c.normDB).with(TaxMethod::GeneralVat)};
        addSand(p);
        p.bid->keepHistory();
        const double before = p.bid->total();
        BidSummary screen(p, "S");

        screen.pick(kSand);
        const WLXRecord sand = p.resource("S");
        EXPECT_DOUBLE_EQ(sand.asFloat(pfnTaxRatio), c.ratio);
        EXPECT_DOUBLE_EQ(sand.asFloat(pfnMarketRate), c.withTax);
        EXPECT_DOUBLE_EQ(sand.asFloat(pfnMarketPreTaxRate), 145.5);
        EXPECT_EQ(sand.asString(pfnPriceSource), kNovember);
        EXPECT_DOUBLE_EQ(p.table(ptnFBFXLMMDetail).locate(pfnResID, sand.id()).asFloat(pfnAmount), 291);
        EXPECT_DOUBLE_EQ(screen.row("S").asFloat(pfnMarketPreTaxRate), 145.5);
        EXPECT_DOUBLE_EQ(screen.row("S").asFloat(pfnMarketRate), c.withTax);

        QTemporaryDir folder;
        const QString path = folder.filePath("市场价.xls");
        p.prompt.willChooseFile(path);
        screen.press("导出市场价");
        EXPECT_EQ(p.prompt.takeMessages(), QStringList{"市场价已导出。"});
        const auto [head, row] = readBack(path, "S");
        EXPECT_EQ(head, c.head);
        EXPECT_EQ(row, c.sand);

        p.bid->history().undo();
        EXPECT_DOUBLE_EQ(p.resource("S").asFloat(pfnMarketRate), 135) << "one step of undo gives the old price back";
        EXPECT_NEAR(p.bid->total(), before, 0.005);
    }
}

// On the shipped bid the sand of both unit projects is one row; both take the published price, and one undo gives both
// their old price back. A locked row is refused with the reason.
TEST(BidPriceSteps, EveryUnitProjectBehindTheRowTakesThePrice)
{
    constexpr char kSampleSand[] = "0403A17B01BV";
    TestProject p{"2018"};
    p.bid->keepHistory();
    const double before = p.bid->total();
    BidSummary screen(p, kSampleSand);
    ASSERT_EQ(screen.row(kSampleSand).asTable(ResField::ResourceDetail).recordCount(), 2);

    screen.pick(kSand);
    for (IKPFJobService* job : p.bid->jobs()) {
        const WLXRecord sand = job->model().table(ptnResource).locate(pfnCode, kSampleSand);
        ASSERT_TRUE(sand);
        EXPECT_DOUBLE_EQ(sand.asFloat(pfnMarketPreTaxRate), 145.5);
        EXPECT_DOUBLE_EQ(sand.asFloat(pfnTaxRatio), 0.97);
        EXPECT_EQ(sand.asString(pfnPriceSource), kNovember);
    }
    EXPECT_GT(p.bid->total(), before) << "the sand was 135";

    p.bid->history().undo();
    for (IKPFJobService* job : p.bid->jobs())
        EXPECT_DOUBLE_EQ(job->model().table(ptnResource).locate(pfnCode, kSampleSand).asFloat(pfnMarketPreTaxRate),
                         135);
    EXPECT_NEAR(p.bid->total(), before, 0.005);

    screen.row(kSampleSand).setAsBoolean(pfnMarketRateLocked, true);
    screen.pick(kSand);
    EXPECT_EQ(p.prompt.takeMessages(), QStringList{"“中(粗)砂”的市场价已锁定，不能取价。"});
    EXPECT_DOUBLE_EQ(screen.row(kSampleSand).asFloat(pfnMarketPreTaxRate), 135);
}

// A price picked on the bid's row leaves the unit project as its own 信息价 would: the same ratio, prices and costs,
// in every series and under either tax.
TEST(BidPriceSteps, TheUnitProjectEndsAsItsOwnPickWouldLeaveIt)
{
    for (const PublishedPriceCase& c : kPublishedPriceCases) {
        SCOPED_TRACE(c.normDB);
        SCOPED_TRACE(int(c.taxMethod));
        TestProject own{Options(c.normDB).with(c.taxMethod)};
        addSand(own);
        const WLXRecord published =
            KPFPriceLibrary(own.application.installationPath()).records(kNovember, kSand).first();
        own.job.service<IKPFPriceLibraryService>().applyPrice(own.resource("S"), published, kNovember);

        TestProject viaBid{Options(c.normDB).with(c.taxMethod)};
        addSand(viaBid);
        BidSummary(viaBid, "S").pick(kSand);

        const WLXRecord expected = own.resource("S"), sand = viaBid.resource("S");
        EXPECT_DOUBLE_EQ(sand.asFloat(pfnTaxRatio), c.ratio);
        EXPECT_DOUBLE_EQ(sand.asFloat(pfnMarketRate), c.withTax);
        EXPECT_DOUBLE_EQ(viaBid.table(ptnFBFXLMMDetail).locate(pfnResID, sand.id()).asFloat(pfnAmount), c.amount);
        for (const char* field : {pfnTaxRatio, pfn_MarketRate, pfnMarketRate, pfn_MarketPreTaxRate, pfnMarketPreTaxRate,
                                  pfnPriceSource, pfnFactor, pfnOriginalMarketRate}) {
            SCOPED_TRACE(field);
            EXPECT_EQ(sand.isNull(field), expected.isNull(field));
            EXPECT_EQ(sand.asString(field), expected.asString(field));
        }
        EXPECT_DOUBLE_EQ(viaBid.job.total(), own.job.total());
    }
}
