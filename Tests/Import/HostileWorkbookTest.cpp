#include "Host/Base/KPFException.h"
#include "Host/Base/KPFFiles.h"
#include "Host/Features/Excel/TVNExcelModel.h"
#include "Tests/Support/HandMadeWorkbooks.h"
#include "Tests/Support/TestProject.h"

#include <QElapsedTimer>

#include <random>

using namespace HandMade;

namespace {

/// A refusal of a hostile file must come before the file has cost anything; the sanitizers slow every step down.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kQuickly = 2000;
#else
constexpr qint64 kQuickly = 500;
#endif

/// A file made to hurt the reader, and what its refusal must say.
struct HostileFile
{
    const char* file;
    QByteArray content;
    const char* says;
};

struct Reading
{
    QString refusal;
    qint64 milliseconds = 0;
    TVNExcelWorkbook book;
};

class HostileWorkbook : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }

    Reading read(const QString& name, const QByteArray& content) const { return readFile(write(path(name), content)); }

    template<class Files>
    void expectEachRefusedQuickly(const Files& files) const
    {
        for (const HostileFile& hostile : files) {
            const Reading reading = read(hostile.file, hostile.content);
            EXPECT_THAT(reading.refusal, Mentions(hostile.says)) << hostile.file;
            EXPECT_LT(reading.milliseconds, kQuickly) << hostile.file;
        }
    }

    static Reading readFile(const QString& path)
    {
        Reading reading;
        QElapsedTimer timer;
        timer.start();
        try {
            reading.book = readExcelWorkbook(path);
        } catch (const KPFException& failure) {
            reading.refusal = failure.message();
        }
        reading.milliseconds = timer.elapsed();
        return reading;
    }

private:
    QTemporaryDir m_folder;
};

QByteArray xlsx(const QByteArray& rows, const QByteArray& extras = {})
{
    return zip(xlsxParts(rows, extras));
}

QByteArray ods(const QByteArray& rows)
{
    return zip(odsParts(rows));
}

QByteArray odsText(const QByteArray& text, const QByteArray& repeat = {})
{
    return "<table:table-cell office:value-type=\"string\"" + repeat + "><text:p>" + text +
           "</text:p></table:table-cell>";
}

QByteArray odsRow(const QByteArray& cells, const QByteArray& repeat = {})
{
    return "<table:table-row" + repeat + ">" + cells + "</table:table-row>";
}

/// The directory of the archive says that its last part unpacks to the size.
QByteArray claimingUnpackedSize(QByteArray archive, quint32 size)
{
    const int entry = archive.lastIndexOf(QByteArray::fromHex("504b0102"));
    for (int byte = 0; byte < 4; ++byte)
        archive[entry + 24 + byte] = char(size >> (8 * byte) & 0xFF);
    return archive;
}

/// The parts of an .xlsx whose second sheet "第二" holds the rows, its parts named absolutely where asked, as openpyxl
/// names them.
Parts withSecondSheet(const QByteArray& firstRows, const QByteArray& secondRows, bool absoluteNames = false)
{
    Parts parts = xlsxParts(firstRows);
    const QByteArray second = xlsxParts(secondRows).back().second;
    for (auto& [name, content] : parts) {
        if (name == "[Content_Types].xml")
            content.replace("</Types>", R"(<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/)"
                                        R"(vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>)");
        if (name == "xl/workbook.xml")
            content.replace("</sheets>", R"(<sheet name="第二" sheetId="2" r:id="rId2"/></sheets>)");
        if (name == "xl/_rels/workbook.xml.rels")
            content.replace("</Relationships>",
                            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
                            R"(relationships/worksheet" Target="worksheets/sheet2.xml"/></Relationships>)");
        if (absoluteNames)
            content.replace(R"(Target="xl/)", R"(Target="/xl/)")
                .replace(R"(Target="worksheets/)", R"(Target="/xl/worksheets/)");
    }
    parts.emplace_back("xl/worksheets/sheet2.xml", second);
    return parts;
}

QByteArray odsWithSecondSheet(const QByteArray& firstRows, const QByteArray& secondRows)
{
    Parts parts = odsParts(firstRows);
    parts.back().second.replace("</table:table></office:spreadsheet>",
                                R"(</table:table><table:table table:name="第二">)" + secondRows +
                                    "</table:table></office:spreadsheet>");
    return zip(parts);
}

