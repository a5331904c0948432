#include "Tests/Conversion/Converting.h"

// Ready-mixed mortar saves the labour of mixing on site. The saving comes off the labour line alone: an item that has
// none keeps every other line as it is, whatever the codes of those lines look like.
TEST(MortarDeductionLines, WithoutALabourLineNoOtherLineLosesTheSaving)
{
    TestProject p{Options(NormDB::Building2018).with(NormDBSelection::BeforeRevision)};
    const WLXRecord item = p.add.normItem("J2-1", 10);
    for (const WLXRecord& detail : IKPFNormConvService::liveDetails(item)) {
        if (detail.masterRecord(pfnResID).asString(pfnCode) == kLabor)
            detail.setAsBoolean(pfnIsPreDeleted, true);
    }
    convert(p, "砂浆换算", {"8005A03B61BV"}, "DM M7.5");
    // The bricks keep their 5.24; the mixer still goes, and the silo mixer of 0.167 x 0.24 comes.
    EXPECT_EQ(detailsOf(item), "0413A09B01BN=5.24 8001A19B69BT=0.24 3411A13B01BV=0.1 990610010=0 990611010=0.0401");
}
