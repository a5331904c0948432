/*
 * Chooses the step set that fits the age of the file and adds the ratio file query, which both
 * cases share. The chosen set is created on first registration and lives until unRegister, which
 * removes its hooks before deleting it.
 */
#include "Source/Upgrade/KPFDorvaUpdatePlugin.h"

#include "Host/Project/KPFProject.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Upgrade/KPFDorvaAfter50UpdatePlugin.h"
#include "Source/Upgrade/KPFDorvaBefore50UpdatePlugin.h"

KPFDorvaUpdatePlugin::KPFDorvaUpdatePlugin(IZKRServicePlugin* hostPlugin, IZKRService* service)
    : KPFUpdateServicePlugin(hostPlugin, service)
{
}

// Deletes no step set; unRegister does that and has to run first.
KPFDorvaUpdatePlugin::~KPFDorvaUpdatePlugin() = default;

void KPFDorvaUpdatePlugin::doRegister()
{
    IKPFUpdateService& service = *getUpdateService();
    if (service.getUpdateKind() == int(UpdateKind::After50)) {
        if (!m_after50)
            m_after50 = new KPFDorvaAfter50UpdatePlugin(&service);
        m_after50->doRegister();
    } else {
        // Any update kind other than After50 ends up here.
        if (!m_before50)
            m_before50 = new KPFDorvaBefore50UpdatePlugin(&service);
        m_before50->doRegister();
    }
    registerUpdateHook<IKPFQueryCustomRatioFileArrayPlugin>(service, m_ratioFiles, &service);
}

void KPFDorvaUpdatePlugin::unRegister()
{
    // Tests the pointers, not the update kind, so whichever set was created is removed.
    if (m_before50) {
        m_before50->unRegister();
        // Clearing the pointer lets a later doRegister build a new set and makes a repeated
        // unRegister skip this one.
        delete std::exchange(m_before50, nullptr);
    }
    if (m_after50) {
        m_after50->unRegister();
        delete std::exchange(m_after50, nullptr);
    }
    unregisterUpdateHook<IKPFQueryCustomRatioFileArrayPlugin>(*getUpdateService(), m_ratioFiles);
}

void KPFDorvaQueryCustomRatioFileArrayPlugin::doQueryCustomRatioFileArray(WLXModel model, WLXModel /*otherModel*/,
                                                                          std::vector<KPFRatioFile>& ratioFiles,
                                                                          const int& kind)
{
    // Past the check below, a false value can only mean 2009, which the choice of series for a bid
    // relies on.
    const bool is2006 = KPFDorvaUtils::is2006SeriesID(model);
    if (!is2006 && !KPFDorvaUtils::is2009SeriesID(model))
        return;
    if (kind == int(UpdateModelKind::Job)) {
        // A unit project uses the series of its own norm database; if that is not found,
        // ratioFiles stays as it was.
        const INormDBInfo* normDB =
            m_service->normDBList().findNormDB(WLXPropTable(model.findTable(ptnOption)).asInteger(pfnNormDBID));
        if (normDB)
            KPFDorvaUtils::getRatioFiles(ratioFiles, model, &normDB->series());
    } else if (kind == int(UpdateModelKind::Bid)) {
        KPFDorvaUtils::getRatioFiles(ratioFiles, model,
                                     m_service->normDBList().findSeries(is2006 ? "DV2006" : "DV2009"));
    }
}
