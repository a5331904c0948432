#pragma once

#include "Host/Features/Options/KPFOptionKeys.h"
#include "Host/Project/KPFProject.h"

inline constexpr char pfnAmountCalcStyle[] = "AmountCalcStyle";
inline constexpr char pfnEstimateScope[] = "EstimateScope";

/// What a 2019 BQ estimate covers.
enum class EstimateScope { Works = 0, WithProvisionalSums = 2 };

// An answer counts only together with `handled`.
KPF_HOOK(IQueryJobOptionPlugin,
         doQueryJobOption(const QString& key, const QString& argument, bool& value, bool& handled));
KPF_HOOK(IKPFQueryOptionPlugin, doQueryOption(const QString& key, const QString& argument, bool& value, bool& handled));
KPF_HOOK(IKPFQueryNeedMoveNormFormPlugin, doQueryNeedMoveNormForm(bool& needed));
KPF_HOOK(IKPFSyncBidToJobOptionFieldsPlugin, doSyncBidToJobOptionFields(QStringList& fields));

class IKPFJobOptionPlugin : public KPFHookLists<IQueryJobOptionPlugin, IKPFQueryNeedMoveNormFormPlugin>
{};
class IKPFBidOptionPlugin : public KPFHookLists<IKPFQueryOptionPlugin>
{};
class IKPFSysOptionServicePlugin : public KPFHookLists<IKPFSyncBidToJobOptionFieldsPlugin>
{};

/// The region's answer, or the fallback when it has none.
bool queryJobOption(const IKPFJobService& job, const QString& key, bool fallback, const QString& argument = {});
bool queryBidOption(const IKPFBidService& bid, const QString& key, bool fallback, const QString& argument = {});

/// Gives every unit project the options that are set for the bid as a whole.
void syncBidOptionsToJobs(const IKPFBidService& bid);
