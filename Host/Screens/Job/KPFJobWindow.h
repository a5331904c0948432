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

    /// Brings the sub-item works to the front at a norm item that uses the resource: the first for a trace of 0, the
    /// next ones for higher traces. `from` names the frame that asks. False when no norm item uses it.
    bool showNormItem(int resID, int trace, const QString& from);
};
