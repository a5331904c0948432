/*
 * Ties a job's fee ratios to the ratio catalogue and to the text of ratios kept for each trade.
 * Some hooks choose the catalogue branch, fee name, node and trade under which a ratio is looked
 * up; another carries ratios edited in a row's table back to the trade. The choice mostly turns on
 * the norm series, then on tax method, norm database or template name. The 2018 and 2006 measure
 * lists serve both the locating of a fee and the finding of its node, so a name changed there
 * moves the fee in both.
 */
#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Source/CostRatio/Catalog/KPFDorvaCatalogNames.h"
#include "Source/CostRatio/Catalog/KPFDorvaCostRatioPlugins.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <map>

namespace {

using Utils = KPFDorvaUtils;
using namespace KPFDorvaCatalogNames;

// Fee names are keys of the catalogue and of old projects: the leading blanks and near-identical spellings are data.
// clang-format off
const QStringList kSafetyParts = {"环境保护费", "    临时设施费", "    安全施工费", "    环境保护费", "安全施工费",
                                  "    文明施工费", "临时设施费", "文明施工费"};
const QStringList kMeasures2018 = {"已完工程及设备保护费", "赶工措施费", "临时保护设施费", "非夜间施工照明费",
                                   "二次搬运费", "冬雨季施工增加费", "夜间施工增加费", "反季节栽植措施费",
                                   "扬尘污染防治费", "行车、行人干扰增加费", "工程定位复测费"};
// Both spellings of the finished-works fee are needed: locate2006 renames the short one, but
// findNode tests a node's own text unrenamed, and without the short entry would look for it in the
// pricing procedure.
const QStringList kMeasures2006 = {"已完工程及设备保护费", "安全施工费", "冬雨季施工增加费",
                                   "现场污水有组织排放，设置沉淀池", "现场出入口车辆冲洗",
                                   "工程定位复测、工程点交、场地清理费", "临时设施费", "文明施工费", "缩短工期措施费",
                                   "生产工具用具使用费", "夜间施工费", "施工扬尘污染防治费",
                                   "施工现场安装视频监控和农民工程远程教育（网络服务费）", "扬尘防治增加费",
                                   "二次搬运费", "环境保护费", "已完工及设备保护费"};
const QStringList kMeasuresMunicipal2009 = {"安全文明施工费", "夜间施工费", "二次搬运费", "已完工程及设备保护费",
                                            "冬季雨季增加费", "工程定位复测、工程点交、场地清理费", "生产工具用具使用费"};
const QStringList kDust = {"施工扬尘污染防治费", "扬尘防治增加费", "扬尘污染防治费"};
const QStringList kStatutoryFees = {"医疗保险费", "住房公积金", "工程排污费", "危险作业意外伤害费", "工伤保险费",
                                    "生育保险费", "失业保险费", "养老保险费"};
// Under the two Hefei norm databases locate2009 folds these into one fee, 施工组织措施费, unless the job
// is under general VAT.
const QStringList kMeasuresHefei2009 = {"夜间施工费", "二次搬运费", "冬季雨季增加费",
                                        "工程定位复测、工程点交、场地清理费", "生产工具用具使用费",
                                        "已完工程及设备保护费"};
const QStringList kMeasuresOther2009 = {"夜间施工费", "施工扬尘污染防治费", "扬尘污染防治费", "安全文明施工费"};
const QStringList kDeeperFees2006 = {"工伤保险费", "医疗保险费", "失业保险费", "生育保险费", "工程排污费",
                                     "住房公积金", "养老保险费", "增值税"};
// clang-format on

constexpr int kInMeasures = int(RatioCatalogKind::Measures);
// The host takes the branch as a plain int, hence the casts.
constexpr int kInProcedure = int(RatioCatalogKind::PricingProcedure);
constexpr int kNormDBKindRail = 4;
constexpr int kNormDBKindLandscape = 5;
/// The statutory fees of the Hefei 2009 files are filed under the document that set them.
constexpr char kHefeiFeeDocument[] = "合造价[2013]14号";
constexpr char kHefeiFeeDocumentBefore[] = "合造价[2013]14号前";

/// A Hefei template looks only under the Hefei root of the catalogue, except under business tax.
bool hefeiOnly(const IKPFJobService* job)
{
    return Utils::isHeFeiJobTplName(job) && job->taxMethod() != TaxMethod::BusinessTax;
}

class KPFDorvaJobQueryCostRatioShowFilterPlugin : public KPFDorvaJobHook<IKPFJobQueryCostRatioShowFilterPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // Under simple VAT the 2000 series still shows the general ratios (unlike the bid, and unlike finding a node).
    void doJobQueryCostRatioShowFilter(IKPFService*, const WLXModel&, QString& filter) override
    {
        const TaxMethod method = m_job->taxMethod();
        filter =
            method == TaxMethod::SimpleVat && Utils::is2000SeriesID(m_job) ? "RatioKind=1" : ratioKindFilter(method);
    }
};

