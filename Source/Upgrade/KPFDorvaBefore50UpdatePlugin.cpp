/*
 * Registers the hooks that upgrade files from before 5.0 and decides which of those files are
 * refused. The two query hooks share one tax test and change the caller's answer only to refuse,
 * so an accepted file leaves both output arguments as they came in. A bid is also checked against
 * a list of unsupported series read from the region's folder, while a unit project is compared
 * with one fixed series. Registration and removal are mirrored and must list the same hooks.
 */
#include "Source/Upgrade/KPFDorvaBefore50UpdatePlugin.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Project/KPFProject.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

constexpr char kPreReformSimpleTax[] =
    "温馨提示：使用计价软件KPF4.0编制的18年税改前简易计税工程文件，不支持升级到TXRB5.0，敬请谅解!";
constexpr char k2000SeriesName[] = "Dorva省2000序列定额";
constexpr char kNotSupportedFile[] = "NotSupportBQAndNorm.WLX";
/// Before the tax reform a simple-tax project had no adjustment, or the first one.
constexpr int kPreReformTaxAdjust = 1;

// True for simple VAT when TaxAdjust is absent or 1; a TaxAdjust of 2, or another tax method,
// gives false. Both the job and the bid query use it, so a change here affects both.
bool isPreReformSimpleTax(const WLXPropTable& option)
{
    return option.hasField(pfnTaxMethod) && option.asInteger(pfnTaxMethod) == int(TaxMethod::SimpleVat) &&
           (!option.hasField("TaxAdjust") || option.asInteger("TaxAdjust") == kPreReformTaxAdjust);
}

} // namespace

// The host plugin is null because KPFDorvaUpdatePlugin owns this object and calls doRegister and
// unRegister itself.
KPFDorvaBefore50UpdatePlugin::KPFDorvaBefore50UpdatePlugin(IZKRService* service)
    : KPFUpdateServicePlugin(nullptr, service)
{
}

// Each hook is tied to the member that unRegister later uses to remove it. The arguments after the
// member match that hook's constructor: the service, this plugin, or nothing.
void KPFDorvaBefore50UpdatePlugin::doRegister()
{
    IKPFUpdateService& service = *getUpdateService();
    registerUpdateHook<IKPFBeforeUpdatePlugin>(service, m_beforeUpdate, this);
    registerUpdateHook<IKPFAfterUpdatePlugin>(service, m_afterUpdate, &service);
    registerUpdateHook<IKPFAfterBidUpdatePlugin>(service, m_afterBidUpdate, &service);
    registerUpdateHook<IKPFAfterJobUpdatePlugin>(service, m_afterJobUpdate, &service);
    registerUpdateHook<IKPFQueryCanUpdateBidPlugin>(service, m_queryCanUpdateBid, &service);
    registerUpdateHook<IKPFQueryCanUpdateJobPlugin>(service, m_queryCanUpdateJob);
    registerUpdateHook<IKPFOldJobUpdateCustomProjectAttrFilePlugin>(service, m_customProjectAttrFile,
                                                                    service.getContextService(), this);
    registerUpdateHook<IKPFQueryIgnoreTablesWhenUpdateOldBidPlugin>(service, m_ignoreTablesOfOldBid);
    registerUpdateHook<IKPFAfterSyncJobModelToBidPlugin>(service, m_afterSyncJobModelToBid, &service);
    registerUpdateHook<IKPFQueryNeedCostRatiosSettingPlugin>(service, m_needCostRatiosSetting);
    registerUpdateHook<IKPFUpdateProcessBeforeOpenNormDBPlugin>(service, m_beforeOpenNormDB);
}

// A hook added to doRegister needs its line here too. The owner deletes this plugin right after
// the call, and two of the hooks keep a pointer to it.
void KPFDorvaBefore50UpdatePlugin::unRegister()
{
    IKPFUpdateService& service = *getUpdateService();
    unregisterUpdateHook<IKPFBeforeUpdatePlugin>(service, m_beforeUpdate);
    unregisterUpdateHook<IKPFAfterUpdatePlugin>(service, m_afterUpdate);
    unregisterUpdateHook<IKPFAfterBidUpdatePlugin>(service, m_afterBidUpdate);
    unregisterUpdateHook<IKPFAfterJobUpdatePlugin>(service, m_afterJobUpdate);
    unregisterUpdateHook<IKPFQueryCanUpdateBidPlugin>(service, m_queryCanUpdateBid);
    unregisterUpdateHook<IKPFQueryCanUpdateJobPlugin>(service, m_queryCanUpdateJob);
    unregisterUpdateHook<IKPFOldJobUpdateCustomProjectAttrFilePlugin>(service, m_customProjectAttrFile);
    unregisterUpdateHook<IKPFQueryIgnoreTablesWhenUpdateOldBidPlugin>(service, m_ignoreTablesOfOldBid);
    unregisterUpdateHook<IKPFAfterSyncJobModelToBidPlugin>(service, m_afterSyncJobModelToBid);
    unregisterUpdateHook<IKPFQueryNeedCostRatiosSettingPlugin>(service, m_needCostRatiosSetting);
    unregisterUpdateHook<IKPFUpdateProcessBeforeOpenNormDBPlugin>(service, m_beforeOpenNormDB);
}

