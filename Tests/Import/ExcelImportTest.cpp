/*
 * Sends whole workbooks of bill items through the import dialog and checks either the items that
 * arrive or the message and the untouched project. The ExcelImport fixture plays the user:
 * import() queues the file choice, opens the file, accepts the dialog and hands back the messages,
 * and items() flattens the result into comparable lines. Sample workbooks cover the formats and
 * common writers, while workbooks put together from raw XML in a temporary folder cover extreme or
 * unusual markup. One test bypasses the dialog and gives a sheet to the frame, to reach errors in
 * single cells.
 */
#include "Host/Base/KPFFiles.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Screens/Import/KPFImportExcelForm.h"
#include "Tests/Support/HandMadeWorkbooks.h"
#include "Tests/Support/TestProject.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

/// An empty unit project, and the user at the import dialog.
struct ExcelImport : TestProject
{
    ExcelImport() : TestProject(Options(NormDB::Building2018)) {}

    /// Opens the workbook, one of the samples or a path, in the dialog and presses OK; what the user was told.
    QStringList import(const QString& file)
    {
        IKPFJobUIService ui(job);
        QString path, sheets;
        KPFImportExcelForm form(&job, KPFImportCatalogType::BQList, {}, &ui, nullptr, path, sheets, false);
        form.init();
        // The answer has to be queued first, because on_Excel_Clicked asks for the file during the
        // call. A bare name is looked up among the sample workbooks, an absolute path is used as
        // it is.
        prompt.willChooseFile(QFileInfo(file).isAbsolute() ? file : KPFBuildTree::workbookPath(file));
        // When the file cannot be opened there is nothing to accept; the messages alone tell the
        // outcome, and analysisSheets keeps its earlier value.
        if (form.on_Excel_Clicked()) {
            const QListWidget* sheets = form.findChild<QListWidget*>();
            analysisSheets.clear();
            for (int index = 0; index < sheets->count(); ++index) {
                // A tool tip serves here as the mark of a unit price analysis sheet; sheets
                // without one are passed over.
                if (!sheets->item(index)->toolTip().isEmpty())
                    analysisSheets << sheets->item(index)->text();
            }
            form.accept();
        }
        // Reading the messages also removes them, so a second import on the same fixture reports
        // just its own.
        return prompt.takeMessages();
    }

    QStringList analysisSheets;

    QStringList items() const
    {
        // One line per item in the form title|code|name|unit|quantity. The quantity goes through
        // arg as a number, so 100.0 reads "100" and 12.5 stays "12.5".
        QStringList result;
        for (const WLXRecord& item : table(ptnFBFXBQItem).records())
            result << QString("%1|%2|%3|%4|%5")
                          .arg(item.masterRecord(pfnBQItemTitleID).asString(pfnDescription), item.asString(pfnCode),
                               item.asString(pfnDescription), item.asString(pfnUnit))
                          .arg(item.asFloat(pfnQuantity));
        return result;
    }
};

} // namespace

TEST(ExcelImport, ABQWorkbookComesInWithItsTitlesAndQuantities)
{
    ExcelImport p;
    // History must be on before the import, or the undo below would have no step to take back.
    p.bid->keepHistory();
    EXPECT_THAT(p.import("控制价清单.xlsx"), testing::IsEmpty());
    EXPECT_THAT(p.items(), testing::ElementsAre(
                               "土石方工程|010101001001|平整场地|m2|100", "土石方工程|010101002001|挖一般土方|m3|12.5",
                               "砌筑工程|010401001001|砖基础|m3|8.2", "砌筑工程|WB010401001002|砖墙|m3|30"));
    EXPECT_EQ(p.analysisSheets, QStringList{"E.2 分部分项工程量清单综合单价分析表"});
    EXPECT_EQ(p.table(ptnFBFXBQItem)[1].asString(pfnSpec), "1.挖土深度：2m以内\n2.弃土运距：1km");
    p.bid->history().undo();
    EXPECT_EQ(p.table(ptnFBFXBQItem).recordCount(), 0) << "one step";
}

TEST(ExcelImport, EachFormatImportsToTheSameProject)
{
    ExcelImport xlsx;
    // The xlsx result is the yardstick. The test above pins its content; without that, two empty
    // imports would also compare equal here.
    xlsx.import("控制价清单.xlsx");
    for (const char* other : {"控制价清单.xls", "控制价清单.ods"}) {
        ExcelImport p;
        EXPECT_THAT(p.import(other), testing::IsEmpty());
        EXPECT_EQ(p.items(), xlsx.items()) << other;
    }
}

