#include "Tests/Conversion/Converting.h"

// A usage given outright goes to the first live detail of its code and adds one only where there is none; an
// insertion always adds one; a detail set aside for deletion is passed over.
TEST(ConversionSteps, SetTakesTheFirstLiveDetailOfItsCodeAndInsAlwaysAdds)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.normItem("J1-9", 1);
    auto& conversions = p.job.service<IKPFNormConvService>();
    const auto run = [&](const char* step) { conversions.execute(item, {step, {}, {}}); };

    run("Ins 0001A01B01BC 0.5");
    EXPECT_EQ(detailsOf(item), "0001A01B01BC=0.32 0001A01B01BC=0.5");
    run("Set 0001A01B01BC 0.7");
    EXPECT_EQ(detailsOf(item), "0001A01B01BC=0.7 0001A01B01BC=0.5");

    IKPFNormConvService::liveDetails(item).first().setAsBoolean(pfnIsPreDeleted, true);
    run("Set 0001A01B01BC 0.9");
    EXPECT_EQ(detailsOf(item), "0001A01B01BC=0.9");
    run("Set 990123010 0.2");
    EXPECT_EQ(detailsOf(item), "0001A01B01BC=0.9 990123010=0.2");
    EXPECT_EQ(IKPFNormConvService::records(item).count(), 4);
}
