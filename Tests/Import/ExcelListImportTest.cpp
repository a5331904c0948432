/*
 * Covers the import of measures, day work and material lists, from the dialog down to a single
 * page. ListImport plays the user at the dialog with import(), or gives cells straight to a
 * KPFImportExcelFrame with importCells(); rowsOf() turns the filled tables into lines to compare.
 * A page goes through a fixed order: initialize, setSheet, which recognises rows and columns, then
 * optional marks or a choice of table, then importSheet. The last tests put hooks of their own
 * into the job's lists, to see which wordings the dialog takes and in what order the import
 * reports its steps.
 */
#include "Host/Features/Excel/KPFImportExcelListController.h"
#include "Host/Screens/Import/KPFImportExcelForm.h"
#include "Tests/Support/TestProject.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>

namespace {

constexpr char kWorkbook[] = "措施与计日工.xlsx";

/// A unit project, and the user at the import dialog of one list.
struct ListImport : TestProject
{
    explicit ListImport(Options options = Options(NormDB::Building2018)) : TestProject(std::move(options)) {}

    /// Opens the workbook in the dialog of the catalogue and presses OK; what the user was told.
    QStringList import(KPFImportCatalogType type, const QString& file = kWorkbook)
    {
        IKPFJobUIService ui(job);
        QString path, sheets;
        KPFImportExcelForm form(&job, type, {}, &ui, nullptr, path, sheets, false);
        form.init();
        // Read before a file is chosen, so the caption is known even when no workbook can be
        // opened.
        caption = form.findChild<QTabWidget*>()->tabText(0);
        prompt.willChooseFile(KPFBuildTree::workbookPath(file));
        if (form.on_Excel_Clicked()) {
            const QListWidget* list = form.findChild<QListWidget*>();
            // Cleared once a workbook is open; after a failed opening the ticks of the previous
            // import are still here.
            ticked.clear();
            for (int index = 0; index < list->count(); ++index) {
                if (list->item(index)->checkState() == Qt::Checked)
                    ticked << list->item(index)->text();
            }
            // An error raised while accepting becomes a message for the user, so a refused sheet
            // shows up in the returned list instead of ending the test.
            runShowingErrors([&] { form.accept(); });
        }
        return prompt.takeMessages();
    }

    /// A sheet of cells straight into a page of the catalogue.
    bool importCells(KPFImportCatalogType type, const QList<QStringList>& cells)
    {
        // The frame keeps working on this sheet by pointer. Declared first, the sheet is destroyed
        // after the frame.
        TVNExcelModel sheet(cells, {});
        KPFImportExcelFrame frame(&job, type, nullptr, nullptr);
        frame.initialize();
        frame.setSheet(&sheet);
        // The result tells whether the import ran without raising an error. The lambda drops
        // importSheet's own return value, so tests that need it call the frame themselves.
        return runShowingErrors([&] { frame.importSheet(); });
    }

    QString caption;
    QStringList ticked;
};

// Values are compared as text, which lets an empty field show: a row without a price reads
// "ZG-1|12|||1", with nothing between the bars.
QStringList rowsOf(const WLXTable& table, const QStringList& fields)
{
    QStringList result;
    for (const WLXRecord& record : table.records()) {
        QStringList values;
        for (const QString& field : fields)
            values << record.asString(field);
        result << values.join('|');
    }
    return result;
}

} // namespace

TEST(ExcelListImport, AMeasuresSheetComesInUnderItsParentsInOneStep)
{
    ListImport p;
    // J1-1 on 100 m2 gives works of 256, the base of the sheet's safety measure.
    p.add.bqItem("010101001001", 100, "平整场地");
    p.add.normItem("J1-1");
    // History starts once the item and its norm are in place, so the step undone below is the
    // import and not this preparation.
    p.bid->keepHistory();
    // The count marks where the imported rows begin; whatever the project already holds comes
    // before it and is left out of the comparison.
    const int before = p.table(ptnCSXMMeasureItem).recordCount();
    EXPECT_THAT(p.import(KPFImportCatalogType::Measures), testing::IsEmpty());
    EXPECT_EQ(p.caption, "措施项目");
    EXPECT_EQ(p.ticked, QStringList{"措施项目"}) << "the sheet named after the page";
    const WLXTable items = p.table(ptnCSXMMeasureItem);
    QStringList imported;
    for (int index = before; index < items.recordCount(); ++index) {
        const WLXRecord item = items[index];
        // A title at the top has no parent, and its line therefore begins with an empty field.
        const WLXRecord parent = item.masterRecord(pfnPID);
        imported << QString("%1|%2|%3|%4|%5")
                        .arg(parent ? parent.asString(pfnDescription) : QString(), item.asString(pfnCode),
                             item.asString(pfnDescription), item.asString(pfnUnit))
                        .arg(item.asFloat(pfnQuantity));
    }
    EXPECT_THAT(imported, testing::ElementsAre("||单价措施项目||0", "单价措施项目|011701001001|综合脚手架|m2|320",
                                               "单价措施项目|011702001001|基础模板|m2|45.6", "||总价措施项目||0",
                                               "总价措施项目|011707001001|安全文明施工|项|1"));
    EXPECT_EQ(items[items.recordCount() - 1].asString(pfnRemark), "按费率计");
    EXPECT_EQ(items[items.recordCount() - 1].asFloat(pfnAmount), 8.96) << "3.5 % of the project's own works";
    // The scaffold is the second imported row, after its title. Its 320 m2 become 3.2 in the norm
    // item, whose unit is 100 m2.
    const WLXRecord scaffold = items[before + 1];
    EXPECT_EQ(p.table(ptnCSXMNormItem).locate(pfnMeasureItemID, scaffold.id()).asFloat(pfnQuantity), 3.2);
    p.bid->history().undo();
    EXPECT_EQ(p.table(ptnCSXMMeasureItem).recordCount(), before) << "one step";

    // A quantity may be a formula, which the province takes in the unit's multiple.
    EXPECT_TRUE(p.importCells(KPFImportCatalogType::Measures, {{"项目编码", "项目名称", "计量单位", "工程量"},
                                                               {"011701001001", "脚手架", "100m2", "(2.5)*0"}}));
    // The table handle was taken before the undo and still shows the current rows, the last being
    // the new measure. Its unit 100m2 turns the 2.5 into 2.5 × 100 = 250.
    EXPECT_EQ(items[items.recordCount() - 1].expression(pfnQuantityExpr), "(250)*0");
}

