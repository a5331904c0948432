#include "Host/Features/Items/KPFJobClipboard.h"

#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/Items/KPFReuseHooks.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Features/Job/KPFNormItemUtils.h"
#include "Host/Features/Resources/KPFResourceHooks.h"

namespace {

constexpr char kCopiedTemplates[] = "CopiedTemplate";

/// Copies the rows into the model's table of the same name, made like the source's when it is missing.
void hold(const WLXModel& model, const WLXTable& source, const WLXRecordList& rows)
{
    WLXTable held = model.findTable(source.fullName());
    if (!held)
        held = IKPFClipboard::addHoldingTable(model, source);
    for (const WLXRecord& row : rows) {
        if (!held.findByID(row.id()))
            held.appendFrom({row});
    }
}

KPFResourcePrices basicPrices(const WLXRecord& resource)
{
    const double preTax = resource.asFloat(pfnMarketPreTaxRate);
    return {resource.asFloat(pfnTaxRatio), resource.asFloat(pfnBudgetRate), resource.asFloat(pfnMarketRate), preTax,
            preTax};
}

/// The prices by which a pasted resource is told from the project's own, as the region reads them. Without
/// value-added tax a ratio prices nothing, so only the prices with tax count.
KPFResourcePrices pricesOf(IKPFJobService& job, const WLXRecord& resource)
{
    KPFResourcePrices prices = basicPrices(resource);
    if (!job.isVat())
        prices = {1, prices.budgetRate, prices.marketRate, 0, 0};
    job.plugin<IKPFResourceServicePlugin>().call(&IKPFCustomExtInfoFieldsPlugin::doCustomExtInfoFields, prices,
                                                 resource);
    return prices;
}

bool samePrices(const KPFResourcePrices& a, const KPFResourcePrices& b)
{
    return sameValue(a.taxRatio, b.taxRatio) && sameValue(a.budgetRate, b.budgetRate) &&
           sameValue(a.marketRate, b.marketRate) && sameValue(a.marketPreTaxRate, b.marketPreTaxRate) &&
           sameValue(a.derivedPreTaxRate, b.derivedPreTaxRate);
}

/// The project's resource of the code or one of its replicas whose prices are these; empty when none.
WLXRecord sameResource(IKPFJobService& job, const WLXTable& resources, const QString& code,
                       const KPFResourcePrices& prices)
{
    const QString root = KPFResourceUtils::getRootCode(code);
    for (const WLXRecord& candidate : resources.records()) {
        if (KPFResourceUtils::getRootCode(candidate.asString(pfnCode)) == root &&
            samePrices(pricesOf(job, candidate), prices))
            return candidate;
    }
    return {};
}

/// The first code of the root's replicas ("C001@1", "C001@2", …) that the project does not use yet.
QString replicaCode(const WLXTable& resources, const QString& code)
{
    const QString root = KPFResourceUtils::getRootCode(code);
    for (int number = 1;; ++number) {
        const QString candidate = QString("%1@%2").arg(root).arg(number);
        if (!resources.locate(pfnCode, candidate))
            return candidate;
    }
}

} // namespace

KPFJobClipboard& KPFJobClipboard::instance()
{
    static KPFJobClipboard clipboard;
    return clipboard;
}

void KPFJobClipboard::clear()
{
    m_items = IKPFClipboard();
    m_source = WLXModel();
    m_foreign.clear();
}

void KPFJobClipboard::copy(IKPFJobService& job, const WLXRecordList& bqItems)
{
    if (bqItems.isEmpty() ||
        !(bqItems.first().isSelfName(ptnFBFXBQItem) || bqItems.first().isSelfName(ptnFBFXNormItem)))
        throw KPFException("只能复制分部分项的清单或子目。");
    IKPFClipboard items;
    // Items that the host works out from the others are not copied; they are made again where they land.
    items.setRowFilter([&job](const WLXRecord& row) {
        bool canCopy = true;
        if (row.isSelfName(ptnNormItem))
            job.plugin<IKPFReuseClipboardServicePlugin>().call(&IKPFReuseClipboardCanCopyNormPlugin::doCanCopyNorm, row,
                                                               canCopy);
        return canCopy;
    });
    items.copy(bqItems);
    const WLXModel model = items.model();
    std::swap(m_items, items);
    m_source = job.model();
    m_foreign.clear();
    takeResources(job);
    takeTemplates(job);
    dropQuantityExpressions(job);
    job.plugin<IKPFReuseClipboardServicePlugin>().call(&IKPFAfterBuildClipboardModelPlugin::doAfterBuildClipboardModel,
                                                       model);
}

