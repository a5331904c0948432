#pragma once

#include "Host/Project/KPFProject.h"

/// Fields of resources, material lists and options that only resource pricing reads.
namespace ResField {
inline constexpr char AllowBalance[] = "AllowBalance";
inline constexpr char BakUnit[] = "BakUnit";
inline constexpr char Balance[] = "Balance";
inline constexpr char BasicPreTaxRate[] = "BasicPreTaxRate";
inline constexpr char BasicRate[] = "BasicRate";
inline constexpr char BudgetTaxRate[] = "BudgetTaxRate";
inline constexpr char BudgetCostRate[] = "BudgetCostRate";
inline constexpr char CostRate[] = "CostRate";
inline constexpr char IsManualModifiedTaxRatio[] = "IsManualModifiedTaxRatio";
inline constexpr char IsNeedCalBasicRate[] = "IsNeedCalBasicRate";
inline constexpr char IsTotalOSMSupply[] = "IsTotalOSMSupply";
inline constexpr char IsUseCurrProjPrice[] = "IsUseCurrProjPrice";
inline constexpr char KeepsPreTaxPrices[] = "KeepsPreTaxPrices";
inline constexpr char PreMixedConcreteListDetail[] = "PreMixedConcreteListDetail";
inline constexpr char ProjGUID[] = "ProjGUID";
inline constexpr char PSCostRatio[] = "PSCostRatio";
inline constexpr char ResRatePrecision[] = "ResRatePrecision";
inline constexpr char EnteredSupplyRate[] = "_SupplyRate";
inline constexpr char CanModifyMarketRate[] = "CanModifyMarketRate";
inline constexpr char RiskFactor[] = "AdjustableEvaluationMaterialRiskFactor";
// The bid's resource summary: below each resource, one row for each unit project that uses it.
inline constexpr char ResourceDetail[] = "ResourceDetail";
inline constexpr char JobResID[] = "JobResID";
} // namespace ResField

// The host's own triggers on a resource's prices, by the names under which a region may take them off.
inline constexpr char sAfterRateUpdateTrigger[] = "sAfterRateUpdateTrigger";
inline constexpr char sAfterRatioUpdateTrigger[] = "sAfterRatioUpdateTrigger";

// Price sources.
inline constexpr char c_sCMarketPriceStrBid[] = "系数调整";

// The keys of a set of price values.
inline constexpr char jsk_TaxRatio[] = "TaxRatio";
inline constexpr char jsk_PricePreTaxRate[] = "PricePreTaxRate";
inline constexpr char jsk_PriceTaxRate[] = "PriceTaxRate";

// The user's setting that resources from earlier projects keep their market prices.
inline constexpr char sopQueryHistoryProject[] = "QueryHistoryProject";
inline constexpr char sopHistoryProjectPrice[] = "HistoryProjectPrice";

// The tags of price tables that were read from a value-added-tax price file, or from the history of such files.
inline constexpr int c_nAVTFile = 1;
inline constexpr int c_nAVTFile_History = 2;

/// Resources come from tables of many layouts; a field that the record lacks reads as null.
inline WLXValue valueOrNull(const WLXRecord& record, const QString& field)
{
    return record.hasField(field) ? record.value(field) : WLXValue();
}
