#pragma once

#include "Host/UI/ZKRDialog.h"

class IKPFJobService;
class QLineEdit;

/// Edits the percentages by which a bidder's rates may lie below and above the control price.
class KPFRiskScopeFrame : public ZKRDialog
{
    Q_OBJECT
public:
    static bool execute(IKPFJobService* job, IZKRUIService* uiService, int unused, QWidget* parent);

    void accept() override;

private:
    KPFRiskScopeFrame(IKPFJobService* job, IZKRUIService* uiService);
    QLineEdit* createEditor(const QString& bound);

    IKPFJobService* const m_job;
    QLineEdit* const m_low;
    QLineEdit* const m_high;
};
