/*
 * Reads the control prices of a bill of quantities from Excel sheets and writes them as limiting
 * rates to the matching items of the open unit project. The form offers one page, whose controller
 * recognises columns and rows, checks that the needed columns are mapped, converts the sheet into
 * a model and compares its bill rows with the project. Prices of one sheet are written as a whole
 * or not at all. The tally lives in the controller: the frame resets it before the sheets, each
 * successful import adds to it, and the frame shows it at the end.
 */
#include "Source/Import/ControlPrice/KPFDorvaImportExcelKZJ.h"

#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Project/KPFHistory.h"

#include <QLabel>
#include <QRegularExpression>

#include <optional>

namespace {

constexpr char kFailed[] = "导入Excel控制价文件失败!可能是某些必要行或列没有识别, 请重新识别Excel列";
constexpr char kNothingImported[] = "没有导入任何控制价。";
/// The rows that a report lists by name; the rest are counted.
constexpr int kListedRows = 20;
// Name of the sheet's price column in the mapping, the check and the converted model. The
// project's item takes the value under another field, pfnLimitingRate.
constexpr char kOwnerRate[] = "OwnerRate";
/// The page's key in the dialog's page map.
constexpr int kControlPricePage = 1;

QString withoutQuotes(QString text)
{
    return text.remove('\'');
}

QString withoutBlanksAndQuotes(QString text)
{
    static const QRegularExpression blanksAndQuotes(R"([\s'])");
    return text.remove(blanksAndQuotes);
}

} // namespace

// The workbook is chosen before the dialog is built, so giving up that choice returns false
// without showing a page. Otherwise the result tells whether the dialog ended with 1.
bool KPFDorvaImportExcelForm::execute(IKPFService* service, KPFImportCatalogType type, const QString& text,
                                      IZKRUIService* uiService, QWidget* parent, QString& resultPath,
                                      QString& resultSheets)
{
    KPFDorvaImportExcelForm form(service, type, text, uiService, parent, resultPath, resultSheets, false);
    form.init();
    if (!form.on_Excel_Clicked())
        return false;
    KPFCustomTitleDialog dialog(parent);
    dialog.setTitleName(form.windowTitle());
    dialog.addDialog(&form);
    dialog.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    dialog.setMinimumHeight(600);
    return dialog.dialogExec() == 1;
}

bool KPFDorvaImportExcelForm::executeControlPrice(IKPFJobService* job, IZKRUIService* uiService, QWidget* parent)
{
    // execute needs somewhere to put the path and the sheets; nobody reads them here.
    QString path, sheets;
    return execute(job, KPFImportCatalogType::ControlPrice, {}, uiService, parent, path, sheets);
}

void KPFDorvaImportExcelForm::createImportExcelFrameOfSubProduct(bool& created)
{
    if (catalogType() != KPFImportCatalogType::ControlPrice)
        return;
    setWindowTitle(tr("VDQ_ImportExcelKZJ"));
    hideHelpAndGuid();
    // Without its unit project there is nothing to match the prices against, so there is no page either.
    IKPFJobService* job = getJobService();
    if (!job)
        return;
    auto* frame = new KPFDorvaImportExcelKZJFrame(job, catalogType(), uiService(), this);
    pageMap()[kControlPricePage] = {KPFDorvaImportExcelKZJFrame::tr("import_excel_FBFX_CSXM"), frame};
    frame->initialize();
    created = true;
}

void KPFDorvaImportExcelKZJFrame::initialize()
{
    KPFImportExcelFrame::initialize();
    if (hintLabel())
        hintLabel()->hide();
}

// Resetting here instead of in executeImport lets the counts of several sheets add up to one
// report.
void KPFDorvaImportExcelKZJFrame::beforeImportSheets()
{
    if (auto* prices = qobject_cast<KPFDorvaImportExcelKZJController*>(controller()))
        prices->resetTally();
}

