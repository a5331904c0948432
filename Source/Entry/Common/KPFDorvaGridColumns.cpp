/*
 * Changes the columns of a grid setting in place: captions, removal, what a column shows per
 * table, and visibility. Columns are looked up by caption or by name, and one that is not found is
 * left out without an error. Changes to a column's field or expression first ask bindsTable(), so
 * that a column blank for a table stays blank there. switchColDisplay() goes further and also
 * stores the columns and refreshes the open frame.
 */
#include "Host/UI/Grid/ZKRGridFrame.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

using Columns = KPFBaseGridSettingUtils;

namespace {

/// Whether the column shows anything on the table's rows: through an entry of its own for the table, or through the
/// entry for all tables. A column that shows nothing there must not start to.
bool bindsTable(const WLXGridSetting* setting, const QString& colName, const QString& table)
{
    const int index = Columns::indexOfCol(setting, colName);
    if (index < 0)
        return false;
    const ZKRColSetting& column = setting->colSettings()[index];
    for (auto entry = column.fieldSettings.begin(); entry != column.fieldSettings.end(); ++entry) {
        // An entry may be keyed by the full table name or by the part after its last colon: for
        // "A:B" both "A:B" and "B" match. The empty key is the entry for all tables and is judged
        // below by its content, whereas a table's own entry counts even when it is blank.
        if (!entry.key().isEmpty() && (sameText(entry.key(), table) || sameText(entry.key(), table.section(':', -1))))
            return true;
    }
    // If there is no general entry, value() returns a default one.
    const WLXFieldSetting general = column.fieldSettings.value({});
    return !general.editFieldName.isEmpty() || !general.displayExpr.isEmpty();
}

} // namespace

bool KPFDorvaUtils::isCostRatioCol(const WLXGridDataSource* dataSource, int col)
{
    return dataSource && sameText(dataSource->columnIdentity(col), cidCostRatio);
}

void KPFDorvaUtils::changeColByCaption(WLXGridSetting* setting, const QString& oldCaption, const QString& newCaption)
{
    if (const int index = Columns::indexOfColCaption(setting, oldCaption); index != -1)
        setting->colSettings()[index].caption = newCaption;
}

void KPFDorvaUtils::changeColByCaption(WLXGridSetting* setting, const QMap<QString, QString>& captions)
{
    // The pairs are applied one after another in key order, so a later pair sees the captions
    // already changed: with A to B and B to C, a grid that has only column A ends up with C.
    for (auto caption = captions.begin(); caption != captions.end(); ++caption)
        changeColByCaption(setting, caption.key(), caption.value());
}

void KPFDorvaUtils::deleteColByCaption(WLXGridSetting* setting, const QString& caption)
{
    if (const int index = Columns::indexOfColCaption(setting, caption); index != -1)
        setting->colSettings().removeAt(index);
}

void KPFDorvaUtils::deleteColByCaption(WLXGridSetting* setting, const QStringList& captions)
{
    // Each caption is looked up afresh, because a removal shifts the indexes of the columns behind
    // it.
    for (const QString& caption : captions)
        deleteColByCaption(setting, caption);
}

void KPFDorvaUtils::delWLFFieldShow(WLXGridSetting* setting, const QString& colName)
{
    // The first column carries the tree.
    if (Columns::indexOfCol(setting, colName) <= 0)
        return;
    for (const char* table : {ptnCSXMMeasureItemTitle, ptnCSXMMeasureItem}) {
        if (!bindsTable(setting, colName, table))
            continue;
        // Only the bindings for the two measure tables are blanked; the column itself stays in the
        // grid.
        Columns::setColEditField(setting, colName, table, {});
        Columns::setColDisplayExpr(setting, colName, table, {});
    }
}

void KPFDorvaUtils::editWLFColExpr(WLXGridSetting* setting, const QString& tableName, const QString& colName,
                                   const QString& editField, const QString& displayExpr)
{
    if (!bindsTable(setting, colName, tableName))
        return;
    Columns::setColEditField(setting, colName, tableName, editField);
    // The equals sign is added here, so callers pass the bare expression: "Price" is stored as
    // "=Price".
    Columns::setColDisplayExpr(setting, colName, tableName, '=' + displayExpr);
}

void KPFDorvaUtils::switchColDisplay(WLXGridSetting* setting, const IKPFJobService* job, IZKRUIService* uiService,
                                     const QString& frameName, const QString& colName)
{
    const ZKRColSetting* column = setting ? setting->findColSetting(colName) : nullptr;
    if (!column)
        return;
    // The new state is the opposite of the current one, read from the condition's text: a
    // condition containing "true" in any case counts as visible and gets hidden, and any other, an
    // empty one included, gets shown.
    Columns::setColVisible(setting, colName, !column->visibleCondition.contains("true", Qt::CaseInsensitive));

    auto* frame = uiService ? uiService->getFrameByURL<KPFGridFrame>(frameName) : nullptr;
    // The setting has already been switched at this point; without an open frame or a job only the
    // storing and the refresh are left out.
    if (!frame || !job)
        return;
    const QString permitted = frame->queryOption(c_sColsPermitDisplay).toString().trimmed();
    uiService->desktop().storeColumns(*setting, IKPFAppDeskTop::configKey(frame->getWLFCfgModuleDesc(), *job),
                                      permitted);
    frame->refresh();
}