/// The archive with a field of one entry of its directory, counted from the first, set to the value.
QByteArray withDirectoryField(QByteArray archive, int entry, int offset, quint32 value)
{
    int at = -1;
    for (int index = 0; index <= entry; ++index)
        at = archive.indexOf(QByteArray::fromHex("504b0102"), at + 1);
    for (int byte = 0; byte < 4; ++byte)
        archive[at + offset + byte] = char(value >> (8 * byte) & 0xFF);
    return archive;
}

} // namespace

TEST_F(HostileWorkbook, AHostileSecondSheetIsRefusedAtOnceByItsName)
{
    const QByteArray one = R"(<row r="1"><c r="A1"><v>1</v></c></row>)";
    const QByteArray twoSheets = zip(withSecondSheet(one, one));
    constexpr int kPacked = 20, kUnpacked = 24;
    const HostileFile cases[] = {
        {"第二页数组.xlsx",
         zip(withSecondSheet(one, R"(<row r="3"><c r="A3"><f t="array" ref="A3:XFD1048576">1</f><v>6</v></c></row>)")),
         "工作簿第二页数组.xlsx的工作表“第二”中的区域A3:XFD1048576超过了可读取的1048576个单元格"},
        {"绝对名共享.xlsx",
         zip(withSecondSheet(
             one, R"(<row r="3"><c r="A3"><f t="shared" ref="B1:XFD1048576" si="0">1</f><v>6</v></c></row>)", true)),
         "工作簿绝对名共享.xlsx的工作表“第二”中的区域B1:XFD1048576超过了可读取的1048576个单元格"},
        // Empty cells repeated past the last column before a value: the library would step through each of them.
        {"第二页空列.ods",
         odsWithSecondSheet(odsRow(odsText("首行")),
                            odsRow(R"(<table:table-cell table:number-columns-repeated="2147483647"/>)" + odsText("x"))),
         "工作簿第二页空列.ods的工作表“第二”中有一个单元格重复了16384次以上，超出了可导入的16384列"},
        {"第二页空列尾.ods",
         odsWithSecondSheet(odsRow(odsText("首行")),
                            odsRow(odsText("x") + R"(<table:table-cell table:number-columns-repeated="16385"/>)")),
         "工作簿第二页空列尾.ods的工作表“第二”中有一个单元格重复了16384次以上"},
        {"第二页行.ods",
         odsWithSecondSheet(odsRow(odsText("首行")),
                            odsRow(odsText("x"), R"( table:number-rows-repeated="2147483647")")),
         "工作簿第二页行.ods的工作表“第二”第1048576行有内容，超出了可导入的1048575行"},
        // The marks of sizes too large for the directory's fields, on entries other than the sheet's.
        {"首项标记.xlsx", withDirectoryField(twoSheets, 0, kPacked, 0xFFFFFFFF), "工作簿首项标记.xlsx解压后大于512 MB"},
        {"中项标记.xlsx", withDirectoryField(twoSheets, 2, kUnpacked, 0xFFFFFFFF),
         "工作簿中项标记.xlsx解压后大于512 MB"},
        {"两项合计.xlsx",
         withDirectoryField(withDirectoryField(twoSheets, 1, kUnpacked, 0x7FFFFFFF), 3, kUnpacked, 0x7FFFFFFF),
         "工作簿两项合计.xlsx解压后大于512 MB"},
    };
    expectEachRefusedQuickly(cases);
}

