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
        {"a resource replaced and another usage typed",
         [](TestProject& p, const WLXRecordList& details) {
             details[1].setAsInteger(pfnResID, p.resource(kLabor).id());
             details[3].setAsFloat(pfnUsage, 0.3);
         }},
        {"a detail added", [](TestProject& p, const WLXRecordList&) { p.add.detail(kLabor, 0.5); }},
        {"a detail deleted", [](TestProject&, const WLXRecordList& details) { details[3].Delete(); }},
        {"a detail set aside",
         [](TestProject&, const WLXRecordList& details) { details[3].setAsBoolean(pfnIsPreDeleted, true); }},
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

// One dialog converts many items; each must come out as it would alone, whatever the items before it held.
TEST(MortarHandChanges, EachItemOfOneRunComesOutAsAlone)
{
    const auto build = [](TestProject& p, int only) {
        std::vector<WLXRecord> items;
        const auto wanted = [&](int index) { return only < 0 || only == index; };
        if (wanted(0)) {
            items.push_back(p.add.normItem("J2-1", 10));
            IKPFNormConvService::liveDetails(items.back())[3].setAsFloat(pfnUsage, 0.3);
        }
        if (wanted(1))
            items.push_back(p.add.normItem("J2-6", 4));
        if (wanted(2))
            items.push_back(p.add.normItem("J2-1", 2));
        return items;
    };
    std::vector<QString> alone;
    for (int index = 0; index < 3; ++index) {
        TestProject p{Options(NormDB::Building2018)};
        const std::vector<WLXRecord> items = build(p, index);
        convert(p, kMortar, {kSite}, "DM M7.5");
        alone.push_back(detailsOf(items[0]) + " / " + descriptionOf(items[0]));
    }
    TestProject p{Options(NormDB::Building2018)};
    const std::vector<WLXRecord> items = build(p, -1);
    convert(p, kMortar, {kSite}, "DM M7.5");
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(detailsOf(items[index]) + " / " + descriptionOf(items[index]), alone[index]);
    }
}

// A cancel leaves the item without records; what is typed after it must be recorded by the next conversion, so that
// rebuilding the item from its records, as the host does when one is taken away, keeps it.
TEST(MortarHandChanges, AreRecordedByASecondConversionAfterACancel)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.normItem("J2-1", 10);
    convert(p, kMortar, {kSite}, "DM M7.5");
    convert(p, kMortar, {kDry}, "取消换算");
    ASSERT_TRUE(IKPFNormConvService::records(item).isEmpty());
    IKPFNormConvService::liveDetails(item)[3].setAsFloat(pfnUsage, 0.3);

    convert(p, kMortar, {kSite}, "DM M7.5");
    const QString converted = detailsOf(item);
    ASSERT_TRUE(converted.contains(kDry) && converted.contains("3411A13B01BV=0.3"));
    p.job.service<IKPFNormConvService>().reExecute(item, IKPFNormConvService::getConvInfos(item));
    EXPECT_EQ(detailsOf(item), converted);
}

// The estimator put labour in place of the brick and typed its usage: the item then holds two details of labour, and
// a cancel gives each its own usage back, not only their sum.
TEST(MortarHandChanges, KeepTheSplitOfOneResourceOverTwoDetails)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.normItem("J2-1", 10);
    const WLXRecordList details = IKPFNormConvService::liveDetails(item);
    details[1].setAsInteger(pfnResID, p.resource(kLabor).id());
    details[1].setAsFloat(pfnUsage, 7);
    const QString changed = detailsOf(item);
    ASSERT_EQ(changed, "0001A01B01BC=1.05 0001A01B01BC=7 8005A03B61BV=0.24 3411A13B01BV=0.1 990610010=0.04");

    convert(p, kMortar, {kSite}, "DM M7.5");
    ASSERT_TRUE(detailsOf(item).contains(kDry));
    convert(p, kMortar, {kDry}, "取消换算");
    EXPECT_EQ(detailsOf(item), changed);
}

// Rebuilding a converted item from its records, as the host does when one of them is taken away, leaves the mortar
// conversion recognisable: a later cancel still gives the item back as it was.
TEST(MortarHandChanges, CancelAfterARebuild)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.normItem("J2-1", 10);
    const QString original = detailsOf(item) + " / " + descriptionOf(item);
    convert(p, kMortar, {kSite}, "DM M7.5");
    p.job.service<IKPFNormConvService>().reExecute(item, IKPFNormConvService::getConvInfos(item));
    convert(p, kMortar, {kDry}, "取消换算");
    EXPECT_EQ(detailsOf(item) + " / " + descriptionOf(item), original);
    EXPECT_TRUE(IKPFNormConvService::records(item).isEmpty());
}

// Without the record that gave the description its suffix, the rest of a conversion are no longer the mortar's own.
TEST(MortarHandChanges, BecomePlainRecordsWhenTheConversionsHeadIsTakenAway)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.normItem("J2-1", 10);
    convert(p, kMortar, {kSite}, "DM M7.5");
    std::vector<KPFNormConvInfo> infos = IKPFNormConvService::getConvInfos(item);
    ASSERT_GT(infos.size(), 1u);
    ASSERT_TRUE(infos.front().addToDesc);
    infos.erase(infos.begin());
    p.job.service<IKPFNormConvService>().reExecute(item, infos);
    for (const KPFNormConvInfo& info : IKPFNormConvService::getConvInfos(item))
        EXPECT_EQ(info.extData, "") << info.convString.toStdString();
}