void KPFDorvaImportExcelKZJFrame::afterImportSheets()
{
    if (auto* prices = qobject_cast<KPFDorvaImportExcelKZJController*>(controller()))
        tip(prices->tallyReport());
}

KPFImportExcelController* KPFDorvaImportExcelKZJFrame::createImportExcelController()
{
    return new KPFDorvaImportExcelKZJController(service(), catalogType(), &IKPFPrompt::current(), this, this, this);
}

QStringList KPFDorvaImportExcelKZJFrame::getFieldNames()
{
    return {pfnCode, pfnDescription, pfnUnit, pfnSpec, kOwnerRate};
}

// The columns offered here are the same six that hasRequiredColumns insists on, so a change to one
// list needs the other.
void KPFDorvaImportExcelKZJController::initColumnMenus(TVNExcelModel* /*model*/)
{
    addColMenu(tr("VDQ_Description"), pfnDescription, 2, true, true);
    addColMenu(tr("VDQ_Code"), pfnCode, 2, true, true);
    addColMenu(tr("VDQ_Spec"), pfnSpec, 2, true, true);
    addColMenu(tr("VDQ_Unit"), pfnUnit, 2, true, true);
    addColMenu(tr("VDQ_OwnerRate"), kOwnerRate, 2, true, true);
    addColMenu(tr("VDQ_Quantity"), pfnQuantity, 2, true, true);
}

void KPFDorvaImportExcelKZJController::rowTypeNames(const QString& prefix, QStringList& names)
{
    names << prefix + tr("VDQ_BQItem") << prefix + tr("VDQ_None");
}

// Goes through each column from the top; the first cell that contains one of the words names the
// column, and the rest of it is not read. "项目编码" makes a code column, for example.
int KPFDorvaImportExcelKZJController::recognizeColumns(TVNExcelModel* model)
{
    // The order tells "项目名称" for a name and "综合单价" for the price.
    const std::pair<const char*, const char*> words[] = {{"编码", "VDQ_Code"},        {"项目特征", "VDQ_Spec"},
                                                         {"名称", "VDQ_Description"}, {"单位", "VDQ_Unit"},
                                                         {"单价", "VDQ_OwnerRate"},   {"工程量", "VDQ_Quantity"}};
    const int first = obtainVaildColIndex(model, obtainVaildRowIndex(model));
    // The last three columns are left out: of 12 columns, index 8 is the last one looked at.
    const int end = model->colCount() - 3;
    for (int col = first; col < end; ++col) {
        for (const int row : model->usedRows()) {
            // The break relies on used rows coming in ascending order, and leaves out the row with
            // the highest index.
            if (row >= model->rowCount() - 1)
                break;
            // Headers are often spaced out for looks; without the spaces "单 价" is still found as
            // "单价".
            const QString text = model->asString(row, col).remove(' ');
            const auto word = std::find_if(std::begin(words), std::end(words),
                                           [&](const auto& candidate) { return text.contains(candidate.first); });
            if (word != std::end(words)) {
                addColIdentity(model, col, row, tr(word->second));
                break;
            }
        }
    }
    return 0;
}

void KPFDorvaImportExcelKZJController::recognizeRows(TVNExcelModel* model)
{
    // An empty row is no row of the bill: only the rows that hold something are looked at, however far apart.
    for (const int row : model->usedRows()) {
        if (row >= model->rowCount() - 1)
            break;
        // The order matters: a row taken as a title is not tested as an item. Both tests set what
        // identity the row gets themselves, so the loop has nothing left to do for it.
        if (isTitleRow(model, row) || isBQItemRow(model, row))
            continue;
        markNoneRow(model, row);
    }
}

