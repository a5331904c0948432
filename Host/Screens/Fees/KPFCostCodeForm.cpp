/*
 * Shows the cost codes listed for one fee-summary line in a grid and reports the current one. The
 * caller runs the dialog and then reads pickedCode(); pick() moves the current row from code.
 */
#include "Host/Screens/Fees/KPFCostCodeForm.h"

#include "Host/Features/Fees/KPFCostCodes.h"
#include "Host/Screens/Fees/KPFModelGridFrame.h"

#include <QBoxLayout>

KPFCostCodeForm::KPFCostCodeForm(QWidget* parent, IZKRUIService* uiService, const IKPFJobService& job,
                                 const WLXRecord& line, const QString& settingFile)
    : ZKRDialog(parent, uiService), m_codes(KPFCostCodes::list(job, line))
{
    // The grid views a table of m_codes, the form's own list.
    m_grid = new KPFModelGridFrame(m_codes.table(ptnCostCode).createView(), settingFile);
    m_grid->initInDialog(this, uiService, "KPFCostCodeGridFrame", 1);
    mainLayout()->insertWidget(0, m_grid, 1);
    setWindowTitle(QString("费用代码 - %1").arg(line.asString(pfnDescription)));
    resize(560, 420);
}

QString KPFCostCodeForm::pickedCode() const
{
    const WLXRecord row = m_grid->currentRecord();
    // An empty list has no current record.
    return row ? row.asString(pfnCode) : QString();
}

bool KPFCostCodeForm::pick(const QString& code)
{
    const WLXRecord row = m_codes.table(ptnCostCode).locate(pfnCode, code);
    if (row)
        m_grid->getGrid()->setCurrentRecord(row);
    return bool(row);
}
