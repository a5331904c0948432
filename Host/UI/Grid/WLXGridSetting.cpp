/*
 * Builds the columns of a grid from JSON files and changes them afterwards. Loading reads the file
 * that another extends before the file itself, so later entries replace, drop or move columns
 * already in the list. The same edit helpers serve the loader and other callers, and find a column
 * by its identity, which has to stay unique because a search ends at the first match. A column
 * holds field settings per table, from which a grid picks one for each row's table. The helpers
 * change plain data and notify nobody, so a grid on display needs WLXGridDataSource::reload()
 * afterwards.
 */
#include "Host/UI/Grid/WLXGridSetting.h"

#include "Host/Base/KPFException.h"
#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFText.h"

#include <QJsonArray>

namespace {

using Utils = KPFBaseGridSettingUtils;

// A key that is absent or not a string takes the inherited value, while an empty string in the
// file stands and so clears it.
WLXFieldSetting readFieldSetting(const QJsonObject& object, const WLXFieldSetting& inherited = {})
{
    return {object.value("field").toString(inherited.editFieldName),
            object.value("display").toString(inherited.displayExpr)};
}

ZKRColSetting readColumn(const QJsonObject& object)
{
    ZKRColSetting column;
    column.identity = object.value("id").toString();
    column.caption = object.value("caption").toString(column.identity);
    column.visibleCondition = object.value("visible").toString(column.visibleCondition);
    column.width = object.value("width").toInt(column.width);
    // The cast relies on the numeric order of the enum: "center" has index 1 and becomes 2, while
    // a missing or unknown word gives -1 and becomes 0.
    column.alignment =
        ZKRHorzAlignment(QStringList{"left", "center", "right"}.indexOf(object.value("align").toString()) + 1);
    column.decimals = object.value("decimals").toInt(column.decimals);
    column.isReadOnly = object.value("readOnly").toBool();
    column.wraps = object.value("wrap").toBool();
    column.stretches = object.value("stretch").toBool();

    // The entry under the empty key serves tables without an entry of their own. It must be read
    // before them, because each takes from it whatever it leaves out.
    const WLXFieldSetting general = column.fieldSettings[{}] = readFieldSetting(object);
    const QJsonObject tables = object.value("tables").toObject();
    for (auto table = tables.begin(); table != tables.end(); ++table)
        column.fieldSettings[table.key()] = readFieldSetting(table->toObject(), general);
    return column;
}

// The list of files being extended is passed by value and grows with each level. If A extends B
// and B extends A, the third call gets A and B, finds A in the list and throws instead of
// recursing without end.
void readInto(WLXGridSetting& setting, const QString& path, QStringList extending)
{
    if (extending.contains(resolvePath(path)))
        throw KPFException(QString("文件“%1”直接或间接地扩展了它自己。").arg(resolvePath(path)));
    const QJsonObject file = readJsonFile(path, "WLF");
    if (file.contains("extends"))
        readInto(setting, extendedFile(path, file.value("extends").toString()), extending << resolvePath(path));

    for (const QJsonValue& value : file.value("columns").toArray()) {
        const ZKRColSetting column = readColumn(value.toObject());
        // An identity is required because dropping, replacing and moving all find the column by
        // it.
        if (column.identity.isEmpty())
            throw KPFException(QString("文件“%1”有误：有一列没有“id”。").arg(resolvePath(path)));
        // A later definition replaces the whole column in its old place. Nothing is merged, so a
        // key it omits returns to the default and not to the extended file's value.
        if (value["drop"].toBool())
            Utils::deleteColSetting(&setting, column.identity);
        else if (ZKRColSetting* earlier = setting.findColSetting(column.identity))
            *earlier = column;
        else
            setting.colSettings().append(column);
        // The anchor must already be in the list, so a column that first appears further down the
        // same file has no effect here. A dropped column is no longer found, and nothing moves.
        Utils::moveCol(&setting, column.identity, value["after"].toString());
    }
}

int indexWhere(const WLXGridSetting* setting, QString ZKRColSetting::*member, const QString& text)
{
    for (int i = 0; setting && i < setting->colSettings().size(); ++i) {
        if (sameText(setting->colSettings()[i].*member, text))
            return i;
    }
    return -1;
}

// A null setting or an unknown identity is passed over silently, so callers get no sign that
// nothing changed.
template<class Change>
void change(WLXGridSetting* setting, const QString& identity, Change apply)
{
    if (ZKRColSetting* column = setting ? setting->findColSetting(identity) : nullptr)
        apply(*column);
}

/// The column's own entry for the table, begun as a copy of what applied until now.
WLXFieldSetting& entryFor(ZKRColSetting& column, const QString& table)
{
    for (auto entry = column.fieldSettings.begin(); entry != column.fieldSettings.end(); ++entry) {
        if (!entry.key().isEmpty() && sameText(entry.key(), table))
            return *entry;
    }
    // The copy matters because callers set just one of the two members, and a grid uses the entry
    // it finds as a whole. For a table "A:B" the copy comes from the entry "B", else from the
    // general one.
    column.fieldSettings.insert(table,
                                column.fieldSettings.value(table.section(':', -1), column.fieldSettings.value({})));
    return column.fieldSettings[table];
}

} // namespace