/// The names of the fee templates that copied norm items chose for themselves, so that a paste can find them again.
void KPFJobClipboard::takeTemplates(IKPFJobService& job)
{
    const WLXModel model = m_items.model();
    const WLXTable templates = job.model().table(ptnGrossRateTempletDict);
    const WLXTable names = model.addTable(kCopiedTemplates, {"SourceID: int", "Description: text"});
    for (const WLXTable& table : model.tables()) {
        if (!table.isSelfName(ptnNormItem) || !table.hasField(pfn_GrossRateTempletID))
            continue;
        for (const WLXRecord& item : table.records()) {
            const int id = item.asInteger(pfn_GrossRateTempletID);
            if (item.isNull(pfn_GrossRateTempletID) || names.locate("SourceID", id))
                continue;
            if (const WLXRecord own = templates.findByID(id))
                names.appendNew({{"SourceID", id}, {pfnDescription, own.value(pfnDescription)}});
        }
    }
}

/// Quantities whose expressions stay behind travel as the figures they came to.
void KPFJobClipboard::dropQuantityExpressions(IKPFJobService& job)
{
    QStringList kept{pfnQuantityExpr};
    job.plugin<IKPFReuseClipboardServicePlugin>().call(
        &IKPFQueryNeedCopyQuantityExprsPlugin::doQueryNeedCopyQuantityExprs, kept);
    if (kept.contains(pfnQuantityExpr, Qt::CaseInsensitive))
        return;
    for (const WLXTable& held : m_items.model().tables()) {
        const WLXTable source = job.model().findTable(held.fullName());
        if (!source || !held.hasField(pfnQuantityExpr) || !source.hasField(pfnQuantityExpr))
            continue;
        for (const WLXRecord& row : held.records()) {
            if (const WLXRecord original = source.findByID(row.id()))
                row.setValue(pfnQuantityExpr, original.value(pfnQuantityExpr));
        }
    }
}

/// The resources of the details, the components of mixes among them however deep, and how the project prices tax.
void KPFJobClipboard::takeResources(IKPFJobService& job)
{
    const WLXModel model = m_items.model();
    const WLXTable resources = job.model().table(ptnResource);
    QSet<int> ids;
    if (const WLXTable details = model.findTable(ptnFBFXLMMDetail)) {
        for (const WLXRecord& detail : details.records())
            ids.insert(detail.asInteger(pfnResID));
    }
    const WLXTable components = job.model().table(ptnMixResLMMDetail);
    WLXRecordList takenComponents;
    for (QList<int> pending = ids.values(); !pending.isEmpty();) {
        const int id = pending.takeLast();
        for (const WLXRecord& component : components.locateAll(pfnMasterResID, id)) {
            takenComponents.add(component);
            if (!ids.contains(component.asInteger(pfnResID))) {
                ids.insert(component.asInteger(pfnResID));
                pending << component.asInteger(pfnResID);
            }
        }
    }
    WLXRecordList taken;
    for (const WLXRecord& resource : resources.records()) {
        if (ids.contains(resource.id()))
            taken.add(resource);
    }
    hold(model, resources, taken);
    hold(model, components, takenComponents);
    hold(model, job.model().table(ptnOption), {job.model().table(ptnOption).first()});
}

WLXRecord KPFJobClipboard::paste(IKPFJobService& job, const WLXRecord& bqItem)
{
    if (!m_foreign.isEmpty())
        throw KPFException("剪贴板中的数据不是本产品的清单，不能粘贴。");
    if (isEmpty())
        throw KPFException("剪贴板中没有可粘贴的清单。");
    if (!bqItem || !bqItem.isSelfName(ptnFBFXBQItem) || bqItem.model() != job.model())
        throw KPFException("请选中一条清单，复制的清单将粘贴到它所在的分部，子目粘贴到它的下面。");
    const bool areNormItems = m_items.sourceTable().isSelfName(ptnNormItem);
    return pasteAt(job, areNormItems ? bqItem : bqItem.masterRecord(pfnBQItemTitleID));
}

