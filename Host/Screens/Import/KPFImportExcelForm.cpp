/*
 * Imports sheets of a workbook into a project after the user has checked how their columns and
 * rows were recognised. The form reads the workbook, lists its sheets and hands the selected one
 * to the current page. The page has its controller recognise the sheet, draws the marks and takes
 * corrections through menus on the headers. The marks are kept in the sheet model itself, which
 * the page, the controller and the import share. A page must be initialised before it is given a
 * sheet. On acceptance the ticked sheets pass through that same page one after another.
 */
#include "Host/Screens/Import/KPFImportExcelForm.h"

#include "Host/Features/Excel/KPFImportExcelListController.h"

#include "Host/Base/KPFException.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Project/KPFHistory.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// In pixels; refresh fits the columns to their text first and then cuts them to this.
constexpr int kWidestColumn = 240;

/// Asks the settings of the import of a unit project; outside one nothing is asked.
template<class... Parameters, class... Arguments>
void askSettings(IKPFService* service, void (IKPFImportSettingPlugin::*setting)(Parameters...),
                 Arguments&&... arguments)
{
    // Variables are forwarded as references, so that a hook can rewrite the caller's default in
    // place. Callers therefore set the default first and use it after the call; without a job
    // service the default stands.
    if (auto* job = dynamic_cast<IKPFJobService*>(service))
        job->plugin<IKPFImportExcelServicePlugin>().call(setting, std::forward<Arguments>(arguments)...);
}

} // namespace

KPFImportExcelFrame::KPFImportExcelFrame(IKPFService* service, KPFImportCatalogType type, IZKRUIService* uiService,
                                         QWidget* parent, void* /*reserved*/, void* /*options*/)
    : m_service(service), m_type(type)
{
    setParent(parent);
    Q_UNUSED(uiService)
}

KPFImportExcelFrame::~KPFImportExcelFrame() = default;

// Builds the widgets and the controller, which the constructor leaves out. The hints, row limit
// and list of tables are put to the settings before the widgets that depend on them are made.
void KPFImportExcelFrame::initialize()
{
    auto* layout = qobject_cast<QBoxLayout*>(this->layout());
    if (!layout)
        layout = new QVBoxLayout(this);
    QString hint = "点击列头可重新指定该列的内容，点击行头可重新指定该行的类型。";
    askSettings(m_service, &IKPFImportSettingPlugin::customizeMarkHint, int(m_type), hint);
    m_hint = new QLabel(hint);
    askSettings(m_service, &IKPFImportSettingPlugin::customizeShownRows, int(m_type), m_shownRows);
    layout->addWidget(m_hint);
    auto* buttons = new QHBoxLayout;
    auto* again = new QPushButton("重新识别");
    connect(again, &QPushButton::clicked, this, &KPFImportExcelFrame::recognize);
    buttons->addWidget(again);
    if (isNeedClearAction()) {
        m_clear = new QPushButton("清除标记");
        connect(m_clear, &QPushButton::clicked, this, &KPFImportExcelFrame::clearMarks);
        buttons->addWidget(m_clear);
    }
    if (m_type == KPFImportCatalogType::MaterialList) {
        buttons->addWidget(new QLabel("导入到："));
        m_lists = new QComboBox;
        QStringList tables;
        for (const KPFExcelMaterialList& list : kExcelMaterialLists)
            tables << list.table;
        askSettings(m_service, &IKPFImportSettingPlugin::customizeMaterialTargets, tables);
        for (const QString& table : std::as_const(tables)) {
            // A table that excelMaterialList does not know is left out, so a hook can shorten or
            // reorder the choice but cannot add an unknown list.
            if (const KPFExcelMaterialList* list = excelMaterialList(table))
                m_lists->addItem(list->caption, list->table);
        }
        // Connected only after the box is filled: the first item added becomes the current one and
        // would otherwise signal before the controller exists.
        connect(m_lists, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this](int index) { setMaterialTable(m_lists->itemData(index).toString()); });
        buttons->addWidget(m_lists);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    m_grid = new QTableWidget;
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &KPFImportExcelFrame::chooseColumnMark);
    connect(m_grid->verticalHeader(), &QHeaderView::sectionClicked, this, &KPFImportExcelFrame::chooseRowMark);
    layout->addWidget(m_grid);
    m_controller = createImportExcelController();
    // Filling the box reached no handler, so the controller is given the first list directly.
    if (m_lists && m_lists->count() > 0)
        setMaterialTable(m_lists->currentData().toString());
}

