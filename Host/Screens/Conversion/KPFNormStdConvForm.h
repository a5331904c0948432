#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/UI/ZKRDialog.h"

class QLineEdit;
class QListWidget;

/// The standard conversions of the current norm item: those that its norm book offers, or a factor that the user
/// types, such as "*1.1" or "*-2". The last one applied can be taken back.
class KPFNormStdConvForm : public ZKRDialog
{
public:
    KPFNormStdConvForm(QWidget* parent, IZKRUIService* uiService, IKPFJobService& job, WLXRecord normItem);

    /// Applies the chosen conversion, or the typed one.
    void apply();
    /// Takes back the last standard conversion of the item; the others are replayed.
    void undo();
    void accept() override { ZKRDialog::accept(); }

private:
    void refresh();

    IKPFJobService& m_job;
    WLXRecord m_normItem;
    WLXRecordList m_conditions;
    QListWidget* m_list;
    QLineEdit* m_factor;
    QLabel* m_applied;
};
