/*
 * Shows the rows of a WLXGridDataSource as a table with a foldable tree, and routes mouse, keys
 * and cell editors between Qt, the data source and its event handlers. The view offers a click to
 * the folding mark first, then to the handlers, and only then to Qt. Typed text reaches the model
 * through the delegate's setModelData, while a choice from a list or an edit button acts after the
 * editor has closed. A model reset is bracketed by rememberPlace and restorePlace, which carry the
 * current record, selection and scroll position over to the new rows.
 */
#include "Host/UI/Grid/WLXTableView.h"

#include "Host/Base/KPFPrompt.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Also the least height that fitShownRows gives a row.
constexpr int kRowHeight = 24;
constexpr int kIndent = 14;
constexpr int kCellPadding = 4;

// The strip that holds a row's arrow, used both for painting and for hit testing, so the two must
// stay in step. In a cell starting at x = 0, a node of level 2 gets a mark from 2 * 14 + 2 = 30,
// 14 pixels wide.
QRect foldingMark(const QRect& cell, const WLXCustomRowNode& node)
{
    return {cell.left() + node.level() * kIndent + 2, cell.top(), kIndent, cell.height()};
}

/// Paints the tree's marks, and makes the editor that the cell's style asks for.
class Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(WLXTableView* view) : QStyledItemDelegate(view), m_view(view) {}

    // Draws only the tree column itself: the background over the whole cell, then the arrow, then
    // the ordinary cell in the room to the right of the mark.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const WLXCustomRowNode* node = source().nodeAt(index.row());
        if (index.column() != m_view->treeColumn() || !node) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }

        const bool isSelected = option.state & QStyle::State_Selected;
        // The base class later paints only the narrowed part, so without this fill the indent
        // would show neither selection nor background colour.
        painter->fillRect(option.rect,
                          isSelected ? option.palette.highlight() : index.data(Qt::BackgroundRole).value<QBrush>());
        QStyleOptionViewItem part = option;
        part.rect = foldingMark(option.rect, *node);
        if (!node->children().empty()) {
            const auto arrow =
                source().isExpanded(node->record()) ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight;
            QApplication::style()->drawPrimitive(arrow, &part, painter);
        }
        // Rows without children are indented by the same amount, so texts of one level line up.
        // For level 2 in a cell at x = 0 the mark ends at 43, and the cell's content starts there.
        part.rect = option.rect.adjusted(part.rect.right() - option.rect.left(), 0, 0, 0);
        QStyledItemDelegate::paint(painter, part, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        QWidget* editor = nullptr;
        // The editor stays null if making it fails, and the cell then does not open for editing.
        runShowingErrors([&] { editor = createEditorFor(source().cell(index.row(), index.column()), parent); });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString value = index.data(Qt::EditRole).toString();
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(value);
            // The modified flag stands for typing by the user; setModelData writes nothing while
            // it is off.
            line->setModified(false);
        } else if (auto* box = qobject_cast<QComboBox*>(editor); box && box->isEditable()) {
            box->setEditText(value);
            box->lineEdit()->setModified(false);
        } else if (box) {
            // Both searches give -1 for no match, so the larger result is whichever one found
            // something. A cell whose value and text are both missing from the list starts with no
            // choice.
            box->setCurrentIndex(std::max(box->findData(value), box->findText(index.data().toString())));
        }
    }

    /// Merely opening and closing an editor enters nothing; a list enters its choice at the moment it is made.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = qobject_cast<QComboBox*>(editor);
        // For a box that cannot be typed into, this is null, so nothing is written here; its
        // choice goes through closeThen instead.
        auto* line = box && box->isEditable() ? box->lineEdit() : qobject_cast<QLineEdit*>(editor);
        if (line && line->isModified()) {
            // Cleared before the write, so that a second commit of the same editor, even one
            // during setData, does not enter the text twice.
            line->setModified(false);
            model->setData(index, line->text(), Qt::EditRole);
        }
    }

