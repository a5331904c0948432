#pragma once

#include "Host/Engine/WLXRecord.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

class KPF_DORVA_EXPORT KPFDorvaMaterialForEvaluationUtils
{
public:
    /// Unlinks an owner's evaluation material from all its resources.
    static void deleteDetailResources(const WLXRecord& material);
};
