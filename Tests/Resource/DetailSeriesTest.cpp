// A norm item's details, a mix's components below them and the summed resources of a BQ item, in each series and tax
// method: which price columns the region shows, which cells it keeps, and the figures of a typed usage.

#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Tests/Support/TestProject.h"

using JobURL = KPFJobFrameURLUtils;

namespace {

const QString kDetails = JobURL::lmmDetailGridFrameURLs(fnLMMDetailGridFrame)[0];
const QString kComponents = JobURL::lmmDetailGridFrameURLs(fnMixResLMMDetailGridFrame)[0];
const QString kMerged = JobURL::lmmDetailGridFrameURLs(fnMergedLMMDetailGridFrame)[0];

/// A brick footing of 10 m3 in the sub-item works, by the series' norm item that takes 0.24 m3 of M5 mortar, with the
/// mortar's components shown below its details. A norm-priced job holds the norm item without a BQ item above it.
WLXRecord footing(TestProject& p, const QString& norm, const QString& mortar)
{
    if (p.job.pricingMode() == PricingMode::BQ)
        p.add.bqItem("010401001001", 10);
    const WLXRecord item = p.add.normItem(norm, 10);
    KPFGridDriver items = p.grid(JobURL::bqGridFrameURL());
    items.select(items.row(item));
    KPFGridDriver details = p.grid(kDetails);
    details.select(details.row(mortar));
    return item;
}

struct Series
{
    const char* name;
    int db;
    TaxMethod tax;
    const char* norm;
    const char* mortar;
    const char* details;    // captions after 数量
    const char* components; // captions after 数量
    const char* merged;     // captions after 数量
};

} // namespace

TEST(DetailSeries, ShowThePriceColumnsOfTheSeriesAndTaxMethod)
{
    // Under general VAT the older series show the budget price with tax and call the ratio a composite coefficient; the
    // 2000 series puts that coefficient beside the price with tax. Where no VAT is taken out they keep one price each.
    for (const Series& s : {
             Series{"2000 general VAT", NormDB::Building2000, TaxMethod::GeneralVat, "3-1", "P001",
                    "含税预算价 综合系数 不含税预算价 不含税市场价 是否暂估",
                    "含税预算价 综合系数 不含税预算价 不含税市场价 不含税合价 是否暂估",
                    "不含税预算价 含税市场价 不含税市场价 合价 除税系数"},
             Series{"2000 business tax", NormDB::Building2000, TaxMethod::BusinessTax, "3-1", "P001",
                    "预算价 市场价 是否暂估", "预算价 市场价 合价 是否暂估", "预算价 市场价 合价"},
             Series{"2006 general VAT", NormDB::Building2006, TaxMethod::GeneralVat, "A3-1", "JZP001",
                    "含税预算价 不含税预算价 不含税市场价 综合系数 是否暂估",
                    "含税预算价 不含税预算价 不含税市场价 不含税合价 综合系数 是否暂估",
                    "含税预算价 不含税预算价 不含税市场价 综合系数"},
             Series{"2006 simple VAT", NormDB::Building2006, TaxMethod::SimpleVat, "A3-1", "JZP001",
                    "预算价 市场价 是否暂估", "预算价 市场价 合价 是否暂估", "预算价 市场价 合价"},
             Series{"2009 business tax", NormDB::Building2009, TaxMethod::BusinessTax, "3-1", "GJP001",
                    "预算价 市场价 是否暂估", "预算价 市场价 合价 是否暂估", "预算价 市场价 合价"},
             Series{"2018 general VAT", NormDB::Building2018, TaxMethod::GeneralVat, "J2-1", "8005A03B61BV",
                    "不含税预算价 不含税市场价 除税系数 是否暂估",
                    "不含税预算价 不含税市场价 不含税合价 除税系数 是否暂估",
                    "不含税预算价 含税市场价 不含税市场价 合价 除税系数"},
         }) {
        SCOPED_TRACE(s.name);
        TestProject p{Options(s.db).with(s.tax)};
        footing(p, s.norm, s.mortar);
        EXPECT_EQ(p.grid(kDetails).captions().mid(8).join(' '), s.details);
        EXPECT_EQ(p.grid(kComponents).captions().mid(6).join(' '), s.components);
        EXPECT_EQ(p.grid(kMerged).captions().mid(5).join(' '), s.merged);
    }
}

