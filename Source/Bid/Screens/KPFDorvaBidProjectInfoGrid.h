#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

/// The bid's project information, in a bid of the cost-index standard: the calculation unit is picked from a list,
/// the floor area is kept to the precision of that unit, and the items that the filing asks for show an example
/// while they are empty. Other bids keep the host's grid as it is.
class KPF_DORVA_EXPORT KPFDorvaBidProjectInfoGridFrameExtension : public KPFGridFrameExtension
{
public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
};
