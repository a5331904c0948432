#pragma once

#include "Host/UI/Grid/ZKRGridEventHandler.h"

#include <QStringList>

class WLXTableView;

/// Long texts of some fields of one table: the button of such a cell opens them in an edit form of their own, and OK
/// writes the text into the cell as if it had been typed.
class KPFMemoFieldHandler : public ZKRGridEventHandler
{
    Q_OBJECT

public:
    /// A read-only handler shows the text without taking it back.
    KPFMemoFieldHandler(WLXTableView* grid, IZKRUIService* uiService, const QString& table, const QStringList& fields,
                        bool readOnly);

    /// Whether the cell is one of the handled fields of a row of the table.
    virtual bool isMatched(const WLXField& field, const WLXRecord& record) const;
    void onEditButtonClick(const WLXGridCell& cell, bool& handled) override;

protected:
    WLXTableView* grid() const { return m_grid; }
    IZKRUIService* memoUIService() const { return m_uiService; }
    /// The column's caption in the grid's header.
    QString columnCaption(const WLXGridCell& cell) const;
    /// Writes the text into the cell through the grid, with the checks and the undo step of a typed value.
    void writeCell(const WLXGridCell& cell, const QString& text) const;

private:
    WLXTableView* m_grid;
    IZKRUIService* m_uiService;
    QString m_table;
    QStringList m_fields;
    bool m_readOnly;
};