private:
    WLXGridDataSource& source() const { return *m_view->dataSource(); }

    /// Closes the editor first, since what follows may open a dialog or change the rows.
    void closeThen(QWidget* editor, const WLXGridCell& cell, std::function<void(const WLXGridCell&)> work) const
    {
        emit const_cast<Delegate*>(this)->closeEditor(editor);
        // The record is kept instead of the row number, because rows may have moved by the time
        // the timer fires. If the record has no row any more, the work is dropped. With the view
        // as context, the call also lapses when the view is destroyed.
        QTimer::singleShot(0, m_view, [this, record = cell.record, col = cell.col, work = std::move(work)] {
            if (const int row = source().rowOf(record); row >= 0)
                work(source().cell(row, col));
        });
    }

    // Picks the editor by the cell's style; styles without a branch of their own get a plain line
    // edit.
    QWidget* createEditorFor(const WLXGridCell& cell, QWidget* parent) const
    {
        const ZKREditStyle style = source().editStyle(cell);
        if (style == ZKREditStyle::DropDownList)
            return createList(cell, parent);
        if (style == ZKREditStyle::DropDownWindow) {
            auto* box = new ZKRWindowComboBoxEx(parent);
            // The single item makes the closed box show the cell's present text; the handler asked
            // next fills in the window that drops down.
            box->addItem(source().index(cell.row, cell.col).data().toString());
            source().listeners().ask(&ZKRGridEventHandler::onGetDropDownWindow, cell, box);
            connect(box, &ZKRWindowComboBoxEx::popupClosed, this,
                    [this, box] { emit const_cast<Delegate*>(this)->closeEditor(box); });
            return box;
        }

        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (style == ZKREditStyle::Number)
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (style == ZKREditStyle::Date)
            line->setPlaceholderText("yyyy-MM-dd");
        if (style == ZKREditStyle::TextWithButton) {
            const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
            // The cell is captured by value, since the click comes long after this method has
            // returned.
            connect(line->addAction(icon, QLineEdit::TrailingPosition), &QAction::triggered, this, [this, line, cell] {
                closeThen(line, cell, [this](const WLXGridCell& at) {
                    source().click(at, &ZKRGridEventHandler::onEditButtonClick);
                });
            });
        }
        return line;
    }

    // Values are matched to items by position, and an item without a value stands for itself:
    // items A, B with the single value 1 give A the value 1 and B the value B.
    QWidget* createList(const WLXGridCell& cell, QWidget* parent) const
    {
        const WLXGridDataSource::DropDownList list = source().dropDownList(cell);
        auto* box = new QComboBox(parent);
        // A list without items takes what is typed.
        box->setEditable(list.items.isEmpty());
        for (int i = 0; i < list.items.size(); ++i)
            box->addItem(list.items[i], list.values.value(i, list.items[i]));
        box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 4 * kCellPadding);
        // Qt sends activated for a choice by the user and not for setCurrentIndex, so filling the
        // editor enters nothing. Item and value are read at once, because the box is already
        // closed when the choice is carried out.
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, box, cell](int index) {
            closeThen(box, cell,
                      [this, item = box->itemText(index), value = box->itemData(index).toString()](
                          const WLXGridCell& at) { source().choose(at, item, value); });
        });
        return box;
    }

    WLXTableView* m_view;
};

} // namespace

// The widget must not be null, nor the one already held, since the former popup is deleted before
// the new one is adopted.
void ZKRWindowComboBoxEx::setPopupWidget(QWidget* widget)
{
    delete std::exchange(m_popup, widget);
    widget->setParent(this, Qt::Popup);
}

// Replaces the combo box's own list entirely; without a popup widget nothing opens.
void ZKRWindowComboBoxEx::showPopup()
{
    if (!m_popup)
        return;
    m_popup->move(mapToGlobal(rect().bottomLeft()));
    // Takes the largest of minimum size, wanted size and box width, each direction by itself. A
    // wanted size of 150 x 300 under a box 200 wide gives 200 x 300.
    m_popup->resize(m_popup->minimumSize().expandedTo(m_popupSize).expandedTo({width(), 0}));
    if (m_framed && !m_popup->property("framed").toBool()) {
        // The property marks a popup whose style is already extended, so that reopening does not
        // append the border rule again.
        m_popup->setProperty("framed", true);
        m_popup->setContentsMargins(1, 1, 1, 1);
        m_popup->setStyleSheet(m_popup->styleSheet() + "QDialog{border: 1px solid #7a8a99;}");
    }
    if (m_resizable && !m_popup->findChild<QSizeGrip*>()) {
        auto* grip = new QSizeGrip(m_popup);
        grip->resize(grip->sizeHint());
        grip->move(m_popup->width() - grip->width(), m_popup->height() - grip->height());
    }
    m_popup->show();
}

