#pragma once

#include "Host/UI/ZKRFrame.h"

/// The mixes of the unit project (mortars and concretes priced by their components) above the components of the
/// current one, whose usage per cubic metre the estimator may correct; the mix's price follows.
class KPFMixResModuleFrame : public KPFModuleFrame
{
    Q_OBJECT

protected:
    void registerFrameFactory(IZKRFrameFactories* frames) override;
};
