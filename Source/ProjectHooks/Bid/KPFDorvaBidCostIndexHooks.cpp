// The bid's cost-index data: a new bid of the cost-index standard gets the region's catalogue of buildings, from
// which each building's classification is picked, and a copied building takes its index analysis along.

#include "Host/Base/KPFFiles.h"
#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/UI/ZKRDialog.h"
#include "Source/CostIndex/Analysis/KPFDorvaIndexAnalysisForm.h"
#include "Source/CostIndex/Building/KPFDorvaBuildingNames.h"
#include "Source/CostIndex/Collect/KPFDorvaIndexCollectForm.h"
#include "Source/CostRatio/Summary/KPFDorvaDustControlForm.h"
#include "Source/ProjectHooks/Bid/KPFDorvaBidHooks.h"
#include "Source/Resource/Materials/KPFDorvaMaterialPages.h"

#include <QLoggingCategory>

// Adds the region's rows to the catalogue in the new bid's business data. Nothing changes for a
// bid of another standard, or when the catalogue, the template file or the table in it is missing.
void KPFDorvaAfterCreateBidProjectPlugin::doAfterCreateBidProject(IKPFBidService* bid)
{
    using namespace KPFDorvaBuilding;
    if (!bid || !KPFDorvaUtils::is18Index(bid))
        return;
    const WLXTable catalog = bid->model().findTable(pdnBusinessDB, tnBuildingProjectCatalog);
    const QString path = templatePath(bid->context());
    if (!catalog || !fileExists(path))
        return;
    if (const WLXTable regional = KPFShareWLXUtils::loadWLXModel(path).findTable(tnBuildingProjectCatalog))
        catalog.appendFrom(regional.records());
}

namespace {

/// The reports that the user opens, for whoever follows the preview; silent unless "dorva.reports.debug" is enabled.
Q_LOGGING_CATEGORY(reportLog, "dorva.reports", QtInfoMsg)

constexpr const char* kLineFields[] = {pfnDescription, pfnContent, "Short", pfnType, pfnTrade, "IndexAnalysisTitleID"};

// Both building hooks ask this first, so index lines are carried over only under BQ pricing in the
// 2018 series.
bool keepsIndexData(IKPFBidService& bid)
{
    return bid.pricingMode() == PricingMode::BQ && KPFDorvaUtils::is2018SeriesID(bid.model());
}

/// New lines for the node, one per line given, in order. Each keeps the title id it had.
void appendLines(const WLXTable& into, const WLXRecordList& lines, int nodeID)
{
    for (const WLXRecord& line : lines) {
        WLXFieldValues values{{pfnBidNodeID, nodeID}};
        // Only the fields in kLineFields travel with a line. A field added to the IndexAnalysis
        // table is lost in copies until it is listed there.
        for (const char* field : kLineFields)
            values.push_back({field, line.value(field)});
        into.appendNew(values);
    }
}

} // namespace

// Original and copy lie in the same bid, so the title ids in the lines still refer to the same
// titles and only the lines need copying.
void KPFDorvaAfterCopyBuildingPlugin::doAfterCopyBuilding(int fromNodeID, int toNodeID)
{
    if (!keepsIndexData(*m_bid))
        return;
    const WLXTable lines = m_bid->model()[0].findTable("IndexAnalysis");
    if (!lines)
        return;
    // The lines are taken before the first copy goes in, so no copy is copied again.
    appendLines(lines, lines.locateAll(pfnBidNodeID, fromNodeID), toNodeID);
}

// Brings in a building from another model, so titles may have to come along with the lines.
void KPFDorvaAfterAddBuildingPlugin::doAfterAddBuilding(const WLXModel& source, const WLXModel& /*target*/,
                                                        const WLXRecord& sourceRecord, const WLXRecord& newNode)
{
    if (!keepsIndexData(*m_bid))
        return;
    const WLXModel bid = m_bid->model();
    const WLXTable fromLines = source[0].findTable("IndexAnalysis");
    const WLXTable fromTitles = source[0].findTable("IndexAnalysisTitle");
    const WLXTable lines = bid[0].findTable("IndexAnalysis");
    const WLXTable titles = bid[0].findTable("IndexAnalysisTitle");
    // All four tables are required before anything is written, so a bid does not receive titles
    // without the means to receive their lines.
    if (!fromLines || !fromTitles || !lines || !titles)
        return;
    // A bid without titles takes the source's, under new ids; the lines keep the ids they had in the source.
    if (titles.recordCount() == 0) {
        for (const WLXRecord& title : fromTitles.records())
            titles.appendNew(
                {{pfnDescription, title.value(pfnDescription)}, {"isNeedShow", title.value("isNeedShow")}});
    }
    // The source lines are found through the record's SourceID, not through its own id; the new
    // lines go under the id of the node just added.
    appendLines(lines, fromLines.locateAll(pfnBidNodeID, sourceRecord.asInteger("SourceID")), newNode.id());
}

