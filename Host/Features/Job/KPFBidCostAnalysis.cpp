/*
 * Builds the bid's cost and ratio tables from its unit projects and writes edited ratios back to
 * them. Every build fills a new model from the unit projects as they stand, so no result is kept
 * between calls. Region hooks may ask for trade totals, name another grid layout or keep a ratio
 * out of the comparison. Only applying edited ratios changes the unit projects: it builds the
 * table afresh, compares the edited one with it cell by cell and writes the differences, so an
 * edit has to start from a table that was built here.
 */
#include "Host/Features/Job/KPFBidCostAnalysis.h"

#include "Host/Base/ZKRStringObjectList.h"
#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Features/Job/KPFBidProjectService.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The fee summary's lines of the sub-item works, the measures and the other items.
constexpr int kWorksLine = 1100;
constexpr int kMeasuresLine = 1200;
constexpr int kOtherItemsLine = 1300;

// These names serve both as columns of the table and as the keys summed for the trade totals, so
// they must stay equal to the keys written in `build`.
const QStringList kAmountFields = {"WorksAmount", "MeasuresAmount", "OtherAmount", "Total"};

/// The ratios that a unit project's trades carry, in the order of the trades' grid.
const QStringList kRatioNames = {"Ratio600",  "Ratio700", "Ratio1206", "Ratio1210", "Ratio1214",
                                 "Ratio1245", "Ratio991", "Ratio1604", "Ratio900",  "Ratio903"};

// The line is found by its type, so its place and code in the fee summary do not matter.
double lineAmount(const IKPFJobService& job, int type)
{
    return job.model().table(ptnSummary).locate(pfnGrossRateTypeID, type).asFloat(pfnAmount);
}

// The unit project's option names one of its trades by id, and that trade stands for the whole
// unit project in the analysis.
QString mainTradeName(const IKPFJobService& job)
{
    return job.model()
        .table(ptnTradeSummary)
        .findByID(job.option().asInteger(pfnTradeSummaryID))
        .asString(pfnDescription);
}

} // namespace

// Gives one row to each unit project, under its main trade. With a building set, only unit
// projects directly below it count, because the parent id of the bid node is compared. The total
// rows come last, once the unit projects' rows are complete.
WLXModel KPFBidCostAnalysis::build() const
{
    const WLXModel model = WLXModel::create();
    QStringList fields = {"NodeName: text", "TradeName: text", "IsTradeTotal: bool default false"};
    for (const QString& amount : kAmountFields)
        fields << amount + ": float";
    const WLXTable rows = model.addTable(ptnBidCostAnalysis, fields);
    for (const IKPFJobService* job : m_bid.jobs()) {
        if (m_building && job->bidNode().asInteger(pfnPID) != m_building.id())
            continue;
        rows.appendNew({{pfnNodeName, job->bidNode().value(pfnNodeName)},
                        {pfnTradeName, mainTradeName(*job)},
                        {"WorksAmount", lineAmount(*job, kWorksLine)},
                        {"MeasuresAmount", lineAmount(*job, kMeasuresLine)},
                        {"OtherAmount", lineAmount(*job, kOtherItemsLine)},
                        {"Total", job->total()}});
    }

    bool regionTotals = false;
    auto& hooks = m_bid.plugin<IKPFBidCostServicePlugin>();
    // The hook stands left of the `||`, so each one is called even after another has asked for
    // totals; turned round, the later hooks would be skipped.
    for (IKPFAddRegionTradeTotalPlugin* hook : std::vector(hooks.hooks<IKPFAddRegionTradeTotalPlugin>()))
        regionTotals = hook->doAddRegionTradeTotal(rows, m_bid.model().table(ptnBidNode)) || regionTotals;
    if (!regionTotals)
        return model;
    // The trade names are gathered before a total is appended, in the order in which they first
    // appear, which is also the order of the totals.
    QStringList trades;
    for (const WLXRecord& row : rows.records()) {
        if (!trades.contains(row.asString(pfnTradeName)))
            trades << row.asString(pfnTradeName);
    }
    for (const QString& trade : trades) {
        const WLXRecord total =
            rows.appendNew({{pfnNodeName, "专业合计"}, {pfnTradeName, trade}, {pfnIsTradeTotal, true}});
        for (const QString& amount : kAmountFields) {
            double sum = 0;
            // The total row bears the trade's name and is found here too, so rows marked as totals
            // add 0. Two unit projects of 100 and 250 give 350, whatever totals the trade already
            // has.
            for (const WLXRecord& row : rows.locateAll(pfnTradeName, trade))
                sum += row.asBoolean(pfnIsTradeTotal) ? 0 : row.asFloat(amount);
            total.setAsFloat(amount, sum);
        }
    }
    return model;
}

