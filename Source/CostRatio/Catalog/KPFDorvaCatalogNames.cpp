/*
 * Translates trade names into the catalogue's and finds the node whose ratio a fee takes. A table
 * of rows for each side, unit project or bid, turns a trade name into a pair: the trade node to
 * search under and the name the trade itself has there. findCatalogNode takes that pair inside its
 * search and goes down from class to trade to fee, and for overhead and profit one step further to
 * the kind of work. The filter builders add the tax method's kind and the Hefei condition as text,
 * and relocateInView uses the same Hefei condition on a view.
 */
#include "Source/CostRatio/Catalog/KPFDorvaCatalogNames.h"

#include "Host/Engine/WLXFilter.h"

namespace {

/// How a project's trade name reads in the catalogue.
enum class Rename { Keep, AddEngineering, To, To2006Only };

// One rule of a trade table: any of the names is filed under catalogName. The field `to` is read
// only for To and To2006Only, so rows with another rename leave it empty.
struct TradeRow
{
    QStringList names;
    const char* catalogName;
    Rename rename = Rename::Keep;
    const char* to = "";
};

constexpr char kBuilding[] = "建筑工程";
constexpr char kDecoration[] = "装饰工程";
constexpr char kInstallation[] = "安装工程";
constexpr char kMunicipal[] = "市政工程";
// Differs from the 2006 name below only in "静止" against "静置"; the row with To2006Only swaps one
// for the other in that series and keeps the project's name elsewhere.
constexpr char kMachineryOld[] = "机械设备、热力设备、静止设备与工艺金属结构";
constexpr char kMachinery2006[] = "机械设备、热力设备、静置设备与工艺金属结构";
// This list and the next two must stay above the trade tables, which copy them while the file's
// constants are initialised in order of definition.
const QStringList kBuildingTrades = {"专业工程",
                                     "民用建筑工程",
                                     "工业建筑工程",
                                     "构筑物工程",
                                     "钢结构工程",
                                     "构筑物及其他",
                                     "专业打桩工程",
                                     "其他专业工程",
                                     "土建独立人工土石方工程",
                                     "土建独立机械土石方工程",
                                     "打桩兼制作工程",
                                     "金属构件制作安装工程",
                                     "砼及木构件制作安装工程"};
const QStringList kInstallationTrades = {"机械设备、热力设备、静置设备、工艺金属结构安装工程",
                                         "工业管道、通风空调、给排水、采暖、燃气、消防工程",
                                         "电气设备、自动化控制仪表、建筑智能化工程",
                                         "炉窑砌筑工程",
                                         "工业管道及水、暖、通风、消防管道",
                                         "电气、智能化、自动化控制及消防电气"};
const QStringList kMunicipalTrades = {"道路、排水、桥涵工程",
                                      "护坡、护岸工程",
                                      "隧道工程",
                                      "道路工程",
                                      "给水、燃气工程",
                                      "水处理、垃圾处理工程",
                                      "桥涵工程",
                                      "给排水、燃气、供热工程",
                                      "路灯或交通设施工程",
                                      "给排水工程、集中供热、燃气工程",
                                      "道路、桥涵、防洪堤防工程",
                                      "市政独立人工土石方工程",
                                      "市政独立机械土石方工程"};

// clang-format off
const std::vector<TradeRow> kJobTrades = {
    {{"民用建筑", "工业建筑", "构筑物"}, kBuilding, Rename::AddEngineering},
    {{"建筑大型土石方工程"}, kBuilding, Rename::To, "大型土石方工程"},
    {{"土建专业土石方工程"}, kBuilding, Rename::To, "专业土石方工程"},
    {kBuildingTrades, kBuilding},
    {{"装饰装修工程", "幕墙工程"}, "装饰装修工程"},
    {{"住宅装饰工程"}, kDecoration, Rename::To, "住宅及其他建筑装饰工程"},
    {{"一般装饰工程", "专业幕墙工程"}, kDecoration},
    {{kMachineryOld}, kInstallation, Rename::To2006Only, kMachinery2006},
    {kInstallationTrades, kInstallation},
    {{"市政大型土石方工程"}, kMunicipal, Rename::To, "大型土石方工程"},
    {{"市政土石方工程"}, kMunicipal, Rename::To, "土石方工程"},
    {{"河道护岸工程"}, kMunicipal, Rename::To, "河道防洪及护岸工程"},
    {kMunicipalTrades + QStringList{"市政大型土石方工程(合肥)"}, kMunicipal},
    {{"园林绿化工程"}, "园林绿化工程"},
    {{"仿古建筑工程"}, "仿古建筑工程"},
    {{"园林工程", "仿古工程"}, "仿古园林工程", Rename::To, "仿古园林工程"},
    {{"园林绿化及仿古建筑工程"}, "园林工程"},
    {{"城市轨道交通大型土石方工程", "城市轨道交通大型土石方工程(合肥)"}, "城市轨道交通建筑工程"},
    {{"房屋修缮安装工程", "房屋修缮建筑工程"}, "房屋修缮工程"},
};

// A trade that only the unit project's table has is not renamed for a bid: "市政大型土石方工程(合肥)" matches
// no row here and is looked up under its own name, not under "市政工程".
const std::vector<TradeRow> kBidTrades = {
    {{"民用建筑", "工业建筑", "构筑物"}, kBuilding, Rename::AddEngineering},
    {{"建筑大型土石方工程"}, kBuilding, Rename::To, "大型土石方工程"},
    {{"土建专业土石方工程"}, kBuilding, Rename::To, "专业土石方工程"},
    {kBuildingTrades, kBuilding},
    {{"装饰装修工程", "幕墙工程"}, "装饰装修工程"},
    {{"住宅装饰工程"}, kDecoration, Rename::To, "住宅及其他建筑装饰工程"},
    {{"一般装饰工程", "专业幕墙工程"}, kDecoration},
    {{kMachineryOld}, kInstallation, Rename::To2006Only, kMachinery2006},
    {kInstallationTrades, kInstallation},
    {{"市政大型土石方工程"}, kMunicipal, Rename::To, "大型土石方工程"},
    {{"市政土石方工程"}, kMunicipal, Rename::To, "土石方工程"},
    {{"河道护岸工程"}, kMunicipal, Rename::To, "河道防洪及护岸工程"},
    {kMunicipalTrades, kMunicipal},
    {{"园林绿化工程"}, "园林绿化工程"},
    {{"仿古建筑工程"}, "仿古建筑工程"},
    {{"园林工程", "仿古工程"}, "仿古园林工程", Rename::To, "仿古园林工程"},
    {{"园林绿化及仿古建筑工程"}, "园林工程"},
};
// clang-format on

KPFDorvaCatalogTrade catalogTrade(const std::vector<TradeRow>& rows, const QString& tradeName, bool is2006Series)
{
    // The first row that has the name wins, so a name must not be put in two rows with different
    // results. Case is ignored in the comparison, but the trade name returned keeps the caller's
    // case.
    for (const TradeRow& row : rows) {
        if (!row.names.contains(tradeName, Qt::CaseInsensitive))
            continue;
        switch (row.rename) {
        case Rename::Keep:
            return {row.catalogName, tradeName};
        case Rename::AddEngineering:
            // "民用建筑" gives the pair "建筑工程" and "民用建筑工程".
            return {row.catalogName, tradeName + "工程"};
        case Rename::To:
            return {row.catalogName, row.to};
        case Rename::To2006Only:
            return {row.catalogName, is2006Series ? QString(row.to) : tradeName};
        }
    }
    // An unknown trade is taken to be filed under its own name, so a missing row shows only later,
    // when findCatalogNode finds no trade node.
    return {tradeName, tradeName};
}

} // namespace