// A title has a name but neither unit nor features, such as "土石方工程" alone in its row. A flag stays
// 0 when no column rule reached it; the checks below ask for 1 where a pattern must be found and
// -1 where it must have been looked for and missed.
bool KPFDorvaImportExcelKZJController::isTitleRow(TVNExcelModel* model, int row)
{
    int named = 0, headerWord = 0, subtotal = 0, blankUnit = 0, features = 0;
    QString name;
    for (int index = 0; index < model->colRuleCount(); ++index) {
        const TVNRule& rule = model->colRule(index);
        const QString cell = model->asString(row, rule.matchCol);
        if (rule.identity == getIdentity(tr("VDQ_Description"))) {
            // A name of nothing but blanks counts as empty, so that the pattern for any text does
            // not accept it.
            name = KPFStrUtils::trimSpaceChar(cell).isEmpty() ? QString() : cell;
            regExpExact(name, ".+", named);
            regExpcontains(name, "项目名称|名称|小计|合计|项目特征|工程内容", headerWord);
            // Also finds a total written apart, such as "小 计", which the fixed words above miss.
            regExpExact(name, ".*[小|合].*[计].*", subtotal);
        } else {
            if (rule.identity == getIdentity(tr("VDQ_Unit")))
                regExpExact(cell, R"(^\s*)", blankUnit);
            if (rule.identity == getIdentity(tr("VDQ_Spec")))
                features = cell.isEmpty() ? 1 : -1;
        }
    }
    // Features may be 0, when the sheet has no such column yet, or 1, when the cell is empty; any
    // text in the cell rules the title out.
    if (named != 1 || blankUnit != 1 || headerWord != -1 || subtotal != -1 || features == -1)
        return false;
    // These two names head whole parts of the bill and are marked as no row of it. Other titles
    // pass without an identity.
    if (is13BQ() && (sameText(name, "整个项目") || sameText(name, "措施项目")))
        addRowIdentity(model, row, tr("VDQ_None"));
    return true;
}

// An item needs a code, a name and a unit, must not be a total or a header, and needs either a
// code of a known form or some features. The identity is added after the loop, so leaving early
// marks nothing.
bool KPFDorvaImportExcelKZJController::isBQItemRow(TVNExcelModel* model, int row)
{
    int name = 0, subtotal = 0, total = 0, code = 0, dash = 0, twelve = 0, wb = 0, shortCode = 0, unit = 0,
        unitWord = 0;
    bool hasFeatures = false;
    for (int index = 0; index < model->colRuleCount(); ++index) {
        const TVNRule& rule = model->colRule(index);
        const QString cell = model->asString(row, rule.matchCol);
        if (rule.identity == getIdentity(tr("VDQ_Description"))) {
            regExpExact(cell, ".+", name);
            regExpExact(cell, ".*小.*计.*", subtotal);
            regExpExact(cell, R"(\s*合\s*计\s*)", total);
        } else if (identityIsSame(rule, getIdentity(tr("VDQ_Code")))) {
            QString text = cell.trimmed();
            if (KPFStrUtils::trimSpaceChar(text).isEmpty())
                text.clear();
            // A blank inside the code means that the cell holds something other than one code, so
            // the row is refused at once.
            if (text.simplified().contains(' '))
                return false;
            // Just this copy loses the leading letter, for the pattern tests below; the sheet
            // keeps the code as written.
            if (text.startsWith("Y"))
                text.remove(0, 1);
            regExpExact(text, ".+", code);
            regExpExact(text, "-", dash);
            // Examples that pass are "010101001001" here, "WB010101001001" for the next pattern
            // and "01B001" for the one after it.
            regExpExact(text, R"([\d|a-z|A-Z]{12}$)", twelve);
            regExpExact(text, "[W|w][B|b][0-9]{12}$", wb);
            regExpExact(text, R"(^0\dB\d\d\d$)", shortCode);
        } else if (identityIsSame(rule, getIdentity(tr("VDQ_Unit")))) {
            regExpExact(cell, ".+", unit);
            // A unit cell that contains the word for unit itself belongs to a header repeated
            // further down the sheet.
            regExpcontains(cell, "单位", unitWord);
        } else if (identityIsSame(rule, getIdentity(tr("VDQ_Spec")))) {
            hasFeatures = hasFeatures || !cell.trimmed().isEmpty();
        }
    }
    // A code of nine digits such as "010101001" fits none of the three forms and is accepted only
    // when the row has features.
    if (code != 1 || name != 1 || unit != 1 || subtotal != -1 || total != -1 || unitWord != -1 || dash != -1 ||
        !(twelve == 1 || wb == 1 || shortCode == 1 || hasFeatures))
        return false;
    addRowIdentity(model, row, tr("VDQ_BQItem"));
    noteRow(model, row, getRowBQItemIndex(), getTempRowBQItemIndex());
    return true;
}

