#pragma once

#include "Host/Engine/WLXModel.h"
#include "Host/Engine/WLXRecord.h"
#include "Host/UI/ZKRDialog.h"

class IKPFJobService;
class QLineEdit;

/// A norm item of the user's own under a BQ item: its code, name and unit, and in a grid the resources it uses with
/// their usage and prices. Resources that the project lacks are added with the prices typed.
class KPFNewNormItemForm : public ZKRDialog
{
    Q_OBJECT

public:
    /// The owner is the frame under whose address the grid of resources is extended.
    KPFNewNormItemForm(IKPFJobService& job, WLXRecord parent, QWidget* parent_widget, IZKRUIService* uiService,
                       const QString& owner);

    /// The rows of resources being entered.
    WLXTable entered() const;
    /// The norm item that OK added; empty before.
    WLXRecord added() const { return m_added; }

protected:
    void accept() override;

private:
    IKPFJobService& m_job;
    const WLXRecord m_parent;
    const WLXTable m_rows;
    WLXRecord m_added;
    QLineEdit* const m_code;
    QLineEdit* const m_name;
    QLineEdit* const m_unit;
};