TEST(ExcelListImport, AnUnmappedBaseIsToldWithTheSheetItStandsIn)
{
    ListImport p;
    // This model is made with a name and filled cell by cell, because the message has to cite the
    // sheet by that name.
    TVNExcelModel sheet("总价措施");
    const QList<QStringList> cells{{"项目编码", "项目名称", "计量单位", "工程量", "计算基础", "费率(%)", "合价"},
                                   {"", "总价措施项目", "", "", "", "", ""},
                                   {"011707005001", "已完工程保护", "项", "", "人工费+建安工程费", "1", "66.6"}};
    for (int row = 0; row < cells.size(); ++row) {
        for (int col = 0; col < cells[row].size(); ++col)
            sheet.setCell(row, col, {cells[row][col], {}});
    }
    KPFImportExcelFrame frame(&p.job, KPFImportCatalogType::Measures, nullptr, nullptr);
    frame.initialize();
    frame.setSheet(&sheet);
    // A base that cannot be mapped is reported but does not refuse the sheet: the import succeeds
    // and leaves one message.
    ASSERT_TRUE(runShowingErrors([&] { frame.importSheet(); }));
    // One word of the sum is the province's, the other is not: the whole base stays unpriced.
    EXPECT_THAT(p.prompt.takeMessages(),
                testing::ElementsAre(testing::AllOf(Mentions("工作表“总价措施”"),
                                                    Mentions("第3行“已完工程保护”的计算基础“人工费+建安工程费”"))));
    // The sheet's 66.6 stands. Pricing the known half, 1 % of the labour, would give a figure that
    // looks valid but lacks the rest of the base.
    EXPECT_EQ(p.table(ptnCSXMMeasureItem).locate(pfnCode, "011707005001").asFloat(pfnAmount), 66.6);
}