// Uses the same choice of unit projects as `build`, so both cover the same part of the bid.
// Measures and day work are evaluated as expressions on the option record, while the other items
// come from the fee summary's line.
KPFBidCostAnalysis::Parts KPFBidCostAnalysis::parts() const
{
    Parts parts;
    for (const IKPFJobService* job : m_bid.jobs()) {
        if (m_building && job->bidNode().asInteger(pfnPID) != m_building.id())
            continue;
        const WLXRecord option = job->model().table(ptnOption)[0];
        parts.measures += option.evaluate("措施项目合计").asFloat();
        parts.otherItems += lineAmount(*job, kOtherItemsLine);
        parts.dayWork += option.evaluate("计日工").asFloat();
    }
    return parts;
}

WLXModel buildJobCostAnalysis(const IKPFJobService* job)
{
    const WLXModel model = WLXModel::create();
    const WLXTable rows =
        model.addTable(ptnJobCostAnalysis, {"Code: text", "Description: text", "Amount: float", "Share: float"});
    if (!job)
        return model;
    const double total = job->total();
    for (const WLXRecord& line : job->model().table(ptnSummary).records()) {
        const double amount = line.asFloat(pfnAmount);
        // A line of 250 in a total of 1000 has a share of 25. With a total of zero each share is
        // 0, which avoids the division.
        rows.appendNew({{pfnCode, line.value(pfnCode)},
                        {pfnDescription, line.value(pfnDescription)},
                        {pfnAmount, amount},
                        {pfnShare, sameValue(total, 0) ? 0.0 : amount / total * 100}});
    }
    return model;
}

// If several hooks answer, the last answer stands; an empty one leads to the host's file.
QString KPFBidCostAnalysis::gridSettingFile() const
{
    QString file;
    auto& hooks = m_bid.plugin<IKPFBidCostServicePlugin>();
    for (IKPFQueryBidAnalysisGridWLFFilePlugin* hook :
         std::vector(hooks.hooks<IKPFQueryBidAnalysisGridWLFFilePlugin>()))
        file = hook->doQueryBidAnalysisGridWLFFile();
    return file.isEmpty() ? KPFInstallPathUtils::getHostWLFPath(m_bid.context()) + "BidCostAnalysis.WLF" : file;
}

QString KPFUnifiedRatios::gridSettingFile() const
{
    // The host passes the name of its own layout; the region may answer a file of its own for the kind of bid.
    const QString own = "UnifiedRatios.WLF";
    QString file = own;
    m_bid.plugin<IKPFBidProjectServicePlugin>().call(&IKPFGetWLFFilePlugin::doGetWLFFile, file);
    const QString hostFile = KPFInstallPathUtils::getHostWLFPath(m_bid.context()) + own;
    // An unchanged name means that no region layout was given, and it has no folder yet, so the
    // host's full path is used.
    if (file.isEmpty() || file == own)
        return hostFile;
    // An installation without the region's layout still shows the ratios, in the host's.
    return fileExists(file) ? file : hostFile;
}

