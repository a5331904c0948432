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

/// How one side looks a fee's node up: the class, then the trade under it, then the fee under that trade.
struct KPFDorvaCatalogSearch
{
    KPFDorvaCatalogTrade trade;
    QString className;
    TaxMethod taxMethod;
    bool hefeiOnly;
    /// Whether a fee that its trade lacks is looked for one level deeper, below a group of fees.
    bool deeperFee;
};

/// The node whose ratio the fee of `node` takes for the trade; overhead and profit are taken by the kind of work when
/// the catalogue has it. Empty when the class, the trade or the fee is missing.
WLXRecord findCatalogNode(const WLXRecord& node, const KPFDorvaCatalogSearch& search);

/// The first node of the view with the same name and kind, under the Hefei root or under every other one.
WLXRecord relocateInView(const WLXRecord& node, const WLXView& view, bool hefeiOnly);