TEST(ExcelListImport, MeasuresComeInWithTheirNormItemsFormulasAndAmounts)
{
    ListImport p;
    // Works of 256 (J1-1 on 100 m2), of which 203 are labour and nothing is machines.
    p.add.bqItem("010101001001", 100, "平整场地");
    p.add.normItem("J1-1");
    // The sheet's own amounts, 1750 and 99, are far from what the bases give, so the checks below
    // can tell a computed price from a copied one. The norm rows have no reference to a measure;
    // they belong to the one above them.
    ASSERT_TRUE(p.importCells(KPFImportCatalogType::Measures,
                              {{"项目编码", "项目名称", "计量单位", "工程量", "计算基础", "费率(%)", "合价"},
                               {"", "单价措施项目", "", "", "", "", ""},
                               {"011701001001", "综合脚手架", "m2", "320", "", "", ""},
                               {"J7-2", "定额名称不论", "100m2", "3.2", "", "", ""},
                               {"B9-9", "自编子目", "项", "", "", "", ""},
                               {"", "总价措施项目", "", "", "", "", ""},
                               {"011707001001", "安全文明施工", "项", "", "分部分项工程费", "3.5", "1750"},
                               {"011707002001", "夜间施工", "项", "", "", "", "420.5"},
                               {"011707003001", "冬雨季施工", "项", "", "定额人工费 + 定额机械费", "2", "99"},
                               {"011707005001", "已完工程保护", "项", "", "建安工程费", "1", "66.6"}}));
    // A base in words that the project has no code for keeps the sheet's amount, and the user is told where.
    EXPECT_THAT(p.prompt.takeMessages(),
                testing::ElementsAre(testing::AllOf(Mentions("第10行“已完工程保护”的计算基础“建安工程费”"),
                                                    Mentions("保留了表中的金额"))));
    const WLXTable items = p.table(ptnCSXMMeasureItem);
    // Codes are looked up instead of positions, since title rows and the project's own measures
    // share this table.
    const WLXRecord scaffold = items.locate(pfnCode, "011701001001");
    const WLXRecord unitPriced = scaffold.masterRecord(pfnPID);
    EXPECT_EQ(unitPriced.asInteger(pfnEstiStyle), int(MeasureEstiStyle::ByBQItems)) << "priced by its items";
    EXPECT_EQ(scaffold.asInteger(pfnEstiStyle), int(MeasureEstiStyle::ByNormItems));

    // Both norm rows must hang on the scaffold, in the order of the sheet, as the checks by index
    // rely on it.
    const WLXRecordList norms = p.table(ptnCSXMNormItem).locateAll(pfnMeasureItemID, scaffold.id());
    ASSERT_EQ(norms.count(), 2);
    EXPECT_EQ(norms[0].asString(pfnCode), "J7-2");
    EXPECT_NE(norms[0].asString(pfnDescription), "定额名称不论") << "a known norm comes from the library";
    EXPECT_NEAR(norms[0].asFloat(pfnLaborRate), 1330, 0.005) << "9.5 days at 140";
    EXPECT_EQ(norms[0].asFloat(pfnQuantity), 3.2) << "counted in the norm's unit";
    // The expression holds the measure's 320 m2 while the quantity is 320 / 100 = 3.2, so the two
    // fields differ by the multiple of the norm's unit.
    EXPECT_EQ(norms[0].expression(pfnQuantityExpr), "320");
    EXPECT_EQ(QStringList({norms[1].asString(pfnCode), norms[1].asString(pfnDescription), norms[1].asString(pfnUnit),
                           norms[1].asString(pfnQuantity)}),
              QStringList({"B9-9", "自编子目", "项", "320"}))
        << "an unknown norm stays as written and takes the measure's quantity";

    // A base in the province's words is priced from the project's own cost codes: 3.5 % of the works' 256 and 2 %
    // of their 203 of labour and machines; one that the project cannot work out leaves the sheet's amount standing.
    const WLXRecord safety = items.locate(pfnCode, "011707001001");
    // This measure has neither base nor rate, so there is nothing to compute and the 420.5 of the
    // sheet is its price.
    const WLXRecord night = items.locate(pfnCode, "011707002001");
    EXPECT_EQ(safety.asInteger(pfnEstiStyle), int(MeasureEstiStyle::Formula));
    // The formula row keeps both readings of the base: the sheet's words in the remark and the
    // project's cost codes in the expression that is calculated.
    const WLXRecord formula = p.table(ptnCSXMFormulaEstiItem).locate(pfnMeasureItemID, safety.id());
    EXPECT_EQ(formula.asString(pfnBaseAmountRemark), "分部分项工程费");
    EXPECT_EQ(formula.expression(pfnBaseAmount), "分部分项合计");
    EXPECT_EQ(safety.asFloat(pfnAmount), 8.96);
    const WLXRecord winter = items.locate(pfnCode, "011707003001");
    EXPECT_EQ(p.table(ptnCSXMFormulaEstiItem).locate(pfnMeasureItemID, winter.id()).expression(pfnBaseAmount),
              "分部分项定额人工费+分部分项定额机械费");
    // 2 % of 203 is 4.06; the sheet's 99 is not used. The machine part of the sum adds nothing
    // here because these works have no machines.
    EXPECT_EQ(winter.asFloat(pfnAmount), 4.06);
    EXPECT_EQ(night.asFloat(pfnAmount), 420.5);
    EXPECT_EQ(items.locate(pfnCode, "011707005001").asFloat(pfnAmount), 66.6);
    // The title adds up its four measures, computed and copied amounts alike: 8.96 + 420.5 + 4.06
    // + 66.6 = 500.12.
    EXPECT_EQ(safety.masterRecord(pfnPID).asFloat(pfnAmount), 8.96 + 420.5 + 4.06 + 66.6);

    // Norms below a measure that the sheet also gives a base price it alone, so that it is not counted twice.
    ASSERT_TRUE(p.importCells(KPFImportCatalogType::Measures,
                              {{"项目编码", "项目名称", "计量单位", "工程量", "计算基础", "费率(%)", "合价"},
                               {"011707004001", "二次搬运", "项", "", "分部分项工程费", "2", "300"},
                               {"J7-2", "综合脚手架", "100m2", "1", "", "", ""}}));
    const WLXRecord carriage = items.locate(pfnCode, "011707004001");
    // The norm row below decides the way of pricing although the sheet gives a base and a rate,
    // and for that reason no formula row may exist.
    EXPECT_EQ(carriage.asInteger(pfnEstiStyle), int(MeasureEstiStyle::ByNormItems));
    EXPECT_FALSE(p.table(ptnCSXMFormulaEstiItem).locate(pfnMeasureItemID, carriage.id()));
    const WLXRecord carried = p.table(ptnCSXMNormItem).locate(pfnMeasureItemID, carriage.id());
    // By hand the price is 1330 + 483.80 + 46.80 = 1860.60 for labour and materials, plus 26 % of
    // 1330 = 345.80, together 2206.40.
    ASSERT_TRUE(carried);
    // Labour 1330, tubes and wire 118 × 4.1 + 9 × 5.2, and 15 % and 11 % of the labour.
    EXPECT_NEAR(carried.asFloat(pfnAmount), 2206.40, 0.005);
    // The norm item is the whole price: neither the sheet's 300 nor 2 % of the works' 256, which
    // is 5.12, is added.
    EXPECT_EQ(carriage.asFloat(pfnAmount), carried.asFloat(pfnAmount));
}

