/*
 * Lets the user pick a target measure from a list whose first row stands for a new one; the rows
 * after it follow the order of m_measures, which chosen() relies on.
 */
#include "Host/Screens/Job/KPFMoveNormForm.h"

#include "Host/Features/Fees/KPFTemplateService.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>

KPFMoveNormToMeasureForm::KPFMoveNormToMeasureForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService)
    : ZKRDialog(parent, uiService),
      m_measures(job.model().table(ptnCSXMMeasureItem).createRecordList({}, &KPFMeasureItemUtils::isQuantifiableBill)),
      m_list(new QListWidget)
{
    setWindowTitle("子目移到措施项目");
    resize(480, 360);
    m_list->addItem("新建措施项目");
    for (const WLXRecord& measure : m_measures)
        m_list->addItem(QString("%1  %2").arg(measure.asString(pfnCode), measure.asString(pfnDescription)).trimmed());
    m_list->setCurrentRow(0);
    mainLayout()->addWidget(new QLabel("将子目移到："));
    mainLayout()->addWidget(m_list, 1);
}

WLXRecord KPFMoveNormToMeasureForm::chosen() const
{
    // With three measures, row 3 gives m_measures[2]; row 0, or -1 when nothing is current, gives
    // an empty record.
    const int row = m_list->currentRow();
    return row >= 1 && row <= m_measures.count() ? m_measures[row - 1] : WLXRecord();
}
