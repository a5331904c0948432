/*
 * Runs the import of control prices from workbooks and checks the limiting rates it writes, the
 * rows it recognises and what it tells the user. WorkbookPrices offers two ways in: import goes
 * through the whole dialog with a file, and importSheet hands a sheet built in memory straight to
 * the frame. Other tests drive the frame themselves to look at single steps. In all of them the
 * frame must be initialized before it is given a sheet, and the prompt's answers must be queued
 * before the dialog opens.
 */
#include "Source/Import/ControlPrice/KPFDorvaImportExcelKZJ.h"
#include "Tests/Support/HandMadeWorkbooks.h"
#include "Tests/Support/TestProject.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QTabWidget>

namespace {

/// A unit project whose BQ items are those of the control-price workbook.
struct WorkbookPrices : TestProject
{
    WorkbookPrices() : TestProject(Options(NormDB::Building2018).with(ProductRole::Bidder))
    {
        // The items follow the rows of the workbook, with differences put in on purpose. The name
        // of dig has blanks that the import must forgive. The items wall and other share code,
        // name, unit and features, and differ in the quantity, 30 against 31, and in wall's
        // additional code.
        site = item("010101001001", 100, "平整场地", "m2", "1.土壤类别：三类土");
        dig = item("010101002001", 12.5, "挖 一般 土方", "m3", "1.挖土深度：2m以内\n2.弃土运距：1km");
        footing = item("010401001001", 8.2, "砖基础", "m3", "1.砖品种：页岩砖\n2.砂浆：M5水泥砂浆");
        wall = item("010401001002", 30, "砖墙", "m3", "1.厚度：240mm");
        wall.setAsString(pfnAddiCode, "WB");
        other = item("010401001002", 31, "砖墙", "m3", "1.厚度：240mm");
    }

    WLXRecord item(const QString& code, double quantity, const QString& name, const QString& unit,
                   const QString& features)
    {
        const WLXRecord made = add.bqItem(code, quantity, name, unit);
        made.setAsString(pfnSpec, features);
        return made;
    }

    /// Runs the control-price import on the workbook; what the user was told.
    QStringList import(const QString& file)
    {
        IKPFJobUIService ui(job);
        // A bare name is looked up among the test workbooks; an absolute path, as of a file
        // written to a temporary folder, is used as it is.
        prompt.willChooseFile(QFileInfo(file).isAbsolute() ? file : KPFBuildTree::workbookPath(file));
        // The lambda runs while the dialog is open. The title and the first tab are noted there,
        // before accept, for the test to check afterwards.
        prompt.willRun([&](QDialog& dialog) {
            auto* form = dialog.findChild<KPFDorvaImportExcelForm*>();
            title = form->windowTitle();
            page = form->findChild<QTabWidget*>()->tabText(0);
            form->accept();
        });
        KPFDorvaImportExcelForm::executeControlPrice(&job, &ui, nullptr);
        return prompt.takeMessages();
    }

    /// Imports a sheet of this name, with the header and the BQ rows given, as the form imports its ticked sheets;
    /// what the user was told.
    QStringList importSheet(const QString& name, const QList<QStringList>& rows)
    {
        TVNExcelModel sheet(name);
        // The last three columns and the last row of a sheet are not examined. The header
        // therefore has three columns after the quantity, and a closing row follows the given
        // ones; without it the last given row would be passed over.
        const QList<QStringList> all = QList<QStringList>{{"项目编码", "项目名称", "项目特征", "计量单位", "综合单价",
                                                           "工程量", "合价", "备注", "x"}} +
                                       rows + QList<QStringList>{{"合计"}};
        for (int row = 0; row < all.size(); ++row) {
            for (int col = 0; col < all[row].size(); ++col)
                sheet.setCell(row, col, {all[row][col], {}});
        }
        // The sheet is declared before the frame that points to it, so it outlives the frame. The
        // calls keep the form's order, and afterImportSheets runs when importSheet has succeeded.
        KPFDorvaImportExcelKZJFrame frame(&job, KPFImportCatalogType::ControlPrice, nullptr, nullptr);
        frame.initialize();
        frame.setSheet(&sheet);
        frame.beforeImportSheets();
        if (frame.importSheet())
            frame.afterImportSheets();
        return prompt.takeMessages();
    }

