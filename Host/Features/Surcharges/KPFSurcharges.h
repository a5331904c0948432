// What the surcharges for height and for vertical transport (垂直运输, "CZYS") share.
#pragma once

#include "Host/Features/Items/KPFItemTables.h"

inline constexpr char pfnFloorArea[] = "FloorArea";
inline constexpr char pfnNormItemCode[] = "NormItemCode";
inline constexpr char pfnNormItemLocation[] = "NormItemLocation";

/// The filter type with which an item counts towards a surcharge.
inline constexpr int kCountedFilterType = 1;

/// Where generated norm items go.
enum class NormItemLocation { None = -1, OwnParent = 1, ChosenParent = 2, CollectingParent = 3, Measures = 4 };

/// Made by a surcharge or an additional cost rather than entered.
bool isAutoGenNormItem(const WLXRecord& normItem);
/// The item prices the height by a resource of its own.
bool hasOverHighRes(const WLXRecord& normItem);
/// An entered norm item that stands below no other.
bool isClassifiableNormItem(const WLXRecord& record);

/// The one character by which grids mark a kind of resource.
QString costTypeName(CostType type, MixResType mix);
