/*
 * Answers the host's calls about a bid's cost ratios: which kind of ratio to show, which catalogue
 * node a fee takes its ratio from, and under which class and spelling a fee is filed. Other hooks
 * keep the main-trade flag and the chosen ratio way in step with the bid, and name the layout file
 * of its cost analysis. The fee lists decide between measures and pricing procedure, while the
 * functions of KPFDorvaCatalogNames do the searching. The two doRegister methods at the end create
 * the hooks on the host's service, and the hooks then ask the bid for its series and tax method
 * when they are called.
 */
#include "Source/CostRatio/Catalog/KPFDorvaCatalogNames.h"
#include "Source/CostRatio/Catalog/KPFDorvaCostRatioPlugins.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

// The bid's twins of a unit project's catalogue hooks. They differ from those on purpose: in the 2006 series the two
// rename "已完工及设备保护费" in opposite directions, and the bid falls back to a deeper fee only for VAT.

namespace {

using Utils = KPFDorvaUtils;
using namespace KPFDorvaCatalogNames;

// clang-format off
const QStringList kSafetyParts = {"环境保护费", "临时设施费", "安全施工费", "文明施工费", "安全文明施工费"};
// Membership goes by the whole name, punctuation included: "行车、行人干扰增加费" is in the list but
// "行车行人干扰增加费" is not, which is why locate2018 treats the latter in a branch of its own.
const QStringList kMeasures2018 = {"行车、行人干扰增加费", "夜间施工增加费", "已完工程及设备保护费", "工程定位复测费",
                                   "冬雨季施工增加费", "二次搬运费", "扬尘污染防治费", "反季节栽植措施费",
                                   "临时保护设施费", "非夜间施工照明费", "赶工措施费"};
// Both "已完工程及设备保护费" and "已完工及设备保护费" have to stand here: locate2006 leaves the first as it is for a
// Hefei bid and turns it into the second for the others, and findNode must take either for a
// measure.
const QStringList kMeasures2006 = {"缩短工期措施费", "文明施工费", "二次搬运费", "环境保护费",
                                   "工程定位复测、工程点交、场地清理费", "临时设施费", "生产工具用具使用费",
                                   "扬尘防治增加费", "施工现场安装视频监控和农民工程远程教育（网络服务费）",
                                   "现场出入口车辆冲洗", "已完工程及设备保护费", "已完工及设备保护费", "夜间施工费",
                                   "安全施工费", "冬雨季施工增加费", "施工扬尘污染防治费",
                                   "现场污水有组织排放，设置沉淀池"};
// clang-format on

constexpr int kInMeasures = int(RatioCatalogKind::Measures);
constexpr int kInProcedure = int(RatioCatalogKind::PricingProcedure);

// A bid under business tax does not count, even with a Hefei template, so its searches exclude the
// Hefei root instead of requiring it.
bool hefeiOnly(const IKPFBidService* bid)
{
    return Utils::isHeFeiJobTplName(bid) && bid->taxMethod() != TaxMethod::BusinessTax;
}

class KPFDorvaBidQueryCostRatioShowFilterPlugin : public KPFDorvaBidHook<IKPFBidQueryCostRatioShowFilterPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doBidQueryCostRatioShowFilter(IKPFService*, const WLXModel&, QString& filter) override
    {
        filter = ratioKindFilter(m_bid->taxMethod());
    }
};

class KPFDorvaBidCostRatioFindNodePlugin : public KPFDorvaBidHook<IKPFBidCostRatioFindNodePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    bool doBidCostRatioFindNode(const QString& tradeName, const WLXRecord& node, WLXRecord& result) override
    {
        // An empty node is not searched for, as findNode reads its description. A search that
        // finds nothing hands the node itself back, so the result is empty only if the node was.
        const WLXRecord found = node ? findNode(tradeName, node) : WLXRecord();
        result = found ? found : node;
        return true;
    }

