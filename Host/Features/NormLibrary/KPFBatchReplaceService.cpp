/*
 * Swaps one resource for another in the details of the given norm items, within one update. Hooks
 * run before the swap on the incoming resource and the whole range, and after it on the changed
 * items only.
 */
#include "Host/Features/NormLibrary/KPFBatchReplaceService.h"

#include "Host/Features/Items/KPFClipboard.h"
#include "Host/Features/NormLibrary/KPFNormHooks.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"

namespace {

bool isProjectResource(const IKPFJobService& job, const WLXRecord& resource)
{
    // Details are matched by bare id, so a resource of another model could hit an unrelated one.
    return resource && resource.recNo() >= 0 && resource.model() == job.model() && resource.isSelfName(ptnResource);
}

} // namespace

WLXRecordList IKPFBatchReplaceService::replaceResource(const WLXRecord& oldResource, const WLXRecord& newResource,
                                                       const WLXRecordList& normItems)
{
    if (!isProjectResource(m_job, oldResource) || !isProjectResource(m_job, newResource))
        throw KPFException("要替换的人材机已被删除或不属于本工程。");
    if (oldResource == newResource)
        throw KPFException("请选择另一条人材机来替换。");
    auto& hooks = m_job.plugin<IKPFBatchReplaceServicePlugin>();
    WLXUpdateGuard update(m_job.model());
    // The incoming resource is offered to the region in a model of its own; what it settles is taken over.
    const WLXModel incoming = WLXModel::create();
    const WLXTable held = IKPFClipboard::addHoldingTable(incoming, newResource.table());
    held.appendFrom({newResource});
    hooks.call(&IKPFBeforeBatchReplaceNormItemPlugin::doBeforeBatchReplaceNormItem, incoming, 0, oldResource);
    // Only the tax ratio is taken back from the copy; other changes a hook makes there are
    // dropped.
    newResource.setValue(pfnTaxRatio, held.first().value(pfnTaxRatio));

    hooks.call(&IKPFBeforeBatchReplaceNormItemPlugin::doBeforeBatchReplaceNormItems, normItems);
    WLXRecordList replaced;
    for (const WLXRecord& normItem : normItems) {
        // With old id 7 and new id 12, an item with two details on 7 has both set to 12 but is
        // listed once.
        bool changed = false;
        for (const WLXRecord& detail : IKPFNormItemService::details(normItem)) {
            if (detail.asInteger(pfnResID) == oldResource.id()) {
                detail.setAsInteger(pfnResID, newResource.id());
                changed = true;
            }
        }
        if (changed)
            replaced.add(normItem);
    }
    // Runs before the commit, so changes made by the hooks belong to the same update.
    hooks.call(&IKPFAfterBatchReplaceNormItemsPlugin::doAfterBatchReplaceNormItems, replaced);
    update.commit();
    return replaced;
}
