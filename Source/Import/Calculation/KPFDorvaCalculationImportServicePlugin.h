#pragma once

#include "Host/Features/Excel/KPFImportExcelService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// Takes a quantity calculation into a unit project: under the 2018 rules measures are priced in the sub-item works,
/// so the calculation's measure flags go; every BQ item gets the trade summary of its norm database.
class KPFDorvaCalculationImportServicePlugin : public KPFDorvaFeaturePlugin<IKPFCalculationImportServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPF_DORVA_EXPORT KPFDorvaAfterTransBQItemToKPFPlugin : public KPFDorvaJobHook<IKPFAfterTransBQItemToKPFPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    bool afterTransBQItemToKPF(WLXRecord bqItem) override;

private:
    static void stripWBPrefix(const WLXRecord& bqItem);
};

class KPF_DORVA_EXPORT KPFAfterLoadQEMOModelPlugin : public KPFDorvaJobHook<IKPFAfterLoadQEMOModelPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void afterLoadQEMOModel(WLXModel model) override;

private:
    static void clearMeasureItemFlags(const WLXModel& model, const QString& database, const QString& table);
};
