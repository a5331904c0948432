/*
 * Supplies the explanatory texts on mortar conversion as fixed Chinese strings, one function to a
 * text. The functions share no state and can be called in any order; only revised() and
 * forNormDBs() take arguments, one to set the padding between the parts, the other to pick the
 * paragraphs. The quantities stand inside the literals, so editing one here changes what the user
 * reads and no calculation.
 */
#include "Source/Conversion/Mortar/KPFDorvaMortarExplanations.h"

#include "Source/Entry/Common/KPFDorvaNormDBs.h"

#include <QStringList>

namespace MortarExplanation {

namespace {

// The 44 spaces go to the end of a line, before its break, so they do not indent the next one. The
// last line gets neither: three lines have two separators, and a single line comes back as it is.
QString paddedLines(const QStringList& lines)
{
    return lines.join(QString(44, ' ') + '\n');
}

} // namespace

QString beforeRevision()
{
    return "说明：土建、装饰、仿古、市政定额中规定：本定额中所列砂浆均为现拌砂浆，若实际使用预拌砂浆时，每立方米砂浆人"
           "工扣减0.17工日，\n搅拌机扣减0.167台班。";
}

QString revised(bool isBQPriced)
{
    // The separator is spaces only; the line breaks come from the tags inside the parts.
    // Neighbouring literals join without a gap, so "0." and "17工日" read as 0.17工日, and a search
    // for the whole figure misses them. The commas mark the real parts: without one, two parts
    // merge and lose the padding between them.
    return QStringList{
        "说明：<br />1、根据土建、装饰定额说明规定，定额中使用的砂浆除另有注明外均按现拌砂浆编制。",
        "<br "
        "/>1）使用干混预拌砂浆的，除将定额中的现拌砂浆调换为干混预拌砂浆外，另按相应定额中每立方米砂浆人工减少0."
        "17工日，增加干混<br />砂浆罐式搅拌机0.167台班，并且扣除定额中所含200L灰浆搅拌机台班的数量。",
        "<br "
        "/>2）使用湿拌预拌砂浆的，除将定额中的现拌砂浆调换为湿拌预拌砂浆外，另按相应定额规定中每立方米砂浆扣除人工0."
        "55工日，并扣除<br />定额中所含200L灰浆搅拌机台班的数量。",
        "<br /><font "
        "style=\"color:red;\">3）砌筑使用干混砂浆，分别计取一次罐式搅拌机基础费用，需自行增加此项费用。</font>",
        "<br "
        "/>2、仿古、市政定额中规定：本定额中所列砂浆均为现拌砂浆，若实际使用预拌砂浆时，每立方米砂浆人工扣减0."
        "17工日，搅拌机扣减\n0.167台班。"}
        .join(QString(isBQPriced ? 48 : 44, ' '));
}

QString prefabricated()
{
    // This rule counts by 10 m3 of component, not by m3 of mortar as the others do: 25 m3 add 1.75
    // labour days.
    return "根据装配式定额第一节章节说明中写明：柱、墙板、女儿墙等构件安装定额中,构件底部座浆按砌筑砂浆铺筑考虑,"
           "遇设计采用灌浆料的,\n"
           "除灌浆材料单价换算以及扣除干混砂浆罐式搅拌机台班外,每 10m3 构件安装定额另行增加人工 0.7 工日,其余不变。";
}

QString repair()
{
    // The direction is reversed here, because the repair book assumes dry-mixed mortar: site-mixed
    // mortar adds labour, and wet-mixed mortar takes some off.
    return "根据修缮定额说明规定，定额中使用的砂浆除另有注明外均按干混砂浆编制，\n"
           "1、使用现拌砂浆的，除将定额中的干混预拌砂浆调换为现拌砂浆外，另按相应定额中每立方米砂浆人工增加0."
           "17工日，搅拌机增加0.167台班。\n"
           "并扣除定额中干混搅拌罐式搅拌机台班数量。\n"
           "2、使用湿拌转预拌砂浆的，除将定额中的干混预拌砂浆调换为湿拌预拌砂浆外，另按相应定额规定中每立方米砂浆扣除人"
           "工0.10工日，并扣除\n定额中干混搅拌罐式搅拌机台班数量。";
}

// The order of the tests fixes the order of the paragraphs, whatever the order in the set. Books
// that share a paragraph are tested together, so it appears once even when both are present. A set
// with none of these books gives an empty text.
QString forNormDBs(const QSet<int>& normDBIDs)
{
    QString text;
    if (normDBIDs.contains(NormDB::Building2018) || normDBIDs.contains(NormDB::Decoration2018))
        text +=
            "<font style=\"font:bold\">土建、装饰定额：</font>定额中使用的砂浆除另有注明外均按现拌砂浆编制。"
            "<br "
            "/>1)使用干混预拌砂浆，每m3砂浆：人工减少0.17工日、干混砂浆罐式搅拌机增加0."
            "167台班，扣除所含200L灰浆搅拌机\n"
            "<br />2)使用湿拌预拌砂浆，每m3砂浆：人工减少0.55工日，扣除所含200L灰浆搅拌机。\n"
            "<br /><font "
            "style=\"color:red;\">3)砌筑/抹灰使用干混砂浆，分别计取一次罐式搅拌机基础费用，需自行增加此项费用</font>\n";
    if (normDBIDs.contains(NormDB::Antique2018) || normDBIDs.contains(NormDB::Municipal2018))
        text += "<br /><font "
                "style=\"font:bold\">仿古、市政</"
                "font>定额中砂浆均为现拌砂浆，若使用预拌砂浆，每m3砂浆人工扣减0.17工日,搅拌机扣减0.167台班\n";
    if (normDBIDs.contains(NormDB::Prefabricated2018))
        text += "<br /><font "
                "style=\"font:bold\">装配式定额：</"
                "font>柱、墙板、女儿墙等构件安装定额,构件底部座浆按砌筑砂浆铺筑考虑,遇设计采用灌浆料的,除灌浆材料"
                "<br />单价换算以及扣除干混砂浆罐式搅拌机台班外,每10m3构件增加人工0.7工日,其余不变";
    // The paragraph serves two books, so the red remarks limit the drum mixer deduction to the
    // repair book.
    if (normDBIDs.contains(NormDB::Maintenance2022) || normDBIDs.contains(NormDB::RepairBuilding2021))
        text += "<br /><font style=\"font:bold\">修缮/市政养护：</font>定额中使用的砂浆除另有注明外均按干混砂浆编制\n"
                "<br />1)使用现拌砂浆，每m3砂浆增加：人工0.17工日、200L 灰浆搅拌机0.167 台班，<font "
                "style=\"color:red;\">并扣除干混砂浆罐式搅拌机（修缮）</font>"
                "<br />2)使用湿拌预拌砂浆，每m3砂浆扣除人工 0.10工日，<font "
                "style=\"color:red;\">并扣除干混砂浆罐式搅拌机（修缮）</font>";
    return text;
}

QString cities2009()
{
    return QStringList{
        "<br ><font "
        "style=\"color:red;font:bold\">合肥</"
        "font>：工程使用预拌砂浆，应扣减原定额中现场调制砂浆每立方米已含的200L灰装搅拌机0.167台班，人工0.309工日",
        "<br ><font "
        "style=\"color:red;font:bold\">滁州</font>：现场搅拌砂浆替换为干拌砂浆后，扣除定额人工0.3工日/"
        "m3；扣除相应定额子目中的灰浆搅拌机台班，另增加电费2.0度／m3",
        "<br ><font style=\"color:red;font:bold\">其他地市</font>参照当地政策文件修改相应工日或灰浆搅拌机台班"}
        .join(QString(34, ' '));
}

QString hefei2006()
{
    return "说明：\n" +
           paddedLines(
               {"1.工程使用预拌砂浆，应扣减原定额中现场调制砂浆每立方米已含的200L灰浆搅拌机0.167台班，人工0.309工日；",
                "2.信息价中的预拌砂浆价格为散装，实际采用袋装时每吨增加25元；",
                "3.取消现浇转预拌砂浆换算，所在子目涉及的换算全部取消，请注意检查。"});
}

QString chuzhou2006()
{
    // The heading is an item of the list here and is padded like the lines; hefei2006() and
    // hefei2000() put it in front of the padded text.
    return paddedLines({"说明：",
                        "1.现场搅拌砂浆替换为预拌砂浆后，扣除定额人工0.3工日/"
                        "m3，扣除相应定额子目中的灰浆搅拌机台班，另增电费2.0度/m3；",
                        "2.取消现浇转预拌砂浆换算，所在子目涉及的换算全部取消，请注意检查。"});
}

QString hefei2000()
{
    return "说明：\n" + paddedLines({"1.工程中使用预拌砂浆，应扣减原定额中现场调制砂浆每立方米已含的200L灰浆搅拌机0."
                                     "167台班，人工0.309工日；",
                                     "2.预拌砂浆价格，每期信息价价格不同，请根据信息价文件调整预拌砂浆的市场价；",
                                     "3.信息价中的预拌砂浆价格为散装，实际采用袋装时每吨增加25元；",
                                     "4.取消现浇转预拌砂浆换算，所在子目涉及的换算全部取消，请注意检查。"});
}

} // namespace MortarExplanation
