/*
 * Turns a BQ list on an Excel sheet into titles and BQ items of a project, in two passes.
 * recognize marks the sheet: it finds the head, ties columns to kinds by caption, then labels the
 * rows below the head. executeImport relies on those marks: it copies the used rows into a
 * separate table and appends project records from it, row by row. The column menus must be filled
 * before the import, because only their captions become fields of that table. Region hooks run
 * between the steps.
 */
#include "Host/Features/Excel/KPFImportExcelController.h"

#include "Host/Base/KPFException.h"
#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Project/KPFHistory.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// These captions are keys as well as labels: recognizeColumns ties a column to one, and
// recognizeRows and dealExcelToWLXModel find the column again by it. The menu and the word list
// must therefore share the same constants.
constexpr char kCode[] = "项目编码";
constexpr char kName[] = "项目名称";
constexpr char kSpec[] = "项目特征";
constexpr char kUnit[] = "计量单位";
constexpr char kQuantity[] = "工程量";

/// The head of a BQ list stands within its first rows.
constexpr int kHeaderRows = 10;

} // namespace

// Blank text passes, and so does text made only of digits, white space, points, operators and
// brackets with at least one digit: "2*(3+1)" passes, "12m" and "-" do not.
bool KPFImportExcelController::isQuantityText(const QString& text)
{
    static const QRegularExpression formula(R"(^[\d\s.+\-*/()]*\d[\d\s.+\-*/()]*$)");
    return text.trimmed().isEmpty() || formula.match(text).hasMatch();
}

// Titles count as well as items; rows without an identity or marked kExcelNoneRow do not. Two
// titles, five items and three none rows give 7. A result of 0 makes executeImport refuse the
// sheet.
int KPFImportFromExcelTableController::getMatchedRecordCount() const
{
    int count = 0;
    for (const int row : m_sheet.identifiedRows()) {
        const QString kind = m_sheet.rowIdentity(row);
        count += !kind.isEmpty() && kind != kExcelNoneRow;
    }
    return count;
}

// Lists the fields in menu order, not in the order of the sheet's columns, and leaves out entries
// that no column matches.
ITVNFieldIterator KPFImportFromExcelTableController::createMappingFields() const
{
    QStringList fields;
    for (const KPFExcelColMenuEntry& entry : m_menu) {
        if (m_sheet.matchCol(entry.caption) >= 0)
            fields << entry.fieldName;
    }
    return ITVNFieldIterator(fields);
}

// The job is null when the service is not an IKPFJobService, which is why the hook calls and
// is13BQ test it. The progress form and the message box are dereferenced in executeImport, so they
// must still exist then.
KPFImportExcelController::KPFImportExcelController(IKPFService* service, KPFImportCatalogType type,
                                                   IKPFProgressForm* progress, IZKRMessageBoxIntf* messages,
                                                   IKPFNeedClearNormLMMDetailPlugin* /*needClear*/, QObject* parent)
    : QObject(parent), m_job(dynamic_cast<IKPFJobService*>(service)), m_type(type), m_progress(progress),
      m_messages(messages)
{
}

void KPFImportExcelController::recognize(TVNExcelModel& sheet)
{
    tellProcess(&IKPFImportProcessPlugin::beforeRecognize, &sheet);
    // Marks of an earlier run must go first: recognizeColumns skips a kind that already has a
    // column, and recognizeRows takes the head's position from the column rules.
    sheet.clearColRules();
    sheet.clearRowIdentities();
    recognizeColumns(&sheet);
    // The region is asked about the columns before the rows are read, so a column it reassigns
    // already counts when recognizeRows looks up code, name and unit.
    askRegionAfterMatch(sheet, false);
    recognizeRows(&sheet);
    askRegionAfterMatch(sheet, true);
    tellProcess(&IKPFImportProcessPlugin::afterRecognize, &sheet);
}

void KPFImportExcelController::prepareColumnMenus(TVNExcelModel* model, bool again)
{
    // Without a clear, entries already present stay as they are, because addColMenu skips a known
    // caption; only missing ones are added.
    if (again)
        m_colMenus.clear();
    initColumnMenus(model);
    if (!m_job)
        return;
    // The hooks work on a copy of the entries, which is written back once they have all been
    // called.
    KPFExcelColMenu menu{m_colMenus};
    bool forOwnerSuppliedMaterials = this->forOwnerSuppliedMaterials();
    m_job->plugin<IKPFImportExcelServicePlugin>().call(&IKPFCustomMainMaterialAfterInitColMenu::afterInitColMenu, &menu,
                                                       forOwnerSuppliedMaterials);
    m_colMenus = menu.entries;
}