TEST(DetailSeries, RefuseAProvisionalComponentThatTheOwnerSuppliesOnlyInBQPricing)
{
    struct Case
    {
        const char* name;
        PricingMode mode;
        const char* message; // empty where the flag is taken
    };
    for (const Case& c : {Case{"BQ pricing", PricingMode::BQ, "该材料已被关联甲供材料，请先取消关联，再设置暂估材料."},
                          Case{"norm pricing", PricingMode::Norm, ""}}) {
        SCOPED_TRACE(c.name);
        TestProject p{Options(NormDB::Building2006).with(TaxMethod::GeneralVat).with(c.mode)};
        footing(p, "A3-1", "JZP001");
        KPFGridDriver components = p.grid(kComponents);
        const int cement = components.row("JZC001");
        ASSERT_GE(cement, 0);
        const WLXRecord resource = components.record(cement).masterRecord(pfnResID);
        p.table(ptnRelatedOSMResDetail).appendNew({{"OSMResID", 1}, {pfnResID, resource.id()}});
        resource.setAsBoolean("IsTotalOSMSupply", true);
        components.toggle(cement, "是否暂估");
        const bool isRefused = *c.message != 0;
        EXPECT_EQ(p.prompt.takeMessages(), isRefused ? QStringList{c.message} : QStringList{});
        EXPECT_EQ(resource.asBoolean(pfnIsProvisional), !isRefused);
        EXPECT_EQ(resource.asBoolean("IsTotalOSMSupply"), !isRefused);
    }
}

TEST(DetailSeries, KeepTheCoefficientOfAnIndependentFeeOnlyInA2006BQVatProject)
{
    for (const auto& [db, isReadOnly] :
         {std::pair{int(NormDB::Building2006), true}, std::pair{int(NormDB::Building2009), false}}) {
        SCOPED_TRACE(db);
        TestProject p{Options(db).with(TaxMethod::GeneralVat)};
        footing(p, db == NormDB::Building2006 ? "A3-1" : "3-1", db == NormDB::Building2006 ? "JZP001" : "GJP001");
        KPFGridDriver components = p.grid(kComponents);
        const int sand = components.row(db == NormDB::Building2006 ? "JZC002" : "GJC002");
        ASSERT_TRUE(components.isEditable(sand, "综合系数"));
        components.record(sand).masterRecord(pfnResID).setAsString(pfnCode, "DLF002");
        ASSERT_EQ(components.row("DLF002"), sand);
        EXPECT_EQ(components.isEditable(sand, "综合系数"), !isReadOnly);
    }
}

TEST(DetailSeries, RepriceMixAndNormItemWithoutTaxFromATypedUsage)
{
    // 2009 general VAT, M5 mortar: 220 kg cement at 0.32 × 0.8547 = 0.27, 1.02 m3 sand at 86.54, 0.3 m3 water at 5.97.
    TestProject p{Options(NormDB::Building2009).with(TaxMethod::GeneralVat)};
    const WLXRecord item = footing(p, "3-1", "GJP001");
    const WLXRecord mortar = p.resource("GJP001");
    EXPECT_DOUBLE_EQ(mortar.asFloat(pfnMarketPreTaxRate), 149.46) << "59.4 + 88.2708 + 1.791";
    EXPECT_DOUBLE_EQ(mortar.asFloat(pfnMarketRate), 175.47) << "70.4 + 103.275 + 1.791";
    EXPECT_DOUBLE_EQ(item.asFloat(pfnMaterialRate), 175.69) << "5.24 × 26.57 + 0.24 × 149.46 + 0.1 × 5.97";

    KPFGridDriver components = p.grid(kComponents);
    const int cement = components.row("GJC001");
    components.type(cement, "含量", "300");
    EXPECT_DOUBLE_EQ(components.record(cement).asFloat(pfnPreTaxUsage), 300);
    EXPECT_EQ(components.text(cement, "数量"), "720") << "2.4 m3 of mortar × 300 kg";
    EXPECT_DOUBLE_EQ(mortar.asFloat(pfnMarketPreTaxRate), 171.06) << "149.4618 + 80 × 0.27";
    EXPECT_DOUBLE_EQ(mortar.asFloat(pfnMarketRate), 201.07) << "175.466 + 80 × 0.32";
    EXPECT_DOUBLE_EQ(item.asFloat(pfnMaterialRate), 180.88) << "139.2268 + 41.0544 + 0.597";

    KPFGridDriver merged = p.grid(kMerged);
    const int mix = merged.row("GJP001");
    EXPECT_EQ(merged.text(mix, "数量"), "2.4");
    EXPECT_EQ(merged.text(mix, "合价"), "410.54") << "2.4 × 171.06 without tax";
}

TEST(DetailSeries, RefuseAnOverlongDescriptionTypedInTheDetails)
{
    TestProject p{Options(NormDB::Building2018).with(TaxMethod::GeneralVat)};
    footing(p, "J2-1", "8005A03B61BV");
    KPFGridDriver details = p.grid(kDetails);
    const int brick = details.row("0413A09B01BN");
    const QString description = details.text(brick, "名称");
    details.type(brick, "名称", QString(256, QChar(u'砖')));
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre("字符串长度不能超过255，请重新输入"));
    EXPECT_EQ(details.text(brick, "名称"), description);
}
