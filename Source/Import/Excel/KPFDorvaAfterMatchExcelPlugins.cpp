/*
 * Adds column and row identities to an Excel sheet whose title or sheet name marks it as one of
 * several known tables, after the general matching has run. The column plugin picks a table by
 * kind and caption, then reads the header cells and labels columns as codes, names, units or
 * quantities. The row plugin collects each row's values through the sheet's column rules and
 * labels norm rows and invalid rows. Both rely on identical identity strings, in which trailing
 * blanks count.
 */
#include "Source/Import/Excel/KPFDorvaAfterMatchExcelPlugins.h"

#include "Host/Base/KPFText.h"
#include "Host/Features/Excel/TVNExcelModel.h"

namespace {

/// The rows of a sheet's head in which the column captions stand.
constexpr int kHeaderRows = 5;

// The row plugin tests 0 and 5 as plain numbers, so a change to these values has to be repeated
// there.
constexpr int kAnalysisKind = 0;
constexpr int kDayWorkKind = 3;
constexpr int kEstimateKind = 5;

// The title need not stand in column 0: the first used column of row 0 is read, and an empty row
// gives an empty title.
QString firstCellText(const TVNExcelModel& sheet)
{
    const int col = sheet.firstUsedCol(0);
    return col < 0 ? QString() : sheet.asString(0, col).remove("\r\n");
}

/// Walks the header cells: rows 0 to 4 and every column but the last.
template<class Visit>
void forEachHeaderCell(const TVNExcelModel& sheet, Visit visit)
{
    // Leaving out the last column keeps col + 1, which identifyColumns labels, inside the sheet:
    // with 4 columns, col ends at 2 and col + 1 at 3.
    for (int row = 0; row < kHeaderRows && row < sheet.rowCount(); ++row) {
        for (int col = 0; col < sheet.colCount() - 1; ++col)
            visit(row, col, sheet.asString(row, col));
    }
}

} // namespace

void KPFDorvaAfterMatchExcelColPlugin::afterMatchExcelCol(TVNExcelModel* sheet, int kind)
{
    if (!sheet)
        return;
    const QString name = sheet->getSheetName();
    const QString title = firstCellText(*sheet);
    // The flag outlives the call, so it is reset for each sheet. It must be set before the
    // identify calls, because identifyColumns reads it.
    m_isDefinitionCode = false;
    if (kind == kAnalysisKind) {
        if (sameText(title, "分部分项工程量清单综合单价分析表") ||
            sameText(name, "E.2 分部分项工程量清单综合单价分析表")) {
            m_isDefinitionCode = true;
            identifyNormColumns(*sheet);
        }
    } else if (kind == kEstimateKind) {
        if (sameText(title, "建筑工程概算表") || sameText(name, "B.0.6 建筑工程概算表") ||
            sameText(title, "设备及安装工程概算表") || sameText(name, "B.0.7 设备及安装工程概算表")) {
            m_isDefinitionCode = true;
            identifyBQColumns(*sheet);
        }
        // Tested separately from the list above. A sheet that matches only here keeps
        // m_isDefinitionCode false, so its quantity is found under "数量" rather than beside "工程量".
        if (sameText(title, "单位工程预算表") || name.contains("单位工程预算表") || name.contains("单位工程预算表一") ||
            name.contains("单位工程预算表(主设下列)") ||
            (sameText(title, "工程量计算书") && name.contains("工程量计算书")) ||
            sameText(title, "分项工程人材机汇总表") || name.contains("分项工程人材机汇总表"))
            identifyBQColumns(*sheet);
    } else if (kind == kDayWorkKind) {
        if (sameText(name, "H.4 计日工表") || sameText(title, "计 日 工 表"))
            markSequenceColumns(*sheet);
    }
}

// In a day-work sheet the column captioned "编码" serves as the sequence column. The identity test
// keeps a caption repeated in several header rows from adding it twice.
void KPFDorvaAfterMatchExcelColPlugin::markSequenceColumns(TVNExcelModel& sheet) const
{
    forEachHeaderCell(sheet, [&](int row, int col, const QString& text) {
        if (sameText(text, "编码") && !sheet.colIsIdentity(col, "序号"))
            sheet.addColIdentity(col, "序号", row);
    });
}

void KPFDorvaAfterMatchExcelColPlugin::identifyBQColumns(TVNExcelModel& sheet) const
{
    identifyColumns(sheet, false);
}

void KPFDorvaAfterMatchExcelColPlugin::identifyNormColumns(TVNExcelModel& sheet) const
{
    identifyColumns(sheet, true);
}

