#pragma once

#include "Host/Features/Fees/KPFCostRatioCatalog.h"

/// The trade under which the catalogue files a project's trade, and the name that the project's trade takes there.
struct KPFDorvaCatalogTrade
{
    QString catalogName;
    QString tradeName;
};

/// Unit projects and bids name their trades differently, so each has a table of its own: the bid's lacks the Hefei
/// municipal earthwork, the rail-transit earthwork and the house-repair trades.
KPFDorvaCatalogTrade jobCatalogTrade(const QString& tradeName, bool is2006Series);
KPFDorvaCatalogTrade bidCatalogTrade(const QString& tradeName, bool is2006Series);

namespace KPFDorvaCatalogNames {
inline constexpr char PricingProcedure[] = "计价程序类";
inline constexpr char Measures[] = "措施项目类";
inline constexpr char HefeiRoot[] = "(Pos('合肥', ~PID.Description)>0)";
/// Overhead and profit are filed once more under the kind of work.
inline const QStringList c_lOverheadAndProfit = {"企业管理费", "利润"};
} // namespace KPFDorvaCatalogNames

/// The kind filter of a catalogue view: which tax method's ratios a project sees.
QString ratioKindFilter(TaxMethod method);

/// Builds the node filter of the catalogue: the condition, then the Hefei root or every other one.
QString withHefeiRoot(const QString& condition, bool hefeiOnly);

/// The overhead or profit node of a kind of work, below the fee: green-space and landscape trades are filed under
/// names of their own.
QString overheadTradeName(const KPFDorvaCatalogTrade& trade);
