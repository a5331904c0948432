// The components of a mix below a norm item's details, in the sub-item works and in the measures: which mix they
// follow, a typed usage and its undo, and the region's columns and edits there.

#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Tests/Support/TestProject.h"

using JobURL = KPFJobFrameURLUtils;

namespace {

constexpr char kMortar[] = "8005A03B61BV"; // M7.5 cement mortar: 260 kg cement, 1.02 m3 sand, 0.3 m3 water
constexpr char kCement[] = "0401A13B52BT";
constexpr char kBrick[] = "0413A09B01BN";

/// Where the items stand, and the grids below them.
struct Page
{
    const char* name;
    QString items;
    QString details;
    QString components;
};

const Page kWorks{"sub-item works", JobURL::bqGridFrameURL(), JobURL::lmmDetailGridFrameURLs(fnLMMDetailGridFrame)[0],
                  JobURL::lmmDetailGridFrameURLs(fnMixResLMMDetailGridFrame)[0]};
const Page kMeasures{"measures", JobURL::measureGridFrameURL(), JobURL::lmmDetailGridFrameURLs(fnLMMDetailGridFrame)[2],
                     JobURL::lmmDetailGridFrameURLs(fnMixResLMMDetailGridFrame)[2]};

/// A brick footing of 10 m3 on the page, by the norm item of that code (J2-1 of 2018 and 3-1 of 2009 take 0.24 m3 of
/// mortar each), its details shown.
WLXRecord footing(TestProject& p, const Page& page, const QString& norm)
{
    if (&page == &kWorks)
        p.add.bqItem("010401001001", 10);
    else
        p.add.measure("011701001001", 10, "基础脚手架");
    const WLXRecord item = p.add.normItem(norm, 10);
    KPFGridDriver items = p.grid(page.items);
    items.select(items.row(item));
    return item;
}

bool isShown(TestProject& p, const QString& url)
{
    return p.window().getFrameByURL<ZKRGridFrame>(url)->isVisible();
}

} // namespace

TEST(MixDetails, FollowTheCurrentDetailAndRepriceTheNormItemInOneStep)
{
    for (const Page* page : {&kWorks, &kMeasures}) {
        SCOPED_TRACE(page->name);
        TestProject p{Options(NormDB::Building2018).with(TaxMethod::BusinessTax)};
        const WLXRecord item = footing(p, *page, "J2-1");
        KPFGridDriver details = p.grid(page->details);
        details.select(details.row(kBrick));
        EXPECT_FALSE(isShown(p, page->components)) << "a brick has no components";
        // As a replacement or a conversion may do, the current detail takes a mix of the library.
        const WLXRecord brick = details.record(details.row(kBrick));
        const WLXRecord brickResource = brick.masterRecord(pfnResID);
        brick.setAsInteger(pfnResID, p.resource(kMortar).id());
        details.select(details.row(brick));
        EXPECT_TRUE(isShown(p, page->components));
        EXPECT_EQ(p.grid(page->components).rowCount(), 3);
        brick.setAsInteger(pfnResID, brickResource.id());
        details.select(details.row(brick));
        EXPECT_FALSE(isShown(p, page->components));

        details.select(details.row(kMortar));
        KPFGridDriver components = p.grid(page->components);
        ASSERT_TRUE(isShown(p, page->components));
        ASSERT_EQ(components.rowCount(), 3);
        const int cement = components.row(kCement);
        EXPECT_EQ(components.text(cement, "含量"), "260");
        EXPECT_EQ(components.text(cement, "数量"), "624") << "10 m3 × 0.24 m3 of mortar × 260 kg";

        const WLXRecord mortar = p.resource(kMortar);
        EXPECT_NEAR(item.asFloat(pfnMaterialRate), 277.82, 1e-9) << "5.24 × 41.45 + 0.24 × 249.29 + 0.1 × 7.96";
        p.bid->keepHistory();
        components.type(cement, "含量", "300");
        EXPECT_DOUBLE_EQ(mortar.asFloat(pfnMarketRate), 266.09) << "249.29 + 40 kg × 0.42";
        EXPECT_NEAR(item.asFloat(pfnMaterialRate), 281.86, 1e-9) << "217.198 + 0.24 × 266.09 + 0.796 = 281.8556";
        EXPECT_EQ(components.text(cement, "数量"), "720");

        p.bid->history().undo();
        EXPECT_DOUBLE_EQ(mortar.asFloat(pfnMarketRate), 249.29);
        EXPECT_NEAR(item.asFloat(pfnMaterialRate), 277.82, 1e-9);
        EXPECT_EQ(components.text(cement, "含量"), "260");

        // The item above the norm item has no details, and so no mix.
        KPFGridDriver items = p.grid(page->items);
        items.select(items.row(item) - 1);
        EXPECT_EQ(p.grid(page->details).rowCount(), 0);
        EXPECT_FALSE(isShown(p, page->components));
    }
}

