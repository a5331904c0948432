/*
 * Shows a tree of BQ items with their norm items to tick, and totals the resources of the ticked
 * ones in a table on request. A map from tree row to record links the two halves: the constructor
 * fills it, and ticks are turned back into records through it. The result is worked out only when
 * the button is pressed, so later changes to the ticks don't alter the table until the next press.
 */
#include "Host/Screens/Resources/KPFPartialSummaryForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Fixed notation with trailing zeros kept: 2.5 with 4 digits gives "2.5000".
QString figure(double value, int digits)
{
    return QString::number(value, 'f', digits);
}

} // namespace

KPFPartialSummaryForm::KPFPartialSummaryForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService), m_job(job), m_items(new QTreeWidget), m_result(new QTableWidget(0, 7)),
      m_total(new QLabel)
{
    setWindowTitle("局部汇总");
    resize(1080, 520);
    m_items->setHeaderLabels({"编码", "名称"});
    m_items->setColumnWidth(0, 150);
    m_items->setMaximumWidth(340);
    const WLXTable normItems = job.model().table(ptnFBFXNormItem);
    for (const WLXRecord& bqItem : job.model().table(ptnFBFXBQItem).records()) {
        auto* parentRow = new QTreeWidgetItem(m_items, {bqItem.asString(pfnCode), bqItem.asString(pfnDescription)});
        parentRow->setCheckState(0, Qt::Unchecked);
        // Every tree row, parent or child, must be entered here, since check() and checked() walk
        // this map and not the tree.
        m_rows[parentRow] = bqItem;
        for (const WLXRecord& normItem : normItems.locateAll(pfnBQItemID, bqItem.id())) {
            auto* row = new QTreeWidgetItem(parentRow, {normItem.asString(pfnCode), normItem.asString(pfnDescription)});
            row->setCheckState(0, Qt::Unchecked);
            m_rows[row] = normItem;
        }
    }
    m_items->expandAll();

    m_result->setHorizontalHeaderLabels({"编码", "名称", "规格型号", "单位", "数量", "市场价", "市场价合计"});
    m_result->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto& [column, width] : {std::pair(0, 110), {1, 150}, {2, 80}, {3, 50}, {4, 80}, {5, 80}})
        m_result->setColumnWidth(column, width);
    m_result->horizontalHeader()->setStretchLastSection(true);
    auto* right = new QVBoxLayout;
    right->addWidget(m_result, 1);
    right->addWidget(m_total);
    auto* body = new QHBoxLayout;
    body->addWidget(m_items, 1);
    body->addLayout(right, 2);
    mainLayout()->addLayout(body);
    buttonLayout()->insertWidget(0, createButton("汇总", [this] { summarize(); }));
    // The dialog changes nothing that could be cancelled, so OK alone remains and serves as the
    // close button.
    cancelButton()->hide();
    okButton()->setText("关闭");
}

bool KPFPartialSummaryForm::check(const QString& code)
{
    // Ticks the first match in the map's order and stops, so a code that occurs twice gets one
    // tick. Earlier ticks stay, and repeated calls add up.
    for (const auto& [row, record] : m_rows) {
        if (record.asString(pfnCode) == code) {
            row->setCheckState(0, Qt::Checked);
            return true;
        }
    }
    return false;
}

WLXRecordList KPFPartialSummaryForm::checked() const
{
    // A ticked BQ item with three ticked norm items yields one record; two ticked norm items under
    // an unticked BQ item yield two.
    WLXRecordList records;
    for (const auto& [row, record] : m_rows) {
        // A checked BQ item stands for its norm items already.
        if (row->checkState(0) == Qt::Checked && !(row->parent() && row->parent()->checkState(0) == Qt::Checked))
            records.add(record);
    }
    return records;
}

void KPFPartialSummaryForm::summarize()
{
    // With nothing ticked, the previous table and total stay on screen.
    const WLXRecordList chosen = checked();
    if (chosen.isEmpty())
        return tip("请先勾选要汇总的清单或子目。");
    const KPFPartialSummary summary(m_job, chosen);
    m_result->setRowCount(0);
    for (const KPFPartialSummaryRow& line : summary.rows()) {
        const int row = m_result->rowCount();
        m_result->insertRow(row);
        // The order must match the seven header labels set in the constructor, as cells are placed
        // by index.
        const QStringList cells{line.code,
                                line.description,
                                line.spec,
                                line.unit,
                                figure(line.quantity, 4),
                                figure(line.marketRate, 2),
                                figure(line.amount, 2)};
        for (int column = 0; column < cells.size(); ++column)
            m_result->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // The total comes from the summary itself, not from adding up the rounded cells.
    m_total->setText(
        QString("共 %1 项人材机，市场价合计 %2 元").arg(summary.rows().size()).arg(figure(summary.total(), 2)));
}

QString KPFPartialSummaryForm::totalText() const
{
    return m_total->text();
}
