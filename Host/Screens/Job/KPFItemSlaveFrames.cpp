/*
 * Fills the pages below the items grid from its current row. A change of that row recreates the
 * views, each filtered by the row's id, so a page keeps no state of its own about the item. The
 * quantity page also edits: its first line takes over the item's quantity expression, and the item
 * then refers to the total of its lines.
 */
#include "Host/Screens/Job/KPFItemSlaveFrames.h"

#include "Host/Features/Items/KPFItemTables.h"

namespace {

constexpr char actAddLine[] = "AddLine";
constexpr char actDeleteLine[] = "DeleteLine";

} // namespace

WLXTable KPFBQSpecAndWorkScopeFrame::itemTable() const
{
    return getJobService()->model().table(ptnFBFXBQItem);
}

std::vector<WLXView> KPFBQSpecAndWorkScopeFrame::createViews()
{
    // The item table's key name is looked up in the current row, where it is the key of a BQ item
    // or the link of a norm item to its BQ item, so one filter serves both. A row without such a
    // field gets the filter "false", a view with no rows.
    const QString key = primaryKeyName(itemTable());
    const WLXField id = masterRecord().findField(key);
    return {itemTable().createView(id ? wlxFilter("%1 = %2", WLXName{key}, id.asInteger()) : "false")};
}

WLXTable KPFMeasureSpecAndWordScopeFrame::itemTable() const
{
    return getJobService()->model().table(ptnCSXMMeasureItem);
}

WLXTable KPFQuantityDetailFrame::detailTableOf(const WLXRecord& item)
{
    // The table is found by name: the items of a table "X" have their lines in "XQuantityDetail".
    return item ? item.table().sibling(item.table().name() + "QuantityDetail") : WLXTable();
}

std::vector<WLXView> KPFQuantityDetailFrame::createViews()
{
    const WLXRecord item = masterRecord();
    const WLXTable details = detailTableOf(item);
    if (!details)
        return {};
    return {details.createView(wlxFilter("%1 = %2", WLXName{primaryKeyName(item.table())}, item.id()))};
}

void KPFQuantityDetailFrame::createActions(IZKRActionContainer* actions)
{
    actions->add(actAddLine, "插入")->setWork(this, &KPFQuantityDetailFrame::addLine);
    ZKRAction* remove = actions->add(actDeleteLine, "删除");
    remove->setWork(this, [this] {
        if (const WLXRecord line = currentRecord())
            line.Delete();
    });
    remove->setShortcut(QKeySequence::Delete);
}

void KPFQuantityDetailFrame::createPopupMenu(IZKRMenuBar* menu)
{
    menu->insertAction(actAddLine);
    menu->insertAction(actDeleteLine);
}

void KPFQuantityDetailFrame::updateActions()
{
    // addLine uses the item and its details table unchecked, so this disabling is what keeps it
    // from rows that have no such table.
    getActionContainer()->find(actAddLine)->setEnabled(bool(detailTableOf(masterRecord())));
    getActionContainer()->find(actDeleteLine)->setEnabled(bool(currentRecord()));
}

/// The first line takes over the item's quantity, which from then on is the total of the lines.
void KPFQuantityDetailFrame::addLine()
{
    const WLXRecord item = masterRecord();
    const QString link = primaryKeyName(item.table());
    // Must be asked before the append, after which the new line itself would be found.
    const bool isFirst = !detailTableOf(item).locate(link, item.id());
    WLXUpdateGuard update(item.model());
    const WLXRecord line = detailTableOf(item).appendNew({{link, item.id()}});
    if (isFirst) {
        // The line has to copy the expression before the item's own is replaced, or it would
        // receive the macro. An item with "2*3" leaves "2*3" in its first line and holds GCLMXHJ
        // itself; a second line does not touch the item's expression.
        line.setValue(pfnQuantityExpr, item.value(pfnQuantityExpr));
        item.setExpression(pfnQuantityExpr, CGCLMXHJMacro);
    }
    update.commit();
    getGrid()->setCurrentRecord(line);
}
