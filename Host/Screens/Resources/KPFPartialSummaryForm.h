#pragma once

#include "Host/Features/Resources/KPFPartialSummary.h"
#include "Host/UI/ZKRDialog.h"

class QLabel;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

/// 局部汇总: the user checks BQ items or norm items of the sub-item works, and the window sums the resources of those
/// alone, with their quantities and market amounts.
class KPFPartialSummaryForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFPartialSummaryForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService);

    /// Checks the row of the BQ item or norm item of the code.
    bool check(const QString& code);
    /// Sums what is checked; a user who checked nothing is told so.
    void summarize();
    QTableWidget* result() const { return m_result; }
    QString totalText() const;

private:
    WLXRecordList checked() const;

    IKPFJobService& m_job;
    QTreeWidget* const m_items;
    QTableWidget* const m_result;
    QLabel* const m_total;
    std::map<QTreeWidgetItem*, WLXRecord> m_rows;
};
