#pragma once

// All that everyday code needs of the data engine.

#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Engine/WLXException.h"
#include "Host/Engine/WLXFilter.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Engine/WLXModel.h"
#include "Host/Engine/WLXView.h"