// Writes the ratios edited in a row's table back to its trade's text, as long as the row still
// uses the trade's own template. The trade's text is parsed into m_ratios, values from the table
// replace those with the same key, and the whole text is written again.
class KPFDorvaSynJobCostRatioPlugin : public KPFDorvaJobHook<IKPFSynJobCostRatioPlugin>
{
public:
    explicit KPFDorvaSynJobCostRatioPlugin(IKPFJobService* job) : KPFDorvaJobHook(job), m_model(job->model()) {}

    void doSynJobCostRatio(const WLXRecord& row, const WLXTable& ratios, int kind) override
    {
        if (!row || Utils::is2006SeriesID(m_job))
            return;
        const auto why = RatioSyncKind(kind);
        // Sharing is only counted for edits made in an item; the other kinds of sync skip the
        // count.
        if ((why == RatioSyncKind::BQItemRatioEdited || why == RatioSyncKind::NormItemRatioEdited) &&
            isSharedTemplet(row))
            return;
        if (why == RatioSyncKind::TemplateLoaded || isNumberedTemplet(row))
            return;

        // Each call starts afresh, so that one trade's text never takes the ratios of another.
        m_ratios.clear();
        // If no trade is found, m_ratios stays empty and nothing is written below.
        const WLXRecord trade =
            m_model.table(ptnTradeCostRatios).locate(pfnTradeSummaryID, row.value(pfnTradeSummaryID));
        QStringList unset;
        if (trade)
            parseCostRatios(trade, unset);
        const WLXRecord tradeTemplate = row.masterRecord(pfnTradeSummaryID);
        // Only a row on the trade's own template may write back. A row moved to another template
        // would otherwise overwrite the trade's figures with those of that template.
        if (!m_ratios.empty() && tradeTemplate &&
            row.value(pfn_GrossRateTempletID) == tradeTemplate.value(pfnGrossRateTempletID))
            collectTableRatios(ratios, trade, unset);
    }

private:
    /// A template numbered by the user ("砖混_2") is the user's own, and keeps its ratios apart from the trade's.
    static bool isNumberedTemplet(const WLXRecord& row)
    {
        const WLXRecord grossRate =
            row.hasField(pfn_GrossRateTempletID) ? row.masterRecord(pfn_GrossRateTempletID) : WLXRecord();
        // A row without a template is treated like a numbered one, which ends the sync.
        if (!grossRate)
            return true;
        // "砖混_2" splits into "砖混" and "2", and the "2" makes it numbered. One numeric part
        // anywhere is enough, so "2_砖混" counts too.
        const QStringList parts = grossRate.asString(pfnDescription).split('_', Qt::SkipEmptyParts);
        return std::any_of(parts.begin(), parts.end(), [](const QString& part) { return isNumeric(part); });
    }

    /// A ratio edited in a template that several rows use is not the trade's.
    bool isSharedTemplet(const WLXRecord& row) const
    {
        if (!row.hasField(pfn_GrossRateTempletID))
            return false;
        const WLXValue id = row.value(pfn_GrossRateTempletID);
        // Under any other calculation style the table list stays empty, the count is 0 and the
        // template passes as not shared.
        const auto style = m_job->option().as<GrossRateCalcStyle>(pfnGrossRateCalcStyle);
        QStringList tables;
        if (style == GrossRateCalcStyle::ByBQItem)
            tables = QStringList{ptnFBFXBQItem, ptnCSXMMeasureItem};
        else if (style == GrossRateCalcStyle::ByNormItem)
            tables = QStringList{ptnFBFXNormItem, ptnCSXMNormItem};
        int users = 0;
        for (const QString& table : tables)
            users += countTempletUsers(table, id);
        // One use is allowed for the edited row itself. A template on one BQ item and one measure
        // item makes 2 and is shared.
        return users > 1;
    }

