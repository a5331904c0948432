#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// The cost standard and the cost-ratio way on a unit project's grid of cost conditions.
class KPF_DORVA_EXPORT KPFDorvaCostConditionGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

    void customizeGridSetting(WLXGridSetting* setting) override;
    /// Replaces the measures by the template of this name, unless the user declines to place the reserved items.
    void dealSwitchMeasureTbl(const QString& measureTemplate);

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;

private:
    static QString getRegionNormItemFilter() { return {}; }
    void setForeignFieldNull();
};
