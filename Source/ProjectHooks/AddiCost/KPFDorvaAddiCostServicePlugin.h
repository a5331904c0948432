#pragma once

#include "Host/Features/Surcharges/KPFAddiCostService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// The province's installation costs: the rules of borrowed norm databases, the BQ items that carry a "WB", the names
/// of the height surcharge by series, and the 2018 labour base at budget prices.
class KPF_DORVA_EXPORT KPFDorvaAddiCostServicePlugin : public KPFDorvaFeaturePlugin<IKPFAddiCostServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;

    void doRegister() override;
};
