#pragma once

#include "Host/Features/Items/KPFBQItemService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// The province's BQ codes: supplementary items are "ZB" and twelve characters, a standard code may carry the "WB"
/// (or, in the 2006 series, "W") of an item that the province added, and an item entered by its system code continues
/// the highest number used for that code.
class KPF_DORVA_EXPORT KPFDorvaBQItemServicePlugin : public KPFDorvaFeaturePlugin<IKPFBQItemServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;

    void doRegister() override;
};