// The full name is tried against all entries before the short name, so the more exact entry wins
// whatever the order of the entries. The general entry comes last.
WLXFieldSetting ZKRColSetting::fieldSettingFor(const WLXTable& table) const
{
    if (fieldSettings.isEmpty())
        return {};
    // Asked for every cell that a grid paints or fills: names of another length are told apart without a comparison,
    // and a name written as the table spells it is known without folding its letters.
    for (const QString& name : {table.fullName(), table.name()}) {
        for (auto entry = fieldSettings.begin(); entry != fieldSettings.end(); ++entry) {
            if (entry.key().size() == name.size() && (entry.key() == name || sameText(entry.key(), name)))
                return *entry;
        }
    }
    return fieldSettings.value({});
}

WLXGridSetting WLXGridSetting::load(const QString& path)
{
    WLXGridSetting setting;
    readInto(setting, path, {});
    return setting;
}

// The pointer leads into the column list and must not be kept across adding, removing or moving
// columns.
ZKRColSetting* WLXGridSetting::findColSetting(const QString& identity)
{
    const int index = Utils::indexOfCol(this, identity);
    return index < 0 ? nullptr : &m_columns[index];
}

int KPFBaseGridSettingUtils::indexOfCol(const WLXGridSetting* setting, const QString& identity)
{
    return indexWhere(setting, &ZKRColSetting::identity, identity);
}

int KPFBaseGridSettingUtils::indexOfColCaption(const WLXGridSetting* setting, const QString& caption)
{
    return indexWhere(setting, &ZKRColSetting::caption, caption);
}

// The -1 for an unknown column can go straight to addColSetting as its position, where it means
// the end.
int KPFBaseGridSettingUtils::indexAfterCol(const WLXGridSetting* setting, const QString& identity)
{
    const int index = indexOfCol(setting, identity);
    return index < 0 ? -1 : index + 1;
}

void KPFBaseGridSettingUtils::addColSetting(WLXGridSetting* setting, const QString& identity,
                                            const QString& visibleCondition, const QString& caption,
                                            const QStringList& tables, const QStringList& editFields,
                                            const QStringList& displayExprs, int position)
{
    if (!setting || indexOfCol(setting, identity) >= 0)
        return;
    ZKRColSetting column;
    column.identity = identity;
    column.caption = caption;
    column.visibleCondition = visibleCondition;
    for (int i = 0; i < tables.size(); ++i) {
        const QString field = editFields.value(i);
        // The three lists run in parallel, and a shorter one yields empty strings. With "Unit" as
        // both field and expression, the expression is left empty, so the grid shows the field's
        // own value instead of evaluating "Unit".
        column.fieldSettings[tables[i]] = {field, displayExprs.value(i) == field ? QString() : displayExprs.value(i)};
    }
    QList<ZKRColSetting>& columns = setting->colSettings();
    columns.insert(position < 0 || position > columns.size() ? columns.size() : position, column);
}

