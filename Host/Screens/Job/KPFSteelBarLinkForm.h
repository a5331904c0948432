#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/UI/ZKRDialog.h"

/// Lists the concrete norm items, and puts below each the rebar norm that the user names, at so many tonnes per unit.
class KPFSteelBarLinkForm : public ZKRDialog
{
    Q_OBJECT
public:
    KPFSteelBarLinkForm(IKPFJobService* job, QWidget* parent, IZKRUIService* uiService);

    void accept() override;

private:
    IKPFJobService* const m_job;
    const WLXTable m_links;
};
