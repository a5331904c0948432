#include "Host/Base/KPFNumbers.h"
#include "Host/Features/Conversion/KPFNormConvStrings.h"

#include <gtest/gtest.h>

// A conversion of one step carries that step's texts, neither null nor with room to spare; several steps are joined,
// and none at all gives no text.
TEST(ConversionTextJoin, OneStepKeepsItsTextsAndSeveralAreJoined)
{
    const KPFNormConvInfo one = KPFNormConvStrBuilder().addInsResConv("X1", "砂浆", 0.5).toInfo("mark");
    EXPECT_EQ(one.convString, "Ins X1 0.5");
    EXPECT_EQ(one.remark, "添加人材机X1，含量为0.5");
    EXPECT_EQ(one.shortRemark, "添加【砂浆】");
    EXPECT_EQ(one.extData, "mark");
    for (const QString& text : {one.convString, one.remark, one.shortRemark})
        EXPECT_EQ(text.capacity(), text.size()) << text.toStdString();

    const KPFNormConvInfo two =
        KPFNormConvStrBuilder().addInsResConv("X1", "砂浆", 0.5).addSetResUsgConv("X2", 2).toInfo();
    EXPECT_EQ(two.convString, "Ins X1 0.5\nSet X2 2");
    EXPECT_EQ(two.remark, "添加人材机X1，含量为0.5；人材机X2的含量定为2");
    EXPECT_EQ(two.shortRemark, "添加【砂浆】；【X2】含量定为2");

    const KPFNormConvInfo none = KPFNormConvStrBuilder().toInfo();
    EXPECT_TRUE(none.convString.isEmpty());
    EXPECT_TRUE(none.remark.isEmpty());
}

// A usage change is written from its own code, name and usages, however the same changes and others come and go.
TEST(ConversionTextJoin, UsageChangesAreWrittenFromTheirOwnParts)
{
    const struct
    {
        const char* code;
        const char* name;
        double newUsage;
        double oldUsage;
    } changes[] = {
        {"X1", "人工", 0.5, 1},  {"X1", "人工", 0.5, 1},     {"X1", "机械", 0.5, 1}, {"X1", "人工", 0.5, 2},
        {"X1", "人工", 0.25, 1}, {"X2", "人工", 0.5, 1},     {"X1", "", 0.5, 1},     {"X1", "人工", 0, 1},
        {"X3", "砂浆", 1e-5, 0}, {"X4", "水", 0.1 + 0.2, 1}, {"X5", "电", 7, 7.5},   {"X6", "砂", -0.0, 0},
        {"X1", "人工", 0.5, 1},  {"X7", "石", 2.1, 0.0105},  {"X1", "机械", 0.5, 1}, {"X1", "人工", 0.5, 2},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& change : changes) {
            const QString newText = floatToStr(fRound(change.newUsage, 10));
            const KPFNormConvInfo info =
                KPFNormConvStrBuilder()
                    .addModResUsgConv(change.code, change.name, change.newUsage, change.oldUsage)
                    .toInfo();
            EXPECT_EQ(info.convString,
                      QString("Mod %1 %2").arg(change.code, floatToStr(fRound(change.newUsage - change.oldUsage, 10))));
            EXPECT_EQ(info.remark,
                      QString("人材机%1(%2)的含量由%3改为%4")
                          .arg(change.code, change.name, floatToStr(fRound(change.oldUsage, 10)), newText));
            EXPECT_EQ(info.shortRemark, QString("【%1】含量改为%2").arg(change.name, newText));
        }
    }
}
