#include "Tests/Conversion/Converting.h"

#include <QLineEdit>

namespace {

QString convStringsOf(TestProject& p)
{
    QStringList strings;
    for (const WLXRecord& record : p.table(ptnFBFXConvInfo).createRecordList({}))
        strings << record.asString(pfnConvString) + '/' + record.asString(pfnRemark);
    return strings.join(" | ");
}

} // namespace

// An item that holds its mix, labour and mixer on two lines each, beside a line without a resource: both mix lines
// are replaced, the deductions run on from one line to the next, and the electricity joins a line of its own or the
// new one. Undo and redo take the conversion back and forth in one step, replaying the records gives the same lines,
// and a cancel gives the item back line for line.
TEST(MortarOneItemManyLines, ChuzhouReplacesEveryLineOfTheMixAndAddsElectricityOnce)
{
    // The mix goes on both lines; 3 x 0.24 labour comes off, running on from the first line to the second; the first
    // mixer line goes whole.
    const QString replacedAndDeducted =
        "HJZP001 C00012/把人材机JZP001(水泥砂浆M5)替换为人材机C00012(干拌砌筑砂浆M5)(含量不变) | "
        "Mod JZ0002 -0.1/人材机JZ0002(综合工日)的含量由0.1改为0 | "
        "Mod JZ0002 -0.62/人材机JZ0002(综合工日)的含量由1改为0.38 | "
        "Mod JX06016 -0.002/人材机JX06016(灰浆搅拌机)的含量由0.002改为0 | ";
    // 2 x 0.24 electricity.
    const struct
    {
        double electricity; // on a line the item has already, or none
        const char* details;
        const char* lastRecord;
    } cases[] = {
        {0, "JZ0002=0 C00012=0.1 JZ0002=0.38 JX06016=0 C00012=0.14 JX06016=0.02 08BCL0011=0.48",
         "Ins 08BCL0011 0.48/添加人材机08BCL0011，含量为0.48"},
        {0.1, "JZ0002=0 C00012=0.1 JZ0002=0.38 JX06016=0 C00012=0.14 JX06016=0.02 08BCL0011=0.58",
         "Mod 08BCL0011 0.48/人材机08BCL0011(电)的含量由0.1改为0.58"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.electricity);
        TestProject p{Options(NormDB::Building2006).with(TaxMethod::BusinessTax).fromTemplate("Dorva省")};
        const WLXRecord item = p.add.customNormItem("A'1", 10);
        item.setAsInteger(pfnDBID, NormDB::Building2006);
        p.table(ptnFBFXLMMDetail).appendNew({{pfnNormItemID, item.id()}});
        for (const auto& [code, usage] : {std::pair("JZ0002", 0.1),
                                          {"JZP001", 0.1},
                                          {"JZ0002", 1.0},
                                          {"JX06016", 0.002},
                                          {"JZP001", 0.14},
                                          {"JX06016", 0.02}})
            p.add.detail(code, usage);
        if (each.electricity > 0)
            p.add.detail("08BCL0011", each.electricity);
        const QString original = detailsOf(item);
        p.bid->keepHistory();

        const auto fare = [](QDialog& dialog) { dialog.findChild<QLineEdit*>("PowerFare")->setText("0.85"); };
        convert(p, "砂浆换算(滁州)", {"JZP001"}, "M5", fare);
        EXPECT_EQ(detailsOf(item), each.details);
        EXPECT_EQ(convStringsOf(p), replacedAndDeducted + each.lastRecord);
        // The whole conversion is one step back and one forward.
        p.bid->history().undo();
        EXPECT_EQ(detailsOf(item), original);
        EXPECT_EQ(convStringsOf(p), "");
        EXPECT_FALSE(p.bid->history().canUndo());
        p.bid->history().redo();
        EXPECT_EQ(detailsOf(item), each.details);
        EXPECT_EQ(convStringsOf(p), replacedAndDeducted + each.lastRecord);
        p.job.service<IKPFNormConvService>().reExecute(item, IKPFNormConvService::getConvInfos(item));
        EXPECT_EQ(detailsOf(item), each.details);

        convert(p, "砂浆换算(滁州)", {"C00012"}, "取消换算", fare);
        EXPECT_EQ(detailsOf(item), original);
        EXPECT_EQ(convStringsOf(p), "");
    }
}