    double limit(const WLXRecord& record) const
    {
        // -1 stands for a rate that was never written; an empty price in a sheet writes 0, so the
        // two must stay apart.
        return record.isNull(pfnLimitingRate) ? -1 : record.asFloat(pfnLimitingRate);
    }

    WLXRecord site, dig, footing, wall, other;
    QString title, page;
};

} // namespace

TEST(ControlPriceWorkbook, WritesEachRowsPriceIntoItsBQItemsRoundedToTwoDecimals)
{
    // The same content in three formats must give the same result, each time in a fresh project,
    // so that prices of the format before can't hide a failure.
    for (const char* file : {"控制价清单.xlsx", "控制价清单.xls", "控制价清单.ods"}) {
        WorkbookPrices p;
        EXPECT_THAT(p.import(file), testing::ElementsAre("已为表中 4 行清单中的 4 行写入控制价。")) << file;
        EXPECT_EQ(p.title, "导入Excel控制价文件");
        EXPECT_EQ(p.page, "分部分项及措施项目");
        EXPECT_EQ(p.limit(p.site), 3.46) << file;
        EXPECT_EQ(p.limit(p.dig), 28.1) << "blanks in the name are forgiven in the second stage";
        EXPECT_EQ(p.limit(p.footing), 412.35);
        EXPECT_EQ(p.limit(p.wall), 455) << "WB goes to the additional code";
        EXPECT_EQ(p.limit(p.other), -1) << "another quantity";
        EXPECT_FALSE(p.prompt.isProgressOpen());
    }
}

TEST(ControlPriceWorkbook, RecognisesRowsByTheProvincesCodeShapes)
{
    WorkbookPrices p;
    const QStringList head{"项目编码", "项目名称", "项目特征", "计量单位", "综合单价", "工程量", "合价", "a", "b"};
    // The expected kind is the BQ row "清单行", the invalid row "无效行", or empty for a row that is
    // neither, such as a section title. A code like "ABC" counts as a BQ row when features stand
    // beside it, a blank inside a code rules it out, and a subtotal's name does so even beside a
    // good code.
    const struct
    {
        QStringList row;
        const char* kind;
    } cases[] = {
        {{"010101001001", "平整场地", "", "m2", "3", "1"}, "清单行"},
        {{"WB010101001001", "平整场地", "", "m2", "3", "1"}, "清单行"},
        {{"Y010101001001", "平整场地", "", "m2", "3", "1"}, "清单行"},
        {{"01B001", "补充项目", "", "m2", "3", "1"}, "清单行"},
        {{"X-1", "补充项目", "", "m2", "3", "1"}, "无效行"},
        {{"ABC", "补充项目", "", "m2", "3", "1"}, "无效行"},
        {{"ABC", "补充项目", "1.特征", "m2", "3", "1"}, "清单行"},
        {{"0101 01", "平整场地", "", "m2", "3", "1"}, "无效行"},
        {{"010101001001", "小计", "", "m2", "3", "1"}, "无效行"},
        {{"", "合  计", "", "", "", ""}, "无效行"},
        {{"", "土石方工程", "", "", "", ""}, ""},
    };
    for (const auto& tender : cases) {
        // The closing row keeps the tested row from being the last one, which would stay without a
        // kind.
        TVNExcelModel sheet(QList<QStringList>{head, tender.row, {"尾行"}}, {});
        KPFDorvaImportExcelKZJFrame frame(&p.job, KPFImportCatalogType::ControlPrice, nullptr, nullptr);
        frame.initialize();
        // Setting the sheet is enough to recognise its rows and columns; nothing has been imported
        // when the kinds are read below.
        frame.setSheet(&sheet);
        EXPECT_EQ(sheet.rowIdentity(1), tender.kind) << tender.row.join(QChar(0x2c)).toStdString();
        EXPECT_EQ(sheet.rowIdentity(0), "无效行");
        EXPECT_EQ(sheet.rowIdentity(2), "") << "the last row is not examined";
        EXPECT_EQ(sheet.colIdentity(5), "工程量");
        EXPECT_EQ(sheet.colIdentity(6), "") << "the last three columns are not examined";
    }
}