namespace {

// These texts are compared with the report's description to choose what opens, so they have to
// match the report's name in wording and punctuation.
constexpr char kIndexSummary[] = "单位工程指标汇总表";
constexpr char kAdjustableMaterials[] = "可调整价差人工和主要材料一览表";
constexpr char kStandard2021[] = "Dorva18清单计价规范-建标[2021]42号新接口";
constexpr char kMixedRatios[] = "单位工程费率不一致，请在取费设置中检查调整单位工程费率";

constexpr char kDustHefei[] = "建设工程施工扬尘污染防治和建筑工人实名制管理措施项目及未落实扣除费率表（合肥）";

// One row ties a report's name to the `kind` and `height` passed to its form. A further analysis
// of this sort needs only another row.
struct KPFDorvaAnalysisReport
{
    const char* name;
    int kind;
    int height;
};

/// The four index analyses, each in a dialog as high as its lines need.
constexpr KPFDorvaAnalysisReport kAnalysisReports[] = {
    {"房屋建筑工程招标主要指标分析表", 1, 531},
    {"市政道路工程招标主要指标分析表", 2, 417},
    {"市政高架桥梁工程招标主要指标分析表", 3, 460},
    {"景观绿化工程主要指标分析表", 4, 325},
};
constexpr int kAnalysisWidth = 560;

struct KPFDorvaDustReport
{
    const char* name;
    /// 0: decided by the unit projects' trades.
    int kind;
};

constexpr KPFDorvaDustReport kDustReports[] = {
    {kDustHefei, 0},
    {"建设工程施工扬尘污染防治和建筑工人实名制管理措施项目及未落实扣除费率表（合肥建筑土石方）", 4},
    {"建设工程施工扬尘污染防治和建筑工人实名制管理措施项目及未落实扣除费率表（合肥轨道交通土石方）", 5},
    {"建设工程施工扬尘污染防治和建筑工人实名制管理措施项目及未落实扣除费率表（合肥市政土石方）", 6},
};

/// The cost condition that says how the bid's dust-control fees are drawn up.
constexpr char kDustWay[] = "FBFS";
constexpr int kDustWayByTrade = 1;
constexpr int kDustWayMunicipal = 4;

// Null means that the report is not one of these. The pointer leads into a constant table, so the
// caller may keep it while the form is open.
const KPFDorvaAnalysisReport* analysisReport(const QString& name)
{
    for (const KPFDorvaAnalysisReport& report : kAnalysisReports)
        if (name == report.name)
            return &report;
    return nullptr;
}

// The name decides the kind directly where a row has one above 0; for kDustHefei, dustControlKind
// has to work it out.
const KPFDorvaDustReport* dustReport(const QString& name)
{
    for (const KPFDorvaDustReport& report : kDustReports)
        if (name == report.name)
            return &report;
    return nullptr;
}

/// Shows the form in the host's titled dialog and tells whether it was accepted.
bool showTitled(QDialog& form, KPFReportPreviewFrame* preview, IZKRUIService* uiService,
                const std::function<void()>& beforeRun = {})
{
    Q_UNUSED(uiService);
    KPFCustomTitleDialog dialog(preview ? preview->widget() : nullptr);
    dialog.setTitleName(form.windowTitle());
    dialog.addDialog(&form);
    // Runs after the form has been placed in the titled dialog and before the dialog opens. The
    // analysis form applies its style sheet at this point, so it is in place when the user first
    // sees it.
    if (beforeRun)
        beforeRun();
    return dialog.dialogExec() == QDialog::Accepted;
}

} // namespace