KPFImportExcelController* KPFImportExcelFrame::createImportExcelController()
{
    // Only the list controller has a material table. setSheet and setMaterialTable test for it
    // with a cast and skip their list handling for the other types.
    if (m_type == KPFImportCatalogType::Measures || m_type == KPFImportCatalogType::DayWork ||
        m_type == KPFImportCatalogType::MaterialList)
        return new KPFImportExcelListController(m_service, m_type, &IKPFPrompt::current(), this, this, this);
    return new KPFImportExcelController(m_service, m_type, &IKPFPrompt::current(), this, this, this);
}

QStringList KPFImportExcelFrame::getFieldNames()
{
    return {pfnCode, pfnDescription, pfnSpec, pfnUnit, pfnQuantity};
}

void KPFImportExcelFrame::setSheet(TVNExcelModel* sheet)
{
    m_sheet = sheet;
    // A workbook may hold several material lists, a sheet each: a sheet goes into the list that its name names, or
    // the one chosen, until the user chooses another for it.
    auto* lists = qobject_cast<KPFImportExcelListController*>(m_controller);
    if (lists && sheet && m_lists) {
        // The list is sought in three places: the one remembered for this sheet, then the one its
        // name points to if the box offers it, then the one in use. The answer is remembered, so a
        // sheet keeps its list when the user moves to another sheet and back.
        QString table = m_sheetTables.value(sheet);
        if (table.isEmpty()) {
            const KPFExcelMaterialList* named = excelMaterialListOfSheet(sheet->getSheetName());
            table = named && m_lists->findData(named->table) >= 0 ? named->table : lists->materialTable();
        }
        m_sheetTables.insert(sheet, table);
        if (table != lists->materialTable()) {
            lists->setMaterialTable(table);
            // The controller has the list already and recognition follows below, so the box only
            // has to show it.
            const QSignalBlocker quiet(m_lists);
            m_lists->setCurrentIndex(m_lists->findData(table));
            // Existing menus were made for the previous list and are made again. If there are none
            // yet, the step below makes them.
            if (!lists->colMenus().isEmpty())
                lists->prepareColumnMenus(sheet, true);
        }
    }
    if (m_controller && m_controller->colMenus().isEmpty())
        m_controller->prepareColumnMenus(sheet);
    recognize();
}

void KPFImportExcelFrame::setMaterialTable(const QString& table)
{
    auto* lists = qobject_cast<KPFImportExcelListController*>(m_controller);
    if (!lists || lists->materialTable() == table)
        return;
    lists->setMaterialTable(table);
    // Remembered for this sheet, so that setSheet prefers it to the sheet's name. Before any sheet
    // is set, the table only becomes the list in use, which later sheets fall back on.
    if (m_sheet)
        m_sheetTables.insert(m_sheet, table);
    // Moving the box signals back into this method. The controller must hold the table by then, so
    // that the comparison above ends the second call at once.
    if (m_lists)
        m_lists->setCurrentIndex(m_lists->findData(table));
    if (!lists->colMenus().isEmpty())
        lists->prepareColumnMenus(m_sheet, true);
    recognize();
}

void KPFImportExcelFrame::recognize()
{
    // Choosing a list before a workbook is read, as execute does, ends here without harm to the
    // grid.
    if (!m_sheet || !m_controller)
        return;
    m_controller->recognize(*m_sheet);
    refresh();
}

// Runs the step on each process hook of the unit project, in the order the plugin lists them;
// without a job service nobody is told.
void KPFImportExcelFrame::tellProcess(const std::function<void(IKPFImportProcessPlugin&)>& step) const
{
    if (auto* job = dynamic_cast<IKPFJobService*>(m_service)) {
        for (IKPFImportProcessPlugin* hook :
             job->plugin<IKPFImportExcelServicePlugin>().hooks<IKPFImportProcessPlugin>())
            step(*hook);
    }
}

// Wraps one mark by the user in its hooks. Columns that lose the caption on the way go through
// markColumnOnly, so the hooks hear of the chosen column alone. The grid is redrawn last, to show
// what the hooks changed as well.
void KPFImportExcelFrame::markColumn(int col, const QString& caption)
{
    if (!m_sheet)
        return;
    tellProcess([&](IKPFImportProcessPlugin& hook) { hook.beforeMarkColumn(col, caption); });
    markColumnOnly(col, caption);
    tellProcess([&](IKPFImportProcessPlugin& hook) { hook.afterMarkColumn(col, caption); });
    refresh();
}

