/*
 * Opens the text of a matching grid cell in an edit form and writes the confirmed text back. A
 * click passes isMatched first; cells of other tables or fields are left unhandled for others to
 * deal with.
 */
#include "Host/UI/Grid/KPFMemoFieldHandler.h"

#include "Host/UI/Grid/WLXTableView.h"
#include "Host/UI/KPFEditForm.h"

KPFMemoFieldHandler::KPFMemoFieldHandler(WLXTableView* grid, IZKRUIService* uiService, const QString& table,
                                         const QStringList& fields, bool readOnly)
    : m_grid(grid), m_uiService(uiService), m_table(table), m_fields(fields), m_readOnly(readOnly)
{
}

bool KPFMemoFieldHandler::isMatched(const WLXField& field, const WLXRecord& record) const
{
    if (!field || !record || !record.isSelfName(m_table))
        return false;
    for (const QString& name : m_fields) {
        if (field.isSelfName(name))
            return true;
    }
    return false;
}

void KPFMemoFieldHandler::onEditButtonClick(const WLXGridCell& cell, bool& handled)
{
    if (!isMatched(cell.field, cell.record))
        return;
    handled = true;
    QString text;
    // The form opens for read-only handlers too; m_readOnly is tested afterwards and only stops
    // the writing.
    if (KPFEditForm::execute(m_uiService, columnCaption(cell), cell.field.asString(), text) && !m_readOnly)
        writeCell(cell, text);
}

QString KPFMemoFieldHandler::columnCaption(const WLXGridCell& cell) const
{
    if (!m_grid || !m_grid->model())
        return {};
    return m_grid->model()->headerData(cell.col, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Without a grid or model the text goes straight into the record, past whatever the model does in
// setData.
void KPFMemoFieldHandler::writeCell(const WLXGridCell& cell, const QString& text) const
{
    if (m_grid && m_grid->model())
        m_grid->model()->setData(m_grid->model()->index(cell.row, cell.col), text, Qt::EditRole);
    else
        cell.record.setAsString(cell.field.fieldName(), text);
}