// Works in two passes: first each trade of each unit project gets a source row, then the sources
// of one trade name are unified into one row. Trades without a ratio record are left out, so a
// name that occurs only among those gets no row.
WLXModel KPFUnifiedRatios::build() const
{
    const WLXModel model = WLXModel::create();
    QStringList fields = {"TradeName: text"};
    for (const QString& name : kRatioNames)
        fields << name + ": float";
    const WLXTable rows = model.addTable(ptnUnifiedRatios, fields);
    const WLXTable sources =
        model.addTable(ptnUnifiedRatioSources, QStringList{"BidNodeID: int", "TradeSummaryID: int"} + fields);
    for (const IKPFJobService* job : m_bid.jobs()) {
        const WLXModel project = job->model();
        for (const WLXRecord& trade : project.table(ptnTradeSummary).records()) {
            const WLXRecord ratios = project.table(ptnTradeCostRatios).locate(pfnTradeSummaryID, trade.id());
            if (!ratios)
                continue;
            const WLXRecord source = sources.appendNew({{pfnBidNodeID, job->bidNode().id()},
                                                        {pfnTradeSummaryID, trade.id()},
                                                        {pfnTradeName, trade.value(pfnDescription)}});
            const ZKRStringObjectList list(ratios.asString(pfnCostRatios));
            for (const QString& ratio : kRatioNames) {
                // A ratio missing from the list stays null in the source row, which keeps it apart
                // from a ratio of 0.
                if (const QString value = list.value(ratio); !value.isEmpty())
                    source.setAsFloat(ratio, strToFloat(value));
            }
            if (!rows.locate(pfnTradeName, source.value(pfnTradeName)))
                rows.appendNew({{pfnTradeName, source.value(pfnTradeName)}});
        }
    }
    for (const WLXRecord& row : rows.records())
        unify(row, sources.locateAll(pfnTradeName, row.value(pfnTradeName)));
    return model;
}

// Needs at least one source, which `build` ensures by making a row only from a source of the same
// name.
void KPFUnifiedRatios::unify(const WLXRecord& row, const WLXRecordList& sources) const
{
    auto& hooks = m_bid.plugin<IKPFBidProjectServicePlugin>();
    for (const QString& ratio : kRatioNames) {
        // The region may leave a unit project's ratio out of the comparison, for a trade that does not price it.
        std::vector<WLXRecord> compared;
        for (const WLXRecord& source : sources) {
            bool ignore = false;
            hooks.call(&IKPFBidCustomIgnoreCompareCostPlugin::doBidCustomIgnoreCompareCost, source.field(ratio), source,
                       ignore);
            if (!ignore)
                compared.push_back(source);
        }
        // When the region leaves out all sources, the first one alone is compared and its value is
        // shown.
        if (compared.empty())
            compared.push_back(sources.first());
        // Where the unit projects disagree the cell stays empty: only a value typed there makes them one.
        const auto value = compared.front().value(ratio);
        // Sources of 12, 12 and an ignored 15 give 12; if the 15 is compared too, the cell stays
        // empty.
        const bool agree = std::all_of(compared.begin(), compared.end(),
                                       [&](const WLXRecord& source) { return source.value(ratio) == value; });
        if (agree && !compared.front().isNull(ratio))
            row.setValue(ratio, value);
    }
}

QStringList KPFUnifiedRatios::apply(const WLXModel& edited) const
{
    const WLXTable before = build().table(ptnUnifiedRatios);
    QStringList changed;
    for (IKPFJobService* job : m_bid.jobs()) {
        const WLXModel project = job->model();
        QStringList names;
        // Each unit project has its own transaction, so those committed before a failure keep
        // their new ratios.
        WLXTransactionGuard transaction(project);
        for (const WLXRecord& row : edited.table(ptnUnifiedRatios).records()) {
            const WLXRecord old = before.locate(pfnTradeName, row.value(pfnTradeName));
            for (const QString& ratio : kRatioNames) {
                // A cell left empty because the unit projects differ is equal to the one built
                // before, so their differing ratios survive. A row with no counterpart has all its
                // ratios written.
                if (old && old.value(ratio) == row.value(ratio))
                    continue;
                // A cleared cell gives an entry with nothing after the sign, such as "Ratio700=".
                const QString entry = ratio + '=' + (row.isNull(ratio) ? QString() : row.asString(ratio));
                for (const WLXRecord& trade :
                     project.table(ptnTradeSummary).locateAll(pfnDescription, row.value(pfnTradeName))) {
                    KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(project.table(ptnTradeCostRatios), trade.id(),
                                                                       entry);
                    // A name is noted only where a trade was found, so unit projects without the
                    // trade have no ratios applied.
                    if (!names.contains(ratio))
                        names << ratio;
                }
            }
        }
        if (!names.isEmpty())
            job->service<IKPFRatioFilesService>().applyTradeRatios(names);
        // The total is asked for before the commit, so an exception while pricing leaves the
        // transaction uncommitted.
        job->total();
        transaction.commit();
        for (const QString& name : names) {
            if (!changed.contains(name))
                changed << name;
        }
    }
    return changed;
}
