#include "Host/Features/ProjectFile/KPFProjectFileImport.h"

#include "Host/Base/KPFException.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/Items/KPFJobClipboard.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"
#include "Host/Project/KPFHistory.h"

#include <QFileInfo>
#include <QSet>

namespace {

/// The file's first unit project, read as a project of its own that the import may change and that is never saved.
std::unique_ptr<IKPFBidService> openSource(IKPFJobService& job, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (IKPFBidService::isOpened(path))
        throw KPFException(QString("文件%1已经打开，不能导入。").arg(name));
    if (!IKPFBidService::isBidFile(path))
        throw KPFException(QString("文件“%1”不是工程文件。").arg(path));
    std::unique_ptr<IKPFBidService> file = IKPFBidService::open(job.context(), path);
    if (file->jobs().empty())
        throw KPFException(QString("工程文件“%1”中没有单位工程。").arg(path));
    return file;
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

/// The file's trade cost ratios replace the open project's of the same trades.
void takeTradeCostRatios(const WLXModel& source, const WLXModel& target)
{
    const WLXTable from = source.findTable(ptnTradeCostRatios);
    const WLXTable to = target.findTable(ptnTradeCostRatios);
    if (!from || !to || !from.hasField(pfnCostRatios) || !to.hasField(pfnCostRatios))
        return;
    for (const WLXRecord& ratios : from.records()) {
        if (const WLXRecord own = to.locate(pfnTradeSummaryID, ratios.value(pfnTradeSummaryID)))
            own.setValue(pfnCostRatios, ratios.value(pfnCostRatios));
    }
}

class KPFImportRun
{
public:
    KPFImportRun(IKPFJobService& job, IKPFJobService& source, IKPFImporterServicePlugin& importer,
                 KPFImportFileHookLists* ownHooks)
        : m_job(job), m_source(source), m_importer(importer), m_own(ownHooks)
    {
    }

    KPFProjectFileImportResult run(bool useCurrentProjectPrice)
    {
        WLXModel source = m_source.model();
        WLXModel target = m_job.model();
        if (m_job.pricingMode() != PricingMode::BQ || !directTitleTable(target).first())
            throw KPFException("工程文件只能导入清单计价的单位工程。");
        const KPFOperationScope importing(m_job, OperationState::ImportProject);
        m_importer.call(&IKPFImporterInitializePlugin::doInitialize, source, target, false, useCurrentProjectPrice);

        KPFProjectFileImportResult result;
        const QList<int> resourcesBefore = idsOf(target.table(ptnResource));
        m_job.service<IKPFResourceService>().importResources(source);
        result.resources = addedSince(target.table(ptnResource), resourcesBefore).count();
        if (m_own) {
            WLXTable resources = target.table(ptnResource);
            m_own->call(&IKPFDealImportFileMaterialSupplyTypePlugin::doDealMaterialSupplyType, resources, 1);
        }

        takeItems(result);

        takeTradeCostRatios(source, target);
        if (m_own) {
            m_own->call(&IKPFCustomImportMeasureItemCostRatiosPlugin::doCustomImportMeasureItemCostRatios, source,
                        target);
            m_own->call(&IKPFAfterImportJobCostRatioPlugin::doAfterImportJobCostRatio,
                        m_job.option().asInteger(pfnTradeSummaryID), &m_job);
        }

        ZKRHash<int, int> resourceIDs;
        for (const WLXRecord& resource : source.table(ptnResource).records()) {
            if (const WLXRecord own = target.table(ptnResource).locate(pfnCode, resource.value(pfnCode)))
                resourceIDs.insert(resource.id(), own.id());
        }
        m_importer.call(&IKPFImporterFinalizePlugin::doFinalize, source, target, resourceIDs, m_normItemIDs);
        return result;
    }

private:
    /// The BQ items of the file's sub-item works, with their norm items, go to the end of the open project's.
    void takeItems(KPFProjectFileImportResult& result)
    {
        const WLXModel source = m_source.model();
        const WLXModel target = m_job.model();
        const WLXRecordList bqItems = source.table(ptnFBFXBQItem).records();
        if (bqItems.isEmpty())
            return;
        const QList<int> bqBefore = idsOf(target.table(ptnFBFXBQItem));
        const QList<int> normBefore = idsOf(target.table(ptnFBFXNormItem));
        KPFJobClipboard carrier;
        carrier.copy(m_source, bqItems);
        carrier.pasteBQItemsUnder(m_job, directTitleTable(target).first());

        const WLXRecordList newBQItems = addedSince(target.table(ptnFBFXBQItem), bqBefore);
        const WLXRecordList newNormItems = addedSince(target.table(ptnFBFXNormItem), normBefore);
        WLXRecordList sourceNormItems;
        for (const WLXRecord& item : bqItems) {
            for (const WLXRecord& norm : source.table(ptnFBFXNormItem).locateAll(pfnBQItemID, item.id()))
                sourceNormItems.add(norm);
        }
        announce(bqItems, newBQItems, ptnFBFXBQItem);
        announce(sourceNormItems, newNormItems, ptnFBFXNormItem);
        if (sourceNormItems.count() == newNormItems.count()) {
            for (int i = 0; i < newNormItems.count(); ++i)
                m_normItemIDs.insert(sourceNormItems[i].id(), newNormItems[i].id());
        }
        result.bqItems = newBQItems.count();
        result.normItems = newNormItems.count();
    }

    /// Tells the region of each inserted record, beside its original when the two lists still pair up.
    void announce(const WLXRecordList& originals, const WLXRecordList& inserted, const QString& tableName)
    {
        const bool pairs = originals.count() == inserted.count();
        for (int i = 0; i < inserted.count(); ++i)
            m_importer.call(&IKPFImporterAfterInsertPlugin::doAfterInsert, pairs ? originals[i] : WLXRecord(),
                            inserted[i], tableName);
    }

    IKPFJobService& m_job;
    IKPFJobService& m_source;
    IKPFImporterServicePlugin& m_importer;
    KPFImportFileHookLists* m_own;
    ZKRHash<int, int> m_normItemIDs;
};

} // namespace

KPFProjectFileImportResult KPFProjectFileImporter::importProjectFile(IKPFJobService& job, const QString& path,
                                                                     bool useCurrentProjectPrice)
{
    const std::unique_ptr<IKPFBidService> file = openSource(job, path);
    IKPFJobService& source = *file->jobs().front();
    auto& hooks = job.plugin<IKPFImportFileServicePlugin>();
    hooks.own().call(&IKPFbeforeImportKPFFileDataPlugin::doBeforeImportKPFFileData, &source);
    bool canImport = true;
    QString message;
    hooks.own().call(&IKPFQueryCanImportPlugin::doQueryCanImport, canImport, source.model(), message);
    if (!canImport)
        throw KPFException(message.isEmpty() ? QString("文件%1不能导入当前工程。").arg(QFileInfo(path).fileName())
                                             : message);

    const KPFHistory::Action action("导入工程文件");
    WLXUpdateGuard update(job.model());
    const KPFProjectFileImportResult result =
        KPFImportRun(job, source, hooks.importer(), &hooks.own()).run(useCurrentProjectPrice);
    update.commit();
    return result;
}

bool KPFProjectFileImporter::importChosenFile(IKPFJobService& job, QWidget* parent)
{
    const QString path = IKPFPrompt::current().chooseFile(
        {KPFFileRequest::Kind::Open, "导入工程文件", {}, "工程文件 (*.kpf);;所有文件(*)", parent});
    if (path.isEmpty())
        return false;
    const KPFAnswer answer = TXRBMessageBox::confirm("是否保留当前工程的人材机价格？", kYesNoCancel, parent);
    if (answer != kAnswerYes && answer != kAnswerNo)
        return false;
    return runShowingErrors(
        [&] {
            const KPFProjectFileImportResult result = importProjectFile(job, path, answer == kAnswerYes);
            TXRBMessageBox::tip(QString("已导入清单%1条、子目%2条、人材机%3条。")
                                    .arg(result.bqItems)
                                    .arg(result.normItems)
                                    .arg(result.resources),
                                parent);
        },
        parent);
}

KPFProjectFileImportResult KPFProjectFileImporter::transferProjectFile(IKPFJobService& job, const QString& path)
{
    auto& hooks = job.plugin<IKPFTransKPFFileToHJXFileServicePlugin>();
    const std::unique_ptr<IKPFBidService> file = openSource(job, path);
    bool canImport = true;
    hooks.own().call(&IKPFQueryCanImportProjectPlugin::doQueryCanImportProject, &job, canImport, path);
    if (!canImport)
        return {};

    const KPFHistory::Action action("导入工程文件");
    WLXUpdateGuard update(job.model());
    const KPFProjectFileImportResult result =
        KPFImportRun(job, *file->jobs().front(), hooks.importer(), nullptr).run(false);
    update.commit();
    return result;
}