// Called twice by recognize: with rows false after the columns, which ends at the first hook, and
// with rows true after the rows, which goes on to offer each used row for relabelling between
// beginImport and endImport.
void KPFImportExcelController::askRegionAfterMatch(TVNExcelModel& sheet, bool rows)
{
    if (!m_job)
        return;
    auto& hooks = m_job->plugin<IKPFJobProjectServicePlugin>();
    if (!rows) {
        hooks.call(&IKPFAfterMatchExcelColPlugin::afterMatchExcelCol, &sheet, int(m_type));
        return;
    }
    hooks.call(&IKPFAfterMatchExcelRowPlugin::afterMatchExcelRow, &sheet, int(m_type));
    auto& process = m_job->plugin<IKPFImportExcelServicePlugin>();
    // Handed over only in beginImport, while the row calls get the sheet as const; it stays in
    // scope until endImport has been called.
    KPFExcelRowKinds kinds(sheet);
    process.call(&IKPFImportProcessPlugin::beginImport, int(m_type), &kinds, sheet.getSheetName(), sheet.rowCount());
    for (const int row : sheet.usedRows())
        process.call(&IKPFImportProcessPlugin::relabelMeasureRow, row, static_cast<const TVNExcelModel*>(&sheet));
    process.call(&IKPFImportProcessPlugin::endImport);
}

void KPFImportExcelController::initColumnMenus(TVNExcelModel* /*model*/)
{
    addColMenu(kCode, pfnCode, 2, true, true);
    addColMenu(kName, pfnDescription, 2, true, true);
    addColMenu(kSpec, pfnSpec, 2, true, false);
    addColMenu(kUnit, pfnUnit, 2, true, true);
    addColMenu(kQuantity, pfnQuantity, 2, true, true);
}

// The first entry with a caption wins; a later one is dropped even if its field or data type
// differs.
void KPFImportExcelController::addColMenu(const QString& caption, const QString& fieldName, int dataType,
                                          bool /*visible*/, bool /*required*/)
{
    for (const KPFExcelColMenuEntry& entry : m_colMenus) {
        if (entry.caption == caption)
            return;
    }
    m_colMenus.append({caption, fieldName, dataType});
}

// Returns how many columns were given a kind, or 0 when no head is found.
int KPFImportExcelController::recognizeColumns(TVNExcelModel* model)
{
    // The head is the first row that names three kinds; in it the first word of a cell decides its column, and the
    // first column of a kind keeps it. A title above the head ("…工程量清单…") decides nothing.
    const std::pair<const char*, const char*> words[] = {{"编码", kCode}, {"特征", kSpec},       {"名称", kName},
                                                         {"单位", kUnit}, {"工程量", kQuantity}, {"数量", kQuantity}};
    const auto kindOf = [&](int row, int col) -> const char* {
        // Blanks are removed so that a spaced head such as "单 位" still matches.
        const QString text = model->asString(row, col).remove(' ');
        // First means first in the list, not in the cell: "名称及特征" becomes the spec column because
        // "特征" is listed before "名称". Reordering the list changes the result.
        const auto word = std::find_if(std::begin(words), std::end(words),
                                       [&](const auto& candidate) { return text.contains(candidate.first); });
        return word == std::end(words) ? nullptr : word->second;
    };
    for (int row = 0; row < std::min(kHeaderRows, model->rowCount()); ++row) {
        int named = 0;
        for (int col = 0; col < model->colCount(); ++col)
            named += kindOf(row, col) != nullptr;
        if (named < 3)
            continue;
        int recognised = 0;
        for (int col = 0; col < model->colCount(); ++col) {
            // With both "工程量" and "数量" in the head, the left one becomes the quantity column and
            // the other stays without a kind.
            if (const char* kind = kindOf(row, col); kind && model->matchCol(kind) < 0) {
                addColIdentity(model, col, row, kind);
                ++recognised;
            }
        }
        return recognised;
    }
    return 0;
}