TEST(ControlPriceWorkbook, MatchesTheFirstOfEqualRowsAndForgivesOnlyBlanksAndLetterCaseOfNameAndFeatures)
{
    WorkbookPrices p;
    KPFDorvaImportExcelKZJFrame frame(&p.job, KPFImportCatalogType::ControlPrice, nullptr, nullptr);
    frame.initialize();
    // Each row tests one difference from its item. The second repeats the first at another price.
    // The third drops the blanks of the name, adds an apostrophe, writes M and KM in capitals and
    // has a blank for the line break. The fourth has M3 for m3, the fifth a lower-case wb, and the
    // sixth no price.
    TVNExcelModel sheet(
        QList<QStringList>{
            {"项目编码", "项目名称", "项目特征", "计量单位", "综合单价", "工程量", "x", "y", "z"},
            {"010101001001", "平整场地", "1.土壤类别：三类土", "m2", "3", "100"},
            {"010101001001", "平整场地", "1.土壤类别：三类土", "m2", "7", "100"},
            {"010101002001", "挖'一般土方", "1.挖土深度：2M以内 2.弃土运距：1KM", "m3", "28.555", "12.5"},
            {"010401001001", "砖基础", "1.砖品种：页岩砖\n2.砂浆：M5水泥砂浆", "M3", "412", "8.2"},
            {"wb010401001002", "砖墙", "1.厚度：240mm", "m3", "455", "30"},
            {"010401001002", "砖墙", "1.厚度：240mm", "m3", "", "31"},
            {"尾行"}},
        {});
    frame.setSheet(&sheet);
    ASSERT_TRUE(frame.importSheet());
    EXPECT_EQ(p.limit(p.site), 3) << "the first of two equal rows";
    // 28.555 is rounded to 28.56, which also shows that the price came from this sheet and not
    // from the workbook, where it gives 28.1.
    EXPECT_EQ(p.limit(p.dig), 28.56) << "blanks, apostrophes and letter case of name and features are forgiven";
    EXPECT_EQ(p.limit(p.footing), -1) << "the unit must be as written";
    EXPECT_EQ(p.limit(p.wall), -1) << "a lower-case prefix is not the additional code";
    EXPECT_EQ(p.limit(p.other), 0) << "an empty price writes 0";
}

TEST(ControlPriceWorkbook, ASheetWithoutAllSixColumnsIsRefused)
{
    WorkbookPrices p;
    KPFDorvaImportExcelKZJFrame frame(&p.job, KPFImportCatalogType::ControlPrice, nullptr, nullptr);
    frame.initialize();
    // Three spare columns at the end keep the five named ones within the examined part, so the
    // missing quantity is the sole reason for the refusal.
    TVNExcelModel noQuantity(
        QList<QStringList>{{"项目编码", "项目名称", "项目特征", "计量单位", "综合单价", "x", "y", "z"},
                           {"010101001001", "平整场地", "1.土壤类别：三类土", "m2", "3", "", "", ""},
                           {"尾行"}},
        {});
    frame.setSheet(&noQuantity);
    EXPECT_FALSE(frame.importSheet());
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("导入Excel控制价文件失败")));
}