WLXRecord KPFJobClipboard::pasteBQItemsUnder(IKPFJobService& job, const WLXRecord& title)
{
    if (isEmpty() || !m_foreign.isEmpty() || m_items.sourceTable().isSelfName(ptnNormItem))
        throw KPFException("剪贴板中没有可粘贴的清单。");
    if (!title || !title.isSelfName(ptnFBFXBQItemTitle) || title.model() != job.model())
        throw KPFException("清单只能粘贴到分部分项的分部。");
    return pasteAt(job, title);
}

WLXRecord KPFJobClipboard::pasteAt(IKPFJobService& job, const WLXRecord& place)
{
    const WLXModel copied = m_items.model();
    // The resources travel in a model of their own, which the region may change before they are taken in.
    const WLXModel resources = WLXModel::create();
    hold(resources, copied.table(ptnResource), copied.table(ptnResource).records());
    hold(resources, copied.table(ptnMixResLMMDetail), copied.table(ptnMixResLMMDetail).records());
    hold(resources, copied.table(ptnOption), copied.table(ptnOption).records());
    resources.setMode(WLXModelMode::BulkWrite);
    auto& hooks = job.plugin<IKPFJobProjectServicePlugin>();
    hooks.call(&IKPFCustomModelBeforeClipBrdImportResourcePlugin::doBeforeClipBrdImportResource, resources);
    resources.setMode(WLXModelMode::Normal);
    hooks.call(&IKPFCustomModelAfterClipBrdImportResourcePlugin::doAfterClipBrdImportResource, copied, resources);

    WLXUpdateGuard update(job.model());
    const QHash<int, int> resourceOf = importResources(job, resources);
    // The details name the project's resources while they are pasted, and the clipboard's again afterwards.
    const WLXTable details = copied.findTable(ptnFBFXLMMDetail);
    QHash<WLXRecord, int> original;
    if (details) {
        for (const WLXRecord& detail : details.records()) {
            original[detail] = detail.asInteger(pfnResID);
            detail.setAsInteger(pfnResID, resourceOf.value(detail.asInteger(pfnResID)));
        }
    }
    // Fee templates are the target's: found by name where the region keeps names, else the trade's own.
    const QHash<int, QVariant> templateOf = templatesIn(job);
    QHash<WLXRecord, QVariant> chosenTemplate;
    for (const WLXTable& table : copied.tables()) {
        if (!table.isSelfName(ptnNormItem) || !table.hasField(pfn_GrossRateTempletID))
            continue;
        for (const WLXRecord& item : table.records()) {
            if (item.isNull(pfn_GrossRateTempletID))
                continue;
            chosenTemplate[item] = item.value(pfn_GrossRateTempletID).toVariant();
            item.setValue(pfn_GrossRateTempletID,
                          WLXValue::fromVariant(templateOf.value(item.asInteger(pfn_GrossRateTempletID))));
        }
    }
    const auto restore = qScopeGuard([&] {
        for (auto each = original.begin(); each != original.end(); ++each)
            each.key().setAsInteger(pfnResID, each.value());
        for (auto each = chosenTemplate.begin(); each != chosenTemplate.end(); ++each)
            each.key().setValue(pfn_GrossRateTempletID, WLXValue::fromVariant(each.value()));
    });
    // Items priced under another tax method were priced by another version of their norm database.
    bool refreshHashCodes = false;
    job.plugin<IKPFReuseClipboardServicePlugin>().call(&IKPFQueryNeedRefreshHashCodePlugin::doQueryNeedRefreshHashCode,
                                                       copied, job.model(), refreshHashCodes);
    const WLXTable normItems = job.model().table(ptnFBFXNormItem);
    QSet<int> earlier;
    if (refreshHashCodes) {
        for (const WLXRecord& item : normItems.records())
            earlier.insert(item.id());
    }
    const WLXRecord first = m_items.paste(place);
    if (refreshHashCodes)
        renewHashCodes(
            job, normItems.createRecordList({}, [&](const WLXRecord& item) { return !earlier.contains(item.id()); }));
    update.commit();
    return first;
}

void KPFJobClipboard::renewHashCodes(IKPFJobService& job, const WLXRecordList& pasted)
{
    if (pasted.isEmpty() || !pasted.first().hasField(pfnHashCodeInNormDB))
        return;
    for (const WLXRecord& item : pasted)
        item.setIsNull(pfnHashCodeInNormDB);
    const auto& tokens = job.plugin<IKPFJobContextProxyPlugin>().hooks<IKPFQueryDefTokenPlugin>();
    KPFNormItemUtils::fillNormItemHashCode(pasted, job.context().normDBList(),
                                           tokens.empty() ? nullptr : tokens.front());
}