void KPFImportExcelController::recognizeRows(TVNExcelModel* model)
{
    const int codeCol = model->matchCol(kCode);
    const int nameCol = model->matchCol(kName);
    const int unitCol = model->matchCol(kUnit);
    // The lowest head row of all column rules; rows down to it get no identity. With no rules it
    // stays -1 and no row is skipped.
    int header = -1;
    for (int index = 0; index < model->colRuleCount(); ++index)
        header = std::max(header, model->colRule(index).matchRow);
    // A BQ sheet may end with the measures priced by quantity; from a title that names them, its rows are measure rows.
    bool inMeasures = false;
    for (const int row : model->usedRows()) {
        if (row <= header)
            continue;
        const QString code = model->asString(row, codeCol).trimmed();
        const QString name = model->asString(row, nameCol).trimmed();
        const QString unit = model->asString(row, unitCol).trimmed();
        int total = 0;
        regExpExact(name, R"(.*(小\s*计|合\s*计).*)", total);
        // An item needs code, name and unit, and no blank inside the code. This is tested before
        // the total, so a complete row stays an item even if its name contains "合计".
        if (!code.isEmpty() && !name.isEmpty() && !unit.isEmpty() && !code.contains(' ')) {
            addRowIdentity(model, row, inMeasures ? kExcelMeasureRow : kExcelBQRow);
        } else if (code.isEmpty() && !name.isEmpty() && unit.isEmpty() && total != 1) {
            // Set before the label is chosen, so the title that names the measures is itself a
            // measure title. It is not reset: after "措施项目", a later title "其他" is a measure title
            // too.
            inMeasures = inMeasures || name.contains("措施");
            addRowIdentity(model, row, inMeasures ? kExcelMeasureTitleRow : kExcelTitleRow);
        } else {
            // Totals and incomplete rows, such as a name and unit without a code, are marked
            // explicitly; the import's filter then passes them over.
            addRowIdentity(model, row, kExcelNoneRow);
        }
    }
}

void KPFImportExcelController::rowTypeNames(const QString& prefix, QStringList& names)
{
    names << prefix + kExcelBQRow << prefix + kExcelTitleRow << prefix + kExcelMeasureTitleRow
          << prefix + kExcelMeasureRow << prefix + kExcelNoneRow;
}

void KPFImportExcelController::addColIdentity(TVNExcelModel* model, int col, int row, const QString& caption)
{
    model->addColIdentity(col, getIdentity(caption), row);
}

void KPFImportExcelController::addRowIdentity(TVNExcelModel* model, int row, const QString& caption)
{
    model->addRowIdentity(row, getIdentity(caption));
}

// The expression must cover the whole text: "合计" against "本页合计" gives -1 here but 1 in
// regExpcontains. The result is 1 or -1, never 0.
void KPFImportExcelController::regExpExact(const QString& text, const QString& expression, int& result)
{
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(expression));
    result = pattern.match(text).hasMatch() ? 1 : -1;
}

void KPFImportExcelController::regExpcontains(const QString& text, const QString& expression, int& result)
{
    result = QRegularExpression(expression).match(text).hasMatch() ? 1 : -1;
}

// Indexes follow the order in which names are first asked for; an unknown name is added by the
// asking.
int KPFImportExcelController::getSheetNameIndex(const QString& sheetName)
{
    if (!m_sheetNames.contains(sheetName))
        m_sheetNames << sheetName;
    return m_sheetNames.indexOf(sheetName);
}

bool KPFImportExcelController::is13BQ() const
{
    return m_job && m_job->estiType() == KPFEstiType::BQ;
}

int KPFImportExcelController::obtainVaildRowIndex(const TVNExcelModel* model) const
{
    return model ? model->firstUsedRow() : 0;
}

int KPFImportExcelController::obtainVaildColIndex(const TVNExcelModel* model, int row) const
{
    return model ? std::max(0, model->firstUsedCol(row)) : 0;
}

QString KPFImportExcelController::sheetName() const
{
    return m_table ? m_table->getCurExcelModel()->getSheetName() : QString();
}

WLXModel KPFImportExcelController::dealExcelToWLXModel(TVNExcelModel* model)
{
    QStringList declarations{"_Row: int", "_RecordType: text"};
    std::vector<std::pair<QString, int>> columns;
    for (const KPFExcelColMenuEntry& entry : m_colMenus) {
        // A menu entry without a column gets no field at all, so later readers must check hasField
        // before reading one directly.
        if (const int col = model->matchCol(entry.caption); col >= 0) {
            declarations << entry.fieldName + ": text";
            columns.emplace_back(entry.fieldName, col);
        }
    }
    const WLXModel converted = WLXModel::create();
    const WLXTable table = converted.addTable("ExcelTable", declarations);
    for (const int row : model->usedRows()) {
        // Stored counting from 1, as Excel shows it: index 4 becomes 5, the number that the
        // quantity error reports.
        WLXFieldValues values{{"_Row", row + 1}, {"_RecordType", model->rowIdentity(row)}};
        for (const auto& [field, col] : columns)
            values.emplace_back(field, model->asString(row, col));
        table.appendNew(values);
    }
    return converted;
}