void KPFBaseGridSettingUtils::deleteColSetting(WLXGridSetting* setting, const QString& identity)
{
    if (const int index = indexOfCol(setting, identity); index >= 0)
        setting->colSettings().removeAt(index);
}

void KPFBaseGridSettingUtils::deleteColSettings(WLXGridSetting* setting, const QStringList& identities)
{
    for (const QString& identity : identities)
        deleteColSetting(setting, identity);
}

void KPFBaseGridSettingUtils::moveCol(WLXGridSetting* setting, const QString& identity, const QString& anchor)
{
    const int from = indexOfCol(setting, identity);
    const int to = indexOfCol(setting, anchor);
    // Taking the column out first shifts those behind it. In A B C D, moving D after A goes from 3
    // to 0 + 1, giving A D B C; moving A after C goes from 0 to 2, giving B C A D.
    if (from >= 0 && to >= 0)
        setting->colSettings().move(from, from > to ? to + 1 : to);
}

// The column stays in the list when hidden, so column numbers don't shift. Any earlier condition
// is overwritten.
void KPFBaseGridSettingUtils::setColVisible(WLXGridSetting* setting, const QString& identity, bool visible)
{
    setColVisibleCondition(setting, identity, visible ? "True" : "False");
}

void KPFBaseGridSettingUtils::setColVisibleCondition(WLXGridSetting* setting, const QString& identity,
                                                     const QString& condition)
{
    change(setting, identity, [&](ZKRColSetting& column) { column.visibleCondition = condition; });
}

void KPFBaseGridSettingUtils::changeCaption(WLXGridSetting* setting, const QString& identity, const QString& caption)
{
    change(setting, identity, [&](ZKRColSetting& column) { column.caption = caption; });
}

void KPFBaseGridSettingUtils::changeIdentity(WLXGridSetting* setting, const QString& identity,
                                             const QString& newIdentity)
{
    // Two columns with one identity would leave the second out of reach of every lookup by
    // identity.
    if (identity == newIdentity || setting->findColSetting(newIdentity))
        return;
    change(setting, identity, [&](ZKRColSetting& column) { column.identity = newIdentity; });
}

void KPFBaseGridSettingUtils::setHorzAlignment(WLXGridSetting* setting, const QString& identity,
                                               ZKRHorzAlignment alignment)
{
    change(setting, identity, [&](ZKRColSetting& column) { column.alignment = alignment; });
}

// Takes the index in the full list, hidden columns included, and ignores one out of range.
void KPFBaseGridSettingUtils::setColWidth(WLXGridSetting* setting, int index, int width)
{
    if (setting && index >= 0 && index < setting->colSettings().size())
        setting->colSettings()[index].width = width;
}

// With an empty field the grid treats the cells as read-only unless an editor mode handler decides
// otherwise.
void KPFBaseGridSettingUtils::setColEditField(WLXGridSetting* setting, const QString& identity, const QString& table,
                                              const QString& field)
{
    change(setting, identity, [&](ZKRColSetting& column) { entryFor(column, table).editFieldName = field; });
}

// An expression starting with # is not evaluated by the grid; the rest names the field to show,
// provided that the edit field is empty.
void KPFBaseGridSettingUtils::setColDisplayExpr(WLXGridSetting* setting, const QString& identity, const QString& table,
                                                const QString& expression)
{
    change(setting, identity, [&](ZKRColSetting& column) { entryFor(column, table).displayExpr = expression; });
}
