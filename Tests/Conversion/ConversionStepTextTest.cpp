#include "Tests/Conversion/Converting.h"

// A step's verb ends at its first blank and its number starts after its last one; what lies between is the code.
// Steps that lack a part are refused whole, naming what could not be read, and leave the item as it was.
TEST(ConversionStepText, StepsShortOfAPartAreRefusedAndChangeNothing)
{
    TestProject p{Options(NormDB::Building2018)};
    const WLXRecord item = p.add.normItem("J1-9", 1);
    auto& conversions = p.job.service<IKPFNormConvService>();
    const QString before = detailsOf(item);

    const struct
    {
        const char* step;
        QString message;
    } refused[] = {
        {"Set", "无法识别换算串“Set”。"},
        {"Set 0001A01B01BC", "无法识别换算串“Set 0001A01B01BC”。"},
        {"Set 0.7", "换算子目“J1-9”时找不到人材机“”。"},
        {"Ins  0.7", "换算子目“J1-9”时找不到人材机“”。"},
        {"Put 0001A01B01BC 0.7", "无法识别换算串“Put 0001A01B01BC 0.7”。"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.step);
        try {
            conversions.execute(item, {row.step, {}, {}});
            ADD_FAILURE() << "accepted";
        } catch (const KPFException& failure) {
            EXPECT_EQ(failure.message(), row.message);
        }
        EXPECT_EQ(detailsOf(item), before);
        EXPECT_EQ(IKPFNormConvService::records(item).count(), 0);
    }

    conversions.execute(item, {"Mod 0001A01B01BC -0.02", {}, {}});
    EXPECT_EQ(detailsOf(item), "0001A01B01BC=0.3");
}
