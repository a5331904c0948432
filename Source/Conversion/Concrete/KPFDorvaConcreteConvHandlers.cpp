/*
 * Converts the concrete of work items between site-mixed and commercial, and adjusts labour and
 * mixers by the usage of the row. The controller queues the visible items by norm book and passes
 * each to the handler of its book. For one item, an earlier conversion may first be undone, the
 * update is restarted, and then the rows are converted one by one. The undo hands back a function
 * that leads a row to the concretes restored for it, and the derived handlers supply the labour
 * and machine rule.
 */
#include "Source/Conversion/Concrete/KPFDorvaConcreteConvHandlers.h"

namespace {

constexpr double kLaborSavedPerM3 = 0.18;
constexpr double kMixerSavedPerM3 = 0.063;

bool hasConcreteSuffix(const WLXRecord& record)
{
    return isOneOf(record.asString(pfnShortRemark), {ConvSuffix::SiteConcrete, ConvSuffix::ReadyConcrete});
}

/// The latest replacement first.
KPFDorvaReplacements getOldOriginMortarCode(const WLXRecordList& records)
{
    KPFDorvaReplacements replacements;
    for (int i = records.count() - 1; i >= 0; --i) {
        if (const auto replacement = KPFDorvaReplacement::parse(records[i].asString(pfnConvString)))
            replacements.push_back(*replacement);
    }
    return replacements;
}

/// Conversions without a mark were written one on top of the other, and lead back to the first concrete.
QString firstOfChain(QString code, const KPFDorvaReplacements& latestFirst)
{
    // If A was replaced by B and then B by C, the list reads (B, C), (A, B), and a single pass
    // leads from C to B to A. In the order of writing the pass would stop at B.
    for (const auto& [oldCode, newCode] : latestFirst) {
        if (sameText(newCode, code))
            code = oldCode;
    }
    return code;
}

} // namespace

void KPFDorva18ConcreteConvHandler::convertItem(WLXRecordList rows)
{
    const auto isSwitched = [this](const WLXRecord& row) {
        return holdsDictionaryConcrete(row) && !sameText(targetCode(row), row.asString(pfnCode));
    };
    // One row with a changed target is enough to undo the earlier conversion of the whole item,
    // which is why the loop below goes through all rows again.
    const bool undoes = KPFDorvaUtils::isOnly2018SeriesID(&m_job) && std::any_of(rows.begin(), rows.end(), isSwitched);
    const Sources sources = undoes ? undoEarlier() : Sources();
    restartUpdate();

    // The count is read anew on each pass and the row is copied, because dealTempLMMDetailList can
    // append rows while the loop runs, and those must be converted too.
    for (int i = 0; i < rows.count(); ++i) {
        const WLXRecord row = rows[i];
        if (sources && holdsDictionaryConcrete(row))
            dealTempLMMDetailList(row, sources(row), rows);
        convertRow(row);
    }
}

bool KPFDorva18ConcreteConvHandler::holdsDictionaryConcrete(const WLXRecord& row) const
{
    return bool(findListedFor(workTable(kMortarDict), rootCodeOf(row), normDBID()));
}

/// Gives the way from a row to the concretes that the undo restored for it; none when there was nothing to undo.
KPFDorva18ConcreteConvHandler::Sources KPFDorva18ConcreteConvHandler::undoEarlier()
{
    Sources sources;
    WLXRecordList earlier = history().marked(ConvMark::Concrete, [this](const QString& code) {
        return bool(workTable(kMortarDict).locate(pfnCode, KPFResourceUtils::getRootCode(code)));
    });
    if (!earlier.isEmpty()) {
        // The replacements are read and stored in the function before cancelConv undoes the
        // records that they come from.
        sources = [origin = KPFDorvaConvHistory::getOriginMortarCode(m_item, hasConcreteSuffix)](const WLXRecord& row) {
            return sourcesOf(row, origin);
        };
    } else {
        // Without marked records, the suffix in the short remark shows where a conversion began,
        // and everything from there on is taken.
        earlier = history().from(hasConcreteSuffix);
        if (earlier.isEmpty())
            return {};
        sources = [chain = getOldOriginMortarCode(earlier)](const WLXRecord& row) {
            return QStringList{firstOfChain(rootCodeOf(row), chain)};
        };
    }
    cancelConv(earlier);
    removeSuffixes({ConvSuffix::SiteConcrete, ConvSuffix::ReadyConcrete});
    return sources;
}