void KPFDorvaImportExcelKZJController::markNoneRow(TVNExcelModel* model, int row)
{
    addRowIdentity(model, row, tr("VDQ_None"));
    noteRow(model, row, getRowWXHIndex(), getTempRowWXHIndex());
}

// Row numbers are kept from 1 up: sheet rows 4 and 6 leave first [5] and then [5, 7] in the index,
// as the list is stored anew each time.
void KPFDorvaImportExcelKZJController::noteRow(TVNExcelModel* model, int row, QHash<int, QList<int>>& index,
                                               QList<int>& temporary)
{
    const int sheet = getSheetNameIndex(model->getSheetName());
    // The temporary list is shared by the sheets. The first row noted for a sheet empties it, or
    // the sheet would inherit the rows of the one before.
    if (!index.contains(sheet))
        temporary.clear();
    temporary.append(row + 1);
    index.insert(sheet, temporary);
}

// Imports one sheet. A problem ends in a message and false, so exceptions of the standard kind and
// KPFException do not leave this method.
bool KPFDorvaImportExcelKZJController::executeImport(KPFImportFromExcelTableController* table, bool flag)
{
    setTableController(table);
    if (!table || table->getMatchedRecordCount() == 0) {
        messages()->tip(c_sNotRecognizeRecord);
        return false;
    }
    KPFProgressScope progress("开始导入Excel", *progressForm());
    try {
        ITVNFieldIterator fields = table->createMappingFields();
        fields.first();
        if (fields.isEnd()) {
            messages()->tip(c_sNotRecognizeRecord);
            return false;
        }
        if (!hasRequiredColumns(fields)) {
            messages()->tip(kFailed);
            return false;
        }
        // importBQRows reads its rows from this model, so the conversion has to come first.
        m_convertedModel = dealExcelToWLXModel(table->getCurExcelModel());
        importBQRows(flag);
        return true;
    } catch (const KPFException& failure) {
        messages()->tip(QString("导入Excel控制价文件失败：%1。%2").arg(failure.message(), kNothingImported));
        return false;
    } catch (const std::exception&) {
        messages()->tip(kFailed);
        return false;
    }
}

bool KPFDorvaImportExcelKZJController::hasRequiredColumns(ITVNFieldIterator& fields) const
{
    for (const char* name : {pfnDescription, pfnCode, pfnSpec, pfnUnit, kOwnerRate, pfnQuantity}) {
        if (!isFieldMapped(fields, name))
            return false;
    }
    return true;
}

bool KPFDorvaImportExcelKZJController::isFieldMapped(ITVNFieldIterator& fields, const QString& name)
{
    // Starts from the first field at each call, so names can be asked for in any order; the
    // caller's iterator is left where the search ended.
    for (fields.first(); !fields.isEnd(); fields.next()) {
        if (sameText(fields.fieldName(), name))
            return true;
    }
    return false;
}

void KPFDorvaImportExcelKZJController::importBQRows(bool /*flag*/)
{
    const WLXTable rows = m_convertedModel.table("ExcelTable");
    // Titles and rows marked as none are dropped by this filter. True selects the table of
    // sub-item works.
    matchBQItem(rows.createRecordList(wlxFilter("_RecordType = %1", QString("清单行"))), true);
}