private:
    WLXRecord findNode(const QString& tradeName, const WLXRecord& node) const
    {
        const QString fee = node.asString(pfnDescription);
        // Both lists are tried whatever the series, except for the 2000 series, whose fees are
        // looked up under the pricing procedure, just as locate2000 files them. "夜间施工费", which
        // only the 2006 list has, is thus a measure for a 2018 bid too.
        const bool inMeasures =
            !Utils::is2000SeriesID(m_bid) && (kMeasures2018.contains(fee) || kMeasures2006.contains(fee));
        // Unlike a unit project, a bid of the 2006 series looks deeper only for the VAT of a Hefei template.
        const bool deeperFee = (Utils::is2006SeriesID(m_bid) && Utils::isHeFeiJobTplName(m_bid) && fee == "增值税") ||
                               Utils::is2000SeriesID(m_bid);
        return findCatalogNode(node, {bidCatalogTrade(tradeName, Utils::is2006SeriesID(m_bid)),
                                      inMeasures ? Measures : PricingProcedure, m_bid->taxMethod(), hefeiOnly(m_bid),
                                      deeperFee});
    }
};

class KPFDorvaBidLocateRatioCatalogPlugin : public KPFDorvaBidHook<IKPFBidLocateRatioCatalogPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doBidLocateRatioCatalog(int& kind, QString& fee) override
    {
        // A bid of none of these series leaves the kind and the fee as the caller set them.
        if (Utils::is2018SeriesIDOr2019BQEsti(m_bid))
            locate2018(kind, fee);
        else if (Utils::is2006SeriesID(m_bid))
            locate2006(kind, fee);
        else if (Utils::is2000SeriesID(m_bid))
            locate2000(kind, fee);
    }

private:
    static void locate2018(int& kind, QString& fee)
    {
        // The parts are merged before the list is asked: "临时设施费" becomes "安全文明施工费", which
        // kMeasures2018 lacks, and so ends in the pricing procedure.
        if (kSafetyParts.contains(fee))
            fee = "安全文明施工费";
        kind = kMeasures2018.contains(fee) ? kInMeasures : kInProcedure;
        // The list does not know this spelling or the next one, so the line above has put them in
        // the pricing procedure; the kind has to be corrected along with the name.
        if (fee == "行车行人干扰增加费") {
            fee = "行车、行人干扰增加费";
            kind = kInMeasures;
        } else if (fee == "冬雨季施工费") {
            fee = "冬雨季施工增加费";
            kind = kInMeasures;
        }
    }

    void locate2006(int& kind, QString& fee) const
    {
        // The kind follows from the name as it came in. The branches below then settle the name
        // and set the kind again, because a variant spelling such as "文明施工" is not in the list.
        kind = kMeasures2006.contains(fee) ? kInMeasures : kInProcedure;
        if (fee == "文明施工" || fee == "安全施工") {
            fee += "费";
            kind = kInMeasures;
        } else if (fee.contains("文明施工")) {
            // Catches the longer names as well: "安全文明施工费" is filed as "文明施工费" here, whereas
            // locate2018 keeps it.
            fee = "文明施工费";
            kind = kInMeasures;
        } else if (fee == "已完工程及设备保护费" && !hefeiOnly(m_bid)) {
            // A Hefei bid does not get here and keeps the longer name; the list has already made
            // it a measure.
            fee = "已完工及设备保护费";
            kind = kInMeasures;
        } else if (fee.contains("扬尘污染防治费")) {
            fee = "施工扬尘污染防治费";
            kind = kInMeasures;
        } else if (fee.contains("缩短工期措施费")) {
            fee = "缩短工期措施费";
            kind = kInMeasures;
        } else if (fee == "工程定位复测、工程交点、场地清理费") {
            // The incoming name has "交点" where the catalogue's has "点交"; only the latter is in the
            // list.
            fee = "工程定位复测、工程点交、场地清理费";
            kind = kInMeasures;
        } else if (fee.contains("危险作业意外")) {
            fee = "危险作业意外保险费";
            kind = kInProcedure;
        }
    }

    static void locate2000(int& kind, QString& fee)
    {
        if (fee == "文明施工" || fee == "安全施工")
            fee += "费";
        else if (fee.contains("文明施工"))
            fee = "文明施工费";
        else if (fee.contains("施工扬尘污染防治费"))
            fee = "扬尘污染防治费";
        // The kind does not depend on the name in this series. The dust fee also goes the other
        // way than in locate2006: here it loses the leading "施工", there it gains it.
        kind = kInProcedure;
    }
};

