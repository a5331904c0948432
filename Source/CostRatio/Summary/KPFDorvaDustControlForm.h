#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/UI/ZKRDialog.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

class KPFDorvaDustControlGridFrame;

/// The base quantities of the dust-control fees that the user may set, for all trade types or for one. A cost condition
/// keeps those of every trade type in its text "YCZLCostRatios", as "1:A,B;2:C;".
class KPF_DORVA_EXPORT KPFDorvaDustControlForm : public ZKRDialog
{
public:
    /// A trade type that is not above 0 stands for all of them, without a cost condition.
    KPFDorvaDustControlForm(QWidget* parent, IZKRUIService* uiService, IKPFService* service, int tradeType,
                            WLXRecord costCondition);

    WLXModel model() const { return m_model; }

    void accept() override;
    void reject() override { ZKRDialog::reject(); }

private:
    void loadBaseQuantities();
    void saveBaseQuantities();

    IKPFService* m_service;
    WLXModel m_model;
    WLXTable m_projectRows;
    WLXTable m_rows;
    int m_tradeType;
    WLXRecord m_costCondition;
    KPFDorvaDustControlGridFrame* m_frame = nullptr;
};