// Opens the form that belongs to the report the user has just selected, and refreshes the preview
// if the form was accepted. Reports that match no name and condition below open nothing.
void KPFDorvaBidDoAfterGetCurrRecordPlugin::doAfterGetCurrRecord(const WLXRecord& report, IZKRUIService* uiService,
                                                                 KPFReportPreviewFrame* preview,
                                                                 KPFReportPreviewNavigator* navigator)
{
    if (!report || !navigator)
        return;
    // Description, folder and node together identify the selection, so the same report under
    // another node counts as a new one: "Name_3_17" differs from "Name_3_18".
    const QString key = report.hasField(pfnDescription) && report.hasField(pfnReportFolderID)
                            ? report.asString(pfnDescription) + "_" + report.asString(pfnReportFolderID) + "_" +
                                  QString::number(navigator->getNodeID())
                            : QString();
    // A repeated selection does not open its form again. Without focus the function leaves before
    // the key is stored, so the form can still open on a later call for the same report.
    if (sameText(key, m_lastKey) || !navigator->viewHasFocus())
        return;
    const QString name = report.asString(pfnDescription);
    qCDebug(reportLog, "%s", qPrintable(name));
    const WLXModel model = m_bid->model();
    const bool bqPriced = m_bid->pricingMode() == PricingMode::BQ;
    bool accepted = false;

    // This report needs isOnly2018SeriesID, while the other branches ask is2018SeriesID; the two
    // tests are not interchangeable.
    if (sameText(name, kIndexSummary) && bqPriced && KPFDorvaUtils::isOnly2018SeriesID(model)) {
        KPFDorvaIndexCollectForm form(preview ? preview->widget() : nullptr, uiService, m_bid);
        form.setWindowTitle(kIndexSummary);
        accepted = showTitled(form, preview, uiService);
    } else if (const KPFDorvaDustReport* dust = dustReport(name);
               dust && bqPriced && KPFDorvaUtils::is2018SeriesID(model)) {
        const int kind = dustControlKind(name);
        if (kind < 0) {
            TXRBMessageBox::tip(kMixedRatios);
            // The key is stored on this way out too, so the message is not repeated while the same
            // selection is reported again.
            m_lastKey = key;
            return;
        }
        KPFDorvaDustControlForm form(preview ? preview->widget() : nullptr, uiService, m_bid, kind,
                                     m_bid->currentNode());
        accepted = showTitled(form, preview, uiService);
    } else if (const KPFDorvaAnalysisReport* analysis = analysisReport(name);
               analysis && bqPriced && KPFDorvaUtils::is2018SeriesID(model)) {
        KPFDorvaIndexAnalysisForm form(preview ? preview->widget() : nullptr, uiService, m_bid, analysis->kind,
                                       kAnalysisWidth, analysis->height);
        form.setWindowTitle(name);
        accepted = showTitled(form, preview, uiService, [&form] { form.applyRegionStyleSheet(); });
    }

    // Stands apart from the chain above because it opens no form. It leaves `accepted` false, so
    // it does not cause a refresh by itself.
    if (sameText(name, kAdjustableMaterials) && bqPriced && KPFDorvaUtils::is2018SeriesID(model) &&
        sameText(m_bid->interfaceStandard(), kStandard2021) && m_bid->productRole() == ProductRole::Owner)
        autoSetAdjustableEvaluationMaterials(m_bid, model,
                                             model.findTable(pdnBusinessDB, "AdjustableEvaluationMaterialParam"));

    if (accepted && preview) {
        // The cache is cleared before the refresh, so the report is not drawn from what was held
        // before the form changed the data.
        preview->clearCache();
        preview->refreshReport(report);
    }
    // Stored after a cancelled form as well; the user has to select another report or node before
    // it opens again.
    m_lastKey = key;
}

// Finds the kind in three steps: the report's own row, then the bid's cost condition, then the
// trades of its unit projects. A result of -1 means that no kind could be settled, and the caller
// then opens no form.
int KPFDorvaBidDoAfterGetCurrRecordPlugin::dustControlKind(const QString& report) const
{
    if (const KPFDorvaDustReport* dust = dustReport(report); dust && dust->kind > 0)
        return dust->kind;
    const WLXRecord way = m_bid->model().findTable(pdnBusinessDB, ptnCostConditions).locate(pfnTableName, kDustWay);
    if (!way)
        return -1;
    // Any setting other than "by trade" decides at once, without looking at the ratios: 4 gives
    // kind 2, everything else gives kind 1.
    if (way.asInteger(pfnContent) != kDustWayByTrade)
        return way.asInteger(pfnContent) == kDustWayMunicipal ? 2 : 1;
    // The fees of the site itself are the same for every trade, so they decide nothing.
    QString filter = "(not (TradeSummaryID in [1011,1012,4022])) and IsRefered";
    const WLXRecord node = m_bid->currentNode();
    // With a building selected, only the unit projects below it count; on any other node the
    // ratios of the whole bid are compared.
    if (node && NodeType(node.asInteger(pfnNodeType)) == NodeType::Building)
        filter = wlxFilter("(not (TradeSummaryID in [1011,1012,4022])) and IsRefered and (BidNodeID in [%1])",
                           childNodeIds(node));
    const WLXTable trades = m_bid->model().findTable(pdnBusinessDB, ptnJobTradeCostRatios);
    const WLXRecordList ratios = trades ? trades.createRecordList(filter) : WLXRecordList();
    if (ratios.isEmpty())
        return -1;
    const int trade = ratios.first().asInteger(pfnTradeSummaryID);
    // The trades must be identical, not merely in the same range: 1005 beside 1006 gives -1,
    // although each alone would give kind 1.
    for (const WLXRecord& ratio : ratios)
        if (ratio.asInteger(pfnTradeSummaryID) != trade)
            return -1;
    // Trade 1005 gives 1 and trade 4010 gives 2. Whatever lies outside both ranges, such as 1002
    // or 5001, gives 3.
    if (trade >= 1003 && trade <= 1999)
        return 1;
    if (trade >= 4000 && trade <= 4999)
        return 2;
    return 3;
}

// Collects one level only, without descending further; the ids go into the filter's BidNodeID
// list.
QList<int> KPFDorvaBidDoAfterGetCurrRecordPlugin::childNodeIds(const WLXRecord& node) const
{
    QList<int> ids;
    for (const WLXRecord& child : node.detailRecords(m_bid->model().table(ptnBidNode), "~PID"))
        ids << child.id();
    return ids;
}
