#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/UI/ZKRDialog.h"

class QListWidget;

/// Lets the user choose the installation costs (安装费用) to charge, and generates them.
class KPFAddiCostForm : public ZKRDialog
{
public:
    KPFAddiCostForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService);

protected:
    void accept() override;

private:
    IKPFJobService& m_job;
    QListWidget* m_rules;
};