/// The cost-ratio way chosen among the bid's cost conditions is the one that the bid's options keep.
class KPFDorvaBidAfterApplyModifyToBidPlugin : public IKPFAfterApplyModifyToBidPlugin
{
public:
    explicit KPFDorvaBidAfterApplyModifyToBidPlugin(IKPFBidService* bid) : m_bid(bid) {}

    void doAfterApplyModifyToBid(const WLXModel& bid, const WLXModel&, int, bool) override
    {
        // The chosen way is the content of the condition row that bears the dictionary's table
        // name. Without that row, or without the rate type field among the options, the options
        // stay untouched.
        const WLXRecord way = bid.findTable(ptnCostConditions).locate(pfnTableName, ptnCostRatioWayDict);
        const WLXPropTable option = bid.findTable(ptnOption);
        if (way && option.hasField(pfnRateTypeID))
            option.setValue(pfnRateTypeID, way.value(pfnContent));
    }

private:
    IKPFBidService* m_bid;
};

class KPFDorvaRyBidCustomNewTradeRatiosRec : public KPFDorvaBidHook<IKPFBidCustomNewTradeRatiosRecPlugin>
{
public:
    explicit KPFDorvaRyBidCustomNewTradeRatiosRec(IKPFBidService* bid)
        : KPFDorvaBidHook(bid), m_bidNodeID(ownNodeID(bid))
    {
    }

    void doBidCustomNewTradeRatiosRec(const WLXRecord& ratio, const WLXRecord& unit) override
    {
        // The order of the tests matters: pfnIsRefered is read only once the ratio is known to
        // have that field. Units that calculate their cost by several trades are left alone, as
        // they have no single main trade to compare with.
        if (!Utils::is2006SeriesID(m_bid) || !ratio.hasField(pfnIsRefered) || !ratio.asBoolean(pfnIsRefered) ||
            unit.asBoolean(pfnMultiTradeCalcCost) || !ratio.hasField(pfnIsMajorTrade))
            return;
        const bool byBQItem = unit.as<KPFEstiType>(pfnEstiType) == KPFEstiType::BQ &&
                              unit.as<GrossRateCalcStyle>(pfnGrossRateCalcStyle) == GrossRateCalcStyle::ByBQItem;
        // A bill unit whose gross rate is calculated by bill item names its main trade in a field
        // of its own; other units, norm ones included, use the general field.
        const WLXValue main = unit.value(byBQItem ? "BQTradeSummaryIDInOption" : "TradeSummaryIDInOption");
        const bool isMain = ratio.value(pfnTradeSummaryID) == main;
        // Written for a false result too, so that a ratio of another trade loses a flag it came
        // with.
        ratio.setAsBoolean(pfnIsMajorTrade, isMain);
        if (!isMain)
            return;
        // The bid's own node keeps the main trade's ratios too.
        if (const WLXRecord own = ratio.table().locate({{pfnBidNodeID, m_bidNodeID}, {pfnTradeSummaryID, main}}))
            own.setAsBoolean(pfnIsMajorTrade, true);
    }

private:
    // Gives 0 when the bid has no node of its own type.
    static int ownNodeID(const IKPFBidService* bid)
    {
        const WLXRecord own = bid->model().table(ptnBidNode).locate(pfnNodeType, int(NodeType::Bid));
        return own ? own.id() : 0;
    }

    // Looked up once, when the hook is built, so the bid's own node has to exist by then.
    const int m_bidNodeID;
};