// Unlike hidePopup alone, this also sends popupClosed, on which the delegate closes the cell's
// editor.
void ZKRWindowComboBoxEx::closePopup()
{
    hidePopup();
    emit popupClosed();
}

void ZKRWindowComboBoxEx::hidePopup()
{
    if (m_popup)
        m_popup->hide();
}

WLXTableView::WLXTableView(WLXGridDataSource* dataSource, QWidget* parent)
    : QTableView(parent), m_dataSource(dataSource)
{
    // Comes before the connections below: Qt calls slots in the order they were connected, so on a
    // reset the view and its selection clear themselves before restorePlace sets them anew.
    setModel(dataSource);
    setItemDelegate(new Delegate(this));
    setFrameShape(NoFrame);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setHorizontalScrollMode(ScrollPerPixel);
    // Handlers may show a cell as a link.
    setMouseTracking(true);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);

    connect(dataSource, &QAbstractItemModel::modelAboutToBeReset, this, &WLXTableView::rememberPlace);
    connect(dataSource, &QAbstractItemModel::modelReset, this, &WLXTableView::restorePlace);
    connect(dataSource, &WLXGridDataSource::synced, viewport(), qOverload<>(&QWidget::update));
    connect(dataSource, &WLXGridDataSource::editRefused, this, [this] { m_movesDownAfterEdit = false; });
    // Sections are also resized from code, and to 0 when hidden. Only a width above 0 set while a
    // mouse button is down counts as dragged by the user.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int width) {
        if (width > 0 && QApplication::mouseButtons() != Qt::NoButton)
            m_widths[m_dataSource->columnIdentity(col)] = width;
    });
    // With nothing remembered yet, this lays out the columns and makes the first cell current.
    restorePlace();
}

void WLXTableView::setCurrentRecord(const WLXRecord& record)
{
    // Must come before rowOf, which finds no row for a record inside a folded branch.
    m_dataSource->reveal(record);
    if (const int row = m_dataSource->rowOf(record); row >= 0)
        setCurrentIndex(m_dataSource->index(row, std::max(0, currentIndex().column())));
}

WLXRecordList WLXTableView::selectedRecords() const
{
    // Ranges come in the order of selecting and may share rows. Cells in rows 3 to 5 and then 2 to
    // 4 must yield 2, 3, 4, 5, hence the sorting and the removal of duplicates.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    WLXRecordList records;
    for (const int row : rows)
        records.add(m_dataSource->recordAt(row));
    return records;
}

