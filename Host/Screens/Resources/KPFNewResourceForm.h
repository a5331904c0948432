#pragma once

#include "Host/Engine/WLXModel.h"
#include "Host/Engine/WLXRecord.h"
#include "Host/UI/ZKRDialog.h"

class IKPFJobService;

/// A resource of the user's own, entered with its prices in a grid of one row and added to the unit project on OK.
class KPFNewResourceForm : public ZKRDialog
{
    Q_OBJECT

public:
    KPFNewResourceForm(IKPFJobService& job, QWidget* parent, IZKRUIService* uiService);

    /// The row being entered.
    WLXRecord entered() const;
    /// The resource that OK added; empty before.
    WLXRecord added() const { return m_added; }

protected:
    void accept() override;

private:
    IKPFJobService& m_job;
    WLXModel m_temp;
    WLXRecord m_added;
};