TEST(ExcelListImport, ImportedMeasuresFollowTheProjectsOwnInTheGrid)
{
    // Measures under no title, as in the samples, and measures under the second of two titles.
    for (const bool titled : {false, true}) {
        SCOPED_TRACE(titled);
        ListImport p;
        const WLXTable titles = p.table(ptnCSXMMeasureItemTitle);
        p.add.measure("JC-01", 1, "夜间施工增加费", "项");
        p.add.measure("JC-02", 1, "二次搬运费", "项");
        // The project's measures all go under the second title. If the import simply took the
        // first one, its rows would stand above them in the grid, and the checks on the row order
        // would fail.
        if (titled) {
            titles.appendNew({{pfnDescription, "单价措施"}});
            const WLXRecord second = titles.appendNew({{pfnDescription, "总价措施"}});
            for (const WLXRecord& item : p.table(ptnCSXMMeasureItem).records())
                item.setValue(pfnMeasureItemTitleID, second.id());
        }
        // Counted after the test's own titles are made, so a title added by the import would show
        // as a difference.
        const int titleCount = titles.recordCount();
        EXPECT_THAT(p.import(KPFImportCatalogType::Measures), testing::IsEmpty());
        EXPECT_EQ(titles.recordCount(), titleCount) << "no title of its own";
        // The order is checked in the grid and not in the table: rows appended last in the table
        // could still be shown elsewhere if their title were another.
        const KPFGridDriver grid = p.grid(KPFJobFrameURLUtils::measureGridFrameURL());
        const int last = grid.row("二次搬运费");
        EXPECT_GT(grid.row("单价措施项目"), last);
        EXPECT_GT(grid.row("安全文明施工"), last);
        // Besides standing lower, an imported measure must share the title of the project's last
        // one.
        EXPECT_EQ(grid.record(grid.row("安全文明施工")).masterRecord(pfnMeasureItemTitleID),
                  grid.record(last).masterRecord(pfnMeasureItemTitleID));
    }
}

TEST(ExcelListImport, DayWorkTakesItsKindFromTheTitleAbove)
{
    ListImport p;
    EXPECT_THAT(p.import(KPFImportCatalogType::DayWork), testing::IsEmpty());
    EXPECT_EQ(p.ticked, QStringList{"计日工"});
    // The second field is the kind taken from the section heading: 1 for the labour row, 2 for the
    // material and 3 for the machine. Amounts are quantity times rate, as in 20 × 120 = 2400 and
    // 2.5 × 520 = 1300.
    EXPECT_THAT(
        rowsOf(p.table(ptnDayWork), {pfnDescription, pfnDayWorkTypeID, pfnUnit, pfnQuantity, pfnRate, pfnAmount}),
        testing::ElementsAre("普工|1|工日|20|120|2400", "水泥|2|t|2.5|520|1300", "挖掘机|3|台班|1|1150.5|1150.5"));

    // The province's day-work sheet heads its numbers 编码; its recognition takes them for sequence numbers.
    EXPECT_TRUE(p.importCells(KPFImportCatalogType::DayWork, {{"计 日 工 表"},
                                                              {"编码", "项目名称", "单位", "暂定数量", "综合单价"},
                                                              {"一", "人工"},
                                                              {"1-1", "技工", "工日", "4", "160"}}));
    // The rows of the first import are still in the table, hence Contains. The number 1-1 has to
    // arrive as the code although its column was recognised as one of sequence numbers.
    EXPECT_THAT(rowsOf(p.table(ptnDayWork), {pfnCode, pfnDescription, pfnQuantity}), testing::Contains("1-1|技工|4"));
}

TEST(ExcelListImport, OwnerSuppliedMaterialsComeInWithTheProvincesColumnsAndCleanedFigures)
{
    ListImport p;
    EXPECT_THAT(p.import(KPFImportCatalogType::MaterialList), testing::IsEmpty());
    EXPECT_EQ(p.ticked, QStringList{"甲供材料"});
    EXPECT_THAT(
        rowsOf(p.table(ptnOSMRes), {pfnCode, pfnDescription, pfnSpec, pfnUnit, pfnOSMQuantity, pfnOSMMarketRate}),
        testing::ElementsAre("JG001|钢筋|HRB400 Φ12|t|1234|4100", "JG002|商品混凝土|C30|m3|86.5|455"));
}