// Selects one cell per record, in the current column, and leaves the current cell where it is.
// Records without a row are skipped. Rows 4, 5, 6 and 9 become the ranges 4 to 6 and 9; records
// out of row order merge less but select the same cells.
void WLXTableView::selectRecords(const WLXRecordList& records)
{
    const int col = std::max(0, currentIndex().column());
    QItemSelection selection;
    for (const WLXRecord& record : records) {
        const QModelIndex index = m_dataSource->index(m_dataSource->rowOf(record), col);
        if (!index.isValid())
            continue;
        // Runs of rows become one range; Qt is slow with many.
        if (!selection.isEmpty() && selection.last().bottom() + 1 == index.row())
            selection.last() = {selection.last().topLeft(), index};
        else
            selection.append(QItemSelectionRange(index));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void WLXTableView::fillDown()
{
    // Each selected block is passed on by itself, as top, left, bottom and right.
    for (const QItemSelectionRange& range : selectionModel()->selection())
        m_dataSource->fillDown({range.top(), range.left(), range.bottom(), range.right()});
}

void WLXTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    announceCurrentRecord();
}

void WLXTableView::mousePressEvent(QMouseEvent* event)
{
    if (togglesFolding(event->pos()))
        return;
    const QModelIndex index = indexAt(event->pos());
    // A handler that takes the click ends it here, so the cell is neither selected nor made
    // current.
    if (index.isValid() && event->button() == Qt::LeftButton &&
        m_dataSource->click(m_dataSource->cell(index.row(), index.column()), &ZKRGridEventHandler::onMousePress))
        return;
    QTableView::mousePressEvent(event);
}

void WLXTableView::mouseMoveEvent(QMouseEvent* event)
{
    // Takes back the cursor set for the cell the mouse was over before; the handlers then set it
    // again if this cell needs one.
    viewport()->unsetCursor();
    if (const QModelIndex index = indexAt(event->pos()); index.isValid())
        m_dataSource->notify(m_dataSource->cell(index.row(), index.column()), &ZKRGridEventHandler::onMouseMove);
    QTableView::mouseMoveEvent(event);
}

void WLXTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // Qt reports the second of two quick clicks as a double click, so the folding mark must answer
    // here too.
    if (togglesFolding(event->pos()) || !index.isValid())
        return;
    if (!m_dataSource->click(m_dataSource->cell(index.row(), index.column()), &ZKRGridEventHandler::onMouseDoubleClick))
        QTableView::mouseDoubleClickEvent(event);
}

void WLXTableView::keyPressEvent(QKeyEvent* event)
{
    const bool isEditing = state() == EditingState;
    if (event->key() == Qt::Key_D && event->modifiers() == Qt::ControlModifier) {
        fillDown();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Passed on, it would also press the OK button of a dialog around the grid.
        event->accept();
        // Only noted here; closeEditor makes the move, by which time editRefused has withdrawn it
        // if the value was not accepted.
        if (isEditing)
            m_movesDownAfterEdit = true;
        else
            moveDown();
    } else if (event->matches(QKeySequence::Delete) && !isEditing) {
        event->accept();
        emit deleteKeyPressed();
    } else if (event->matches(QKeySequence::Paste) && !isEditing) {
        event->accept();
        pasteIntoCurrentCell();
    } else {
        QTableView::keyPressEvent(event);
    }
}

void WLXTableView::finishEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // Must precede closing, which gives up the editor and the text in it.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void WLXTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // The flag is reset whenever an editor closes, so an Enter in one edit cannot move the current
    // cell after a later one.
    if (std::exchange(m_movesDownAfterEdit, false))
        moveDown();
}

void WLXTableView::moveDown()
{
    const QModelIndex current = currentIndex();
    // Below the last row the sibling is invalid, and the current cell stays.
    const QModelIndex below = current.sibling(current.row() + 1, current.column());
    if (below.isValid())
        selectionModel()->setCurrentIndex(below, QItemSelectionModel::ClearAndSelect);
}

void WLXTableView::pasteIntoCurrentCell()
{
    const QModelIndex current = currentIndex();
    // Of a block copied from a spreadsheet, its first cell.
    const QString text = QApplication::clipboard()->text().section('\n', 0, 0).section('\t', 0, 0).trimmed();
    // Copied cells "12", "5" over "7" paste as 12. An empty text is passed over, so pasting never
    // clears a cell.
    if (current.isValid() && !text.isEmpty() && (model()->flags(current) & Qt::ItemIsEditable))
        model()->setData(current, text, Qt::EditRole);
}

void WLXTableView::paintEvent(QPaintEvent* event)
{
    // Done before painting, so the rows are drawn at their final heights.
    fitShownRows();
    QTableView::paintEvent(event);
}

void WLXTableView::rememberPlace()
{
    m_place = {currentRecord(), std::max(0, currentIndex().row()), std::max(0, currentIndex().column()),
               verticalScrollBar()->value(), selectedRecords()};
}

