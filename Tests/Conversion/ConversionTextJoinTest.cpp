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