TEST(MixDetails, TakeTheRegionsColumnsAndEditsOfTheDetails)
{
    // The 2009 series prices with tax beside without under general VAT, and calls the ratio a composite coefficient.
    for (const Page* page : {&kWorks, &kMeasures}) {
        SCOPED_TRACE(page->name);
        TestProject p{Options(NormDB::Building2009).with(TaxMethod::GeneralVat)};
        footing(p, *page, "3-1");
        KPFGridDriver details = p.grid(page->details);
        details.select(details.row("GJP001"));
        KPFGridDriver components = p.grid(page->components);
        ASSERT_EQ(components.rowCount(), 3) << "M5 cement mortar: cement, sand and water";
        EXPECT_EQ(components.captions().mid(6).join(' '),
                  "含税预算价 不含税预算价 不含税市场价 不含税合价 综合系数 是否暂估");

        const int sand = components.row("GJC002");
        EXPECT_EQ(components.text(sand, "含税预算价"), "101.25");
        EXPECT_EQ(components.text(sand, "不含税预算价"), "86.54") << "101.25 × 0.8547";

        const int cement = components.row("GJC001");
        const WLXRecord resource = components.record(cement).masterRecord(pfnResID);
        EXPECT_TRUE(components.isEditable(cement, "综合系数"));
        resource.setAsBoolean(pfnIsProvisional, true);
        EXPECT_FALSE(components.isEditable(cement, "综合系数")) << "a provisional price carries no ratio of its own";
        resource.setAsBoolean(pfnIsProvisional, false);

        // A material that the owner supplies is no provisional one.
        p.table(ptnRelatedOSMResDetail).appendNew({{"OSMResID", 1}, {pfnResID, resource.id()}});
        resource.setAsBoolean("IsTotalOSMSupply", true);
        components.toggle(cement, "是否暂估");
        EXPECT_THAT(p.prompt.takeMessages(),
                    testing::ElementsAre("该材料已被关联发包人供应材料，请先取消关联，再设置暂估材料."));
        EXPECT_FALSE(resource.asBoolean(pfnIsProvisional));
        EXPECT_FALSE(resource.asBoolean("IsTotalOSMSupply"));
    }
}

TEST(MixDetails, KeepTheHostsColumnsOnTheResourceSummary)
{
    // The region's columns are those of a norm item's details; the summary's page of mixes has the host's own.
    TestProject p{Options(NormDB::Building2009).with(TaxMethod::GeneralVat)};
    p.add.bqItem("010401001001", 10);
    p.add.normItem("3-1", 10);
    KPFGridDriver mixes = p.grid(JobURL::mixResGridFrameURL());
    mixes.select(mixes.row("GJP001"));
    EXPECT_EQ(p.grid(JobURL::mixResComponentGridFrameURL()).captions().mid(6).join(' '),
              "不含税预算价 不含税市场价 不含税合价 除税系数 是否暂估");
}