// Returns to the remembered record, or, if it is gone, to the same position: row 7 of a grid that
// now has 5 rows becomes row 4. In an empty grid the index is invalid and nothing is current.
void WLXTableView::restorePlace()
{
    applyColumns();
    const auto place = std::exchange(m_place, {});
    const int row = m_dataSource->rowOf(place.current);
    const QModelIndex current = m_dataSource->index(row >= 0 ? row : std::min(place.row, m_dataSource->rowCount() - 1),
                                                    std::min(place.column, m_dataSource->columnCount() - 1));
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    // A larger selection comes back only together with its current record; otherwise the one new
    // current cell stays selected.
    if (row >= 0 && place.selected.count() > 1)
        selectRecords(place.selected);
    // The scroll bar cuts a value to its range, so the range must first fit the new rows.
    // Scrolling comes after setCurrentIndex, which may scroll by itself.
    updateGeometries();
    verticalScrollBar()->setValue(place.scroll);
    announceCurrentRecord();
}

void WLXTableView::applyColumns()
{
    const auto& tops = m_dataSource->rootRowNode().children();
    const bool isTree =
        std::any_of(tops.begin(), tops.end(), [](const auto* node) { return !node->children().empty(); });
    // The first visible column carries the tree, and only if some top row has children.
    m_treeColumn = -1;
    for (int col = 0; col < m_dataSource->columnCount(); ++col) {
        const ZKRColSetting& column = m_dataSource->gridSetting()->colSettings().at(col);
        const int captionWidth = horizontalHeader()->fontMetrics().horizontalAdvance(column.caption) + 3 * kCellPadding;
        setColumnHidden(col, !m_dataSource->isColumnVisible(col));
        horizontalHeader()->setSectionResizeMode(col,
                                                 column.stretches ? QHeaderView::Stretch : QHeaderView::Interactive);
        // A dragged width wins; otherwise the column is at least as wide as its caption. A caption
        // of 100 pixels needs 100 + 12 = 112, which overrides a set width of 90.
        setColumnWidth(col, m_widths.value(column.identity, std::max(column.width, captionWidth)));
        if (isTree && m_treeColumn < 0 && !isColumnHidden(col))
            m_treeColumn = col;
    }
}

/// Only the rows on the screen are measured, so that the cost does not grow with the project.
void WLXTableView::fitShownRows()
{
    const QList<ZKRColSetting>& columns = std::as_const(*m_dataSource).gridSetting()->colSettings();
    // rowAt gives -1 when there is no row at the top, hence the 0. The position is asked again for
    // each row, as rows above may just have grown.
    for (int row = std::max(0, rowAt(0));
         row < m_dataSource->rowCount() && rowViewportPosition(row) < viewport()->height(); ++row) {
        int height = kRowHeight;
        for (int col = 0; col < columns.size(); ++col) {
            if (!columns[col].wraps || isColumnHidden(col))
                continue;
            const QRect room(0, 0, columnWidth(col) - 2 * kCellPadding, 0);
            const QString text = m_dataSource->index(row, col).data().toString();
            // A text 48 pixels high makes the row 52; one of 16 needs 20 and leaves it at 24.
            height = std::max(height, fontMetrics().boundingRect(room, Qt::TextWordWrap, text).height() + kCellPadding);
        }
        // A changed height brings another paint, which calls this method again, so equal heights
        // must be left alone.
        if (rowHeight(row) != height)
            setRowHeight(row, height);
    }
}

void WLXTableView::announceCurrentRecord()
{
    // The new record is stored before the signal goes out, so a listener that leads back here does
    // not get the same record twice.
    if (const WLXRecord current = currentRecord(); std::exchange(m_announced, current) != current)
        emit currentRecordChanged(current);
}

bool WLXTableView::togglesFolding(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    const WLXCustomRowNode* node = m_dataSource->nodeAt(index.row());
    if (!node || index.column() != m_treeColumn || node->children().empty() ||
        !foldingMark(visualRect(index), *node).contains(position))
        return false;
    // Copied out first, so that nothing here relies on the node once setExpanded has changed the
    // rows.
    const WLXRecord record = node->record();
    m_dataSource->setExpanded(record, !m_dataSource->isExpanded(record));
    return true;
}
