#pragma once

#include "Host/UI/ZKRFrame.h"

/// The sub-item works page: the grid of items, and below it what belongs to the current one.
class KPFBQGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* modules) override;
};