// Changes the marks without hooks or redrawing, and calls itself to free a caption. If column 2
// holds a caption that column 5 is to get, matchCol gives 2, the call with an empty caption clears
// column 2, matchCol then finds no other column, and column 5 takes the caption.
void KPFImportExcelFrame::markColumnOnly(int col, const QString& caption)
{
    if (caption.isEmpty()) {
        // The rules are cleared as a whole and put back except for this column's. The copy is
        // needed because the clearing empties the very rules that the loop reads.
        TVNExcelModel marked(*m_sheet);
        m_sheet->clearColRules();
        for (int index = 0; index < marked.colRuleCount(); ++index) {
            const TVNColRule& rule = marked.colRule(index);
            if (rule.matchCol != col)
                m_sheet->addColIdentity(rule.matchCol, rule.identity, rule.matchRow);
        }
    } else {
        // A field comes from one column: the column that had it gives it up.
        for (int other = m_sheet->matchCol(caption); other >= 0 && other != col; other = m_sheet->matchCol(caption))
            markColumnOnly(other, {});
        m_sheet->addColIdentity(col, caption);
    }
}

void KPFImportExcelFrame::markRow(int row, const QString& kind)
{
    if (!m_sheet)
        return;
    tellProcess([&](IKPFImportProcessPlugin& hook) { hook.beforeMarkRow(row, kind); });
    // Unlike a field, a kind may belong to many rows, so no other row gives up its mark.
    m_sheet->addRowIdentity(row, kind);
    tellProcess([&](IKPFImportProcessPlugin& hook) { hook.afterMarkRow(row, kind); });
    refresh();
}

// Leaves the sheet without marks: recognition does not run again until the user asks for it, or
// the sheet or its list is set anew.
void KPFImportExcelFrame::clearMarks()
{
    if (!m_sheet)
        return;
    m_sheet->clearColRules();
    m_sheet->clearRowIdentities();
    tellProcess([&](IKPFImportProcessPlugin& hook) { hook.afterClearMarks(m_sheet); });
    refresh();
}

// Imports the current sheet with the marks it has now. False also stands for a missing sheet or
// controller, and the form's accept stops at it.
bool KPFImportExcelFrame::importSheet()
{
    if (!m_sheet || !m_controller)
        return false;
    KPFImportFromExcelTableController table(*m_sheet, m_controller->colMenus());
    return m_controller->executeImport(&table, false);
}

QStringList KPFImportExcelFrame::rowKindMenu() const
{
    QStringList kinds;
    if (!m_controller)
        return kinds;
    m_controller->rowTypeNames({}, kinds);
    // A region takes out the kinds that its projects cannot take on this page.
    askSettings(m_service, &IKPFImportSettingPlugin::removeMeasureEntries, int(m_type), kinds);
    return kinds;
}

void KPFImportExcelFrame::refresh()
{
    if (!m_grid || !m_sheet)
        return;
    // Limits the display, not the import. With a limit of 200, a sheet of 50 rows shows 50 and one
    // of 900 shows 200; a negative limit shows none.
    const int rows = std::clamp(m_shownRows, 0, m_sheet->rowCount());
    m_grid->clear();
    // QTableWidget::clear removes items and headers but keeps the spans, so those of the previous
    // sheet would stay.
    m_grid->clearSpans();
    m_grid->setRowCount(rows);
    m_grid->setColumnCount(m_sheet->colCount());
    for (int col = 0; col < m_sheet->colCount(); ++col) {
        const QString identity = m_sheet->colIdentity(col);
        m_grid->setHorizontalHeaderItem(col,
                                        new QTableWidgetItem(identity.isEmpty() ? QString("（未识别）") : identity));
    }
    for (int row = 0; row < rows; ++row) {
        const QString kind = m_sheet->rowIdentity(row);
        // The number is counted from 1, as in a spreadsheet, while the section index passed to
        // markRow counts from 0.
        m_grid->setVerticalHeaderItem(row, new QTableWidgetItem(QString("%1 %2").arg(row + 1).arg(kind)));
        // Only cells that hold something get an item: a sheet may reach far to the right in a few rows.
        for (int col = 0; col < m_sheet->rowLength(row); ++col) {
            if (const QString text = m_sheet->asString(row, col); !text.isEmpty())
                m_grid->setItem(row, col, new QTableWidgetItem(QString(text).replace('\n', ' ')));
        }
    }
    // A title spans the sheet as in the workbook, and does not widen its first column.
    for (const TVNExcelRange& range : m_sheet->mergedRanges()) {
        // The ends of a range are inclusive, hence the + 1: columns 0 to 5 of one row give a span
        // of 1 by 6. A range of a single cell needs no span, and one that starts below the shown
        // rows has no cell to start from.
        if (range.firstRow < rows && (range.lastRow > range.firstRow || range.lastCol > range.firstCol))
            m_grid->setSpan(range.firstRow, range.firstCol, range.lastRow - range.firstRow + 1,
                            range.lastCol - range.firstCol + 1);
    }
    m_grid->resizeColumnsToContents();
    for (int col = 0; col < m_grid->columnCount(); ++col)
        m_grid->setColumnWidth(col, std::min(m_grid->columnWidth(col), kWidestColumn));
}

