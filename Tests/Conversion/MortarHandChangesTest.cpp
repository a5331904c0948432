#include "Tests/Conversion/Converting.h"

namespace {

constexpr char kMortar[] = "砂浆换算";
constexpr char kSite[] = "8005A03B61BV";
constexpr char kDry[] = "8001A19B69BT";

} // namespace

// What the estimator changed on an item that was never converted is recorded by its first conversion, so that
// cancelling it gives the item back as the estimator left it.
TEST(MortarHandChanges, OutliveTheFirstConversionAndItsCancel)
{
    const std::vector<std::pair<const char*, std::function<void(TestProject&, const WLXRecordList&)>>> changes{
        {"a usage typed", [](TestProject&, const WLXRecordList& details) { details[3].setAsFloat(pfnUsage, 0.3); }},
        {"a resource replaced",
         [](TestProject& p, const WLXRecordList& details) {
             details[1].setAsInteger(pfnResID, p.resource(kLabor).id());
         }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        TestProject p{Options(NormDB::Building2018)};
        const WLXRecord item = p.add.normItem("J2-1", 10);
        const QString original = detailsOf(item);
        make(p, IKPFNormConvService::liveDetails(item));
        const QString changed = detailsOf(item);
        ASSERT_NE(changed, original);

        convert(p, kMortar, {kSite}, "DM M7.5");
        ASSERT_TRUE(detailsOf(item).contains(kDry));
        convert(p, kMortar, {kDry}, "取消换算");
        EXPECT_EQ(detailsOf(item), changed);
    }
}
