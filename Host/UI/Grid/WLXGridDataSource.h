#pragma once

#include "Host/UI/Grid/WLXGridSetting.h"
#include "Host/UI/Grid/ZKRGridEventHandler.h"

#include <QAbstractTableModel>
#include <QSet>

#include <array>

/// The item model of every grid: the unfolded rows of a tree of views, under the columns of a grid setting. Cells are
/// read when they are painted. Rows follow the data at the next turn of the event loop, or at sync().
/// What a grid stores for a value typed into a field's cell: numbers are checked, a formula is kept as text.
WLXValue wlxTypedEntry(const WLXField& field, const QVariant& value);

class WLXGridDataSource : public QAbstractTableModel, public WLXDataSource, private WLXModelObserver
{
    Q_OBJECT

public:
    struct DropDownList
    {
        QStringList items;
        QStringList values;
    };

    explicit WLXGridDataSource(QObject* parent) : QAbstractTableModel(parent) {}
    ~WLXGridDataSource() override;

    /// Masters come before their details.
    void setViews(std::vector<WLXView> views);
    void sync();
    /// Does so after a change of the grid setting, and asks the views' filter events anew.
    void reload();

    /// A column's number is its index in the setting, hidden columns included.
    WLXGridSetting* gridSetting() { return &m_setting; }
    const WLXGridSetting* gridSetting() const { return &m_setting; }
    bool isColumnVisible(int col) const;
    QString columnIdentity(int col) const
    {
        // Asked for every cell: the setting itself is not copied.
        const QList<ZKRColSetting>& columns = m_setting.colSettings();
        return col >= 0 && col < columns.size() ? columns[col].identity : QString();
    }

    WLXCustomRowNode* nodeAt(int row) const { return row >= 0 && row < rowCount() ? m_rows[size_t(row)] : nullptr; }
    WLXRecord recordAt(int row) const { return nodeAt(row) ? nodeAt(row)->record() : WLXRecord(); }
    /// -1 for a record that is not shown, or is folded away.
    int rowOf(const WLXRecord& record) const { return m_rowOf.value(record, -1); }
    WLXGridCell cell(int row, int col) const;
    /// The field, or the path to it, that the column shows in a row of the table.
    QString fieldPath(int col, const WLXTable& table) const;
    bool isExpanded(const WLXRecord& record) const { return !m_folded.contains(record); }
    void setExpanded(const WLXRecord& record, bool expanded);
    /// Unfolds the rows above the record.
    void reveal(const WLXRecord& record);

    bool isEditable(const WLXGridCell& cell) const;
    ZKREditStyle editStyle(const WLXGridCell& cell) const;
    DropDownList dropDownList(const WLXGridCell& cell) const;

    // What the user does. Each is one transaction; a failure is shown as a tip and gives false.
    bool enter(const WLXGridCell& cell, const QVariant& value);
    bool choose(const WLXGridCell& cell, const QString& item, const QString& value);
    /// Copies the range's first row into its other rows.
    bool fillDown(const WLXGridRect& range);
    /// Gives whether a handler dealt with it.
    bool click(const WLXGridCell& cell, void (ZKRGridEventHandler::*callback)(const WLXGridCell&, bool&));
    /// The same, for a callback that changes no record.
    bool notify(const WLXGridCell& cell, void (ZKRGridEventHandler::*callback)(const WLXGridCell&, bool&));

    /// The listeners to entered values, to editor modes, and to everything else.
    WLXListenerList& editHideListeners() { return m_editHideListeners; }
    WLXListenerList& editorModeListeners() { return m_editorModeListeners; }
    WLXListenerList& listeners() { return m_listeners; }
    std::array<WLXListenerList*, 3> listenerLists()
    {
        return {&m_editHideListeners, &m_editorModeListeners, &m_listeners};
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_setting.colSettings().size();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    /// Values or rows have changed, and sync() has caught up.
    void synced();
    /// An edit was refused with a message and taken back.
    void editRefused();

private:
    void modelChanged() override;
    void resetRows();
    void addRows(const WLXCustomRowNode& parent);
    /// The caption names the step for undo.
    bool runEdit(const QString& caption, const std::function<bool()>& edit);
    QString editCaption(const WLXGridCell& cell) const;
    bool store(const WLXGridCell& cell, QVariant value);
    bool storeChecked(const WLXGridCell& cell, QVariant value);
    /// Tells the handlers that the user's value is in; always true.
    bool edited(const WLXGridCell& cell);
    /// Copies the source row cell by cell into the target rows, where no handler has filled them itself.
    void fillCells(const WLXGridRect& source, const WLXGridRect& target);

    QVariant cellData(const WLXGridCell& cell, int role) const;
    QVariant displayValue(const WLXGridCell& cell) const;
    /// The text of the drop-down entry whose value the cell stores, else the stored value.
    QVariant listedText(const WLXGridCell& cell, const QVariant& stored) const;
    QString displayText(const WLXGridCell& cell) const;
    QVariant editValue(const WLXGridCell& cell) const;
    QVariant attribute(const WLXGridCell& cell, int role) const;
    Qt::Alignment alignment(const WLXGridCell& cell) const;

    WLXGridSetting m_setting;
    WLXModel m_observed;
    std::vector<WLXCustomRowNode*> m_rows;
    QHash<WLXRecord, int> m_rowOf;
    QSet<WLXRecord> m_folded;
    WLXListenerList m_editHideListeners;
    WLXListenerList m_editorModeListeners;
    WLXListenerList m_listeners;
    bool m_hasNews = false;
    bool m_needsReset = false;
    bool m_isEditing = false;
};
