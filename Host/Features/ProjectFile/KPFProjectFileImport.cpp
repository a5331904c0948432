#include "Host/Features/ProjectFile/KPFProjectFileImport.h"

#include "Host/Base/KPFException.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/NormLibrary/KPFNormHooks.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"
#include "Host/Features/ProjectFile/KPFNormPricedWorks.h"
#include "Host/Features/ProjectFile/KPFUnitProjectRows.h"
#include "Host/Features/Resources/KPFResourceNames.h"
#include "Host/Project/KPFHistory.h"

#include <QFileInfo>
#include <QSet>

namespace {

/// The file, read as a bid of its own that the import may change and that is never saved.
std::unique_ptr<IKPFBidService> openSource(IKPFContextService& context, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (IKPFBidService::isOpened(path))
        throw KPFException(QString("文件%1已经打开，不能导入。").arg(name));
    if (!IKPFBidService::isBidFile(path))
        throw KPFException(QString("文件“%1”不是工程文件。").arg(path));
    std::unique_ptr<IKPFBidService> file = IKPFBidService::open(context, path);
    if (file->jobs().empty())
        throw KPFException(QString("工程文件“%1”中没有单位工程。").arg(path));
    return file;
}

/// The unit projects that the user chose, by their place in the file; none chosen is a mistake of the caller's.
std::vector<IKPFJobService*> chosenIn(const IKPFBidService& file, const QList<int>& chosen)
{
    const std::vector<IKPFJobService*> all = file.jobs();
    std::vector<IKPFJobService*> jobs;
    for (const int place : chosen) {
        if (place < 0 || place >= int(all.size()))
            throw KPFException(QString("工程文件中没有第%1个单位工程。").arg(place + 1));
        if (std::find(jobs.begin(), jobs.end(), all[place]) == jobs.end())
            jobs.push_back(all[place]);
    }
    if (jobs.empty())
        throw KPFException("请至少选择一个要导入的单位工程。");
    return jobs;
}

QList<int> idsOf(const WLXTable& table)
{
    QList<int> ids;
    for (const WLXRecord& record : table.records())
        ids << record.id();
    return ids;
}

WLXRecordList addedSince(const WLXTable& table, const QList<int>& before)
{
    const QSet<int> old(before.begin(), before.end());
    WLXRecordList added;
    for (const WLXRecord& record : table.records()) {
        if (!old.contains(record.id()))
            added.add(record);
    }
    return added;
}

/// The file's trade cost ratios replace the open project's of the same trades; a trade that the open project does not
/// price yet comes in with them.
void takeTradeCostRatios(const WLXModel& source, const WLXModel& target)
{
    const WLXTable from = source.findTable(ptnTradeCostRatios);
    const WLXTable to = target.findTable(ptnTradeCostRatios);
    if (!from || !to || !from.hasField(pfnCostRatios) || !to.hasField(pfnCostRatios))
        return;
    for (const WLXRecord& ratios : from.records()) {
        if (const WLXRecord own = to.locate(pfnTradeSummaryID, ratios.value(pfnTradeSummaryID))) {
            own.setValue(pfnCostRatios, ratios.value(pfnCostRatios));
            continue;
        }
        const WLXRecord fresh = to.newRecord();
        const int id = fresh.id();
        fresh.assign(ratios);
        fresh.setAsInteger(primaryKeyName(to), id);
        to.append(fresh);
    }
}

/// For each fee template of the file, the open project's template of the same name.
QHash<int, QVariant> templatesByName(const WLXModel& source, const WLXModel& target)
{
    QHash<int, QVariant> templateOf;
    const WLXTable theirs = source.findTable(ptnGrossRateTempletDict);
    const WLXTable own = target.findTable(ptnGrossRateTempletDict);
    if (!theirs || !own)
        return templateOf;
    for (const WLXRecord& copied : theirs.records()) {
        for (const WLXRecord& candidate : own.records()) {
            if (sameText(candidate.asString(pfnDescription), copied.asString(pfnDescription))) {
                templateOf.insert(copied.id(), candidate.id());
                break;
            }
        }
    }
    return templateOf;
}

/// Where the file's works may go: the import takes them into a BQ-priced unit project only, the transfer also into
/// a norm-priced one.
enum class KPFImportTargets { BQPricedOnly, BQOrNormPriced };

/// One unit project of the file taken whole into the open one, with the region's hooks at their points.
class KPFImportRun
{
public:
    KPFImportRun(IKPFJobService& job, IKPFJobService& source, IKPFImporterServicePlugin& importer,
                 KPFImportFileHookLists* ownHooks, KPFImportTargets targets = KPFImportTargets::BQPricedOnly)
        : m_job(job), m_source(source), m_importer(importer), m_own(ownHooks),
          m_intoNormPricing(targets == KPFImportTargets::BQOrNormPriced && job.pricingMode() == PricingMode::Norm)
    {
    }

