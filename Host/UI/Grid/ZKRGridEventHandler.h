#pragma once

#include "Host/Engine/WLXDataSource.h"

#include <QObject>
#include <QPointer>

class IZKRUIService;
class WLXGridDataSource;
class ZKRGridFrame;
class ZKRWindowComboBoxEx;

/// A drop-down list without items takes what is typed. A number or a date is typed, right-aligned or after a hint of
/// its form; the handlers check what arrives.
enum class ZKREditStyle {
    Number = 1,
    Text = 3,
    TextWithButton = 4,
    CheckBox = 8,
    Date = 9,
    DropDownList = 15,
    DropDownWindow = 17
};

/// The cell that a callback is about.
struct WLXGridCell
{
    bool isColumn(const QString& name) const { return identity.compare(name, Qt::CaseInsensitive) == 0; }
    bool isField(const QString& name) const { return field.isSelfName(name); }
    bool isTable(const QString& name) const { return record.isSelfName(name); }

    WLXCustomRowNode* node = nullptr;
    int row = -1;
    int col = -1;
    QString identity;
    /// The row's record.
    WLXRecord record;
    /// Empty where the column has no field for this row. It may belong to a master of the row's record.
    WLXField field;
};

/// Rows and columns of the grid, both ends included.
struct WLXGridRect
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

/// Decides what a grid's cells show and accept. The frame's own handler is asked first, then the handlers added to it,
/// until one sets `handled`. A value arrives as the grid or earlier handlers have made it; a handler leaves alone the
/// cells that are not its own.
class ZKRGridEventHandler : public QObject
{
    Q_OBJECT

public:
    ~ZKRGridEventHandler() override;

    /// Attaches another handler to the same grid, once however often it is added. The caller keeps it.
    void addHandler(ZKRGridEventHandler* handler);
    void removeHandler(ZKRGridEventHandler* handler);
    /// Joins the end of the data source's listener lists. An override may then move itself to the front of one.
    virtual void attachGridEvent(IZKRUIService* uiService, WLXGridDataSource* dataSource);

    /// Null while not attached.
    WLXGridDataSource* getDataSource() const;
    ZKRGridFrame* getOwnerGrid() const;
    IZKRUIService* uiService() const { return m_uiService; }

    virtual void onQueryCellValue(const WLXGridCell& /*cell*/, QVariant& /*value*/, bool& /*handled*/) {}
    /// For the roles of foreground, background and font.
    virtual void onQueryCellAttribute(const WLXGridCell& /*cell*/, int /*role*/, QVariant& /*value*/, bool& /*handled*/)
    {
    }
    /// The answer counts only together with `handled`.
    virtual void onQueryEditorMode(const WLXGridCell& /*cell*/, bool& /*editable*/, bool& /*handled*/) {}
    virtual void onQueryEditStyle(const WLXGridCell& /*cell*/, ZKREditStyle& /*style*/, bool& /*handled*/) {}
    virtual void onGetEditText(const WLXGridCell& /*cell*/, QVariant& /*value*/, bool& /*handled*/) {}
    /// For a reference field the lists arrive holding the descriptions and ids of the master table.
    virtual void onGetDropDownList(const WLXGridCell& /*cell*/, QStringList& /*items*/, QStringList& /*values*/,
                                   bool& /*handled*/)
    {
    }
    /// The user picked an entry of the list; unless that is handled, its value is entered like a typed one.
    virtual void onItemViewListSelected(const WLXGridCell& /*cell*/, const QString& /*item*/, const QString& /*value*/,
                                        bool& /*handled*/)
    {
    }
    virtual void onGetDropDownWindow(const WLXGridCell& /*cell*/, ZKRWindowComboBoxEx* /*box*/, bool& /*handled*/) {}
    virtual void onEditButtonClick(const WLXGridCell& /*cell*/, bool& /*handled*/) {}
    /// The user entered a value. Clearing `accept` refuses it; `handled` means that the grid is not to write it. What
    /// a handler throws is shown as a tip, and all changes of this edit are taken back.
    virtual void onQueryEditHide(const WLXGridCell& /*cell*/, QVariant& /*value*/, bool& /*accept*/, bool& /*handled*/)
    {
    }
    /// The user's value has been written, within the edit: what a handler throws takes it back.
    virtual void onAfterEdit(const WLXGridCell& /*cell*/, bool& /*handled*/) {}
    virtual void onQueryCanFill(const WLXGridRect& /*range*/, bool& /*canFill*/, bool& /*handled*/) {}
    virtual void onRangeFill(const WLXGridRect& /*source*/, const WLXGridRect& /*target*/, bool& /*handled*/) {}
    /// The fill is done, whoever did it, within the edit: what a handler throws takes it back.
    virtual void onAfterRangeFill(const WLXGridRect& /*source*/, const WLXGridRect& /*target*/, bool& /*handled*/) {}
    /// Filling down is about to copy the source cell into the target cell; clearing `allowed` skips that cell.
    virtual void onQueryCanFillCell(const WLXGridCell& /*source*/, const WLXGridCell& /*target*/, bool& /*allowed*/,
                                    bool& /*handled*/)
    {
    }
    virtual void onMouseDoubleClick(const WLXGridCell& /*cell*/, bool& /*handled*/) {}
    /// A press of the left button on the cell; when handled, the grid does not select it.
    virtual void onMousePress(const WLXGridCell& /*cell*/, bool& /*handled*/) {}
    /// The mouse is over the cell. The grid's cursor is the arrow again before each move.
    virtual void onMouseMove(const WLXGridCell& /*cell*/, bool& /*handled*/) {}

private:
    void detach();

    IZKRUIService* m_uiService = nullptr;
    QPointer<QObject> m_dataSource;
};

using KPFBaseCommonGridEventHandler = ZKRGridEventHandler;
using KPFGridEventHandler = ZKRGridEventHandler;

/// Handlers in the order in which they are asked; each stands in the list at most once.
class WLXListenerList
{
public:
    void add(ZKRGridEventHandler* handler)
    {
        if (!m_handlers.contains(handler))
            m_handlers.append(handler);
    }
    void remove(ZKRGridEventHandler* handler) { m_handlers.removeAll(handler); }
    void moveToFront(ZKRGridEventHandler* handler)
    {
        if (m_handlers.removeAll(handler) > 0)
            m_handlers.prepend(handler);
    }
    QList<ZKRGridEventHandler*> handlers() const { return m_handlers; }

    /// Asks the handlers until one sets `handled`, and tells whether one did.
    template<class... Parameters, class... Arguments>
    bool ask(void (ZKRGridEventHandler::*callback)(Parameters...), Arguments&&... arguments) const
    {
        bool handled = false;
        for (int i = 0; i < m_handlers.size() && !handled; ++i)
            (m_handlers[i]->*callback)(arguments..., handled);
        return handled;
    }

private:
    QList<ZKRGridEventHandler*> m_handlers;
};
