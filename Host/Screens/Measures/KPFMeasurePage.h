#pragma once

#include "Host/UI/ZKRFrame.h"

inline constexpr char fnQuickQueryFrame[] = "QuickQueryFrame";
/// Broadcast to a window: the quick-query page of the measures is hidden, or greyed.
inline constexpr char c_sHideQuickQueryTab[] = "HideQuickQueryTab";
inline constexpr char c_sDisableQuickQueryTab[] = "DisableQuickQueryTab";

/// The measures page: the grid of measures, and below it what belongs to the current one. Unless the region declines,
/// a quick-query page beside it finds norms of the job's book by code or name and puts them under a measure item.
class KPFMeasureGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* modules) override;
    void onBroadcast(const QString& message, bool& handled, int wParam, int lParam) override;
};
