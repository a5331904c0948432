#pragma once

#include "Host/Features/EBid/KPFAccordanceCheck.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// The province's compliance check of a bid: which check items a bid type runs, the placeholder code of a malformed
/// supplementary BQ code, the BQ codes whose items may differ in their unit, the check of units itself, and the
/// remarks of the result screen.
class KPF_DORVA_EXPORT KPFDorvaBidAccordanceCheckServicePlugin
    : public KPFDorvaFeaturePlugin<IKPFBidAccordanceCheckServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

/// The same check in the host's bidding product, whose result screen keeps the findings of every item folded. The
/// product makes it in place of the plug-in above.
class KPF_DORVA_EXPORT ZOBDorvaBidAccordanceCheckServicePlugin : public KPFDorvaBidAccordanceCheckServicePlugin
{
public:
    using KPFDorvaBidAccordanceCheckServicePlugin::KPFDorvaBidAccordanceCheckServicePlugin;
    void doRegister() override;
};

/// BQ items that share a BQ code key but not their unit.
class KPF_DORVA_EXPORT KPFDorvaBQUnitCheckCommand : public KPFAccordanceCheckCommand
{
public:
    explicit KPFDorvaBQUnitCheckCommand(IKPFAccordanceCheckService* service) : m_service(service) {}

    /// False when the check failed, so that it does not look passed; the other checks run all the same.
    bool check(IKPFJobService* job, const QVariantMap& parameters, int optionNo) override;

private:
    IKPFAccordanceCheckService* m_service;
};

/// The keys (the code without its last three digits, after a "WB" prefix where the item has one) whose BQ items may
/// have different units.
KPF_DORVA_EXPORT const QStringList& unitCheckExemptCodes();