    int countTempletUsers(const QString& tableName, const WLXValue& id) const
    {
        const WLXTable table = m_model.findTable(tableName);
        // A missing table, or one without the template field, adds no users.
        return table && table.hasField(pfn_GrossRateTempletID) ? table.locateAll(pfn_GrossRateTempletID, id).count()
                                                               : 0;
    }

    // From "Ratio600=5,Ratio1200=," the first part gives two pieces and stores 5; the second gives
    // one, stores 0 and goes into the unset list. A 0 in the map may therefore be a real zero or a
    // blank, and only the list tells which. A part that splits into three or more pieces is
    // dropped.
    void parseCostRatios(const WLXRecord& trade, QStringList& unset)
    {
        for (const QString& part : trade.asString(pfnCostRatios).split(',', Qt::SkipEmptyParts)) {
            const QStringList pair = part.split('=', Qt::SkipEmptyParts);
            if (pair.size() == 2) {
                m_ratios[pair[0]] = strToFloatDef(pair[1], 0);
            } else if (pair.size() == 1) {
                m_ratios[pair[0]] = 0;
                unset << pair[0];
            }
        }
    }

    /// The text is written in plain text order ("Ratio1200" before "Ratio600") and ends with a comma.
    void collectTableRatios(const WLXTable& ratios, const WLXRecord& trade, QStringList& unset)
    {
        if (!trade)
            return;
        // Without a table the loop is empty, and the text is written again from the parsed values.
        for (const WLXRecord& line : ratios ? ratios.records() : WLXRecordList()) {
            const QString key = KPFCostRatiosSettingUtils::ratioName(line.asInteger(pfnGrossRateTypeID));
            // Only ratios the trade already lists are updated; other types in the table are not
            // added to it.
            if (m_ratios.find(key) == m_ratios.end())
                continue;
            // A null ratio has to stay blank rather than become 0, so the key is listed as unset
            // and its number in the map goes unused.
            if (line.isNull(pfnCostRatio)) {
                unset << key;
            } else {
                unset.removeOne(key);
                m_ratios[key] = line.asFloat(pfnCostRatio);
            }
        }
        // With Ratio1200 at 3 and Ratio600 unset the text becomes "Ratio1200=3,Ratio600=,", which
        // parseCostRatios reads back the same way.
        QString text;
        for (const auto& [key, value] : m_ratios)
            text += unset.contains(key) ? key + "=," : key + '=' + floatToStr(value) + ',';
        trade.setAsString(pfnCostRatios, text);
    }

    WLXModel m_model;
    // Holds the ratios of a single sync only. Being a std::map it keeps its keys sorted, which
    // fixes the order of the written text.
    std::map<QString, double> m_ratios;
};

// Turns the name of a fee into the branch and the key under which the catalogue files it. Both
// arguments may be rewritten, so a caller must go on with the new fee name and not the old one.
class KPFDorvaLocateRatioCatalogPlugin : public KPFDorvaJobHook<IKPFLocateRatioCatalogPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doLocateRatioCatalog(int& kind, QString& fee, const WLXRecord&) override
    {
        // The first series that matches decides. A job of none of them keeps the kind and fee that
        // came in.
        if (Utils::is2018SeriesIDOr2019BQEsti(m_job))
            locate2018(kind, fee);
        else if (Utils::is2006SeriesID(m_job))
            locate2006(kind, fee);
        else if (Utils::is2000SeriesID(m_job))
            locate2000(kind, fee);
        else if (Utils::is2009SeriesID(m_job))
            locate2009(kind, fee);
    }