TEST(ExcelListImport, AMaterialListFillsTheListThatTheUserChooses)
{
    ListImport p;
    TVNExcelModel sheet(
        QList<QStringList>{{"材料编码", "材料名称", "单位", "数量", "单价"}, {"ZG-9", "石材", "m2", "12", "260"}}, {});
    // One frame serves both rounds. Choosing another table changes where the rows go, without the
    // sheet being set or recognised again.
    KPFImportExcelFrame frame(&p.job, KPFImportCatalogType::MaterialList, nullptr, nullptr);
    frame.initialize();
    frame.setSheet(&sheet);
    for (const char* table : {ptnProvisionalResource, ptnMaterialForEvaluation}) {
        frame.setMaterialTable(table);
        // The return value is checked directly, so a sheet in which nothing was recognised would
        // fail here too.
        EXPECT_TRUE(frame.importSheet()) << table;
        EXPECT_THAT(rowsOf(p.table(table), {pfnCode, pfnDescription, pfnQuantity, pfnRate}),
                    testing::Contains("ZG-9|石材|12|260"))
            << table;
    }
    // The owner-supplied list was not chosen in either round and must stay empty.
    EXPECT_EQ(p.table(ptnOSMRes).recordCount(), 0);
}

TEST(ExcelListImport, AWorkbookOfSeveralListsFillsEachFromItsSheetInOneStep)
{
    ListImport p;
    p.bid->keepHistory();
    EXPECT_THAT(p.import(KPFImportCatalogType::MaterialList, "材料表.xlsx"), testing::IsEmpty());
    // The three sheets are ticked together, and the checks that follow show that each sheet's name
    // leads it to a table of its own.
    EXPECT_EQ(p.ticked, QStringList({"发包人提供材料", "暂估价材料", "评标材料"}));
    EXPECT_THAT(rowsOf(p.table(ptnOSMRes), {pfnCode, pfnDescription, pfnOSMQuantity, pfnOSMMarketRate}),
                testing::ElementsAre("JG001|钢筋|12|4100"));
    EXPECT_THAT(rowsOf(p.table(ptnProvisionalResource), {pfnCode, pfnDescription, pfnQuantity, pfnRate}),
                testing::ElementsAre("ZG001|石材|85|260"));
    EXPECT_THAT(rowsOf(p.table(ptnMaterialForEvaluation), {pfnCode, pfnDescription, pfnQuantity, pfnRate}),
                testing::ElementsAre("PB001|防水卷材|420|38.5"));
    // One undo must empty the three tables; with a step for each list, two of them would still be
    // filled.
    p.bid->history().undo();
    for (const char* table : {ptnOSMRes, ptnProvisionalResource, ptnMaterialForEvaluation})
        EXPECT_EQ(p.table(table).recordCount(), 0) << table;

    // A list that is refused takes the lists before it back with it, so that pressing OK again imports them once.
    EXPECT_THAT(p.import(KPFImportCatalogType::MaterialList, "材料表_文字.xlsx"),
                testing::ElementsAre(Mentions("工作表“评标材料”第3行")));
    // The undo had already emptied these tables, so a row found here could come only from the
    // refused workbook.
    for (const char* table : {ptnOSMRes, ptnProvisionalResource, ptnMaterialForEvaluation})
        EXPECT_EQ(p.table(table).recordCount(), 0) << table;
}

TEST(ExcelListImport, AFigureThatIsTextIsNamedAndChangesNothing)
{
    // Without the province's cleaning, as in a project priced by norms, the host refuses the sheet.
    ListImport p(Options(NormDB::Building2018).with(PricingMode::Norm));
    // In the measures case a good row comes before the bad one, so a row-by-row import would leave
    // it behind. The quantity 1，234 with its wide comma would be cleaned to 1234 in a BQ-priced
    // project; here it is refused like any other text.
    const struct
    {
        KPFImportCatalogType type;
        QList<QStringList> cells;
        const char* table;
    } cases[] = {
        {KPFImportCatalogType::Measures,
         {{"项目编码", "项目名称", "计量单位", "工程量"},
          {"011701001001", "脚手架", "m2", "10"},
          {"011702001001", "模板", "m2", "若干"}},
         ptnCSXMMeasureItem},
        {KPFImportCatalogType::DayWork,
         {{"编号", "项目名称", "单位", "暂定数量", "综合单价"}, {"1", "普工", "工日", "5", "面议"}},
         ptnDayWork},
        {KPFImportCatalogType::MaterialList,
         {{"材料编码", "材料名称", "单位", "数量", "单价"}, {"C1", "钢筋", "t", "1，234", "4100"}},
         ptnOSMRes},
    };
    for (const auto& c : cases) {
        // The project is shared by the cases, and a table may hold rows from the start, so the
        // check is for no change and not for an empty table.
        const int before = p.table(c.table).recordCount();
        EXPECT_FALSE(p.importCells(c.type, c.cells)) << c.table;
        EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("不是数字，没有导入任何内容"))) << c.table;
        EXPECT_EQ(p.table(c.table).recordCount(), before) << c.table;
    }
}

