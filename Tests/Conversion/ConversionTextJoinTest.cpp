/*
 * Checks the texts that the conversion step builder writes: the step itself, a full remark and a
 * short remark. Steps are added to a builder and toInfo turns them into one record, with no dialog
 * involved. The later tests repeat the same steps between different ones and go round twice, so a
 * text carried over from an earlier call would be caught. Expected texts are put together from the
 * inputs, with usages rounded to ten places.
 */
#include "Host/Base/KPFNumbers.h"
#include "Host/Features/Conversion/KPFNormConvStrings.h"

#include "Tests/Conversion/Converting.h"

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
    // Steps are joined by a line break, while both remarks are joined by a full-width semicolon.
    EXPECT_EQ(two.convString, "Ins X1 0.5\nSet X2 2");
    EXPECT_EQ(two.remark, "添加人材机X1，含量为0.5；人材机X2的含量定为2");
    // A usage setting is given no name, so its short remark shows the code instead.
    EXPECT_EQ(two.shortRemark, "添加【砂浆】；【X2】含量定为2");

    const KPFNormConvInfo none = KPFNormConvStrBuilder().toInfo();
    EXPECT_TRUE(none.convString.isEmpty());
    EXPECT_TRUE(none.remark.isEmpty());
}

// A usage change is written from its own code, name and usages, however the same changes and others come and go.
TEST(ConversionTextJoin, UsageChangesAreWrittenFromTheirOwnParts)
{
    // Neighbouring entries differ in just one part, such as the name or the old usage, and some
    // come back later unchanged. The numbers include a very small one, a negative zero and 0.1 +
    // 0.2, which must read 0.3 after rounding.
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
    // In the second round every change has been written before, and the texts must come out the
    // same.
    for (int round = 0; round < 2; ++round) {
        for (const auto& change : changes) {
            const QString newText = floatToStr(fRound(change.newUsage, 10));
            const KPFNormConvInfo info =
                KPFNormConvStrBuilder()
                    .addModResUsgConv(change.code, change.name, change.newUsage, change.oldUsage)
                    .toInfo();
            // The step holds the difference, not the new usage: going from 1 to 0.5 is written as
            // -0.5. The difference is rounded after the subtraction, so floating-point noise stays
            // out of the text.
            EXPECT_EQ(info.convString,
                      QString("Mod %1 %2").arg(change.code, floatToStr(fRound(change.newUsage - change.oldUsage, 10))));
            EXPECT_EQ(info.remark,
                      QString("人材机%1(%2)的含量由%3改为%4")
                          .arg(change.code, change.name, floatToStr(fRound(change.oldUsage, 10)), newText));
            // The short remark uses the name alone, so an empty name leaves empty brackets.
            EXPECT_EQ(info.shortRemark, QString("【%1】含量改为%2").arg(change.name, newText));
        }
    }
}

// A replacement is written from both resources as they are now, and a usage setting from its code and usage.
TEST(ConversionTextJoin, ReplacementsAndSettingsAreWrittenFromTheirOwnParts)
{
    TestProject p{Options(NormDB::Building2018)};
    // Adding this item brings the mortar, water and labour resources into the project; the lookups
    // below depend on it.
    p.add.normItem("J2-1", 1);
    const WLXRecord mix = p.resource("8005A03B61BV");
    const WLXRecord water = p.resource("3411A13B01BV");
    const WLXRecord labour = p.resource(kLabor);
    const auto expected = [](const WLXRecord& from, const WLXRecord& to) {
        // Description and specification are joined without a separator, and an empty specification
        // adds nothing.
        const auto name = [](const WLXRecord& r) { return r.asString(pfnDescription) + r.asString(pfnSpec); };
        return QStringList{"H" + from.asString(pfnCode) + ' ' + to.asString(pfnCode),
                           QString("把人材机%1(%2)替换为人材机%3(%4)(含量不变)")
                               .arg(from.asString(pfnCode), name(from), to.asString(pfnCode), name(to)),
                           "换为【" + name(to) + "】"};
    };
    const auto written = [](const WLXRecord& from, const WLXRecord& to) {
        const KPFNormConvInfo info = KPFNormConvStrBuilder().addReplaceResConv(from, to).toInfo();
        return QStringList{info.convString, info.remark, info.shortRemark};
    };
    for (int round = 0; round < 2; ++round) {
        // The list repeats a pair, then turns it round, then keeps the source with another target,
        // so both ends must be told apart.
        for (const auto& [from, to] : {std::pair{mix, water}, {mix, water}, {water, mix}, {mix, labour}}) {
            EXPECT_EQ(written(from, to), expected(from, to));
        }
        // A name changed between two items of a run shows in the next one.
        water.setAsString(pfnSpec, round == 0 ? "新规格" : "");
        EXPECT_EQ(written(mix, water), expected(mix, water));
        // The first round sets an alias and the second puts another name in its place, so the text
        // has to follow the record both times.
        mix.setAsString(pfnDescription, round == 0 ? "别名" : "砂浆");
        EXPECT_EQ(written(mix, water), expected(mix, water));
    }

    // The same code returns with another usage, and the same usage with another code, so neither
    // alone may decide the text.
    for (const auto& [code, usage] : {std::pair{"X1", 0.5}, {"X1", 0.5}, {"X2", 0.5}, {"X1", 0.25}, {"X1", 0.5}}) {
        const KPFNormConvInfo info = KPFNormConvStrBuilder().addSetResUsgConv(code, usage).toInfo();
        const QString amount = floatToStr(fRound(usage, 10));
        EXPECT_EQ(info.convString, QString("Set %1 %2").arg(code, amount));
        EXPECT_EQ(info.remark, QString("人材机%1的含量定为%2").arg(code, amount));
        EXPECT_EQ(info.shortRemark, QString("【%1】含量定为%2").arg(code, amount));
    }
}