private:
    void locate2018(int& kind, QString& fee) const
    {
        // Folding comes before the list test: "    临时设施费" becomes 安全文明施工费, which is not in
        // kMeasures2018 and so lands in the pricing procedure.
        if (kSafetyParts.contains(fee))
            fee = "安全文明施工费";
        kind = kMeasures2018.contains(fee) ? kInMeasures : kInProcedure;
        // The spelling without the pause mark must be mended before the norm database is looked
        // at, since the exception below tests only the mended name.
        if (sameText(fee, "行车行人干扰增加费")) {
            fee = "行车、行人干扰增加费";
            kind = kInMeasures;
        } else if (sameText(fee, "冬雨季施工费")) {
            fee = "冬雨季施工增加费";
            kind = kInMeasures;
        }
        // The exceptions come last because they take back fees that the list has just put among
        // the measures. For a job neither on rail works nor on the maintenance norms, "行车行人干扰增加费"
        // is first renamed and set to measures, then moved to the pricing procedure.
        const int normDBKind = normDBKindOf(m_job);
        const int normDB = m_job->mainNormDBID();
        // Only rail works and the maintenance norms count traffic disruption among the measures.
        if (normDBKind != kNormDBKindRail && normDB != NormDB::RailCivil2020 && normDB != NormDB::Maintenance2022 &&
            sameText(fee, "行车、行人干扰增加费"))
            kind = kInProcedure;
        // Planting out of season is a measure only under a landscape norm database.
        if (normDBKind != kNormDBKindLandscape && sameText(fee, "反季节栽植措施费"))
            kind = kInProcedure;
        if (normDB == NormDB::Maintenance2022 && sameText(fee, "非夜间施工照明费"))
            kind = kInProcedure;
    }

    static void locate2006(int& kind, QString& fee)
    {
        kind = kMeasures2006.contains(fee) ? kInMeasures : kInProcedure;
        if (sameText(fee, "文明施工") || sameText(fee, "安全施工")) {
            fee += "费";
            kind = kInMeasures;
        } else if (fee.contains("文明施工")) {
            // Any name containing 文明施工 ends here, whatever stands around it: "安全文明施工费" also
            // becomes 文明施工费.
            fee = "文明施工费";
            kind = kInMeasures;
        } else if (sameText(fee, "已完工及设备保护费")) {
            fee = "已完工程及设备保护费";
            kind = kInMeasures;
        } else if (fee.contains("扬尘污染防治费")) {
            // The kind is set again because the match is loose: plain "扬尘污染防治费" is not in
            // kMeasures2006, and the list test has put it in the pricing procedure.
            fee = "施工扬尘污染防治费";
            kind = kInMeasures;
        } else if (fee.contains("缩短工期措施费")) {
            fee = "缩短工期措施费";
            kind = kInMeasures;
        } else if (sameText(fee, "工程定位复测、工程交点、场地清理费")) {
            // The two names differ only in the order of two characters, 交点 against 点交; the second
            // is the catalogue's key.
            fee = "工程定位复测、工程点交、场地清理费";
            kind = kInMeasures;
        } else if (fee.contains("危险作业意外")) {
            fee = "危险作业意外保险费";
            kind = kInProcedure;
        }
    }

    static void locate2000(int& kind, QString& fee)
    {
        // The dust fee is renamed the opposite way from the 2006 series: here the key is the one
        // without 施工.
        if (sameText(fee, "文明施工") || sameText(fee, "安全施工"))
            fee += "费";
        else if (fee.contains("文明施工"))
            fee = "文明施工费";
        else if (fee.contains("施工扬尘污染防治费"))
            fee = "扬尘污染防治费";
        // Nothing of the 2000 series is filed among the measures, and findNode keeps to the same
        // rule.
        kind = kInProcedure;
    }

    // Splits first by general VAT, then by norm database, and the same fee can end under different
    // keys. "养老保险费" outside the municipal norms becomes 规费 under general VAT, but the name of a
    // fee document under the other tax methods. In a job on the Municipal2009 norms it keeps its
    // name either way.
    void locate2009(int& kind, QString& fee) const
    {
        const int normDB = m_job->mainNormDBID();
        const bool municipal = normDB == NormDB::Municipal2009;
        if (m_job->taxMethod() == TaxMethod::GeneralVat) {
            if (municipal && kMeasuresMunicipal2009.contains(fee)) {
                kind = kInMeasures;
                // Renamed only after the list test, because the list holds the old spelling.
                if (sameText(fee, "冬季雨季增加费"))
                    fee = "冬雨季施工增加费";
            } else if (municipal) {
                // Of the fees outside the municipal list only 扬尘防治增加费 can be a measure, and only
                // with a Hefei template.
                kind = Utils::isHeFeiJobTplName(m_job) && sameText(fee, "扬尘防治增加费") ? kInMeasures : kInProcedure;
            } else if (kDust.contains(fee)) {
                kind = kInMeasures;
            } else {
                kind = kInProcedure;
                if (kStatutoryFees.contains(fee))
                    fee = "规费";
            }
        } else if (municipal) {
            // Under the other tax methods the municipal list is not used: dust fees alone are
            // measures, and no name changes.
            kind = kDust.contains(fee) ? kInMeasures : kInProcedure;
        } else if (normDB == NormDB::HefeiMunicipal2009 || normDB == NormDB::HefeiLandscape2009) {
            kind = kInProcedure;
            // The organisational measures share one key but stay in the pricing procedure, so the
            // kind is the same on both paths.
            if (kMeasuresHefei2009.contains(fee))
                fee = "施工组织措施费";
            else
                renameStatutoryFee(fee);
        } else if (kMeasuresOther2009.contains(fee)) {
            kind = kInMeasures;
        } else {
            kind = kInProcedure;
            renameStatutoryFee(fee);
        }
    }

    void renameStatutoryFee(QString& fee) const
    {
        // Other fees pass through unchanged. The two possible results are the names that
        // KPFDorvaGetFullMatchNamePlugin hands to the host.
        if (kStatutoryFees.contains(fee))
            fee = Utils::isDorvaJobTplName(m_job) ? kHefeiFeeDocumentBefore : kHefeiFeeDocument;
    }

    static int normDBKindOf(const IKPFJobService* job)
    {
        const INormDBInfo* normDB = job->mainNormDB();
        // Without a main norm database the kind is 0, which equals neither the rail nor the
        // landscape kind, so such a job gets the exceptions for both.
        return normDB ? normDB->kind() : 0;
    }
};