TEST(ControlPriceWorkbook, ARowThatCannotBeReadTakesEveryPriceBackAndIsNamed)
{
    WorkbookPrices p;
    // The whole model is compared as well as the price, so that any other change left behind by
    // the failed import would show.
    const std::string before = snapshot(p.job.model());
    // The header is row 1 of the sheet, so the second of the given rows is named as row 3 in the
    // message.
    EXPECT_THAT(p.importSheet("控制价", {{"010101001001", "平整场地", "1.土壤类别：三类土", "m2", "3.333", "100"},
                                         {"010401001001", "砖基础", "", "m3", "9", "八"}}),
                testing::ElementsAre("导入Excel控制价文件失败：工作表“控制价”第3行的工程量“八”不是数字。"
                                     "没有导入任何控制价。"));
    EXPECT_EQ(p.limit(p.site), -1) << "the row before the failure is taken back";
    EXPECT_EQ(snapshot(p.job.model()), before);
}

TEST(ControlPriceWorkbook, SaysHowManyRowsFoundTheirItemsAndWhereTheOthersDiffer)
{
    WorkbookPrices p;
    // The item loses the "1." before its features, while the workbook keeps it. One of the four
    // rows then finds no item, and the others must still be written.
    p.site.setAsString(pfnSpec, "土壤类别：三类土");
    const QStringList told = p.import("控制价清单.xlsx");
    ASSERT_EQ(told.size(), 1);
    // The report has the count first, then a heading, then one line for each unmatched row with
    // its sheet, row, code, name and both differing values.
    EXPECT_THAT(told[0].split('\n'),
                testing::ElementsAre("已为表中 4 行清单中的 3 行写入控制价。", Mentions("没有找到"),
                                     "工作表“分部分项工程清单与计价表”第5行 010101001001 平整场地："
                                     "项目特征不同（表中“1.土壤类别：三类土”，工程中“土壤类别：三类土”）"));
    EXPECT_EQ(p.limit(p.site), -1) << "numbering of the features is not forgiven";
    EXPECT_EQ(p.limit(p.dig), 28.1);

    WorkbookPrices q;
    // When no row matches, the first line says that nothing was changed. The first row's code is
    // unknown to the project. The second row's code is known, and its quantity alone is reported:
    // the blank in its features, where the item has a line break, is not named as a difference.
    EXPECT_THAT(
        q.importSheet("控制价", {{"010101009009", "挖沟槽", "", "m3", "5", "12"},
                                 {"010401001001", "砖基础", "1.砖品种：页岩砖 2.砂浆：M5水泥砂浆", "m3", "9", "8"}}),
        testing::ElementsAre("表中 2 行清单都没有找到对应的清单项，控制价没有改动。\n"
                             "以下各行没有找到编码、名称、单位、项目特征和工程量都相同的清单项：\n"
                             "工作表“控制价”第2行 010101009009 挖沟槽：工程中没有这个编码的清单项\n"
                             "工作表“控制价”第3行 010401001001 砖基础：工程量不同（表中“8”，工程中“8.2”）"));
}

TEST(ControlPriceWorkbook, WithoutAUnitProjectThereIsNoPageAndACancelledChoiceShowsNothing)
{
    WorkbookPrices p;
    IKPFBidUIService ui(*p.bid);
    QString path, sheets;
    // The form is given the bid instead of a unit project, so init finds nothing to make a page
    // for.
    KPFDorvaImportExcelForm form(p.bid.get(), KPFImportCatalogType::ControlPrice, {}, &ui, nullptr, path, sheets,
                                 false);
    form.init();
    EXPECT_EQ(form.currentFrame(), nullptr);

    IKPFJobUIService jobUI(p.job);
    // An empty path is a cancelled choice. No dialog run is queued here, and the call has to
    // return false.
    p.prompt.willChooseFile({});
    EXPECT_FALSE(KPFDorvaImportExcelForm::executeControlPrice(&p.job, &jobUI, nullptr));

    KPFDorvaImportExcelForm bq(&p.job, KPFImportCatalogType::BQList, {}, &jobUI, nullptr, path, sheets, false);
    bq.init();
    EXPECT_EQ(bq.windowTitle(), "导入Excel") << "other catalogues keep the host's page";
    // typeid compares the exact type, so a frame derived from the host's would fail here.
    EXPECT_EQ(typeid(*bq.currentFrame()), typeid(KPFImportExcelFrame));
}

