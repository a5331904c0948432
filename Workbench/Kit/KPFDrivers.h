#pragma once

// Works the real widgets the way a user does. Whatever cannot be found or done throws a KPFException.

#include "Host/UI/Grid/ZKRGridFrame.h"

/// Lets the screens catch up with the data.
void settle();

/// Clicks the visible button with this caption: a push, radio or check button, or one of a ribbon. An entry of a ribbon
/// button's menu is pressed too. Blanks in captions do not count.
void press(QWidget& within, const QString& caption);

class KPFGridDriver
{
public:
    explicit KPFGridDriver(WLXTableView& view) : m_view(view) {}
    /// The first visible grid of a dialog or page, or the one at this index.
    static KPFGridDriver in(QWidget& widget, int index = 0);
    /// Brings the frame to the front.
    static KPFGridDriver at(const IZKRUIService& window, const QString& frameURL);

    WLXTableView& view() const { return m_view; }
    /// The captions of the visible columns.
    QStringList captions() const;
    int rowCount() const;
    /// The first row from `from` on in which some cell shows the text.
    int row(const QString& text, int from = 0) const;
    int row(const WLXRecord& record) const;
    WLXRecord record(int row) const { return m_view.dataSource()->recordAt(row); }
    /// Columns are named by caption or identity.
    QModelIndex index(int row, const QString& column) const;
    QString text(int row, const QString& column) const { return index(row, column).data().toString(); }
    bool isEditable(int row, const QString& column) const;

    void select(int row, const QString& column = {});
    void selectRange(int top, int bottom, const QString& column);
    void type(int row, const QString& column, const QString& text);
    QStringList choices(int row, const QString& column);
    /// Picks the first entry of the drop-down list that holds the text.
    void choose(int row, const QString& column, const QString& text);
    void toggle(int row, const QString& column);
    void doubleClick(int row, const QString& column);
    /// Opens the cell's editor and presses the button at its end.
    void pressEditButton(int row, const QString& column);
    /// A press and release of the left button, without selecting the cell first.
    void click(int row, const QString& column);
    /// Moves the mouse over the cell, and gives the cursor shown there.
    Qt::CursorShape hover(int row, const QString& column);

    /// Opens the cell's editor, which must be of this class.
    template<class Editor>
    Editor& edit(int row, const QString& column)
    {
        return static_cast<Editor&>(openEditor(row, column, Editor::staticMetaObject));
    }

private:
    QWidget& openEditor(int row, const QString& column, const QMetaObject& type);

    WLXTableView& m_view;
};