void KPFDorvaImportExcelKZJController::matchBQItem(const WLXRecordList& rows, bool subItemWorks)
{
    const WLXModel project = getJobService()->model();
    const WLXTable target = project.findTable(pdnBusinessDB, subItemWorks ? ptnFBFXBQItem : ptnCSXMMeasureItem);
    if (!target)
        return;
    // One step of the history. A row that stops the import takes back what the rows before it wrote.
    const KPFHistory::Action action(tr("VDQ_OwnerRate"));
    // Declared after the action, so it ends first and its changes fall inside that history step.
    // Leaving by an exception skips the commit below.
    WLXUpdateGuard update(project);
    QStringList seen;
    // Works on a copy that replaces m_tally after the commit, so a sheet that fails adds nothing
    // to the report.
    Tally tally = m_tally;
    for (const WLXRecord& row : rows) {
        // The price is not part of the key: of two rows that agree in these five fields, with
        // prices 100 and 120, the first is used and the second is not counted.
        const QString key = QStringList{row.asString(pfnDescription), row.asString(pfnCode), row.asString(pfnUnit),
                                        row.asString(pfnSpec), row.asString(pfnQuantity)}
                                .join('_');
        if (seen.contains(key))
            continue;
        seen << key;

        const Row wanted = readRow(row);
        const QList<WLXRecord> matched = matchingItems(target, wanted);
        ++tally.rows;
        if (matched.isEmpty()) {
            tally.unmatched << missedRow(target, wanted);
            continue;
        }
        ++tally.matched;
        // A price that is no number becomes 0 and is written like any other. 12.346 is stored as
        // 12.35, in each item that matched.
        const double price = strToFloatDef(row.asString(kOwnerRate), 0);
        for (const WLXRecord& item : matched)
            item.setAsFloat(pfnLimitingRate, fRound(price, 2, 1e-12));
    }
    update.commit();
    m_tally = tally;
}

KPFDorvaImportExcelKZJController::Row KPFDorvaImportExcelKZJController::readRow(const WLXRecord& row) const
{
    Row read;
    read.number = row.asInteger("_Row");
    read.code = row.asString(pfnCode);
    // The project keeps this prefix apart from the code, in AddiCode: "WB010101001001" is split
    // into "WB" and "010101001001". Other codes have an empty prefix.
    if (read.code.startsWith("WB")) {
        read.prefix = "WB";
        read.code.remove(0, 2);
    }
    read.name = row.asString(pfnDescription);
    read.features = row.asString(pfnSpec);
    read.unit = row.asString(pfnUnit);
    read.quantityText = row.asString(pfnQuantity);
    bool isNumber = false;
    read.quantity = read.quantityText.toDouble(&isNumber);
    // An empty cell and a number with a thousands separator, such as "1,200", fail here too. The
    // exception ends the import of the whole sheet, not just of this row.
    if (!isNumber)
        throw KPFException(
            QString("工作表“%1”第%2行的工程量“%3”不是数字").arg(sheetName()).arg(read.number).arg(read.quantityText));
    return read;
}

// Tries an exact match first and a looser one only when that finds nothing, so an exact item is
// not joined by similar ones. Several items can match and each is returned.
QList<WLXRecord> KPFDorvaImportExcelKZJController::matchingItems(const WLXTable& target, const Row& row)
{
    QList<WLXRecord> matched;
    for (const WLXRecord& item :
         target.createRecordList(wlxFilter("(AddiCode = %1) and (Code = %2) and (Unit = %3) and (Quantity = %4)",
                                           row.prefix, row.code, row.unit, row.quantity))) {
        // Apostrophes are removed from the project's text alone, so a sheet text that has one can
        // match only in the second pass.
        if (withoutQuotes(item.asString(pfnDescription)) == row.name &&
            withoutQuotes(item.asString(pfnSpec)) == row.features)
            matched << item;
    }
    if (!matched.isEmpty())
        return matched;
    // Blanks, apostrophes and letter case of the name and features are forgiven; the code, the unit and the quantity
    // must be as written.
    const QString looseName = withoutBlanksAndQuotes(row.name);
    const QString looseFeatures = withoutBlanksAndQuotes(row.features);
    // The prefix is no longer asked for here. "挖 土方" now matches "挖土方" when code, unit and
    // quantity agree.
    for (const WLXRecord& item : target.createRecordList(
             wlxFilter("(Code = %1) and (Unit = %2) and (Quantity = %3)", row.code, row.unit, row.quantity))) {
        if (sameText(withoutBlanksAndQuotes(item.asString(pfnDescription)), looseName) &&
            sameText(withoutBlanksAndQuotes(item.asString(pfnSpec)), looseFeatures))
            matched << item;
    }
    return matched;
}

