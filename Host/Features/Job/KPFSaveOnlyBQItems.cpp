#include "Host/Features/Job/KPFSaveOnlyBQItems.h"

#include "Host/Engine/WLXPersistent.h"
#include "Host/Features/Job/KPFJobProjectService.h"

namespace {

/// The copy goes to a file; that is the only kind of copy the host makes.
constexpr int kSavedToFile = 0;

/// The region may clean the copy up itself; otherwise the norm items go.
WLXModel bqItemsOnly(IKPFJobService& job)
{
    const WLXModel copy = WLXModelPersistent::clone(job.model());
    auto& hooks = job.plugin<IKPFJobProjectServicePlugin>();
    hooks.call(&IKPFSaveOnlyBQItemPlugin::doBeforeSave, copy, job.model());
    bool cleanedByRegion = false;
    for (IKPFSaveOnlyBQItemPlugin* hook : hooks.hooks<IKPFSaveOnlyBQItemPlugin>())
        cleanedByRegion = hook->doCleanUp(copy, job.model(), kSavedToFile) || cleanedByRegion;
    if (!cleanedByRegion)
        copy.table(ptnFBFXNormItem).clear();
    hooks.call(&IKPFSaveOnlyBQItemPlugin::doAfterSave, copy, job.model(), kSavedToFile);
    return copy;
}

} // namespace

void KPFSaveOnlyBQItems::save(const IKPFBidService& bid, const QString& path)
{
    std::vector<std::pair<int, WLXModel>> units;
    for (IKPFJobService* unit : bid.jobs()) {
        units.emplace_back(unit->bidNode().id(),
                           unit->pricingMode() == PricingMode::BQ ? bqItemsOnly(*unit) : unit->model());
    }
    writeLocalFile(path, IKPFBidService::fileContent(bid.model(), units));
}