TEST_F(HostileWorkbook, EmptyRowsAndStrayMarksCostNothingAndLoseNoCell)
{
    // A million repeated rows of empty texts are empty rows, whose paragraphs go with no cell after them; comments
    // that look like unclosed cells of inline text, which a search for each cell's end would cross the whole sheet for.
    const QByteArray emptyText =
        odsText("") + R"(<table:table-cell office:value-type="string"><text:p/></table:table-cell>)";
    const Reading emptyTexts =
        read("空文字.ods", ods(odsRow(odsText("首行")) + odsRow(emptyText, R"( table:number-rows-repeated="1000000")") +
                               odsRow(emptyText + odsText("末行"))));
    const Reading strayMarks =
        read("注释.xlsx", xlsx(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>首行</t></is></c></row>)",
                               QByteArray(R"(<!--<c r="B1" t="inlineStr">-->)").repeated(30000)));
    // Rows filled out to the last column by an empty cell, which the library would step through column by column
    // (some 1.7 s for these rows before their repeat was dropped; a hundred thousand of them cost half a second to
    // parse at all on a busy machine, which is no fault).
    const Reading filledOut =
        read("整行格式.ods",
             ods(odsRow(odsText("首行")) +
                 odsRow(R"(<table:table-cell table:style-name="ce1" table:number-columns-repeated="16384"/>)")
                     .repeated(20000)));
    for (const Reading* reading : {&emptyTexts, &strayMarks, &filledOut}) {
        ASSERT_EQ(reading->refusal, "");
        EXPECT_LT(reading->milliseconds, kQuickly);
        EXPECT_EQ(reading->book.sheets.at(0).asString(0, 0), "首行");
    }
    EXPECT_EQ(emptyTexts.book.sheets.at(0).usedRows(), (std::vector<int>{0, 1000001}));
    EXPECT_EQ(emptyTexts.book.sheets.at(0).asString(1000001, 2), "末行");
}

TEST_F(HostileWorkbook, AnArrayFormulaAndTheSheetsOtherPartsAreRead)
{
    // The results that the sheet keeps for an array formula and a data table, beside a filter.
    const Reading reading = read("数组公式.xlsx", xlsx(R"(<row r="3"><c r="B3"><v>3</v></c>)"
                                                       R"(<c r="D3"><f t="array" ref="D3:D4">B3:B4*2</f><v>6</v></c>)"
                                                       R"(<c r="E3"><f t="dataTable" ref="E3:E4" dt2D="0" dtr="0" )"
                                                       R"(r1="B1"/><v>7</v></c></row>)"
                                                       R"(<row r="4"><c r="B4"><v>4</v></c><c r="D4"><v>8</v></c>)"
                                                       R"(<c r="E4"><v>9</v></c></row>)",
                                                       R"(<autoFilter ref="B2:E4"/>)"));
    ASSERT_EQ(reading.refusal, "");
    const TVNExcelModel& sheet = reading.book.sheets.at(0);
    EXPECT_EQ(sheet.asNumber(2, 3), 6);
    EXPECT_EQ(sheet.asNumber(3, 3), 8);
    EXPECT_EQ(sheet.asNumber(3, 4), 9);
}

TEST_F(HostileWorkbook, IdenticalRowsThatAnOdsStoresOnceComeInAsOftenAsTheyStand)
{
    const Reading reading =
        read("重复行.ods",
             ods(odsRow(odsText("首行")) + odsRow(odsText("同行"), R"( table:number-rows-repeated="3")") +
                 odsRow("<table:table-cell/>", R"( table:number-rows-repeated="2")") + odsRow(odsText("末行"))));
    ASSERT_EQ(reading.refusal, "");
    const TVNExcelModel& sheet = reading.book.sheets.at(0);
    QStringList column;
    for (int row = 0; row < sheet.rowCount(); ++row)
        column << sheet.asString(row, 0);
    EXPECT_EQ(column, (QStringList{"首行", "同行", "同行", "同行", "", "", "末行"}));
}

