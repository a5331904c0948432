#pragma once

#include "Host/Engine/WLXModel.h"

#include <QMap>
#include <QStringList>

enum class ZKRHorzAlignment { Auto = 0, Left = 1, Center = 2, Right = 3 };

/// What a column shows on the rows of one table.
struct WLXFieldSetting
{
    /// A field of the row, or of its master as in "~ResID.Unit". A row that lacks it has an empty cell.
    QString editFieldName;
    /// Shown instead of the field: an expression, with or without a leading "=", or "#Field" for a read-only field.
    QString displayExpr;
};

struct ZKRColSetting
{
    /// The setting for the table, else the one for all tables.
    WLXFieldSetting fieldSettingFor(const WLXTable& table) const;

    QString identity;
    QString caption;
    /// An expression on the project's option record, with or without a leading "=".
    QString visibleCondition = "True";
    int width = 90;
    ZKRHorzAlignment alignment = ZKRHorzAlignment::Auto;
    /// -1 shows a number as it is.
    int decimals = -1;
    bool isReadOnly = false;
    /// Rows grow to show the whole text.
    bool wraps = false;
    /// Takes up the width that the other columns leave.
    bool stretches = false;
    /// By short or full table name; the empty name stands for all other tables.
    QMap<QString, WLXFieldSetting> fieldSettings;
};

using WLXColSetting = ZKRColSetting;

/// The columns of a grid, as read from a .WLF file:
///
///     {"format": "WLF", "extends": "Base.WLF", "columns": [
///       {"id": "编码", "field": "Code", "width": 120, "tables": {"BQItem": {"display": "Concat(AddiCode, Code)"}}},
///       {"id": "合价", "caption": "金额", "field": "Amount", "decimals": 2, "readOnly": true, "visible": "TaxMethod =
///       1"}]}
///
/// Further members are "align" (left, center, right), "wrap" and "stretch". A column of the extended file with the same
/// id is replaced, or dropped with "drop": true; a new one goes to the end, or "after" another.
class WLXGridSetting
{
public:
    /// Throws a KPFException that names the file.
    static WLXGridSetting load(const QString& path);

    QList<ZKRColSetting>& colSettings() { return m_columns; }
    const QList<ZKRColSetting>& colSettings() const { return m_columns; }
    /// Null when absent; good until the list changes.
    ZKRColSetting* findColSetting(const QString& identity);

private:
    QList<ZKRColSetting> m_columns;
};

/// Changes to columns by their identities. A column that the setting lacks is passed over.
class KPFBaseGridSettingUtils
{
public:
    /// -1 when absent.
    static int indexOfCol(const WLXGridSetting* setting, const QString& identity);
    static int indexOfColCaption(const WLXGridSetting* setting, const QString& caption);
    /// The position right after the column, or -1 when it is absent.
    static int indexAfterCol(const WLXGridSetting* setting, const QString& identity);

    /// Adds a column at the position, or at the end for -1, unless its identity is taken. The two lists run parallel to
    /// the tables and may be shorter.
    static void addColSetting(WLXGridSetting* setting, const QString& identity, const QString& visibleCondition,
                              const QString& caption, const QStringList& tables, const QStringList& editFields,
                              const QStringList& displayExprs, int position);
    static void deleteColSetting(WLXGridSetting* setting, const QString& identity);
    static void deleteColSettings(WLXGridSetting* setting, const QStringList& identities);
    /// Puts the column right after the anchor.
    static void moveCol(WLXGridSetting* setting, const QString& identity, const QString& anchor);

    static void setColVisible(WLXGridSetting* setting, const QString& identity, bool visible);
    static void setColVisibleCondition(WLXGridSetting* setting, const QString& identity, const QString& condition);
    static void changeCaption(WLXGridSetting* setting, const QString& identity, const QString& caption);
    /// Gives the column another identity; none when another column has that one already.
    static void changeIdentity(WLXGridSetting* setting, const QString& identity, const QString& newIdentity);
    static void setHorzAlignment(WLXGridSetting* setting, const QString& identity, ZKRHorzAlignment alignment);
    static void setColWidth(WLXGridSetting* setting, int index, int width);
    static void setColEditField(WLXGridSetting* setting, const QString& identity, const QString& table,
                                const QString& field);
    static void setColDisplayExpr(WLXGridSetting* setting, const QString& identity, const QString& table,
                                  const QString& expression);
};
