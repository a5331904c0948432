#pragma once

#include "Host/Screens/KPFFrameURLs.h"

namespace RibbonGroup {
inline constexpr char Tool[] = "VDQ_Tool";
}

/// The cost conditions of a unit project, beside the ratios of its trades.
class KPFCostRatioModuleFrame : public KPFModuleFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
    Qt::Orientation orientation() const override { return Qt::Horizontal; }
    int masterPercent() const override { return 26; }
};

/// The fee summary of a unit project.
class KPFSummaryGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* modules) override;
};
