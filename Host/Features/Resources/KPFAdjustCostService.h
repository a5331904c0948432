#pragma once

#include "Host/Features/Resources/KPFResourceNames.h"

#include <QMap>

/// A price that an adjustment left alone.
struct KPFLockedRate
{
    double price = 0;
};

KPF_HOOK(IKPFCustomMarketRatePrecisionPlugin, doCustomMarketRatePrecision(int& precision, bool& handled));
KPF_HOOK(IKPFDealResFactorAfterAdjustPlugin, doDealResFactorAfterAdjust(const WLXTable& resources, bool& handled));
KPF_HOOK(IKPFAfterAddJobShareResToLockRateResMapPlugin,
         doAfterAddJobShareResToLockRateResMap(const WLXRecord& resource, KPFLockedRate& entry));

class IKPFAdjustCostServicePlugin
    : public KPFHookLists<IKPFCustomMarketRatePrecisionPlugin, IKPFDealResFactorAfterAdjustPlugin,
                          IKPFAfterAddJobShareResToLockRateResMapPlugin>
{};

class IKPFAdjustCostService
{
public:
    explicit IKPFAdjustCostService(IKPFJobService& job) : m_job(job) {}

    /// The factor applies to the prices from before the first adjustment, so adjustments do not compound. Gives the
    /// locked prices by resource code.
    QMap<QString, KPFLockedRate> adjustByFactor(const WLXRecordList& resources, double factor);

private:
    void adjust(const WLXRecord& resource, double factor, int precision);

    IKPFJobService& m_job;
};

class KPFAdjustTaxRatioUtils
{
public:
    /// Whether the market price departs from the budget price.
    static bool hasBalance(const WLXRecord& resource)
    {
        return !sameValue(resource.asFloat(pfnMarketRate), resource.asFloat(pfnBudgetRate));
    }
};