bool KPFImportExcelController::executeImport(KPFImportFromExcelTableController* table, bool flag)
{
    // Kept before any check because sheetName reads the current sheet through it.
    m_table = table;
    if (!table || table->getMatchedRecordCount() == 0) {
        m_messages->tip(c_sNotRecognizeRecord);
        return false;
    }
    KPFProgressScope progress("开始导入Excel", *m_progress);
    tellProcess(&IKPFImportProcessPlugin::beforeConvert, table->getCurExcelModel());
    m_convertedModel = dealExcelToWLXModel(table->getCurExcelModel());
    tellProcess(&IKPFImportProcessPlugin::afterConvert, m_convertedModel);
    bool imported = false;
    // Reads the flag when the scope ends, so afterImport is told false if importBQRows throws and
    // true after a full import. The exception still reaches the caller.
    const auto told = qScopeGuard([&] { tellProcess(&IKPFImportProcessPlugin::afterImport, imported); });
    tellProcess(&IKPFImportProcessPlugin::beforeImportSheet, m_convertedModel);
    importBQRows(flag);
    tellProcess(&IKPFImportProcessPlugin::afterImportSheet, m_job->model());
    imported = true;
    return true;
}

void KPFImportExcelController::importBQRows(bool /*flag*/)
{
    const WLXModel project = m_job->model();
    const WLXTable rows = m_convertedModel.table("ExcelTable");
    const WLXTable items = project.table(ptnFBFXBQItem);
    const WLXRecord root = directTitleTable(project).first();
    auto& hooks = m_job->plugin<IKPFImportExcelServicePlugin>();

    // The whole sheet is one step of the history, and a row that cannot be taken leaves the project as it was.
    const KPFHistory::Action action("导入Excel");
    WLXUpdateGuard update(project);
    // Carries the latest title from row to row, so the records must come in sheet order. Items
    // before the first title go under the root.
    WLXRecord title = root;
    // A measure row of a BQ sheet is a BQ item, a measure title a division.
    const QStringList itemKinds{kExcelBQRow, kExcelMeasureRow};
    const QStringList titleKinds{kExcelTitleRow, kExcelTopTitleRow, kExcelMeasureTitleRow};
    for (const WLXRecord& row : rows.createRecordList(wlxFilter("_RecordType in [%1]", itemKinds + titleKinds))) {
        const auto text = [&](const char* field) { return cellText(row, field); };
        if (titleKinds.contains(row.asString("_RecordType"))) {
            tellProcess(&IKPFImportProcessPlugin::beforeImportTitle, row);
            // Each title is a child of the root, whatever title came before it; titles do not
            // nest.
            title = root.table().appendNew({{pfnPID, root.id()}, {pfnDescription, text(pfnDescription)}});
            tellProcess(&IKPFImportProcessPlugin::afterImportTitle, row, title);
            continue;
        }
        tellProcess(&IKPFImportProcessPlugin::beforeImportRecord, row);
        const QString quantity = text(pfnQuantity);
        // Throwing here leaves before the commit, so records appended for earlier rows are not
        // kept either.
        if (!isQuantityText(quantity))
            throw KPFException(QString("工作表“%1”第%2行的工程量“%3”不是数字，没有导入任何内容。")
                                   .arg(sheetName())
                                   .arg(row.asInteger("_Row"))
                                   .arg(quantity));
        WLXRecord item = items.appendNew({{pfnBQItemTitleID, title.id()},
                                          {pfnCode, text(pfnCode)},
                                          {pfnDescription, text(pfnDescription)},
                                          {pfnSpec, rows.hasField(pfnSpec) ? row.asString(pfnSpec) : QString()},
                                          {pfnUnit, text(pfnUnit)},
                                          {pfnQuantityExpr, quantity.isEmpty() ? QString("0") : quantity}});
        bool changed = false;
        // The region may adjust the quantity expression once the item exists, before
        // afterImportRecord is told of it.
        hooks.call(&IKPFCustomQuantityExprPlugin::customQuantityExpr, item, QString(pfnQuantityExpr), changed);
        tellProcess(&IKPFImportProcessPlugin::afterImportRecord, row, item);
    }
    tellProcess(&IKPFImportProcessPlugin::afterImportTable, items);
    // Comes after the last hook, so an exception from afterImportTable also prevents the commit.
    update.commit();
}
