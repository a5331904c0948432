/*
 * Drives live widgets by caption, row and column, and turns what it cannot find into a
 * KPFException. Cells are looked up through index(), which the selecting, editing and mouse
 * methods share; editors come from openEditor(), whose result edit() casts to the class wanted.
 * Actions such as typing and choosing end in settle(), so that queued events have run before the
 * caller looks at the result. Those events may change the grid, so indexes are looked up again
 * rather than kept.
 */
#include "Workbench/Kit/KPFDrivers.h"

#include "Host/Base/KPFException.h"
#include "Host/Base/KPFText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

bool sameCaption(QString a, QString b)
{
    // Both captions were passed by value, so stripping them here leaves the caller's strings
    // alone. "O K" and "O\nK" both become "OK" and match.
    const auto squeezed = [](QString& text) { return text.remove(' ').remove('\n'); };
    return squeezed(a) == squeezed(b);
}

bool pressMenuEntry(const QAbstractButton& button, const QString& caption)
{
    const auto* menu = button.findChild<QMenu*>();
    // A button without a menu gives an empty list, and so false. The entry is triggered directly,
    // without opening the menu.
    for (QAction* entry : menu ? menu->actions() : QList<QAction*>()) {
        if (entry->isVisible() && entry->isEnabled() && sameCaption(entry->text(), caption)) {
            entry->trigger();
            return true;
        }
    }
    return false;
}

} // namespace

void settle()
{
    // A second round for what the first one's timers have posted.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::processEvents();
}

void press(QWidget& within, const QString& caption)
{
    settle();
    // The first fit in child order wins, by a button's own caption or by an entry of its menu. An
    // earlier button's menu entry therefore comes before a later button that bears the caption
    // itself.
    for (QAbstractButton* button : within.findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || !button->isEnabled())
            continue;
        if (sameCaption(button->text(), caption))
            button->click();
        else if (!pressMenuEntry(*button, caption))
            continue;
        settle();
        return;
    }
    throw KPFException("no enabled button " + caption);
}

KPFGridDriver KPFGridDriver::in(QWidget& widget, int index)
{
    settle();
    for (WLXTableView* view : widget.findChildren<WLXTableView*>()) {
        // Hidden grids do not use up the index. With one hidden and two visible grids, index 1
        // stays 1 at the hidden one, drops to 0 at the first visible one and matches the second.
        if (view->isVisible() && index-- == 0)
            return KPFGridDriver(*view);
    }
    throw KPFException("no such grid in " + widget.windowTitle());
}

KPFGridDriver KPFGridDriver::at(const IZKRUIService& window, const QString& frameURL)
{
    auto* frame = window.getFrameByURL<ZKRGridFrame>(frameURL);
    if (!frame)
        throw KPFException("no grid frame " + frameURL);
    frame->activate();
    settle();
    return KPFGridDriver(*frame->getGrid());
}

QStringList KPFGridDriver::captions() const
{
    QStringList captions;
    for (int col = 0; col < m_view.model()->columnCount(); ++col) {
        if (!m_view.isColumnHidden(col))
            captions << m_view.model()->headerData(col, Qt::Horizontal).toString();
    }
    return captions;
}

int KPFGridDriver::rowCount() const
{
    // Syncing comes first, so the bounds that row() and index() take from here count the synced
    // rows.
    m_view.dataSource()->sync();
    return m_view.model()->rowCount();
}

int KPFGridDriver::row(const QString& text, int from) const
{
    for (int row = from; row < rowCount(); ++row) {
        for (int col = 0; col < m_view.model()->columnCount(); ++col) {
            if (!m_view.isColumnHidden(col) && m_view.model()->index(row, col).data().toString() == text)
                return row;
        }
    }
    throw KPFException("no row shows " + text);
}

int KPFGridDriver::row(const WLXRecord& record) const
{
    m_view.dataSource()->reveal(record);
    if (const int row = m_view.dataSource()->rowOf(record); row >= 0)
        return row;
    throw KPFException("the grid does not show the record");
}

QModelIndex KPFGridDriver::index(int row, const QString& column) const
{
    const QList<ZKRColSetting>& columns = m_view.dataSource()->gridSetting()->colSettings();
    // A row at or past the end keeps the loop from running and leads to the exception. An empty
    // column name takes the first visible column. Settings and model columns are paired by
    // position, so both must keep the same order.
    for (int col = 0; row < rowCount() && col < columns.size(); ++col) {
        if (!m_view.isColumnHidden(col) &&
            (column.isEmpty() || columns[col].caption == column || columns[col].identity == column))
            return m_view.model()->index(row, col);
    }
    throw KPFException(QString("no visible cell in row %1, column %2").arg(row).arg(column));
}

