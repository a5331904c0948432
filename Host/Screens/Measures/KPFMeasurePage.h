#pragma once

#include "Host/UI/ZKRFrame.h"

/// The measures page: the grid of measures, and below it what belongs to the current one.
class KPFMeasureGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* modules) override;
};