void KPFDorva18XJTToSPTConcreteConvHandler::dealDeductionCLConv(double usage, const QString&)
{
    const auto isMixer = [this](const WLXRecord& detail) {
        return bool(findListedFor(workTable(kConvMachineDict), rootCodeOfDetail(detail), normDBID()));
    };
    // A usage of 10 takes off 1.8 of labour and 0.63 of mixer. A negative amount counts as an
    // addition, so a usage below zero must not get through.
    if (usage > 0)
        deductLaborAndMachine(uses(kLabor2018Code), {kLaborSavedPerM3 * usage}, isMixer, {kMixerSavedPerM3 * usage});
}

void KPFDorva20XJTToSPTConcreteConvHandler::dealwithOtherConv(const WLXRecord& row, const QString&)
{
    // A usage of 10 adds 8 of labour and 0.52 of mixer by the rail figures, and 1.8 and 0.63 by
    // those for repair and maintenance.
    const double usage = row.asFloat(pfnUsage);
    bool hasMixer = false;
    for (const WLXRecord& detail : details()) {
        if (uses(getMixerResCode())(detail)) {
            deduct(detail, -getMixerPerM3() * usage);
            hasMixer = true;
        }
        if (uses(kLabor2018Code)(detail))
            deduct(detail, -getLaborPerM3() * usage);
    }
    // Only after the whole loop is it known that the item has no such mixer. Labour, in contrast,
    // is raised only where a detail for it exists.
    if (!hasMixer)
        addMachine(getMixerResCode(), getMixerPerM3() * usage);
}

void KPFDorva18ConcreteConvExecuteController::initAndExecuteConv(const WLXModel& workModel)
{
    using namespace NormDB;
    KPFDorva18XJTToSPTConcreteConvHandler building(m_job);
    KPFDorva20XJTToSPTConcreteConvHandler rail(m_job);
    KPFDorva21XJTToSPTConcreteConvHandler repair(m_job);
    KPFDorva22XJTToSPTConcreteConvHandler maintenance(m_job);
    const std::pair<KPFDorvaConvHandler*, std::vector<int>> groups[] = {
        {&building,
         {Building2018, Decoration2018, Installation2018, Landscape2018, Antique2018, Common2018, Municipal2018,
          Prefabricated2018}},
        {&rail, {RailCivil2020, RailInstallation2020}},
        {&repair, {RepairBuilding2021, RepairInstallation2021}},
        {&maintenance, {Maintenance2022}}};

    // Collecting all items first gives the progress its total. The queue points at the local
    // handlers above, so it must be worked off before this method returns.
    std::vector<std::pair<KPFDorvaConvHandler*, WLXRecord>> queue;
    for (const auto& [handler, normDBs] : groups) {
        for (const WLXRecord& workItem :
             workModel.findTable(ptnNormItem)
                 .createRecordList(wlxFilter("(Visible = true) and (DBID in [%1])", normDBs)))
            queue.emplace_back(handler, workItem);
    }
    int done = 0;
    for (const auto& [handler, workItem] : queue) {
        handler->executeNormConv(workItem);
        // Four items report 0, 25, 50 and 75. The division never meets an empty queue, because the
        // loop does not run then.
        m_progress.update(QString("正在换算：%1").arg(workItem.asString(pfnCode)), done++ * 100 / int(queue.size()));
    }
}
