#pragma once

#include "Host/Screens/Fees/KPFModelGridFrame.h"
#include "Host/UI/ZKRDialog.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// Sets by how much each kind of labour is adjusted, on a copy of the rows that reaches the project on OK.
class KPF_DORVA_EXPORT KPFDorvaLaborAdjustForm : public ZKRDialog
{
public:
    KPFDorvaLaborAdjustForm(QWidget* parent, IZKRUIService* uiService, IKPFJobService* job);

    static bool execute(QWidget* parent, IZKRUIService* uiService, IKPFJobService* job);
    void accept() override;

private:
    void onExportExcel();

    IKPFJobService* m_job;
    WLXTable m_rows;
    KPFModelGridFrame* m_grid;
};