class KPFDorvaBidQueryCostRatioCatalog : public KPFDorvaBidHook<IKPFQueryCostRatioCatalogPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doQueryCostRatioCatalog(WLXRecord& node, const WLXTable&, const WLXView& view, const QString&) override
    {
        if (!node || !(Utils::is2006SeriesID(m_bid) || Utils::is2000SeriesID(m_bid) || Utils::is2009SeriesID(m_bid)))
            return;
        // The node is both input and output: its name and kind steer the search in the view, and
        // the result then takes its place. That is why an empty node is turned away first.
        node = relocateInView(node, view, hefeiOnly(m_bid));
    }
};

class KPFDorvaQueryBidAnalysisGridWLFFilePlugin : public KPFDorvaBidHook<IKPFQueryBidAnalysisGridWLFFilePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    QString doQueryBidAnalysisGridWLFFile() override
    {
        const QString folder = KPFInstallPathUtils::getRegionWLFPath(m_bid->context());
        // The reviewer's layout goes before the pricing type and the series, neither of which is
        // asked for then.
        if (m_bid->productRole() == ProductRole::Reviewer)
            return folder + c_sRQZlbic;
        const KPFBidAnalysisCodes codes(*m_bid);
        if (m_bid->estiType() == KPFEstiType::BQ) {
            // A 2018 bill bid of another region type gets an empty name and does not fall through
            // to the general bill layout below.
            if (codes.series == c_nBidSeries2018)
                return codes.bqFile == c_nBidBQFileRegionType3 ? folder + "Bid\\QMRH_lookbidcost_18BQ_RegionType3.WLF"
                                                               : QString();
            if (codes.series == c_nBidSeries2006)
                return folder + "Bid\\QMRH_lookbidcost_2006.WLF";
            return folder + c_sQMRHlbc;
        }
        // Reached only by bids that are not priced by bill; those outside the 2000 series take the
        // general norm layout.
        if (m_bid->estiType() == KPFEstiType::Norm && Utils::is2000SeriesID(m_bid))
            return folder + "Bid/Lookbidcost_2000.WLF";
        return folder + c_sNormEstilbc;
    }
};

class KPFDorvaAddRegionTradeTotalPlugin : public IKPFAddRegionTradeTotalPlugin
{
public:
    // The answer is a plain yes; neither table is read or changed.
    bool doAddRegionTradeTotal(const WLXTable&, const WLXTable&) override { return true; }
};

} // namespace

void KPFDorvaBidCostRatioServicePlugin::doRegister()
{
    using Host = IKPFBidCostRatioServicePlugin;
    m_hooks.add<KPFDorvaBidQueryCostRatioShowFilterPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidCostRatioFindNodePlugin>(*m_host, m_bid);
    m_hooks.handOver<KPFDorvaBidLocateRatioCatalogPlugin>(*m_host, &Host::registerBidLocateRatioCatalogPlugin,
                                                          &Host::unRegisterBidLocateRatioCatalogPlugin, m_bid);
    // Decided once, from the options that the bid has now.
    if (Utils::isNeedFullCostRatioWay(m_bid->model()))
        m_hooks.add<KPFDorvaBidAfterApplyModifyToBidPlugin>(*m_host, m_bid);
    m_hooks.handOver<KPFDorvaRyBidCustomNewTradeRatiosRec>(*m_host, &Host::registerBidCustomNewTradeRatiosRecPlugin,
                                                           &Host::unRegisterBidCustomNewTradeRatiosRecPlugin, m_bid);
    m_hooks.add<KPFDorvaBidQueryCostRatioCatalog>(*m_host, m_bid);
}

void KPFDorvaBidCostServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaQueryBidAnalysisGridWLFFilePlugin>(*m_host, m_bid);
    // Needs no bid, since its answer does not depend on one.
    m_hooks.add<KPFDorvaAddRegionTradeTotalPlugin>(*m_host);
}