void KPFDorvaBeforeUpdate_Before50::doBeforeUpdate(IKPFDataProvider* /*provider*/, WLXModel /*oldModel*/,
                                                   WLXModel newModel, const int& kind)
{
    // Only unit projects and bids are repaired; models of another kind pass through unchanged.
    if (kind == int(UpdateModelKind::Job) || kind == int(UpdateModelKind::Bid))
        KPFDorvaUtils::repairV4OptionNormDBSelectID(newModel);
}

void KPFDorvaKPFQueryCanUpdateJobPlugin::doQueryCanUpdateJob(IKPFJobDataProvider* /*provider*/, WLXModel model,
                                                             bool& canUpdate, QString& message)
{
    if (!model)
        return;
    const WLXPropTable option = model.findTable(ptnOption);
    // The tax test comes first, so a simple-tax project that is also of the 2000 series gets the
    // tax message.
    if (isPreReformSimpleTax(option)) {
        canUpdate = false;
        message = kPreReformSimpleTax;
    } else if (sameText(option.asString(pfnNormDBSeriesID), "DV2000")) {
        canUpdate = false;
        message = QString(SUpdateNormClassificationNotSupport).arg(k2000SeriesName);
    }
}

void KPFDorvaKPFQueryCanUpdateBidPlugin::doQueryCanUpdateBid(IKPFRegionConfigs* /*regionConfigs*/,
                                                             IKPFClassificationConfig* /*classificationConfig*/,
                                                             IKPFBidDataProvider* provider, KPFBidType /*bidType*/,
                                                             bool& canUpdate, QString& message)
{
    const WLXModel model = provider->getBidModel();
    // The classification is read from the bid option table, but the tax setting below from the
    // general option table. Here the series is tested before the tax, so its message wins when
    // both apply.
    const QString series =
        getNotSupportNormSeriesName(WLXPropTable(model.findTable(ptnBidOption)).asString(pfnBidClassificationID));
    if (!series.isEmpty()) {
        canUpdate = false;
        message = QString(SUpdateNormClassificationNotSupport).arg(series);
    } else if (isPreReformSimpleTax(WLXPropTable(model.findTable(ptnOption)))) {
        canUpdate = false;
        message = kPreReformSimpleTax;
    }
}

// Loads the list anew on each call. A file that is absent or fails to load gives an empty model,
// which the caller reads as an empty list, so no bid is refused for its classification then.
WLXModel KPFDorvaKPFQueryCanUpdateBidPlugin::getNotSupportBQAndNormModel()
{
    const QString path = KPFInstallPathUtils::getRegionWLXPath(*m_service->getContextService()) + kNotSupportedFile;
    if (!fileExists(path))
        return {};
    try {
        return KPFShareWLXUtils::loadWLXModel(path);
    } catch (const std::exception&) {
        return {};
    }
}

// Returns the display name of a listed series, or an empty string when the classification is
// supported.
QString KPFDorvaKPFQueryCanUpdateBidPlugin::getNotSupportNormSeriesName(const QString& classificationID)
{
    // Each lookup runs only if the one before it succeeded, so a model without the NormSeries
    // table ends in the same empty answer as an unlisted classification.
    const WLXModel model = getNotSupportBQAndNormModel();
    const WLXTable series = model ? model.findTable("NormSeries") : WLXTable();
    const WLXRecord listed = series ? series.locate("SeriesID", classificationID) : WLXRecord();
    if (!listed)
        return {};
    const QString name = listed.asString("SeriesName");
    // The ID stands in for a blank name, because doQueryCanUpdateBid takes an empty result as
    // supported and would let a listed series through.
    return name.isEmpty() ? listed.asString("SeriesID") : name;
}