TEST_F(HostileWorkbook, EachHostileFileIsRefusedAtOnceNamingTheFileAndTheSheet)
{
    const QByteArray sheetPart = R"(<row r="1"><c r="A1"><v>1</v></c></row>)";
    const HostileFile cases[] = {
        // The library would size the results of the whole range before it reads them.
        {"数组公式过大.xlsx", xlsx(R"(<row r="3"><c r="A3"><f t="array" ref="A3:XFD1048576">1</f><v>6</v></c></row>)"),
         "工作簿数组公式过大.xlsx的工作表“清单”中的区域A3:XFD1048576超过了可读取的1048576个单元格"},
        {"共享公式过大.xlsx",
         xlsx(R"(<row r="1"><c r="A1"><f t="shared" ref="A1:XFD1048576" si="0">1</f><v>1</v></c></row>)"),
         "工作簿共享公式过大.xlsx的工作表“清单”中的区域A1:XFD1048576超过了可读取的1048576个单元格"},
        // Sizes marked as too large for the directory's fields, which the format detection would unpack first.
        {"标记过大.xlsx", claimingUnpackedSize(xlsx(sheetPart), 0xFFFFFFFF), "工作簿标记过大.xlsx解压后大于512 MB"},
        {"目录损坏.xlsx", xlsx(sheetPart).chopped(30), "工作簿目录损坏.xlsx已损坏或不完整"},
        {"列重复.ods", ods(odsRow(odsText("x", R"( table:number-columns-repeated="2147483647")"))),
         "工作簿列重复.ods的工作表“清单”中有一个单元格重复了16384次以上，超出了可导入的16384列"},
        // Past the last row, and past what the library can count, where the row's number turns negative.
        {"行重复.ods",
         ods(odsRow(odsText("首行")) + odsRow("<table:table-cell/>", R"( table:number-rows-repeated="2147483646")") +
             odsRow(odsText("末行"))),
         "工作簿行重复.ods的工作表“清单”第2147483648行有内容，超出了可导入的1048575行"},
        {"重复有内容.ods", ods(odsRow(odsText("x"), R"( table:number-rows-repeated="2147483647")")),
         "工作簿重复有内容.ods的工作表“清单”第1048576行有内容，超出了可导入的1048575行"},
        {"行数溢出.ods",
         ods(odsRow(odsText("首行")) + odsRow("<table:table-cell/>", R"( table:number-rows-repeated="2147483647")") +
             odsRow(odsText("末行"))),
         "工作簿行数溢出.ods的工作表“清单”第2147483648行有内容，超出了可导入的1048575行"},
    };
    expectEachRefusedQuickly(cases);
}

TEST_F(HostileWorkbook, EachBoundReadsOneUnderAndRefusesOneOver)
{
    const auto arrayOver = [](const char* range) {
        return xlsx(QByteArray(R"(<row r="1"><c r="A1"><f t="array" ref=")") + range + R"(">1</f><v>1</v></c></row>)");
    };
    const auto cellsInRows = [](int rows) {
        QByteArray out;
        for (int row = 1; row <= rows; ++row)
            out += QByteArray(R"(<row r=")") + QByteArray::number(row) + R"("><c r="XFD)" + QByteArray::number(row) +
                   R"("><v>1</v></c></row>)";
        return xlsx(out);
    };
    const QByteArray emptyCells = "<table:table-cell table:number-columns-repeated=\"%1\"/>";
    const auto valueAtColumn = [&](int before) {
        return ods(odsRow(QByteArray(emptyCells).replace("%1", QByteArray::number(before)) + odsText("x")));
    };
    const auto trailingRepeat = [&](int count) {
        return ods(odsRow(odsText("x") + QByteArray(emptyCells).replace("%1", QByteArray::number(count))));
    };
    const auto valueAtRow = [](int before) {
        return ods(odsRow(odsText("首行")) +
                   odsRow("<table:table-cell/>", " table:number-rows-repeated=\"" + QByteArray::number(before) + "\"") +
                   odsRow(odsText("末行")));
    };
    const auto nested = [](int depth) {
        // The sheet part is two levels deep where the extra elements start.
        return xlsx(R"(<row r="1"><c r="A1"><v>1</v></c></row>)",
                    QByteArray("<x>").repeated(depth - 1) + QByteArray("</x>").repeated(depth - 1));
    };
    const auto attributed = [](int count) {
        QByteArray attributes;
        for (int index = 1; index < count; ++index)
            attributes += " a" + QByteArray::number(index) + "=\"1\"";
        return xlsx(R"(<row r="1")" + attributes + R"(><c r="A1"><v>1</v></c></row>)");
    };
    const struct
    {
        const char* bound;
        QByteArray under, over;
        const char* says;
    } cases[] = {
        {"nesting", nested(256), nested(257), "的部件xl/worksheets/sheet1.xml嵌套超过了256层"},
        {"attributes", attributed(1000), attributed(1001),
         "的部件xl/worksheets/sheet1.xml中有一个元素带有1000个以上的属性"},
        {"range", arrayOver("A1:A1048576"), arrayOver("A1:Q61681"), "中的区域A1:Q61681超过了可读取的1048576个单元格"},
        // Every row reaches the last column, so that it keeps 16384 cells.
        {"cells", cellsInRows(305), cellsInRows(306), "单元格过多，超过了可导入的5000000个"},
        {"columns", valueAtColumn(16383), valueAtColumn(16384), "第16385列有内容，超出了可导入的16384列"},
        {"repeat", trailingRepeat(16384), trailingRepeat(16385), "中有一个单元格重复了16384次以上"},
        {"rows", valueAtRow(1048573), valueAtRow(1048574), "第1048576行有内容，超出了可导入的1048575行"},
    };
    for (const auto& edge : cases) {
        const Reading under =
            read(QString("%1.%2").arg(edge.bound, edge.under.contains("office:") ? "ods" : "xlsx"), edge.under);
        EXPECT_EQ(under.refusal, "") << edge.bound;
        const Reading over =
            read(QString("过%1.%2").arg(edge.bound, edge.over.contains("office:") ? "ods" : "xlsx"), edge.over);
        EXPECT_THAT(over.refusal, Mentions(edge.says)) << edge.bound;
        EXPECT_LT(over.milliseconds, kQuickly) << edge.bound;
    }
}