// Offers the fields the controller knows for this page. Closing the menu without a choice returns
// null and keeps the mark.
void KPFImportExcelFrame::chooseColumnMark(int col)
{
    QMenu menu;
    for (const KPFExcelColMenuEntry& entry : m_controller->colMenus())
        menu.addAction(entry.caption);
    menu.addSeparator();
    QAction* none = menu.addAction("不导入");
    // The last entry is told apart by its action, not its text, and becomes the empty caption that
    // takes the mark off.
    if (QAction* chosen = menu.exec(QCursor::pos()))
        markColumn(col, chosen == none ? QString() : chosen->text());
}

void KPFImportExcelFrame::chooseRowMark(int row)
{
    QMenu menu;
    for (const QString& kind : rowKindMenu())
        menu.addAction(kind);
    if (QAction* chosen = menu.exec(QCursor::pos()))
        markRow(row, chosen->text());
}

KPFImportExcelForm::KPFImportExcelForm(IKPFService* service, KPFImportCatalogType type, const QString& /*text*/,
                                       IZKRUIService* uiService, QWidget* parent, QString& resultPath,
                                       QString& resultSheets, bool /*flag*/)
    : ZKRDialog(parent, uiService), m_service(service), m_type(type), m_resultPath(resultPath),
      m_resultSheets(resultSheets)
{
    setWindowTitle("导入Excel");
    resize(1000, 600);
}

KPFImportExcelForm::~KPFImportExcelForm() = default;

// Shows the dialog only once a workbook has been read; a cancelled file choice or a failed read
// returns false before that. The pages must exist first, because reading the workbook selects a
// sheet and so passes it to the current page. The material list is set before the file is chosen,
// so that sheets whose names point to no list go into it.
bool KPFImportExcelForm::execute(IKPFService* service, KPFImportCatalogType type, const QString& text,
                                 IZKRUIService* uiService, QWidget* parent, QString& resultPath, QString& resultSheets,
                                 const QString& materialTable)
{
    KPFImportExcelForm form(service, type, text, uiService, parent, resultPath, resultSheets, false);
    form.init();
    if (KPFImportExcelFrame* frame = form.currentFrame(); frame && !materialTable.isEmpty())
        frame->setMaterialTable(materialTable);
    if (!form.on_Excel_Clicked())
        return false;
    return KPFCustomTitleDialog::run(form, parent);
}

void KPFImportExcelForm::init()
{
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("选择要导入的工作表："));
    m_sheets = new QListWidget;
    m_sheets->setMaximumWidth(240);
    connect(m_sheets, &QListWidget::currentRowChanged, this, &KPFImportExcelForm::showSheet);
    left->addWidget(m_sheets);
    QString help = "先勾选工作表，再核对每列和每行的识别结果，然后点击确定导入。";
    askSettings(m_service, &IKPFImportSettingPlugin::customizeSheetHelp, help);
    m_help = new QLabel(help);
    m_help->setWordWrap(true);
    left->addWidget(m_help);
    body->addLayout(left);
    m_tabs = new QTabWidget;
    body->addWidget(m_tabs, 1);
    mainLayout()->insertLayout(0, body);
    if (needOperationDescription()) {
        QString description = QString("导入的内容将追加在%1的末尾。").arg(pageCaption());
        askSettings(m_service, &IKPFImportSettingPlugin::customizeOperationDescription, int(m_type), description);
        m_description = new QLabel(description);
        mainLayout()->insertWidget(1, m_description);
    }

    // The standard page is made only if the call below has not reported pages of its own. The tabs
    // are added after both, from m_pages.
    bool created = false;
    createImportExcelFrameOfSubProduct(created);
    if (!created && getJobService()) {
        auto* frame = new KPFImportExcelFrame(m_service, m_type, uiService(), this);
        m_pages[0] = {pageCaption(), frame};
        frame->initialize();
    }
    for (const auto& page : std::as_const(m_pages))
        m_tabs->addTab(page.second, page.first);
}

