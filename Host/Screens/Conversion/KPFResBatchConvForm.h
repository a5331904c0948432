#pragma once

#include "Host/Engine/WLXTable.h"
#include "Host/UI/ZKRDialog.h"

class IKPFResBatchConvService;
class ZKRGridFrame;

/// Lists the resources of some norm items. Typing another code replaces a resource in all of them.
class KPFResBatchConvForm : public ZKRDialog
{
public:
    /// For the norm items among and below the selected rows of the sub-item works.
    static void execute(ZKRGridFrame& items);

    void accept() override;

private:
    KPFResBatchConvForm(ZKRGridFrame& items, WLXRecordList normItems);

    IKPFResBatchConvService& m_service;
    const WLXRecordList m_normItems;
    const WLXTable m_rows;
};