    void run(bool useCurrentProjectPrice, KPFProjectFileImportResult& result)
    {
        WLXModel source = m_source.model();
        WLXModel target = m_job.model();
        if ((m_job.pricingMode() != PricingMode::BQ && !m_intoNormPricing) || m_source.pricingMode() != PricingMode::BQ)
            throw KPFException("工程文件只能导入清单计价的单位工程。");
        const KPFOperationScope importing(m_job, OperationState::ImportProject);
        m_importer.call(&IKPFImporterInitializePlugin::doInitialize, source, target, false, useCurrentProjectPrice);
        if (m_intoNormPricing)
            KPFNormPricedWorks::settleBQItemQuantities(source);

        // The file's supply types are settled on its own resources, before they come: the open project's own
        // resources keep theirs.
        if (m_own) {
            WLXTable resources = source.table(ptnResource);
            m_own->call(&IKPFDealImportFileMaterialSupplyTypePlugin::doDealMaterialSupplyType, resources, 1);
        }
        const QList<int> resourcesBefore = idsOf(target.table(ptnResource));
        m_job.service<IKPFResourceService>().importResources(source);
        result.resources += addedSince(target.table(ptnResource), resourcesBefore).count();
        ZKRHash<int, int> resourceIDs;
        for (const WLXRecord& resource : source.table(ptnResource).records()) {
            if (const WLXRecord own = target.table(ptnResource).locate(pfnCode, resource.value(pfnCode)))
                resourceIDs.insert(resource.id(), own.id());
        }

        takeRows(resourceIDs, result);

        takeTradeCostRatios(source, target);
        if (m_own) {
            m_own->call(&IKPFCustomImportMeasureItemCostRatiosPlugin::doCustomImportMeasureItemCostRatios, source,
                        target);
            m_own->call(&IKPFAfterImportJobCostRatioPlugin::doAfterImportJobCostRatio,
                        m_job.option().asInteger(pfnTradeSummaryID), &m_job);
        }
        m_importer.call(&IKPFImporterFinalizePlugin::doFinalize, source, target, resourceIDs, m_normItemIDs);
    }

    /// Each norm item of the sub-item works that came in, by its id in the file.
    const ZKRHash<int, int>& normItemCopies() const { return m_normItemIDs; }

private:
    /// The file's titles, items, measures, other items and day work go after the open project's own.
    void takeRows(const ZKRHash<int, int>& resourceIDs, KPFProjectFileImportResult& result)
    {
        const WLXModel source = m_source.model();
        const WLXModel target = m_job.model();
        KPFUnitProjectRows rows;
        const KPFUnitProjectRows::Inserted tell = [this](const WLXRecord& original, const WLXRecord& inserted) {
            if (original.isSelfName(ptnFBFXBQItemTitle) || original.isSelfName(ptnCSXMMeasureItemTitle))
                m_importer.call(&IKPFImporterAfterInsertTitlePlugin::doAfterInsertTitle, original, inserted);
            m_importer.call(&IKPFImporterAfterInsertPlugin::doAfterInsert, original, inserted,
                            original.table().fullName());
        };
        rows.copy(source, target, resourceIDs, templatesByName(source, target), tell);
        if (m_intoNormPricing)
            result.titles += KPFNormPricedWorks::placeUnderTitles(source, target, rows, tell).count();
        for (const WLXRecord& norm : source.table(ptnFBFXNormItem).records()) {
            const int copy = rows.copyOf(ptnFBFXNormItem, norm.id());
            if (copy >= 0)
                m_normItemIDs.insert(norm.id(), copy);
        }
        result.titles += rows.copiesIn(ptnFBFXBQItemTitle).count();
        result.bqItems += rows.copiesIn(ptnFBFXBQItem).count();
        result.normItems += rows.copiesIn(ptnFBFXNormItem).count();
        result.measures += rows.copiesIn(ptnCSXMMeasureItem).count();
        result.otherItems += rows.copiesIn(ptnOtherItem).count();
        result.dayWork += rows.copiesIn(ptnDayWork).count();
    }

