#pragma once

// Fields and codes of the edition's own that more than one subsystem uses.

#include <array>

inline constexpr char kRiskScopeHigh[] = "RiskScopeHigh";
inline constexpr char kRiskScopeLow[] = "RiskScopeLow";

/// Whether provisional sums, and provisional estimates of specialist works, are left out of the tax base.
inline constexpr char kZLJEFeeExemptFromTax[] = "ZLJEFeeExemptFromTax";
inline constexpr char kZYGCZGJFeeExemptFromTax[] = "ZYGCZGJFeeExemptFromTax";

/// A resource's budget prices as its norm database gives them, with and without tax.
inline constexpr char kBackupBudgetRate[] = "_BudgetRate_Dorva";
inline constexpr char kBackupBudgetPreTaxRate[] = "_BudgetPreTaxRate_Dorva";
/// A component's usage under simple value-added tax.
inline constexpr char kTaxUsage[] = "TaxUsage";

/// The additional code in front of a BQ code that the province has added to the national ones.
inline constexpr char kAddedBQPrefix[] = "WB";

inline constexpr std::array kVerticalTransCodes{"Z7-34", "Z7-33", "Z7-32", "Z7-31"};

enum class OverHighRule { ByEavesHeight = 1, Averaged = 5 };
