#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/UI/ZKRDialog.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// Works out the least advance that the owner must pay, on a copy of the rows that reaches the project on OK.
class KPF_DORVA_EXPORT KPFDorvaAdvancePaymentForm : public ZKRDialog
{
public:
    KPFDorvaAdvancePaymentForm(QWidget* parent, IZKRUIService* uiService, IKPFJobService* job);

    void accept() override;

private:
    void loadAdvancePaymentModel();
    void initProjectTypeAndMacros();
    void saveToProject();

    IKPFJobService* m_job;
    WLXModel m_model;
};

KPF_DORVA_EXPORT void showAdvancePaymentDialog(QWidget* parent, IZKRUIService* uiService, IKPFJobService* job);