// Leaves created as it is, so that init goes on to the standard page.
void KPFImportExcelForm::createImportExcelFrameOfSubProduct(bool& /*created*/) {}

// Names both the tab and the place in the description of the operation. The settings can reword
// the three list types; the caption of the default case is fixed.
QString KPFImportExcelForm::pageCaption() const
{
    QString text;
    switch (m_type) {
    case KPFImportCatalogType::Measures:
        text = "措施项目";
        askSettings(m_service, &IKPFImportSettingPlugin::customizeMeasuresText, text);
        return text;
    case KPFImportCatalogType::DayWork:
        text = "计日工";
        askSettings(m_service, &IKPFImportSettingPlugin::customizeDayWorkText, text);
        return text;
    case KPFImportCatalogType::MaterialList:
        text = "材料表";
        askSettings(m_service, &IKPFImportSettingPlugin::customizeMaterialListText, text);
        return text;
    default:
        return "分部分项";
    }
}

// Words that mark a sheet as belonging to this page by its name. The types without a word of their
// own return an empty list and do not ask the plugin.
QStringList KPFImportExcelForm::matchKeywords() const
{
    QStringList keywords;
    if (m_type == KPFImportCatalogType::Measures)
        keywords << "措施";
    else if (m_type == KPFImportCatalogType::DayWork)
        keywords << "计日工";
    else if (m_type == KPFImportCatalogType::MaterialList)
        keywords << "材料";
    if (IKPFJobService* job = getJobService(); job && !keywords.isEmpty())
        job->plugin<IKPFImportExcelServicePlugin>().call(&IKPFCustomImportExcelMatchKeywordsPlugin::customMatchKeywords,
                                                         keywords);
    return keywords;
}

void KPFImportExcelForm::hideHelpAndGuid()
{
    // Either label may be missing: both are made in init, and the description only if it is
    // needed.
    if (m_help)
        m_help->hide();
    if (m_description)
        m_description->hide();
}

// Lets the user choose a workbook, then fills the list of sheets and ticks the likely ones. False
// means that no new workbook was taken.
bool KPFImportExcelForm::on_Excel_Clicked()
{
    KPFFileRequest request;
    request.title = "选择Excel文件";
    request.filter = "Excel工作簿 (*.xls *.xlsx *.ods *.xml)";
    askSettings(m_service, &IKPFImportSettingPlugin::customizeFileFilter, request.filter);
    request.parent = this;
    const QString path = IKPFPrompt::current().chooseFile(request);
    if (path.isEmpty())
        return false;
    try {
        // A failed read throws before the assignment, so the previous workbook, the list of sheets
        // and the result path all stay.
        m_workbook = readExcelWorkbook(path);
    } catch (const KPFException& failure) {
        error(failure.message());
        return false;
    }
    m_resultPath = path;
    // The region may reshape each sheet as read, before anything recognises its columns and rows.
    if (IKPFJobService* job = getJobService()) {
        for (TVNExcelModel& sheet : m_workbook.sheets)
            job->plugin<IKPFImportExcelServicePlugin>().call(&IKPFCustomExcelModelPlugin::customExcelModel, sheet);
    }
    m_sheets->clear();
    for (const TVNExcelModel& sheet : m_workbook.sheets) {
        auto* item = new QListWidgetItem(sheet.getSheetName(), m_sheets);
        // The item joined the list when it was constructed, so the count is 1 for the first sheet,
        // which alone starts ticked.
        item->setCheckState(m_sheets->count() == 1 ? Qt::Checked : Qt::Unchecked);
        // The unit-price analysis explains the prices of a BQ list; the region tells it by its titles.
        bool isAnalysis = false;
        if (IKPFJobService* job = getJobService()) {
            // The title is the first used cell of the top row; if there is none, the hook gets an
            // empty title and has the sheet's name to go by. The answer affects the tooltip only,
            // not the tick.
            const int col = sheet.firstUsedCol(0);
            job->plugin<IKPFImportExcelServicePlugin>().call(
                &IKPFQueryCustomZHDJFXPlugin::queryCustomZHDJFX, &sheet,
                col < 0 ? QString() : sheet.asString(0, col).remove("\r\n"), sheet.getSheetName(), isAnalysis);
        }
        if (isAnalysis)
            item->setToolTip("综合单价分析表");
    }
    // Selecting the row signals showSheet, which gives the first sheet to the page and has it
    // recognised.
    m_sheets->setCurrentRow(0);
    // A page of one list starts with the sheets that are named after it.
    QStringList named;
    const QStringList keywords = matchKeywords();
    for (const TVNExcelModel& sheet : m_workbook.sheets) {
        if (std::any_of(keywords.begin(), keywords.end(),
                        [&](const QString& word) { return sheet.getSheetName().contains(word); }))
            named << sheet.getSheetName();
    }
    askSettings(m_service, &IKPFImportSettingPlugin::customizeCheckedSheets, int(m_type), named);
    // Replaces the first sheet's tick. For measures, the sheets "封面" and "措施项目" end with only the
    // second ticked and shown, since its name contains "措施". With no names the first sheet stays
    // ticked.
    if (!named.isEmpty())
        chooseSheets(named);
    return true;
}

