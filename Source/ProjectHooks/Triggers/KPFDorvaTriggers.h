#pragma once

// The triggers that keep a unit project consistent by the province's rules. Most stand back while recorded changes are
// replayed, since what they would add is already among those.

#include "Host/Engine/WLXTriggerSet.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// A project that is read in from a file arrives consistent.
inline bool isBeingImported(const IKPFJobService* job)
{
    return isOneOf(job->operationState(), {OperationState::ImportProject, OperationState::UpdateFromTender});
}

/// In a 2006 BQ estimate under value-added tax, a price without tax does not follow the price with tax.
void detachHostRateTriggers(const IKPFService* project);

void attachItemTriggers(WLXTriggerSet& triggers, IKPFJobService* job);
void attachResourceTriggers(WLXTriggerSet& triggers, IKPFJobService* job);
