#pragma once

#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/UI/ZKRUIService.h"

inline constexpr char fnConfirmNormItemFrame[] = "ConfirmNormItemFrame";

/// A code typed into a norm item's row. When the code finds several norms, the user confirms which one is meant;
/// cancelling leaves the item as it was. Gives whether the item was filled.
bool enterNormCode(IZKRUIService* uiService, IKPFJobService& job, const WLXRecord& normItem, const QString& typed,
                   QWidget* parent);
