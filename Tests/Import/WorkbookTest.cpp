/*
 * Reads workbooks of the test data with readExcelWorkbook and checks their sheets, cells and
 * merged ranges, and the messages by which unreadable ones are refused. The first test pins the
 * content of the xlsx file, and the second takes that file as the measure for the ods and xls
 * ones.
 */
#include "Host/Base/KPFException.h"
#include "Host/Features/Excel/TVNExcelModel.h"
#include "Tests/Support/TestProject.h"

namespace {

QString workbook(const QString& name)
{
    return KPFBuildTree::workbookPath(name);
}

QString refusal(const QString& name)
{
    // Gives the message of the refusal, or "read" when the workbook is accepted, which matches
    // none of the expected messages. An exception of another type passes through and fails the
    // test.
    try {
        readExcelWorkbook(workbook(name));
    } catch (const KPFException& failure) {
        return failure.message();
    }
    return "read";
}

} // namespace

TEST(Workbook, ReadsSheetsCellsAndMergedRanges)
{
    const TVNExcelWorkbook book = readExcelWorkbook(workbook("控制价清单.xlsx"));
    ASSERT_EQ(book.sheets.size(), 2u);
    const TVNExcelModel& bq = book.sheets[0];
    EXPECT_EQ(bq.getSheetName(), "分部分项工程清单与计价表");
    EXPECT_EQ(bq.asString(2, 6), "综合单价");
    EXPECT_EQ(bq.asString(4, 1), "010101001001");
    // Rows and columns count from 0. As a number this code would lose its leading zero.
    EXPECT_EQ(bq.asNumber(4, 1), std::nullopt) << "a code stays text";
    EXPECT_EQ(bq.asString(5, 3), "1.挖土深度：2m以内\n2.弃土运距：1km");
    EXPECT_EQ(bq.asString(4, 6), "3.456");
    EXPECT_EQ(bq.asNumber(5, 5), 12.5);
    EXPECT_EQ(bq.colCount(), 10);
    // value(0) gives a default range when the list is empty, so a sheet without merged ranges
    // fails the comparison instead of reading past the end.
    EXPECT_EQ(bq.mergedRanges().value(0), (TVNExcelRange{0, 0, 0, 9}));
    EXPECT_EQ(book.sheets[1].getSheetName(), "E.2 分部分项工程量清单综合单价分析表");
}

TEST(Workbook, EachFormatGivesTheSameSheets)
{
    const TVNExcelWorkbook xlsx = readExcelWorkbook(workbook("控制价清单.xlsx"));
    for (const char* other : {"控制价清单.ods", "控制价清单.xls"}) {
        const TVNExcelWorkbook book = readExcelWorkbook(workbook(other));
        // Has to hold before the loop, which uses one index for both books.
        ASSERT_EQ(book.sheets.size(), xlsx.sheets.size()) << other;
        for (size_t index = 0; index < book.sheets.size(); ++index) {
            // A copy, because the book is const and the sheet may have to be given ranges.
            TVNExcelModel sheet = book.sheets[index];
            // Only the zipped Excel format tells the reader its merged ranges; cells must agree all the same.
            if (sheet.mergedRanges().isEmpty()) {
                for (const TVNExcelRange& range : xlsx.sheets[index].mergedRanges())
                    sheet.addMergedRange(range);
            }
            EXPECT_TRUE(sheet.sameContent(xlsx.sheets[index])) << other << " sheet " << index;
        }
    }
}

TEST(Workbook, RefusesWhatItCannotReadNamingTheFile)
{
    // The limits are inclusive: content in row 1048576, the last row of an xlsx sheet, is one more
    // than the 1048575 allowed. The 512 MB apply to the unpacked content, so the size of the file
    // itself does not tell whether it is refused.
    const struct
    {
        const char* file;
        const char* says;
    } cases[] = {
        {"空文件.xlsx", "工作簿空文件.xlsx是空文件"},
        {"不是工作簿.xlsx", "不是工作簿.xlsx不是Excel工作簿"},
        {"不完整.xlsx", "工作簿不完整.xlsx已损坏或不完整"},
        {"已加密.xlsx", "工作簿已加密.xlsx已加密"},
        {"满表.xlsx", "工作簿满表.xlsx的工作表“满表”第1048576行有内容，超出了可导入的1048575行"},
        {"没有这个文件.xlsx", "找不到工作簿"},
        {"宽表.xlsx", "工作簿宽表.xlsx的工作表“宽表”单元格过多，超过了可导入的5000000个"},
        {"解压过大.xlsx", "工作簿解压过大.xlsx解压后大于512 MB"},
    };
    for (const auto& refused : cases)
        EXPECT_THAT(refusal(refused.file), Mentions(refused.says)) << refused.file;
}
