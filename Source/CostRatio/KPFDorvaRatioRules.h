#pragma once

// What holds for cost ratios wherever they are loaded or typed.

#include "Source/Entry/Common/KPFDorvaUtils.h"

/// Cuts the ratios of a template's lines to the six decimals that the province's files carry.
void roundCostRatios(const WLXTable& lines);
/// The same for a typed number, in a BQ estimate of the 2018 family.
void roundTypedCostRatio(const IKPFJobService* job, QVariant& value);
/// Writes the ratios of fee-summary lines into the main trade's ratios.
void carrySummaryRatiosToTrade(const WLXTable& lines);

/// The cost condition that says whether the environmental tax is charged in place of the sewage fee.
WLXRecord taxCondition(const WLXModel& model);
/// The name of the one of the two that the condition asks for.
QString taxFeeName(const WLXRecord& condition);
/// Turns the lines of the one into lines of the other, in the fee summary and in full-cost unit prices.
void followTaxCondition(const IKPFJobService* job);