void KPFDorvaAfterMatchExcelColPlugin::identifyColumns(TVNExcelModel& sheet, bool isNormPass) const
{
    forEachHeaderCell(sheet, [&](int row, int col, const QString& text) {
        // Returns false, adding nothing, if the column already has the tested identity. The test
        // is the same in both passes and only the added identity differs: a "单位" column without
        // "单位  " gets "单位  " in the BQ pass and "子目单位" in the norm pass.
        const auto mark = [&](const QString& tested, const QString& bqIdentity, const QString& normIdentity) {
            if (!tested.isEmpty() && sheet.colIsIdentity(col, tested))
                return false;
            sheet.addColIdentity(col, isNormPass ? normIdentity : bqIdentity, row);
            return true;
        };
        if (sameText(text, "编码") || sameText(text, "编号") || (m_isDefinitionCode && sameText(text, "定额编号"))) {
            if (mark("编码", "编码", "子目编码"))
                return;
        }
        if (sameText(text, "名称") && mark("名称  ", "名称  ", "名称"))
            return;
        if (sameText(text, "单位") && mark("单位  ", "单位  ", "子目单位"))
            return;
        // As written: the test asks about "工程量  " and the BQ pass adds "工程量".
        if (sameText(text, "数量") && !m_isDefinitionCode && mark("工程量  ", "工程量", "子目工程量"))
            return;
        // Here the quantity stands one column to the right of its caption: "工程量" in column 3
        // labels column 4 as "工程数量".
        if (sameText(text, "工程量") && m_isDefinitionCode)
            sheet.addColIdentity(col + 1, "工程数量", row);
    });
}

void KPFDorvaAfterMatchExcelRowPlugin::afterMatchExcelRow(TVNExcelModel* sheet, int kind)
{
    if (!sheet || (kind != 0 && kind != 5))
        return;
    const QString name = sheet->getSheetName();
    const QString first = sheet->asString(0, 0).remove("\r\n");
    const bool analysis =
        sameText(first, "分部分项工程量清单综合单价分析表") || name.contains("分部分项工程量清单综合单价分析表");
    // The analysis table takes precedence, so at most one of the two flags is true.
    const bool materialSummary =
        !analysis && (sameText(first, "分项工程人材机汇总表") || name.contains("分项工程人材机汇总表"));

    for (const int row : sheet->usedRows()) {
        // A row that starts with "定额编码" repeats the captions within the data and is no item.
        if ((analysis || materialSummary) && sameText(sheet->asString(row, 0), "定额编码"))
            sheet->addRowIdentity(row, "无效行");
        // Rows already known as norm rows need nothing more, except in the material summary, where
        // the last check below may still declare them invalid.
        if (!materialSummary) {
            QString identity;
            if (sheet->rowIsIdentity(row, &identity) && sameText(identity, "子目行"))
                continue;
        }
        QString code, itemName, unit, sequence;
        for (int index = 0; index < sheet->colRuleCount(); ++index) {
            const TVNColRule& rule = sheet->colRule(index);
            const QString text = sheet->asString(row, rule.matchCol);
            // Several columns can carry identities of one group; the first non-empty text in rule
            // order wins. If the "项目编码" cell is empty and the "编码" cell holds "SQD1-1", the code
            // is "SQD1-1".
            const auto keep = [&](QString& into) {
                if (into.isEmpty())
                    into = text;
            };
            if (isOneOf(rule.identity, {"项目编码", "子目编码", "编码"}))
                keep(code);
            else if (isOneOf(rule.identity, {"名称", "子目名称", "名称  "}))
                keep(itemName);
            else if (isOneOf(rule.identity, {"计量单位", "子目单位", "单位  "}))
                keep(unit);
            else if (rule.identity == "序号")
                keep(sequence);
        }
        if (isNormCodeRow(code, itemName, unit))
            sheet->addRowIdentity(row, "子目行");
        // A row without a code whose name is "合价" holds a total, not an item.
        if (name.contains("单位工程预算表一") && code.isEmpty() && sameText(itemName, "合价"))
            sheet->addRowIdentity(row, "无效行");
        // Has to follow the norm-row test above, so that a row labelled just now is covered too.
        // In the material summary a norm row without a sequence number does not count.
        if (materialSummary && sequence.trimmed().isEmpty() && sheet->rowIsIdentity(row, QString("子目行")))
            sheet->addRowIdentity(row, "无效行");
    }
}

// All three texts must be present, and the prefix is compared without regard to case: "sqd1-12"
// qualifies, "GD1-12" does not.
bool KPFDorvaAfterMatchExcelRowPlugin::isNormCodeRow(const QString& code, const QString& name, const QString& unit)
{
    return !code.isEmpty() && !name.isEmpty() && !unit.isEmpty() &&
           (code.startsWith("SQD", Qt::CaseInsensitive) || code.startsWith("SHD", Qt::CaseInsensitive));
}