    IKPFJobService& m_job;
    IKPFJobService& m_source;
    IKPFImporterServicePlugin& m_importer;
    KPFImportFileHookLists* m_own;
    const bool m_intoNormPricing;
    ZKRHash<int, int> m_normItemIDs;
};

/// A quantity that a macro works out from what stays behind, such as the formwork extracted into the item's BQ item,
/// would be lost on the way: the region says which the transfer hands on as the figures they are now. The copies are
/// asked in the file's order.
void settleQuantityExpressions(IKPFJobService& job, const IKPFJobService& source, const ZKRHash<int, int>& copies)
{
    auto& hooks = job.plugin<IKPFNormServicePlugin>();
    const WLXTable copied = job.model().table(ptnFBFXNormItem);
    for (const WLXRecord& norm : source.model().table(ptnFBFXNormItem).records()) {
        const WLXRecord copy = copies.contains(norm.id()) ? copied.findByID(copies.value(norm.id())) : WLXRecord();
        if (!copy)
            continue;
        bool handled = false;
        hooks.call(&IKPFQueryTransKPFToHJXQuantityExprPlugin::doQueryTransKPFToHJXQuantityExpr, norm, copy, handled);
    }
}

} // namespace

QStringList KPFProjectFileImporter::unitProjectsIn(IKPFContextService& context, const QString& path)
{
    const std::unique_ptr<IKPFBidService> file = openSource(context, path);
    QStringList names;
    for (const IKPFJobService* job : file->jobs())
        names << job->bidNode().asString(pfnNodeName);
    return names;
}

KPFProjectFileImportResult KPFProjectFileImporter::importProjectFile(IKPFJobService& job, const QString& path,
                                                                     bool useCurrentProjectPrice,
                                                                     const QList<int>& chosen)
{
    const std::unique_ptr<IKPFBidService> file = openSource(job.context(), path);
    const std::vector<IKPFJobService*> sources = chosenIn(*file, chosen);
    auto& hooks = job.plugin<IKPFImportFileServicePlugin>();
    // Every chosen unit project is asked before any comes in, so that a refusal leaves the open one as it was.
    for (IKPFJobService* source : sources) {
        hooks.own().call(&IKPFbeforeImportKPFFileDataPlugin::doBeforeImportKPFFileData, source);
        bool canImport = true;
        QString message;
        hooks.own().call(&IKPFQueryCanImportPlugin::doQueryCanImport, canImport, source->model(), message);
        if (!canImport)
            throw KPFException(message.isEmpty() ? QString("文件%1不能导入当前工程。").arg(QFileInfo(path).fileName())
                                                 : message);
    }

    const KPFHistory::Action action("导入工程文件");
    WLXUpdateGuard update(job.model());
    KPFProjectFileImportResult result;
    for (IKPFJobService* source : sources)
        KPFImportRun(job, *source, hooks.importer(), &hooks.own()).run(useCurrentProjectPrice, result);
    update.commit();
    return result;
}

KPFProjectFileImportResult KPFProjectFileImporter::transferProjectFile(IKPFJobService& job, const QString& path,
                                                                       const QList<int>& chosen)
{
    auto& hooks = job.plugin<IKPFTransKPFFileToHJXFileServicePlugin>();
    const std::unique_ptr<IKPFBidService> file = openSource(job.context(), path);
    const std::vector<IKPFJobService*> sources = chosenIn(*file, chosen);
    bool canImport = true;
    hooks.own().call(&IKPFQueryCanImportProjectPlugin::doQueryCanImportProject, &job, canImport, path);
    if (!canImport) {
        KPFProjectFileImportResult refused;
        refused.refused = true;
        return refused;
    }

    const KPFHistory::Action action("导入工程文件");
    WLXUpdateGuard update(job.model());
    KPFProjectFileImportResult result;
    // The transfer asks nothing about prices: the user's standing choice holds, and stays as it was.
    const bool useCurrentProjectPrice =
        job.context().settings().value(sopQueryHistoryProject, sopHistoryProjectPrice, false).toBool();
    for (IKPFJobService* source : sources) {
        KPFImportRun run(job, *source, hooks.importer(), nullptr, KPFImportTargets::BQOrNormPriced);
        run.run(useCurrentProjectPrice, result);
        settleQuantityExpressions(job, *source, run.normItemCopies());
        if (job.pricingMode() == PricingMode::Norm)
            KPFNormPricedWorks::settleUnworkableQuantities(source->model(), job.model(), run.normItemCopies());
    }
    update.commit();
    return result;
}
