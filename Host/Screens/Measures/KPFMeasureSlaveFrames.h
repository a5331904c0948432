// The pages below the measures grid, which follow its current row.
#pragma once

#include "Host/UI/ZKRFrame.h"

class KPFMeasureSlaveGroupFrame : public KPFGroupFrame
{
protected:
    void registerFrameFactory(IZKRFrameFactories* pages) override;
};