KPFDorvaCatalogTrade jobCatalogTrade(const QString& tradeName, bool is2006Series)
{
    return catalogTrade(kJobTrades, tradeName, is2006Series);
}

KPFDorvaCatalogTrade bidCatalogTrade(const QString& tradeName, bool is2006Series)
{
    return catalogTrade(kBidTrades, tradeName, is2006Series);
}

// Returns a bare comparison without brackets, so a caller that joins it to other terms has to add
// them, as findCatalogNode does. Business tax falls under the default.
QString ratioKindFilter(TaxMethod method)
{
    switch (method) {
    case TaxMethod::GeneralVat:
    case TaxMethod::VatShownAsSimple:
        return "RatioKind=1";
    case TaxMethod::SimpleVat:
        return "RatioKind=2";
    default:
        return "RatioKind=0";
    }
}

QString withHefeiRoot(const QString& condition, bool hefeiOnly)
{
    // The condition is not bracketed here, so one with an "or" at its top level must bring its own
    // brackets, or the Hefei term would bind to its last part only. That term tests the parent's
    // description, not the record's own.
    return condition + (hefeiOnly ? " and " : " and not ") + KPFDorvaCatalogNames::HefeiRoot;
}

QString overheadTradeName(const KPFDorvaCatalogTrade& trade)
{
    // The catalogue's name decides, not the project's: "园林工程" as a project's trade has already
    // become "仿古园林工程" and does not match the second test, while "园林绿化及仿古建筑工程" is filed under
    // "园林工程" and gets its full name back there.
    if (trade.catalogName == "园林绿化工程")
        return "绿化、景观工程";
    if (trade.catalogName == "园林工程")
        return "园林绿化及仿古建筑工程";
    return trade.tradeName;
}