TEST(ExcelListImport, TheHostAsksTheProvinceAtEachPage)
{
    ListImport p06(Options(NormDB::Building2006));
    // The menu of row kinds is there after initialize, before any sheet is set, because it depends
    // on the page and the province alone.
    const auto rowKinds = [&](TestProject& p, KPFImportCatalogType type) {
        KPFImportExcelFrame frame(&p.job, type, nullptr, nullptr);
        frame.initialize();
        return frame.rowKindMenu();
    };
    EXPECT_EQ(rowKinds(p06, KPFImportCatalogType::BQList), QStringList({kExcelBQRow, kExcelTitleRow, kExcelNoneRow}))
        << "a BQ page offers no measure rows";
    EXPECT_EQ(rowKinds(p06, KPFImportCatalogType::Measures),
              QStringList({kExcelMeasureTitleRow, kExcelMeasureRow, kExcelNormRow, kExcelNoneRow}));

    // The measures at the end of a BQ sheet, which the host marks as such, come into the sub-item works as a division
    // and its BQ items.
    TVNExcelModel sheet(QList<QStringList>{{"项目编码", "项目名称", "计量单位", "工程量"},
                                           {"", "土石方工程", "", ""},
                                           {"010101001001", "平整场地", "m2", "10"},
                                           {"", "单价措施项目", "", ""},
                                           {"011701001001", "综合脚手架", "m2", "320"}},
                        {});
    KPFImportExcelFrame frame(&p06.job, KPFImportCatalogType::BQList, nullptr, nullptr);
    frame.initialize();
    frame.setSheet(&sheet);
    // The new kinds are already in place after setSheet: relabelling is part of recognition, and
    // importSheet then finds an ordinary title with a BQ item under it.
    EXPECT_EQ(sheet.rowIdentity(3), QString(kExcelTopTitleRow));
    EXPECT_EQ(sheet.rowIdentity(4), QString(kExcelBQRow));
    EXPECT_TRUE(frame.importSheet());
    const WLXRecord scaffold = p06.table(ptnFBFXBQItem).locate(pfnCode, "011701001001");
    // The measure hangs on the division made from its own title row and not on 土石方工程, the title
    // before it.
    EXPECT_EQ(scaffold.masterRecord(pfnBQItemTitleID).asString(pfnDescription), "单价措施项目");

    // In the 2006 series day work is offered as odd jobs too, and a sheet so named is found.
    p06.import(KPFImportCatalogType::DayWork);
    EXPECT_EQ(p06.caption, "零星工作/计日工");
    IKPFJobUIService ui(p06.job);
    QString path, sheets;
    KPFImportExcelForm form(&p06.job, KPFImportCatalogType::DayWork, {}, &ui, nullptr, path, sheets, false);
    // The page's own keyword comes first and the province's is added to it, so sheets named either
    // way are found. The form answers without init having been called.
    EXPECT_EQ(form.matchKeywords(), QStringList({"计日工", "零星工作"}));

    // The owner's material number goes by the 2006 caption.
    EXPECT_TRUE(p06.importCells(KPFImportCatalogType::MaterialList,
                                {{"甲方材料号", "材料名称", "单位", "数量"}, {"JG9", "砂", "m3", "3"}}));
    EXPECT_THAT(rowsOf(p06.table(ptnOSMRes), {pfnCode, pfnDescription}), testing::Contains("JG9|砂"));
}

