#pragma once

#include "Host/UI/ZKRUIService.h"

/// The automatic update of the main items' quantities, which this host does not offer; a region may hide it.
inline constexpr char actAutoUpdateFWQQuantity[] = "AutoUpdateFWQQuantity";

/// The window of a unit project, with one tab for each of its pages.
class KPFJobWindow : public IKPFJobUIService
{
public:
    /// Throws when a page cannot be built, for example for want of its grid setting.
    KPFJobWindow(IKPFJobService& job, IZKRUIPluginFacade* region);
};