bool KPFGridDriver::isEditable(int row, const QString& column) const
{
    // A cell that can only be ticked counts as editable too.
    return index(row, column).flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
}

void KPFGridDriver::select(int row, const QString& column)
{
    m_view.selectionModel()->setCurrentIndex(index(row, column), QItemSelectionModel::ClearAndSelect);
    settle();
}

void KPFGridDriver::selectRange(int top, int bottom, const QString& column)
{
    select(top, column);
    // The top cell stays current from the call before; this widens only the selection, to the
    // rectangle between the two cells.
    m_view.selectionModel()->select({index(top, column), index(bottom, column)}, QItemSelectionModel::ClearAndSelect);
}

QWidget& KPFGridDriver::openEditor(int row, const QString& column, const QMetaObject& type)
{
    select(row, column);
    if (isEditable(row, column))
        m_view.edit(index(row, column));
    QWidget* editor = m_view.indexWidget(index(row, column));
    // Where no editor is open the pointer is null, the cast gives null too, and this throws. The
    // check is also what makes the static_cast in edit() valid.
    if (!type.cast(editor))
        throw KPFException(QString("row %1, column %2 opens no %3").arg(row).arg(column, type.className()));
    return *editor;
}

void KPFGridDriver::type(int row, const QString& column, const QString& text)
{
    auto& line = edit<QLineEdit>(row, column);
    line.setText(text);
    // setText() clears the modified flag, which typing would have set, so it is set again before
    // Return ends the editing.
    line.setModified(true);
    QTest::keyClick(&line, Qt::Key_Return);
    settle();
}

void KPFGridDriver::pressEditButton(int row, const QString& column)
{
    auto& line = edit<QLineEdit>(row, column);
    const QList<QAction*> actions = line.actions();
    if (actions.isEmpty())
        throw KPFException("the cell has no button");
    actions.first()->trigger();
    settle();
}

QStringList KPFGridDriver::choices(int row, const QString& column)
{
    auto& box = edit<QComboBox>(row, column);
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    // The texts are copied before this, because Escape ends the editing and the box may go with
    // it.
    QTest::keyClick(&box, Qt::Key_Escape);
    return items;
}

void KPFGridDriver::choose(int row, const QString& column, const QString& text)
{
    auto& box = edit<QComboBox>(row, column);
    // An exact match goes before a partial one. With the entries "m2" and "m", the text "m" picks
    // the second, where a search by MatchContains alone would stop at "m2".
    const int exact = box.findText(text);
    const int entry = exact >= 0 ? exact : box.findText(text, Qt::MatchContains);
    if (entry < 0)
        throw KPFException("the list does not offer " + text);
    box.setCurrentIndex(entry);
    // Qt emits activated() only when a user picks an entry, not for setCurrentIndex(), so handlers
    // that wait for it need it sent by hand.
    emit box.activated(entry);
    settle();
}

void KPFGridDriver::toggle(int row, const QString& column)
{
    select(row, column);
    // The key goes to the view, which applies it to the current cell; hence the select() first.
    QTest::keyClick(&m_view, Qt::Key_Space);
    settle();
}

void KPFGridDriver::click(int row, const QString& column)
{
    // visualRect() is in viewport coordinates, so the cell has to be scrolled into view for the
    // click to land on it.
    m_view.scrollTo(index(row, column));
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, m_view.visualRect(index(row, column)).center());
    settle();
}

Qt::CursorShape KPFGridDriver::hover(int row, const QString& column)
{
    m_view.scrollTo(index(row, column));
    // The pointer may already rest on the cell from an earlier hover, and a move to where it is tells the grid
    // nothing: step beside the centre first.
    const QPoint centre = m_view.visualRect(index(row, column)).center();
    QTest::mouseMove(m_view.viewport(), centre + QPoint(1, 0));
    QTest::mouseMove(m_view.viewport(), centre);
    settle();
    return m_view.viewport()->cursor().shape();
}

void KPFGridDriver::doubleClick(int row, const QString& column)
{
    select(row, column);
    m_view.scrollTo(index(row, column));
    const QPoint centre = m_view.visualRect(index(row, column)).center();
    // A user's double click starts with a plain press and release on the same spot, so the view
    // gets that first.
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(m_view.viewport(), Qt::LeftButton, {}, centre);
    settle();
}