namespace {

// Matches direct children only, by exact name.
WLXRecord childOf(const WLXTable& nodes, const WLXRecord& parent, const QString& name)
{
    return nodes.locateEx(
        wlxFilter("(%1 = '%2') and (PID = %3)", WLXName{pfnDescription}, name, parent.value(pfnRatioCatalogID)));
}

} // namespace

WLXRecord findCatalogNode(const WLXRecord& node, const KPFDorvaCatalogSearch& search)
{
    const QString fee = node.asString(pfnDescription);
    const WLXTable nodes = node.table();
    // Only the class node is tested for kind and Hefei root. The trade and the fee are then
    // reached through their parents' IDs and so stay within the branch chosen here.
    const WLXRecord classNode =
        nodes.locateEx(withHefeiRoot(wlxFilter("(%1 = '%2')", WLXName{pfnDescription}, search.className) + " and (" +
                                         ratioKindFilter(search.taxMethod) + ')',
                                     search.hefeiOnly));
    if (!classNode)
        return {};
    const WLXRecord tradeNode = childOf(nodes, classNode, search.trade.catalogName);
    if (!tradeNode)
        return {};
    WLXRecord feeNode = childOf(nodes, tradeNode, fee);
    // Compares the trade with the parent of the fee's parent, so it finds a fee exactly one group
    // down. It runs only after the direct search has failed, which gives a fee right under the
    // trade precedence.
    if (!feeNode && search.deeperFee)
        feeNode = nodes.locateEx(wlxFilter("(%1 = '%2') and (~PID.PID = %3)", WLXName{pfnDescription}, fee,
                                           tradeNode.value(pfnRatioCatalogID)));
    if (!feeNode || !KPFDorvaCatalogNames::c_lOverheadAndProfit.contains(fee))
        return feeNode;
    const WLXRecord work = childOf(nodes, feeNode, overheadTradeName(search.trade));
    // A catalogue without a node for this kind of work still yields a ratio, that of the fee
    // itself.
    return work ? work : feeNode;
}

WLXRecord relocateInView(const WLXRecord& node, const WLXView& view, bool hefeiOnly)
{
    // The kind comes from the node itself, not from the tax method as in findCatalogNode, so the
    // search stays within the node's own kind.
    return locateInView(view, withHefeiRoot(wlxFilter("(Description='%1') And (RatioKind=%2)",
                                                      node.value(pfnDescription), node.value(pfnRatioKind)),
                                            hefeiOnly));
}
