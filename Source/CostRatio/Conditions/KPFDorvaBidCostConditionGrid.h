#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// The bid's grid of cost conditions: the cost-ratio way of a bid made from an e-bid file stays as it came, and every
/// change of the way is logged.
class KPF_DORVA_EXPORT KPFDorvaBidCostConditionGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
};
