#include "Tests/Conversion/Converting.h"

namespace {

constexpr char kMortar[] = "砂浆换算";
constexpr char kSite[] = "8005A03B61BV";
constexpr char kOtherSite[] = "8005A03B51BV";

} // namespace

// Items that share a resource are listed by what that resource is now, each time the dialog opens.
TEST(MortarList, TellsEachResourceByItsUnitEveryTimeTheDialogOpens)
{
    TestProject p{Options(NormDB::Building2018)};
    p.add.normItem("J2-1", 10);
    p.add.normItem("J2-6", 10);
    p.add.normItem("J2-1", 5);
    const auto count = [](const QStringList& codes, const char* code) { return codes.count(code); };

    QStringList codes = listedCodes(p, kMortar);
    EXPECT_EQ(count(codes, kSite), 2);
    EXPECT_EQ(count(codes, kOtherSite), 1);

    // A mix that is not bought by volume is no mix to convert.
    p.resource(kOtherSite).setAsString(pfnUnit, "t");
    codes = listedCodes(p, kMortar);
    EXPECT_EQ(count(codes, kSite), 2);
    EXPECT_EQ(count(codes, kOtherSite), 0);

    p.resource(kOtherSite).setAsString(pfnUnit, "m3");
    p.resource(kSite).setAsString(pfnUnit, "t");
    codes = listedCodes(p, kMortar);
    EXPECT_EQ(count(codes, kSite), 0);
    EXPECT_EQ(count(codes, kOtherSite), 1);
}

// One run tells the mixer by each line's own resource: a line that was pointed at another resource by hand is no
// mixer, although it sits where the mixer sits on the item before it.
TEST(MortarList, TellsTheMixerByEachLinesResourceWithinOneRun)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord plain = p.add.normItem("J2-1", 10);
    const WLXRecord changed = p.add.normItem("J2-1", 10);
    const WLXRecordList lines = IKPFNormConvService::liveDetails(changed);
    const WLXRecord mixer = lines[lines.count() - 1];
    ASSERT_EQ(mixer.masterRecord(pfnResID).asString(pfnCode), "990610010");
    const QString mixerUsage = mixer.asString(pfnUsage);
    mixer.setAsInteger(pfnResID, p.resource("3411A13B01BV").id());

    convert(p, kMortar, {kSite}, "DM M7.5");
    EXPECT_EQ(detailsOf(plain),
              "0001A01B01BC=1.0092 0413A09B01BN=5.24 8001A19B69BT=0.24 3411A13B01BV=0.1 990610010=0 990611010=0.0401");
    EXPECT_EQ(detailsOf(changed), "0001A01B01BC=1.0092 0413A09B01BN=5.24 8001A19B69BT=0.24 3411A13B01BV=0.1 "
                                  "3411A13B01BV=" +
                                      mixerUsage + " 990611010=0.0401");
}
