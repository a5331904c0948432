#include "Tests/Conversion/Converting.h"

// A step's number is read as the calculator reads one: a text or a number beyond any finite one refuses the step
// whole, and every finite spelling is taken.
TEST(ConversionStepNumber, OnlyFiniteNumbersAreTaken)
{
    const struct
    {
        const char* step;
        const char* details;
    } cases[] = {
        {"Set 0001A01B01BC inf", nullptr},
        {"Set 0001A01B01BC nan", nullptr},
        {"Set 0001A01B01BC 1e999", nullptr},
        {"Set 0001A01B01BC 0,5", nullptr},
        {"*nan", nullptr},
        {"*-inf", nullptr},
        {"*x2", nullptr},
        {"Set 0001A01B01BC 7e-1", "0001A01B01BC=0.7"},
        {"Set 0001A01B01BC +.25", "0001A01B01BC=0.25"},
        {"*2", "0001A01B01BC=0.64"},
        {"Mod 0001A01B01BC -1e-2", "0001A01B01BC=0.31"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.step);
        TestProject p{Options(NormDB::Building2018)};
        const WLXRecord item = p.add.normItem("J1-9", 1);
        const QString before = detailsOf(item);
        try {
            p.job.service<IKPFNormConvService>().execute(item, {each.step, {}, {}});
            EXPECT_TRUE(each.details) << "accepted";
        } catch (const KPFException& failure) {
            EXPECT_FALSE(each.details) << failure.message().toStdString();
            EXPECT_EQ(failure.message(), QString("无法识别换算串“%1”。").arg(each.step));
        }
        EXPECT_EQ(detailsOf(item), each.details ? QString(each.details) : before);
    }
}
