#include "Tests/Conversion/Converting.h"

namespace {

constexpr char kMortar[] = "砂浆换算";
constexpr char kSite[] = "8005A03B61BV";
constexpr char kDry[] = "8001A19B69BT";

} // namespace

// A cancel fills in every detail's original. What the estimator changes after it differs from that original, and the
// next conversion must record it: rebuilt from its records the item stays as converted, and cancelling gives it back
// as the estimator left it.
TEST(MortarRepeatedRuns, HandChangesAfterACancelOutliveTheNextConversion)
{
    const std::vector<std::pair<const char*, std::function<void(TestProject&, const WLXRecordList&)>>> changes{
        {"a resource replaced",
         [](TestProject& p, const WLXRecordList& details) {
             details[1].setAsInteger(pfnResID, p.resource(kLabor).id());
         }},
        {"a resource replaced and its usage typed",
         [](TestProject& p, const WLXRecordList& details) {
             details[1].setAsInteger(pfnResID, p.resource(kLabor).id());
             details[1].setAsFloat(pfnUsage, 7);
         }},
        {"a detail added", [](TestProject& p, const WLXRecordList&) { p.add.detail(kLabor, 0.5); }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        TestProject p{Options(NormDB::Building2018)};
        const WLXRecord item = p.add.normItem("J2-1", 10);
        convert(p, kMortar, {kSite}, "DM M7.5");
        convert(p, kMortar, {kDry}, "取消换算");
        ASSERT_TRUE(IKPFNormConvService::records(item).isEmpty());
        make(p, IKPFNormConvService::liveDetails(item));
        const QString changed = detailsOf(item);

        convert(p, kMortar, {kSite}, "DM M7.5");
        const QString converted = detailsOf(item);
        ASSERT_TRUE(converted.contains(kDry));
        // Rebuilt from its records alone, as the host does when one is taken away.
        p.job.service<IKPFNormConvService>().reExecute(item, IKPFNormConvService::getConvInfos(item));
        EXPECT_EQ(detailsOf(item), converted);
        convert(p, kMortar, {kDry}, "取消换算");
        EXPECT_EQ(detailsOf(item), changed);
    }
}

// The dialog weighs the project's norm selection each time it opens: an item of the estimator's own that the
// revised books leave out comes into the list once the selection goes back to the books before revision.
TEST(MortarRepeatedRuns, TheListFollowsTheNormSelectionOfTheMomentItOpens)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord own = p.add.customNormItem("B-1", 10);
    own.setAsInteger(pfnDBID, NormDB::Building2018);
    p.add.detail(kLabor, 1);
    p.add.detail(kSite, 0.3);
    p.add.normItem("J2-1", 10);
    const QStringList revised = listedCodes(p, kMortar);
    ASSERT_TRUE(revised.contains("J2-1"));
    EXPECT_FALSE(revised.contains("B-1"));

    p.job.option().setValue(pfnNormDBSelectID, int(NormDBSelection::BeforeRevision));
    const QStringList before = listedCodes(p, kMortar);
    EXPECT_TRUE(before.contains("B-1"));

    p.job.option().setValue(pfnNormDBSelectID, int(NormDBSelection::Revised));
    EXPECT_EQ(listedCodes(p, kMortar), revised);
}