namespace {

/// A region that words the dialog its own way, shows two rows, offers one materials table and ticks the day work.
class Settings : public IKPFImportSettingPlugin
{
public:
    void customizeFileFilter(QString& filter) override { filter = "工作簿 (*.xlsx)"; }
    // Left empty on purpose of the interface: the text comes in by reference, so doing nothing
    // keeps the wording it already has.
    void customizeDayWorkText(QString&) override {}
    void customizeMeasuresText(QString& text) override { text = "措施"; }
    void customizeMaterialListText(QString& text) override { text = "材料清单"; }
    void customizeMaterialTargets(QStringList& tables) override
    {
        // The first name matches no table, to show that the dialog leaves out a target it cannot
        // fill.
        tables = QStringList{"没有这张表", ptnProvisionalResource};
    }
    void customizeSheetHelp(QString& text) override { text = "勾选工作表"; }
    void removeMeasureEntries(int, QStringList&) override {}
    void customizeMarkHint(int kind, QString& text) override { text = QString("标记%1").arg(kind); }
    // Appends where the other texts are replaced, so the test can see that the hook receives the
    // finished sentence.
    void customizeOperationDescription(int, QString& text) override { text += "（材料）"; }
    void customizeShownRows(int, int& rows) override { rows = 2; }
    // Names a sheet that does not belong to the material page, so the ticks can be traced to this
    // hook and not to the matching of sheet names.
    void customizeCheckedSheets(int, QStringList& sheets) override { sheets = QStringList{"计日工"}; }
};

QStringList labelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

TEST(ExcelListImport, TheDialogSaysShowsAndTicksWhatTheSettingsGive)
{
    ListImport p;
    Settings settings;
    p.job.plugin<IKPFImportExcelServicePlugin>().hooks<IKPFImportSettingPlugin>().push_back(&settings);

    IKPFJobUIService ui(p.job);
    QString path, sheets;
    KPFImportExcelForm form(&p.job, KPFImportCatalogType::MaterialList, {}, &ui, nullptr, path, sheets, false);
    form.init();
    EXPECT_EQ(form.pageCaption(), "材料清单");
    // A superset is enough, as the dialog has other labels too. The second text shows the replaced
    // caption 材料清单 used inside the host's sentence, followed by the suffix from the hook.
    EXPECT_THAT(labelTexts(form),
                testing::IsSupersetOf<QStringList>({"勾选工作表", "导入的内容将追加在材料清单的末尾。（材料）",
                                                    QString("标记%1").arg(int(KPFImportCatalogType::MaterialList))}));
    const QComboBox* targets = form.findChild<QComboBox*>();
    ASSERT_EQ(targets->count(), 1) << "a table that no list fills is not offered";
    EXPECT_EQ(targets->itemText(0), "暂估材料");
    // With a single table on offer the controller must already point to it, without the user
    // touching the combo box.
    EXPECT_EQ(qobject_cast<KPFImportExcelListController*>(form.currentFrame()->controller())->materialTable(),
              QString(ptnProvisionalResource));

    p.prompt.willChooseFile(KPFBuildTree::workbookPath(kWorkbook));
    ASSERT_TRUE(form.on_Excel_Clicked());
    // The filter can be checked only now, because it is passed on when the dialog asks for a file.
    EXPECT_EQ(p.prompt.fileFilters.value(0), "工作簿 (*.xlsx)");
    const QListWidget* list = form.findChild<QListWidget*>();
    for (int index = 0; index < list->count(); ++index)
        EXPECT_EQ(list->item(index)->checkState() == Qt::Checked, list->item(index)->text() == "计日工")
            << list->item(index)->text().toStdString();
    // The hook's 2 limits the rows of the table widget on the page.
    EXPECT_EQ(form.currentFrame()->findChild<QTableWidget*>()->rowCount(), 2);

    KPFImportExcelForm measures(&p.job, KPFImportCatalogType::Measures, {}, &ui, nullptr, path, sheets, false);
    EXPECT_EQ(measures.pageCaption(), "措施");
}

namespace {

/// Writes down each step of the import that the host tells, once for a run of the same step.
class StepRecorder : public IKPFImportProcessPlugin
{
public:
    QStringList steps;