TEST(ControlPriceWorkbook, TheSubItemWorksOfABiddersFileOfferTheImport)
{
    WorkbookPrices p;
    // Both answers are queued first, because pressing the command goes through the file choice and
    // the dialog before it returns.
    p.prompt.willChooseFile(KPFBuildTree::workbookPath("控制价清单.xlsx"));
    p.prompt.willRun([](QDialog& dialog) { dialog.findChild<KPFDorvaImportExcelForm*>()->accept(); });
    p.window();
    p.press("导入Excel控制价文件");
    EXPECT_EQ(p.limit(p.site), 3.46);
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("写入控制价")));
    EXPECT_EQ(p.job.operationLog().back().text, "导入控制价(Excel)");
}

TEST(ControlPriceWorkbook, TheMeasuresOfferTheSameImportIntoTheSubItemWorks)
{
    WorkbookPrices p;
    // The measure has the same code, name, unit, quantity and features as site. If the import
    // searched the measures too, it could get the price as well.
    const WLXRecord measure = p.add.measure("010101001001", 100, "平整场地", "m2");
    measure.setAsString(pfnSpec, "1.土壤类别：三类土");
    p.prompt.willChooseFile(KPFBuildTree::workbookPath("控制价清单.xlsx"));
    p.prompt.willRun([](QDialog& dialog) { dialog.findChild<KPFDorvaImportExcelForm*>()->accept(); });
    // The measures' grid is opened first, so that the command pressed is the one offered there.
    p.grid(KPFJobFrameURLUtils::measureGridFrameURL());
    p.press("导入Excel控制价文件");
    EXPECT_EQ(p.limit(p.site), 3.46);
    EXPECT_EQ(p.limit(measure), -1);
    EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("写入控制价")));
    EXPECT_EQ(p.job.operationLog().back().text, "导入控制价(Excel)");
}

TEST(ControlPriceWorkbook, EmptyRowsBetweenTheRowsCostNothing)
{
    const auto row = [](std::initializer_list<const char*> values) {
        QByteArray cells;
        for (const char* value : values)
            cells += QByteArray(R"(<table:table-cell office:value-type="string"><text:p>)") + value +
                     "</text:p></table:table-cell>";
        return "<table:table-row>" + cells + "</table:table-row>";
    };
    // The column order differs from the other sheets, with a serial number in front and the
    // quantity before the price, so the columns must be found by their titles. Of the ten, the
    // last three are not examined, which still leaves the price in.
    const QByteArray rows =
        row({"序号", "项目编码", "项目名称", "项目特征", "计量单位", "工程量", "综合单价", "合价", "暂估价", "备注"}) +
        row({"1", "010101001001", "平整场地", "1.土壤类别：三类土", "m2", "100", "3.46", "346"}) +
        R"(<table:table-row table:number-rows-repeated="1000000"><table:table-cell/></table:table-row>)" +
        row({"", "", "合计", "", "", "", "", "346"});
    QTemporaryDir folder;
    const QString path = HandMade::write(folder.filePath("空行.ods"), HandMade::zip(HandMade::odsParts(rows)));
    WorkbookPrices p;
    QElapsedTimer timer;
    // Started after the project is built and the file is written, so that the second allowed
    // covers the import and its dialog.
    timer.start();
    EXPECT_THAT(p.import(path), testing::ElementsAre("已为表中 1 行清单中的 1 行写入控制价。"));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(p.limit(p.site), 3.46);
}