QString KPFDorvaImportExcelKZJController::missedRow(const WLXTable& target, const Row& row) const
{
    // The last three texts go in with a single call, so a percent sign followed by a digit in a
    // name is not taken for a place to fill.
    const QString where = QString("工作表“%1”第%2行 %3%4 %5")
                              .arg(sheetName())
                              .arg(row.number)
                              .arg(row.prefix, row.code, row.name.simplified());
    // The item of the same code that comes closest tells the user what to correct.
    std::optional<QStringList> closest;
    for (const WLXRecord& item :
         target.createRecordList(wlxFilter("(AddiCode = %1) and (Code = %2)", row.prefix, row.code))) {
        // Name and features are compared as loosely as in the second pass of matchingItems, so a
        // mere difference in blanks is not reported as the reason.
        QStringList differences;
        const auto compare = [&](const QString& what, const QString& sheet, const QString& project, bool same) {
            if (!same)
                differences
                    << QString("%1不同（表中“%2”，工程中“%3”）").arg(what, sheet.simplified(), project.simplified());
        };
        compare("名称", row.name, item.asString(pfnDescription),
                sameText(withoutBlanksAndQuotes(item.asString(pfnDescription)), withoutBlanksAndQuotes(row.name)));
        compare("单位", row.unit, item.asString(pfnUnit), item.asString(pfnUnit) == row.unit);
        compare("工程量", row.quantityText, item.asString(pfnQuantity),
                sameValue(item.asFloat(pfnQuantity), row.quantity));
        compare("项目特征", row.features, item.asString(pfnSpec),
                sameText(withoutBlanksAndQuotes(item.asString(pfnSpec)), withoutBlanksAndQuotes(row.features)));
        // Fewest differences win, and on a tie the item found first stays. With one item that
        // differs in unit and another in unit and name, only the unit is reported.
        if (!closest || differences.size() < closest->size())
            closest = differences;
    }
    // Still unset means that no item has this prefix and code, which is a different message from
    // an item that differs.
    if (!closest)
        return where + "：工程中没有这个编码的清单项";
    return where + "：" + closest->join("，");
}

// Counts rows of the sheets, not items of the project: a row that priced two items adds one to the
// matched rows.
QString KPFDorvaImportExcelKZJController::tallyReport() const
{
    QString report = m_tally.matched == 0
                         ? QString("表中 %1 行清单都没有找到对应的清单项，控制价没有改动。").arg(m_tally.rows)
                         : QString("已为表中 %1 行清单中的 %2 行写入控制价。").arg(m_tally.rows).arg(m_tally.matched);
    if (m_tally.unmatched.isEmpty())
        return report;
    report += "\n以下各行没有找到编码、名称、单位、项目特征和工程量都相同的清单项：";
    // With 25 unmatched rows, 20 are listed and the closing line counts the other 5; a shorter
    // list is shown in full.
    for (const QString& row : m_tally.unmatched.mid(0, kListedRows))
        report += "\n" + row;
    if (m_tally.unmatched.size() > kListedRows)
        report += QString("\n……另有 %1 行。").arg(m_tally.unmatched.size() - kListedRows);
    return report;
}
