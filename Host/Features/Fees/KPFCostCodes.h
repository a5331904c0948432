#pragma once

#include "Host/Features/Fees/KPFFeeNames.h"

class IKPFJobService;

inline constexpr char ptnCostCode[] = "CostCode";

/// The cost codes from which a fee-summary line's base is written: the unit project's named amounts, and the lines of
/// the summary above the line, each with what it comes to now.
class KPFCostCodes
{
public:
    /// A table of Code, Description and Amount.
    static WLXModel list(const IKPFJobService& job, const WLXRecord& line);
    /// The line's base with the code added to it; the line itself is not changed.
    static QString baseWith(const WLXRecord& line, const QString& code);
    /// The grid setting of the list: the host's own unless the region names another.
    static QString settingFile(IKPFJobService& job, const QString& hostFile);
};