TEST(ExcelImport, AWorkbookThatCannotBeReadIsNamedAndChangesNothing)
{
    // The names beginning with 半个 and 手工 are written to the temporary folder below; the others are
    // samples. A1:XFD1048576 spans 16384 columns by 1048576 rows, over 17 thousand million cells
    // claimed by a single cell's markup.
    const struct
    {
        const char* file;
        const char* says;
    } cases[] = {
        {"空文件.xlsx", "空文件.xlsx是空文件"},
        {"不是工作簿.xlsx", "不是工作簿.xlsx不是Excel工作簿"},
        {"不完整.xlsx", "不完整.xlsx已损坏或不完整"},
        {"已加密.xlsx", "已加密.xlsx已加密"},
        {"满表.xlsx", "满表.xlsx的工作表“满表”第1048576行有内容"},
        {"半个.xls", "半个.xls已损坏或不完整"},
        {"半个.ods", "半个.ods已损坏或不完整"},
        {"手工数组.xlsx", "手工数组.xlsx的工作表“清单”中的区域A1:XFD1048576超过了可读取的1048576个单元格"},
        {"手工列.ods", "手工列.ods的工作表“清单”中有一个单元格重复了16384次以上"},
    };
    // The older and the open formats are read by other libraries: half of each file is cut off.
    QTemporaryDir folder;
    for (const char* format : {"xls", "ods"}) {
        const QByteArray whole = readFile(KPFBuildTree::workbookPath(QString("控制价清单.") + format));
        // The first half keeps the leading signature, so the file still looks like its format but
        // ends too early. For ods, which is a zip, the directory at the end of the file is lost as
        // well.
        writeFile(folder.filePath(QString("半个.") + format), whole.left(whole.size() / 2));
    }
    // Files made to keep a reader busy.
    HandMade::write(folder.filePath("手工数组.xlsx"),
                    HandMade::zip(HandMade::xlsxParts(
                        R"(<row r="1"><c r="A1"><f t="array" ref="A1:XFD1048576">1</f><v>1</v></c></row>)")));
    // 2147483647 is the largest signed 32-bit number, asked of one cell element. The count has to
    // be refused before the cells are made, since expanding them first would use up time and
    // memory.
    HandMade::write(folder.filePath("手工列.ods"),
                    HandMade::zip(HandMade::odsParts(R"(<table:table-row><table:table-cell office:value-type="string" )"
                                                     R"(table:number-columns-repeated="2147483647"><text:p>x</text:p>)"
                                                     R"(</table:table-cell></table:table-row>)")));
    for (const auto& refused : cases) {
        ExcelImport p;
        // An item of the project's own gives the snapshot something to lose; in an empty project a
        // wiped table would go unnoticed.
        p.add.bqItem("010101001001", 10, "平整场地", "m2");
        const std::string before = snapshot(p.job.model());
        const QString file =
            QFile::exists(folder.filePath(refused.file)) ? folder.filePath(refused.file) : refused.file;
        EXPECT_THAT(p.import(file), testing::ElementsAre(Mentions(refused.says))) << refused.file;
        EXPECT_EQ(snapshot(p.job.model()), before) << refused.file;
    }
}

TEST(ExcelImport, ABadFileOrQuantityIsNamedAndChangesNothing)
{
    ExcelImport p;
    EXPECT_THAT(p.import("不完整.xlsx"), testing::ElementsAre(Mentions("不完整.xlsx已损坏或不完整")));

    // The second row is good and the third is not. The message counts rows from 1 with the header
    // included, so index 2 is named 第3行, and the good row must not stay behind either.
    TVNExcelModel sheet(QList<QStringList>{{"项目编码", "项目名称", "计量单位", "工程量"},
                                           {"010101001001", "平整场地", "m2", "10"},
                                           {"010101002001", "挖土", "m3", "十二"}},
                        {});
    KPFImportExcelFrame frame(&p.job, KPFImportCatalogType::BQList, nullptr, nullptr);
    frame.initialize();
    frame.setSheet(&sheet);
    EXPECT_FALSE(runShowingErrors([&] { frame.importSheet(); }));
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("第3行的工程量“十二”不是数字")));
    EXPECT_EQ(p.table(ptnFBFXBQItem).recordCount(), 0);

    // With the marks gone no row is known as an item. importSheet then returns false with a
    // message of its own and raises no error, so it needs no wrapper here.
    frame.clearMarks();
    EXPECT_FALSE(frame.importSheet());
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(c_sNotRecognizeRecord));
}

