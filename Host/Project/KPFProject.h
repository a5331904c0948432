#pragma once

// All that everyday code needs to work on an open project.

#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFPrompt.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/WLX.h"
#include "Host/Project/KPFColumnNames.h"
#include "Host/Project/KPFFieldNames.h"
#include "Host/Project/KPFPricing.h"
#include "Host/Project/KPFService.h"
#include "Host/Project/KPFTableNames.h"