class KPFDorvaCostRatioFindNodePlugin : public KPFDorvaJobHook<IKPFCostRatioFindNodePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    bool doCostRatioFindNode(const QString& tradeName, const WLXRecord& node, WLXRecord& result) override
    {
        // The result falls back to the node that came in when the catalogue has no match, and the
        // method returns true in either case. An empty node gives an empty result.
        const WLXRecord found = node ? findNode(tradeName, node) : WLXRecord();
        result = found ? found : node;
        return true;
    }

private:
    WLXRecord findNode(const QString& tradeName, const WLXRecord& node) const
    {
        const QString fee = node.asString(pfnDescription);
        // Both lists are tried whatever the series, except for the 2000 series, where a listed
        // name must still be looked up in the pricing procedure.
        const bool inMeasures =
            !Utils::is2000SeriesID(m_job) && (kMeasures2018.contains(fee) || kMeasures2006.contains(fee));
        // For the 2000 series this holds for all fees, for the 2006 series only for the listed
        // ones.
        const bool deeperFee =
            (Utils::is2006SeriesID(m_job) && kDeeperFees2006.contains(fee)) || Utils::is2000SeriesID(m_job);
        return findCatalogNode(node, {jobCatalogTrade(tradeName, Utils::is2006SeriesID(m_job)),
                                      inMeasures ? Measures : PricingProcedure, m_job->taxMethod(), hefeiOnly(m_job),
                                      deeperFee});
    }
};

/// The record whose nested table holds the row; empty for a row of a table of its own. A nested table is named after
/// its owner's table and field ("Owner.Field").
WLXRecord ownerOf(const WLXRecord& row)
{
    const WLXTable table = row.table();
    const QString name = table.fullName();
    // The last dot separates the field, so "A.B.C" gives owner "A.B" and field "C". No dot gives
    // -1 and a leading dot 0, and both mean that there is no owner.
    const int dot = name.lastIndexOf('.');
    const WLXTable owners = dot > 0 ? table.model().findTable(name.left(dot)) : WLXTable();
    if (!owners)
        return {};
    const QString field = name.mid(dot + 1);
    const WLXRecordList records = owners.records();
    // The nested tables of all owner records bear the same full name, so the name alone can't tell
    // the owner; each record's table is compared with the row's.
    const auto owner = std::find_if(records.begin(), records.end(),
                                    [&](const WLXRecord& record) { return record.asTable(field) == table; });
    return owner != records.end() ? *owner : WLXRecord();
}

// Names the trade under which a ratio is looked up. The ratio's own trade comes first, then the
// rules of a BQ estimate, then the job's single trade, then the owner of the row. A name already
// passed in survives where none of these applies.
class KPFDorvaQueryCostRatioTradePlugin : public KPFDorvaJobHook<IKPFQueryCostRatioTradePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryCostRatioTrade(const WLXRecord& ratio, const WLXRecord& other, QString& tradeName) override
    {
        const WLXTable trades = m_job->model().findTable(ptnTradeSummary);
        const WLXPropTable option = m_job->option();
        const auto nameOf = [&](const WLXValue& id) {
            return trades.findByID(id.asInteger()).asString(pfnDescription);
        };
        if (ratio) {
            tradeName = nameOf(ratio.value(pfnTradeSummaryID));
        } else if (m_job->estiType() == KPFEstiType::BQ) {
            // A BQ row with a trade of its own overrides the job's; a null trade counts as none.
            const bool own = other && other.hasField(pfnTradeSummaryID) && !other.isNull(pfnTradeSummaryID);
            // An empty name must not wipe out the one that came in.
            if (const QString name = nameOf(own ? other.value(pfnTradeSummaryID) : option.value(pfnTradeSummaryID));
                !name.isEmpty())
                tradeName = name;
        } else if (!option.asBoolean(pfnMultiTradeCalcCost)) {
            tradeName = nameOf(option.value(pfnTradeSummaryID));
        } else if (const WLXRecord owner = other ? ownerOf(other) : WLXRecord()) {
            // With several trades priced apart, a row kept inside a trade's own record belongs to that trade.
            tradeName = owner.asString(pfnDescription);
        }
        // The last resort matches the trade by its pfnTradeSummaryID field, where nameOf goes by
        // record id.
        if (tradeName.isEmpty())
            tradeName = trades.locate(pfnTradeSummaryID, option.value(pfnTradeSummaryID)).asString(pfnDescription);
    }
};

