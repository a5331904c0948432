#pragma once

#include "Host/UI/Grid/WLXGridDataSource.h"

#include <QComboBox>
#include <QTableView>

/// The editor of a cell whose drop-down is a window of a handler's making.
class ZKRWindowComboBoxEx : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    /// The box takes the widget over.
    void setPopupWidget(QWidget* widget);
    QWidget* popupWidget() const { return m_popup; }
    /// At least as wide as the box.
    void setPopupSize(const QSize& size) { m_popupSize = size; }
    /// A thin border around the window.
    void setPopupFramed(bool framed) { m_framed = framed; }
    /// A grip by which the user may resize the window.
    void setPopupResizable(bool resizable) { m_resizable = resizable; }

    void showPopup() override;
    void hidePopup() override;
    /// Called by the window when it is done; the cell's editor then closes.
    void closePopup();

signals:
    void popupClosed();

private:
    QWidget* m_popup = nullptr;
    QSize m_popupSize;
    bool m_framed = false;
    bool m_resizable = false;
};

/// The grid on the screen: a table whose first column shows the tree. Current row and selection stay with their records
/// when rows come and go.
class WLXTableView : public QTableView
{
    Q_OBJECT

public:
    WLXTableView(WLXGridDataSource* dataSource, QWidget* parent);

    WLXGridDataSource* dataSource() const { return m_dataSource; }
    WLXRecord currentRecord() const { return m_dataSource->recordAt(currentIndex().row()); }
    /// Unfolds, selects and scrolls to the record.
    void setCurrentRecord(const WLXRecord& record);
    /// In the order of the rows.
    WLXRecordList selectedRecords() const;
    void selectRecords(const WLXRecordList& records);
    /// Copies the first selected row into the selected rows below it.
    void fillDown();

    /// The column that is indented, and -1 while no row has rows below it.
    int treeColumn() const { return m_treeColumn; }

    /// Writes what is typed in an open cell editor, as leaving the cell would, and closes the editor.
    void finishEditing();

signals:
    void currentRecordChanged(const WLXRecord& record);
    /// The Delete key was pressed outside an edit; the frame deletes the selected rows as its own command does.
    void deleteKeyPressed();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rememberPlace();
    void restorePlace();
    void applyColumns();
    void fitShownRows();
    void announceCurrentRecord();
    void moveDown();
    /// Writes the clipboard's text into the current cell, as if typed there.
    void pasteIntoCurrentCell();
    bool togglesFolding(const QPoint& position);

    WLXGridDataSource* m_dataSource;
    int m_treeColumn = -1;
    WLXRecord m_announced;
    /// An edit ended by Enter goes on in the cell below, unless it was refused.
    bool m_movesDownAfterEdit = false;
    /// Widths that the user has dragged, or the setting has given, by column identity.
    QHash<QString, int> m_widths;

    struct
    {
        WLXRecord current;
        int row = 0;
        int column = 0;
        int scroll = 0;
        WLXRecordList selected;
    } m_place;
};
