#pragma once

#include "Host/Features/Items/KPFSupplementaryBQItems.h"
#include "Host/UI/ZKRDialog.h"

class QLabel;
class QLineEdit;
class QTableWidget;

/// 替换清单: the standard items of the BQ library, narrowed by what the user types; OK puts the chosen one in place of
/// the BQ item.
class KPFReplaceBQItemForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFReplaceBQItemForm(IKPFJobService& job, WLXRecord bqItem, QWidget* parent, IZKRUIService* uiService);

    /// Shows the library's items whose code or name holds the text.
    void search(const QString& text);
    /// Chooses the row of the library item of the code; false when it is not shown.
    bool choose(const QString& code);

protected:
    void accept() override;

private:
    IKPFJobService& m_job;
    const WLXRecord m_bqItem;
    WLXRecordList m_shown;
    QLineEdit* const m_search;
    QTableWidget* const m_items;
};

/// 补充清单: a BQ item of the user's own, below the current one. The code that the region proposes can be changed; a
/// code that names a standard item takes the library's name and unit, which are then not the user's to edit.
class KPFSupplementaryBQItemForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFSupplementaryBQItemForm(IKPFJobService& job, WLXRecord previous, WLXRecord title, QWidget* parent,
                               IZKRUIService* uiService);

    QLineEdit* codeEdit() const { return m_code; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* unitEdit() const { return m_unit; }
    QLineEdit* specEdit() const { return m_spec; }
    /// The item that OK added; empty before.
    WLXRecord added() const { return m_added; }

protected:
    void accept() override;

private:
    void codeChanged();

    IKPFJobService& m_job;
    const WLXRecord m_previous;
    const WLXRecord m_title;
    WLXRecord m_added;
    QLineEdit* const m_code;
    QLineEdit* const m_name;
    QLineEdit* const m_unit;
    QLineEdit* const m_spec;
};
