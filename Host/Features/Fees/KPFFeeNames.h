#pragma once

// The names of fee templates, ratio files and the tables that they fill.

#include "Host/Project/KPFProject.h"

inline constexpr char ptnJobTplDict[] = "JobTplDict";
inline constexpr char ptnTradeSummaryDict[] = "TradeSummaryDict";
inline constexpr char ptnProjectCostStandard[] = "ProjectCostStandard";
inline constexpr char ptnCostRatioWayDict[] = "CostRatioWayDict";
inline constexpr char ptnDustControl[] = "DustControl";
inline constexpr char ptnAdvancePayment[] = "AdvancePayment";
inline constexpr char ptnProjectType[] = "ProjectType";

inline constexpr char pfnMeasureTpl[] = "MeasureTpl";
inline constexpr char pfnTradeIDFilter[] = "TradeIDFilter";
inline constexpr char pfnCSXMGrossRateTempletID[] = "CSXMGrossRateTempletID";

/// The parts of the new-project guide for BQ estimates and for all others.
inline constexpr char dbnBQEstiDB[] = "BQEstiDB";
inline constexpr char dbnForgeBQEsti[] = "ForgeBQEsti";
inline constexpr char CWizardModelFileName[] = "新建向导.WLX";

// The extensions of measure, gross-rate and fee-summary templates.
inline constexpr char CSX[] = ".CSX";
inline constexpr char DJ[] = ".DJ";
inline constexpr char FY[] = ".FY";

/// A series' folder of fee files, by estimate type.
inline constexpr const char* c_EstiTemplatePaths[] = {"", "清单计价\\", "定额计价\\", "概算计价\\"};

/// The caption of a row of totals.
inline constexpr char CHJDesc[] = "合计";