/// A resource of the same code and the same prices is the project's own. One whose prices differ comes in as a
/// replica under a code of its own, so that neither project's price is lost; the others come in as new rows, mixes
/// with their components.
QHash<int, int> KPFJobClipboard::importResources(IKPFJobService& job, const WLXModel& resources)
{
    const WLXTable target = job.model().table(ptnResource);
    const WLXTable components = job.model().table(ptnMixResLMMDetail);
    auto& hooks = job.plugin<IKPFResourceServicePlugin>();
    QHash<int, int> resourceOf;
    QSet<int> added;
    for (const WLXRecord& resource : resources.table(ptnResource).records()) {
        // The row as it would stand here, so that its prices are read in this project's terms.
        const WLXRecord fresh = target.newRecord();
        const int id = fresh.id();
        fresh.assign(resource);
        fresh.setAsInteger(primaryKeyName(target), id);
        const WLXRecord own = target.locate(pfnCode, resource.value(pfnCode));
        if (own) {
            // A mix is priced by its components, which the copy brings only for a mix that comes in.
            const bool isMix = bool(resources.table(ptnMixResLMMDetail).locate(pfnMasterResID, resource.id()));
            const WLXRecord same =
                isMix ? own : sameResource(job, target, resource.asString(pfnCode), pricesOf(job, fresh));
            if (same) {
                resourceOf[resource.id()] = same.id();
                continue;
            }
            KPFResourcePrices prices = basicPrices(fresh);
            hooks.call(&IKPFSetResourceInfoBeforeReplicatePlugin::doSetResourceInfoBeforeReplicate, prices, fresh);
            fresh.setAsFloat(pfnTaxRatio, prices.taxRatio);
            fresh.setAsFloat(pfn_BudgetRate, prices.budgetRate);
            fresh.setAsFloat(pfn_MarketRate, prices.marketRate);
            if (job.isVat())
                fresh.setAsFloat(pfn_MarketPreTaxRate, prices.marketPreTaxRate);
            // A replica that would come in at prices the project already has under the code would only repeat it.
            if (const WLXRecord repeated =
                    sameResource(job, target, resource.asString(pfnCode), pricesOf(job, fresh))) {
                resourceOf[resource.id()] = repeated.id();
                continue;
            }
            fresh.setAsString(pfnCode, replicaCode(target, resource.asString(pfnCode)));
        }
        target.append(fresh);
        if (own)
            hooks.call(&IKPFAfterReplicatedResourcePlugin::doAfterReplicatedResource, fresh);
        resourceOf[resource.id()] = id;
        added.insert(resource.id());
    }
    for (const WLXRecord& component : resources.table(ptnMixResLMMDetail).records()) {
        if (!added.contains(component.asInteger(pfnMasterResID)))
            continue;
        const WLXRecord fresh = components.newRecord();
        const int id = fresh.id();
        fresh.assign(component);
        fresh.setAsInteger(primaryKeyName(components), id);
        fresh.setAsInteger(pfnMasterResID, resourceOf.value(component.asInteger(pfnMasterResID)));
        fresh.setAsInteger(pfnResID, resourceOf.value(component.asInteger(pfnResID)));
        components.append(fresh);
    }
    return resourceOf;
}

/// For each template that the copy holds, the target's template of the same name, or nothing.
QHash<int, QVariant> KPFJobClipboard::templatesIn(IKPFJobService& job)
{
    bool refresh = true;
    job.plugin<IKPFReuseClipboardServicePlugin>().call(&IKPFNeedRefreshTplNamePlugin::doNeedRefreshTplName, refresh);
    QHash<int, QVariant> templateOf;
    const WLXTable held = m_items.model().findTable(kCopiedTemplates);
    if (refresh || !held)
        return templateOf;
    const WLXTable own = job.model().table(ptnGrossRateTempletDict);
    for (const WLXRecord& copied : held.records()) {
        for (const WLXRecord& candidate : own.records()) {
            if (candidate.asString(pfnDescription).compare(copied.asString(pfnDescription), Qt::CaseInsensitive) == 0) {
                templateOf.insert(copied.asInteger("SourceID"), candidate.id());
                break;
            }
        }
    }
    return templateOf;
}
