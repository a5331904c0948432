#include "Tests/Conversion/Converting.h"

namespace {

QStringList manualSteps(const WLXRecord& item)
{
    QStringList steps;
    for (const KPFNormConvInfo& info : IKPFNormConvService::getConvInfos(item)) {
        if (info.source == KPFConvReason::Manual)
            steps << info.convString;
    }
    return steps;
}

} // namespace

// Before an item is converted, each detail learns what it was, and what the estimator changed is written down; a
// detail whose original is the resource it has now is the common case and needs no more reading.
TEST(ConversionManualChanges, KeepEachDetailsOriginalAndNoteHandReplacements)
{
    const struct
    {
        const char* change;
        std::function<void(TestProject&, const WLXRecord&)> make;
        bool keepsOriginal;
        int manualSteps;
    } cases[] = {
        {"nothing", [](TestProject&, const WLXRecord&) {}, true, 0},
        {"a resource replaced by hand",
         [](TestProject& p, const WLXRecord& detail) { detail.setAsInteger(pfnResID, p.resource(kLabor).id()); }, true,
         1},
        {"an original that names no resource",
         [](TestProject&, const WLXRecord& detail) { detail.setAsInteger(pfnOriginalResID, 987654); }, false, 0},
        {"no original at all", [](TestProject&, const WLXRecord& detail) { detail.setIsNull(pfnOriginalResID); }, false,
         0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.change);
        TestProject p{Options(NormDB::Building2018)};
        const WLXRecord item = p.add.normItem("J2-1", 10);
        const WLXRecord detail = IKPFNormConvService::liveDetails(item)[1];
        const WLXValue original = detail.value(pfnOriginalResID);
        each.make(p, detail);
        const WLXValue present = detail.value(pfnResID);

        p.job.service<IKPFNormConvService>().recordManualChanges(item);
        EXPECT_EQ(detail.value(pfnOriginalResID).asInteger(), (each.keepsOriginal ? original : present).asInteger());
        EXPECT_EQ(detail.value(pfnResID).asInteger(), present.asInteger());
        EXPECT_EQ(manualSteps(item).count(), each.manualSteps) << manualSteps(item).join(" | ").toStdString();
    }
}

// A detail without an original usage takes the one it shows, typed or worked out, and keeps showing it.
TEST(ConversionManualChanges, GiveADetailWithoutOriginalUsageTheOneItShows)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.normItem("J2-1", 10);
    const WLXRecordList details = IKPFNormConvService::liveDetails(item);
    const double shown = details[2].asFloat(pfnUsage);
    details[2].setIsNull(pfnOriginalUsage);
    details[2].setAsFloat(pfnUsage, shown);
    details[3].setAsFloat(pfnUsage, 0.3);

    p.job.service<IKPFNormConvService>().recordManualChanges(item);
    EXPECT_DOUBLE_EQ(details[2].asFloat(pfnOriginalUsage), shown);
    EXPECT_DOUBLE_EQ(details[2].asFloat(pfnUsage), shown);
    EXPECT_DOUBLE_EQ(details[3].asFloat(pfnUsage), 0.3);
    EXPECT_FALSE(details[3].isNull(pfnOriginalUsage));
    EXPECT_EQ(manualSteps(item).count(), 1) << manualSteps(item).join(" | ").toStdString();
}