    void beforeRecognize(TVNExcelModel*) override { note("beforeRecognize"); }
    void afterRecognize(TVNExcelModel*) override { note("afterRecognize"); }
    void beforeConvert(TVNExcelModel*) override { note("beforeConvert"); }
    void afterConvert(WLXModel) override { note("afterConvert"); }
    void beforeImportSheet(WLXModel) override { note("beforeImportSheet"); }
    void beforeImportRecord(WLXRecord) override { note("beforeImportRecord"); }
    void afterImportRecord(WLXRecord, WLXRecord target) override { note("afterImportRecord " + target.table().name()); }
    void beforeImportTitle(WLXRecord) override { note("beforeImportTitle"); }
    void afterImportTitle(WLXRecord, WLXRecord) override { note("afterImportTitle"); }
    void afterImportSheet(WLXModel) override { note("afterImportSheet"); }
    void beginImport(int kind, KPFExcelRowKinds*, const QString& sheet, int rows) override
    {
        note(QString("beginImport %1 %2 %3").arg(kind).arg(sheet).arg(rows));
    }
    void endImport() override { note("endImport"); }
    void relabelMeasureRow(int, const TVNExcelModel*) override { note("relabelMeasureRow"); }
    void beforeMarkColumn(int col, const QString& caption) override
    {
        note(QString("beforeMarkColumn %1 %2").arg(col).arg(caption));
    }
    void afterMarkColumn(int, const QString&) override { note("afterMarkColumn"); }
    void beforeMarkRow(int row, const QString& kind) override
    {
        note(QString("beforeMarkRow %1 %2").arg(row).arg(kind));
    }
    void afterMarkRow(int, const QString&) override { note("afterMarkRow"); }
    void afterClearMarks(TVNExcelModel*) override { note("afterClearMarks"); }
    void afterImportTable(WLXTable target) override { note("afterImportTable " + target.name()); }
    void afterImport(bool imported) override { note(QString("afterImport %1").arg(imported)); }

private:
    void note(const QString& step)
    {
        // Drops a step just when it equals the one before it. Two rows relabelled in a row count
        // once, while the same step after another one, or with other arguments in its text, is
        // written again.
        if (steps.isEmpty() || steps.back() != step)
            steps << step;
    }
};

} // namespace

TEST(ExcelListImport, ThePagesTellEachStepOfTheImport)
{
    ListImport p;
    StepRecorder recorder;
    // Held by reference, so that adding and removing the recorder works on the job's own list and
    // not on a copy.
    auto& hooks = p.job.plugin<IKPFImportExcelServicePlugin>().hooks<IKPFImportProcessPlugin>();
    hooks.push_back(&recorder);
    TVNExcelModel sheet(QList<QStringList>{{"编号", "项目名称", "单位", "暂定数量"}, {"1", "普工", "工日", "2"}}, {});
    KPFImportExcelFrame frame(&p.job, KPFImportCatalogType::DayWork, nullptr, nullptr);
    frame.initialize();
    frame.setSheet(&sheet);
    // Column 0 was recognised by its heading 编号; marking it by hand as 备注 sends its value to the
    // remark, which the last check reads.
    frame.markColumn(0, "备注");
    frame.markRow(1, kExcelDayWorkRow);
    EXPECT_TRUE(frame.importSheet());
    frame.clearMarks();
    // The recorder is a local declared after the project and is destroyed before it, so its
    // pointer is taken out of the list first.
    hooks.erase(std::find(hooks.begin(), hooks.end(), &recorder));
    // In "beginImport 3  2" the 3 is the kind of page, the gap is the empty name of the sheet and
    // the 2 its rows. beginImport and endImport enclose the relabelling during recognition and not
    // the writing of records, which follows the conversion much later. The closing step comes from
    // clearMarks.
    EXPECT_THAT(recorder.steps,
                testing::ElementsAre("beforeRecognize", "beginImport 3  2", "relabelMeasureRow", "endImport",
                                     "afterRecognize", "beforeMarkColumn 0 备注", "afterMarkColumn",
                                     "beforeMarkRow 1 计日工行", "afterMarkRow", "beforeConvert", "afterConvert",
                                     "beforeImportSheet", "beforeImportRecord", "afterImportRecord DayWork",
                                     "afterImportTable DayWork", "afterImportSheet", "afterImport 1",
                                     "afterClearMarks"));
    const WLXTable dayWork = p.table(ptnDayWork);
    EXPECT_EQ(dayWork[dayWork.recordCount() - 1].asString(pfnRemark), "1") << "the column marked again";
}

TEST(ExcelListImport, AProvisionalListTakesItsPricesWithoutTaxAsTheSeriesSays)
{
    // Where the region takes the sheet's prices itself, a price with tax that the sheet leaves out follows from the
    // one without and the ratio (88.5 / 0.885), and a ratio that is no figure stays as the row had it. Elsewhere the
    // sheet's figures stand as they are, and a ratio in words refuses the sheet.
    const QList<QStringList> sheet{{"材料编码", "材料名称", "单位", "数量", "单价", "不含税单价", "除税系数"},
                                   {"ZG-1", "石材", "m2", "12", "", "88.5", "0.885"},
                                   {"ZG-2", "面砖", "m2", "30", "52.456", "46.018", "无"}};
    // Of the four, the refused ones expect an empty table, so the good row ZG-1 must not stay when
    // ZG-2 is refused. In the accepted VAT case 88.5 / 0.885 = 100, 52.456 becomes 52.46, 46.018
    // becomes 46.02, and the ratio 无 leaves the 1 that the row already had.
    const struct
    {
        Options options;
        bool keepsPreTaxPrices;
        bool imported;
        QStringList rows;
    } cases[] = {
        {Options(NormDB::Building2006).with(TaxMethod::GeneralVat),
         true,
         true,
         {"ZG-1|12|100|88.5|0.885", "ZG-2|30|52.46|46.02|1"}},
        {Options(NormDB::Building2018).with(TaxMethod::GeneralVat), true, false, {}},
        // A 2006 project that does not keep the sheet's prices without tax leaves them to the host's own reading.
        {Options(NormDB::Building2006).with(TaxMethod::GeneralVat), false, false, {}},
        // Without value-added tax the older series take only the price, to the cent, and no figure without tax.
        {Options(NormDB::Building2006).with(TaxMethod::BusinessTax), true, true, {"ZG-1|12|||1", "ZG-2|30|52.46||1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imported);
        ListImport p(c.options);
        // Set before the frame exists, so the option is in force for the whole of the page's work.
        p.job.option().setAsBoolean("KeepsPreTaxPrices", c.keepsPreTaxPrices);
        // A new model for each case, because recognition writes its row kinds into the model and
        // the next project must start from plain cells.
        TVNExcelModel cells(sheet, {});
        KPFImportExcelFrame frame(&p.job, KPFImportCatalogType::MaterialList, nullptr, nullptr);
        frame.initialize();
        frame.setSheet(&cells);
        // The table is chosen after the sheet is set and before the import, in the order in which
        // a user would do it.
        frame.setMaterialTable(ptnProvisionalResource);
        EXPECT_EQ(runShowingErrors([&] { frame.importSheet(); }), c.imported);
        if (!c.imported) {
            // Row 3 is ZG-2, with the header counted as row 1; the word 无 in its ratio column is
            // what stops the sheet.
            EXPECT_THAT(p.prompt.takeMessages(), testing::ElementsAre(Mentions("第3行的“无”不是数字")));
        }
        EXPECT_EQ(
            rowsOf(p.table(ptnProvisionalResource), {pfnCode, pfnQuantity, pfnRate, pfnMarketPreTaxRate, pfnTaxRatio}),
            c.rows);
    }
}
