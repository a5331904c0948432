// The resources of all the norm items of a BQ item or measure, summed below it, and the region's columns there.

#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Tests/Support/TestProject.h"

using JobURL = KPFJobFrameURLUtils;

namespace {

struct Case
{
    int db;
    bool isMeasure;
    const char* labour;
    const char* mortar;
    const char* labourAmount; // 19.75 workdays at the labour's price
    const char* captions;     // after 数量
};

} // namespace

TEST(MergedDetails, SumTheNormItemsOfTheCurrentItemInTheRegionsColumns)
{
    // Brick footing 3-1 (10 m3) and a one-brick wall 3-6 (5 m3): 1.2 and 1.55 workdays, 0.24 and 0.23 m3 of mortar.
    // The 2009 series prices with tax beside without and calls the ratio a composite coefficient; the 2000 series keeps
    // the host's columns.
    for (const Case& c : {Case{NormDB::Building2009, false, "R0001", "GJP001", "1125.75",
                               "含税预算价 不含税预算价 不含税市场价 合价 综合系数"},
                          Case{NormDB::Building2009, true, "R0001", "GJP001", "1125.75",
                               "含税预算价 不含税预算价 不含税市场价 合价 综合系数"},
                          Case{NormDB::Building2000, false, "0001", "P001", "389.08",
                               "不含税预算价 含税市场价 不含税市场价 合价 除税系数"}}) {
        SCOPED_TRACE(testing::Message() << int(c.db) << (c.isMeasure ? " measures" : " works"));
        TestProject p{Options(c.db).with(TaxMethod::GeneralVat)};
        const WLXRecord item =
            c.isMeasure ? p.add.measure("011701001001", 1, "综合脚手架") : p.add.bqItem("010401001001", 10);
        p.add.normItem("3-1", 10);
        const WLXRecord wall = p.add.normItem("3-6", 5);
        KPFGridDriver items = p.grid(c.isMeasure ? JobURL::measureGridFrameURL() : JobURL::bqGridFrameURL());
        items.select(items.row(item));
        const QString url = JobURL::lmmDetailGridFrameURLs(fnMergedLMMDetailGridFrame)[c.isMeasure ? 2 : 0];
        KPFGridDriver merged = p.grid(url);
        EXPECT_EQ(merged.captions().mid(5).join(' '), c.captions);
        ASSERT_EQ(merged.rowCount(), 5) << "both norm items use the same five resources";
        const int labour = merged.row(c.labour);
        EXPECT_EQ(merged.text(labour, "数量"), "19.75") << "10 × 1.2 + 5 × 1.55";
        EXPECT_EQ(merged.text(labour, "合价"), c.labourAmount);
        EXPECT_EQ(merged.text(merged.row(c.mortar), "数量"), "3.55") << "2.4 + 1.15 m3 of mortar";

        // A norm item shows its own; a usage changed on another page shows when this one comes back to the front.
        items.select(items.row(wall));
        p.grid(url);
        EXPECT_EQ(merged.text(merged.row(c.labour), "数量"), "7.75");
        KPFGridDriver details = p.grid(JobURL::lmmDetailGridFrameURLs(fnLMMDetailGridFrame)[c.isMeasure ? 2 : 0]);
        details.type(details.row(c.labour), "含量", "2");
        p.grid(url);
        EXPECT_EQ(merged.text(merged.row(c.labour), "数量"), "10");
        // And a change typed above shows at once.
        items.type(items.row(wall), cidQuantity, "8");
        EXPECT_EQ(merged.text(merged.row(c.labour), "数量"), "16");
    }
}