TEST_F(HostileWorkbook, AFileOrItsPartsPastTheirSizeAreRefusedBeforeAnythingIsUnpacked)
{
    const QByteArray sheetPart = R"(<row r="1"><c r="A1"><v>1</v></c></row>)";
    // The directory's sizes of all parts together, as the writer made them; the last part is the sheet's.
    const QByteArray archive = xlsx(sheetPart);
    quint64 others = 0;
    for (const auto& [name, content] : xlsxParts(sheetPart))
        others += name.endsWith("sheet1.xml") ? 0 : content.size();
    constexpr quint64 kMostUnpacked = quint64(512) << 20;
    const Reading over = read("解压过大.xlsx", claimingUnpackedSize(archive, quint32(kMostUnpacked - others + 1)));
    EXPECT_THAT(over.refusal, Mentions("工作簿解压过大.xlsx解压后大于512 MB"));
    EXPECT_LT(over.milliseconds, kQuickly);
    const Reading under = read("解压正好.xlsx", claimingUnpackedSize(archive, quint32(kMostUnpacked - others)));
    EXPECT_THAT(under.refusal, testing::Not(Mentions("解压后大于"))) << "the size alone is no reason to refuse";

    constexpr qint64 kMostBytes = qint64(256) << 20;
    QFile large(path("过大.xlsx"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(kMostBytes + 1));
    large.close();
    const Reading tooLarge = readFile(large.fileName());
    EXPECT_THAT(tooLarge.refusal, Mentions("工作簿过大.xlsx大于256 MB"));
    EXPECT_LT(tooLarge.milliseconds, kQuickly);
    ASSERT_TRUE(large.resize(kMostBytes));
    EXPECT_THAT(readFile(large.fileName()).refusal, Mentions("过大.xlsx不是Excel工作簿"))
        << "read, and found no workbook";
}

TEST_F(HostileWorkbook, DamagedBinaryWorkbooksAreReadOrRefusedNamingTheFile)
{
    // Seeded, so that a run that fails can be run again: bytes of the sample changed and the file cut short.
    const QByteArray sample = ::readFile(KPFBuildTree::workbookPath("控制价清单.xls"));
    std::mt19937 random(45);
    for (int round = 0; round < 150; ++round) {
        QByteArray damaged = sample;
        if (round % 3 == 0)
            damaged.truncate(int(random() % sample.size()));
        for (int flip = 0; flip < 1 + round % 8; ++flip)
            damaged[int(random() % damaged.size())] = char(random());
        const QString name = QString("损坏%1.xls").arg(round);
        const Reading reading = read(name, damaged);
        if (!reading.refusal.isEmpty()) {
            EXPECT_THAT(reading.refusal, Mentions(name)) << round;
        }
        EXPECT_LT(reading.milliseconds, kQuickly) << round;
    }
}

TEST_F(HostileWorkbook, ADamagedFileIsToldInTheUsersWordsWithWhatToDo)
{
    // The library says in English where its parser stopped; that is for the log.
    const Reading reading = read("坏标记.xlsx", xlsx(R"(<row r="1"><c r="A1"><v>1</v></row>)"));
    EXPECT_EQ(reading.refusal,
              "工作簿坏标记.xlsx已损坏或不完整，无法读取。请在表格软件中打开它，另存为新的工作簿后再导入。");
}
