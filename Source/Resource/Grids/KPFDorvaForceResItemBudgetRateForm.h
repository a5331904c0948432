#pragma once

#include "Host/Engine/WLXRecord.h"
#include "Host/UI/ZKRDialog.h"

class QLineEdit;

/// Overrides the budget price that the norm database gives a resource.
class KPFDorvaForceResItemBudgetRateForm : public ZKRDialog
{
public:
    explicit KPFDorvaForceResItemBudgetRateForm(const WLXRecord& resource);

    void accept() override;

private:
    void refuse(const QString& reason);

    WLXRecord m_resource;
    QLineEdit* m_edit;
};