// Ticks exactly the named sheets, unticking the others, and shows the first of them in list order.
// If no name is found, nothing is ticked and the current row stays.
void KPFImportExcelForm::chooseSheets(const QStringList& names)
{
    int first = -1;
    for (int index = 0; index < m_sheets->count(); ++index) {
        const bool chosen = names.contains(m_sheets->item(index)->text());
        m_sheets->item(index)->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
        if (chosen && first < 0)
            first = index;
    }
    if (first >= 0)
        m_sheets->setCurrentRow(first);
}

// Null before init has made the tabs, or when the current tab is another kind of widget.
KPFImportExcelFrame* KPFImportExcelForm::currentFrame() const
{
    return m_tabs ? qobject_cast<KPFImportExcelFrame*>(m_tabs->currentWidget()) : nullptr;
}

void KPFImportExcelForm::showSheet(int index)
{
    // Clearing the list can signal row -1, which is passed over here. The page keeps a pointer
    // into m_workbook, so the sheets must not move while it shows one.
    if (KPFImportExcelFrame* frame = currentFrame(); frame && index >= 0 && size_t(index) < m_workbook.sheets.size())
        frame->setSheet(&m_workbook.sheets[index]);
}

// Returns the names in the order of the list, whatever order they were ticked in.
QStringList KPFImportExcelForm::checkedSheets() const
{
    QStringList names;
    for (int index = 0; index < m_sheets->count(); ++index) {
        if (m_sheets->item(index)->checkState() == Qt::Checked)
            names << m_sheets->item(index)->text();
    }
    return names;
}

void KPFImportExcelForm::accept()
{
    KPFImportExcelFrame* frame = currentFrame();
    const QStringList names = checkedSheets();
    if (!frame || names.isEmpty()) {
        tip("请至少勾选一个工作表。");
        return;
    }
    // The loop below switches the page from sheet to sheet but leaves the list's row alone, so
    // this row still tells which sheet the user was on.
    const int shown = m_sheets->currentRow();
    // The ticked sheets go in together, as one step of the history. A sheet that is refused takes the others back
    // with it, so that pressing OK again cannot import them twice.
    const KPFHistory::Action action("导入Excel");
    // Declared after the history action and so destroyed before it. It stays empty without a job
    // service.
    std::optional<WLXUpdateGuard> update;
    if (IKPFJobService* job = getJobService())
        update.emplace(job->model());
    frame->beforeImportSheets();
    for (int index = 0; index < m_sheets->count(); ++index) {
        if (m_sheets->item(index)->checkState() != Qt::Checked)
            continue;
        // A sheet the user has not looked at is imported as it was recognised.
        if (frame->sheet() != &m_workbook.sheets[index])
            frame->setSheet(&m_workbook.sheets[index]);
        if (!frame->importSheet()) {
            // Brings the page back to the sheet selected in the list. Returning leaves the guard
            // uncommitted and the dialog open.
            showSheet(shown);
            return;
        }
    }
    if (update)
        update->commit();
    // Reached only when every ticked sheet has gone in and the update is committed.
    frame->afterImportSheets();
    m_resultSheets = names.join(',');
    ZKRDialog::accept();
}