TEST(ExcelImport, WorkbooksOfEachCommonWriterComeIn)
{
    // Absolute and relative part names, inline and shared strings, texts of several runs.
    for (const char* file : {"清单_openpyxl.xlsx", "清单_xlsxwriter.xlsx", "清单_Excel.xlsx"}) {
        ExcelImport p;
        EXPECT_THAT(p.import(file), testing::IsEmpty()) << file;
        // ASSERT rather than EXPECT, because the check after it reads the second item by index.
        ASSERT_THAT(p.items(), testing::ElementsAre("土石方工程|010101001001|平整场地|m2|100",
                                                    "土石方工程|010101002001|挖一般土方|m3|12.5"))
            << file;
        EXPECT_EQ(p.table(ptnFBFXBQItem)[1].asString(pfnSpec), "1.挖土深度：2m以内\n2.弃土运距：1km") << file;
    }
}

TEST(ExcelImport, EmptyRowsBetweenItemsCostNothing)
{
    const auto text = [](const char* value) {
        return QByteArray(R"(<table:table-cell office:value-type="string"><text:p>)") + value +
               "</text:p></table:table-cell>";
    };
    const auto row = [&](std::initializer_list<const char*> values) {
        QByteArray cells;
        for (const char* value : values)
            cells += text(value);
        return "<table:table-row>" + cells + "</table:table-row>";
    };
    // A million blank rows stand in one element. The last item thus lies in row 1 + 1 + 1000000 +
    // 1 = 1000003, still inside the 1048576 that a sheet may have.
    const QByteArray rows =
        row({"项目编码", "项目名称", "计量单位", "工程量"}) + row({"010101001001", "平整场地", "m2", "10"}) +
        R"(<table:table-row table:number-rows-repeated="1000000"><table:table-cell/></table:table-row>)" +
        row({"010101002001", "挖一般土方", "m3", "12.5"});
    QTemporaryDir folder;
    const QString path = HandMade::write(folder.filePath("空行.ods"), HandMade::zip(HandMade::odsParts(rows)));
    ExcelImport p;
    QElapsedTimer timer;
    // The clock starts once the file and the project exist, so the second allowed below covers the
    // dialog, the reading and the import.
    timer.start();
    EXPECT_THAT(p.import(path), testing::IsEmpty());
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_THAT(p.items(), testing::ElementsAre(Mentions("|010101001001|平整场地|m2|10"),
                                                Mentions("|010101002001|挖一般土方|m3|12.5")));
}

TEST(ExcelImport, TextsOfSeveralRunsKeptInTheirCellsComeInBesideSharedOnesNamedAbsolutely)
{
    // Splits a cell's text over two runs, the second in bold. A reader that took just the first
    // would see 项目 where the heading is 项目编码.
    const auto cell = [](const char* at, const char* first, const char* second) {
        return QByteArray(R"(<c r=")") + at + R"(" t="inlineStr"><is><r><t>)" + first +
               "</t></r><r><rPr><b/></rPr><t>" + second + "</t></r></is></c>";
    };
    const QByteArray rows = R"(<row r="1">)" + cell("A1", "项目", "编码") + cell("B1", "项目", "名称") +
                            cell("C1", "计量", "单位") + cell("D1", "工程", "量") + R"(</row><row r="2">)" +
                            cell("A2", "010101", "001001") + cell("B2", "平整", "场地") +
                            R"(<c r="C2" t="s"><v>0</v></c><c r="D2"><v>10</v></c></row>)";
    HandMade::Parts parts = HandMade::xlsxParts(rows);
    // The part holds a single string at index 0, which is the m2 that C2 refers to with t="s" and
    // the value 0.
    parts.emplace_back("xl/sharedStrings.xml",
                       R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.)"
                       R"(openxmlformats.org/spreadsheetml/2006/main"><si><t>m2</t></si></sst>)");
    // Relative targets become absolute ones. The second pattern cannot touch what the first has
    // rewritten, since those targets now begin with a slash. The shared strings also need a
    // relationship of their own, by which a reader finds the part.
    for (auto& [name, content] : parts) {
        content.replace(R"(Target="xl/)", R"(Target="/xl/)")
            .replace(R"(Target="worksheets/)", R"(Target="/xl/worksheets/)");
        if (name == "xl/_rels/workbook.xml.rels")
            content.replace("</Relationships>", R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/)"
                                                R"(officeDocument/2006/relationships/sharedStrings" )"
                                                R"(Target="/xl/sharedStrings.xml"/></Relationships>)");
    }
    QTemporaryDir folder;
    ExcelImport p;
    EXPECT_THAT(p.import(HandMade::write(folder.filePath("富文本.xlsx"), HandMade::zip(parts))), testing::IsEmpty());
    EXPECT_THAT(p.items(), testing::ElementsAre(Mentions("|010101001001|平整场地|m2|10")));
}
