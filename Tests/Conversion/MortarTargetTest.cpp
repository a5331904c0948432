#include "Tests/Conversion/Converting.h"

namespace {

constexpr char kMortar[] = "砂浆换算";
constexpr char kSite[] = "8005A03B61BV";
constexpr char kDry[] = "8001A19B69BT";

int countOf(const WLXRecord& item, const QString& code)
{
    return int(detailsOf(item).split(' ').filter(code + '=').count());
}

} // namespace

// The items of one run share the resource that their target brings into the project; a later run finds the project
// as it is then, and brings the target in again when its resource was renamed meanwhile.
TEST(MortarTarget, IsFoundAsTheProjectStandsAtEachRun)
{
    TestProject p{Options(NormDB::Building2018).with(PricingMode::Norm)};
    const WLXRecord first = p.add.normItem("J2-1", 10);
    const WLXRecord second = p.add.normItem("J2-1", 5);
    convert(p, kMortar, {kSite}, "DM M7.5");
    ASSERT_EQ(countOf(first, kDry), 1) << detailsOf(first).toStdString();
    ASSERT_EQ(countOf(second, kDry), 1) << detailsOf(second).toStdString();
    EXPECT_EQ(p.table(ptnResource).createRecordList(wlxFilter("Code = %1", kDry)).count(), 1);

    p.resource(kDry).setAsString(pfnCode, "RENAMED");
    const WLXRecord third = p.add.normItem("J2-1", 2);
    convert(p, kMortar, {kSite}, "DM M7.5");
    EXPECT_EQ(countOf(third, kDry), 1) << detailsOf(third).toStdString();
    EXPECT_EQ(countOf(first, "RENAMED"), 1) << detailsOf(first).toStdString();
    EXPECT_EQ(p.table(ptnResource).createRecordList(wlxFilter("Code = %1", kDry)).count(), 1);
}