class KPFDorvaCustomNewTradeRatiosRec : public KPFDorvaJobHook<IKPFCustomNewTradeRatiosRecPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomNewTradeRatiosRec(const WLXRecord& ratio, const WLXRecord&) override
    {
        const WLXPropTable option = m_job->option();
        // Each field is tested for presence before it is read or written. With several trades
        // priced apart there is no single main trade to mark, so the record is left alone.
        if (!Utils::is2006SeriesID(m_job) || !ratio.hasField(pfnIsRefered) || !ratio.asBoolean(pfnIsRefered) ||
            option.asBoolean(pfnMultiTradeCalcCost) || !ratio.hasField(pfnIsMajorTrade))
            return;
        const bool byBQItem = option.as<KPFEstiType>(pfnEstiType) == KPFEstiType::BQ &&
                              option.as<GrossRateCalcStyle>(pfnGrossRateCalcStyle) == GrossRateCalcStyle::ByBQItem;
        // A BQ estimate that prices by BQ item keeps its main trade in an option of its own.
        const WLXValue main = option.value(byBQItem ? pfnBQTradeSummaryID : pfnTradeSummaryID);
        // Written in both directions: with main trade 1000 a record for 3000 is set to false, even
        // if it came in marked as major.
        ratio.setAsBoolean(pfnIsMajorTrade, ratio.value(pfnTradeSummaryID) == main);
    }
};

class KPFDorvaQueryCostRatioCatalog : public KPFDorvaJobHook<IKPFQueryCostRatioCatalogPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryCostRatioCatalog(WLXRecord& node, const WLXTable&, const WLXView& view, const QString&) override
    {
        // For the other series, 2018 among them, the node the host found is kept.
        if (!node || !(Utils::is2006SeriesID(m_job) || Utils::is2000SeriesID(m_job) || Utils::is2009SeriesID(m_job)))
            return;
        node = relocateInView(node, view, hefeiOnly(m_job));
    }
};

class KPFDorvaGetFullMatchNamePlugin : public IKPFGetFullMatchNamePlugin
{
public:
    void doGetFullMatchName(QStringList& names) override
    {
        // The first name is the beginning of the second, so a match by part of the name could
        // confuse the two.
        names = QStringList{kHefeiFeeDocument, kHefeiFeeDocumentBefore};
    }
};

} // namespace

void KPFDorvaCostRatioServicePlugin::doRegister()
{
    using Host = IKPFCostRatioServicePlugin;
    m_hooks.add<KPFDorvaJobQueryCostRatioShowFilterPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaSynJobCostRatioPlugin>(*m_host, m_job);
    // Handed over through a named pair of host methods; the register and unregister methods passed
    // here must belong together.
    m_hooks.handOver<KPFDorvaLocateRatioCatalogPlugin>(*m_host, &Host::registerLocateRatioCatalogPlugin,
                                                       &Host::unRegisterLocateRatioCatalogPlugin, m_job);
    m_hooks.add<KPFDorvaCostRatioFindNodePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryCostRatioTradePlugin>(*m_host, m_job);
    m_hooks.handOver<KPFDorvaCustomNewTradeRatiosRec>(*m_host, &Host::registerCustomNewTradeRatiosRecPlugin,
                                                      &Host::unRegisterCustomNewTradeRatiosRecPlugin, m_job);
    m_hooks.add<KPFDorvaQueryCostRatioCatalog>(*m_host, m_job);
    m_hooks.add<KPFDorvaGetFullMatchNamePlugin>(*m_host);
}
