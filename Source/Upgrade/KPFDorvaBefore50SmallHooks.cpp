/*
 * Carries precisions and pricing options from unit projects into a bid, and answers several
 * questions the upgrade asks along the way. The precision sync and the ignore list work as a pair:
 * the conversion skips the two precision tables of the old bid, and each synchronised unit project
 * then adds the units that are not there yet. Rows already in the bid are kept, whereas option
 * flags are overwritten on each sync, so the last unit project synchronised decides them. The
 * other hooks are independent of each other and work only on their arguments.
 */
#include "Source/Upgrade/KPFDorvaBefore50SmallHooks.h"

#include "Host/Engine/WLXFilter.h"
#include "Host/Features/Fees/KPFFeeNames.h"
#include "Host/Project/KPFProject.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

constexpr char kQuantityPrecision[] = "QuantityPrecision";
constexpr char kNormItemQuantityPrecision[] = "NormItemQuantityPrecision";
constexpr char kPrecisionDict[] = "PrecisionDict";
constexpr char kPrecisionID[] = "PrecisionID";

// Integer and boolean options are listed apart because each list is copied through its own typed
// accessor; an option added here is synchronised without further code.
const char* const kIntegerFlags[] = {"GrossRateCalcStyle", "AmountCalcStyle"};
const char* const kBooleanFlags[] = {
    "EstiByMarketRate",         "OverHighCostOnMarketRate",   "AddiCostOnMarketRate",
    "IsPEUHoldBalance",         "IsMakeUpResHoldBalance",     "IsProvisionalResHoldBalance",
    "NormItemMergeAfterConv",   "LMMMarketPriceSyncToProj",   "PreMixedConcreteListDetail",
    "ConcreteListDetail",       "MixMaterialRateAllowModify", "MachineListDetail",
    "MixMachineRateAllowModify"};

/// The trades whose old unit projects have a project-attribute template.
constexpr int kTradesWithAttributes[] = {1, 2, 5, 13};

} // namespace

void KPFDorvaAfterSyncJobModelToBidPlugin::doAfterSyncJobModelToBid(WLXModel /*oldJobModel*/, WLXModel /*oldBidModel*/,
                                                                    WLXModel /*targetModel*/, WLXModel sourceModel,
                                                                    WLXRecord /*node*/)
{
    // The bid to fill comes from the service, not from the model arguments; a bid that is not of
    // the 2006 series is left untouched.
    const WLXModel target = m_service->getSyncTargetModel();
    if (!KPFDorvaUtils::is2006SeriesID(target))
        return;
    for (const char* table : {kQuantityPrecision, kNormItemQuantityPrecision})
        syncPrecisionTable(sourceModel.findTable(table), target.findTable(table));
    syncOptionFlags(sourceModel.findTable(ptnOption), target.findTable(ptnOption));
}

void KPFDorvaAfterSyncJobModelToBidPlugin::syncPrecisionTable(const WLXTable& source, const WLXTable& target)
{
    // Without a table to fill there is nothing to add a precision for.
    if (!source || source.recordCount() == 0 || !target)
        return;
    // PrecisionID in the copied rows refers to this dictionary, so it is looked up in the target's
    // model and completed from the source where an entry is absent.
    const WLXTable dictionary = target.model().findTable(kPrecisionDict);
    for (const WLXRecord& row : source.records()) {
        if (dictionary && source.hasField(kPrecisionID) && !dictionary.findByID(row.asInteger(kPrecisionID))) {
            // A row whose master cannot be found adds no dictionary entry, but the row itself may
            // still be copied below.
            if (const WLXRecord master = row.masterRecord(kPrecisionID)) {
                const WLXRecord entry = dictionary.newRecord();
                entry.assign(master);
                dictionary.append(entry);
            }
        }
        // A unit the target already has keeps its precision, so the first unit project to bring a
        // unit settles it.
        if (target.locateEx(wlxFilter("(%1='%2')", WLXName{pfnUnit}, row.asString(pfnUnit))))
            continue;
        const bool idTaken = bool(target.findByID(row.id()));
        const WLXRecord copy = target.newRecord();
        // The new record's own ID is remembered because assign overwrites it with the source's. If
        // source row 3 is copied while the target already has a row 3, a copy created as 8 becomes
        // 3 and is then set back to 8; if 3 is free, it stays 3.
        const int ownID = copy.id();
        copy.assign(row);
        if (idTaken)
            copy.setValue(target.tableSchema().primaryKey().fieldName(), ownID);
        target.append(copy);
    }
}

void KPFDorvaAfterSyncJobModelToBidPlugin::syncOptionFlags(const WLXPropTable& source, const WLXPropTable& target)
{
    if (!source || !target)
        return;
    // An option is copied only when both tables have the field, so a bid lacking it is not
    // extended.
    for (const char* field : kIntegerFlags) {
        if (source.hasField(field) && target.hasField(field))
            target.setAsInteger(field, source.asInteger(field));
    }
    for (const char* field : kBooleanFlags) {
        if (source.hasField(field) && target.hasField(field))
            target.setAsBoolean(field, source.asBoolean(field));
    }
}

void KPFDorvaOldJobUpdateCustomProjectAttrFilePlugin::doOldJobUpdateCustomProjectAttrFile(WLXModel model,
                                                                                          INormDBInfo* normDB,
                                                                                          QString& path)
{
    // Cleared first, so that each early return below leaves an empty path, meaning no template.
    path.clear();
    if (!model || !normDB)
        return;
    const WLXPropTable option = model.findTable(ptnOption);
    const int estiType = option ? option.asInteger(pfnEstiType) : int(KPFEstiType::BQ);
    // Without an option table the trade is -1, which is not in kTradesWithAttributes, so the path
    // stays empty.
    const int tradeType = option ? option.asInteger("TradeTypeID") : -1;
    // An estimate type that the installation has no templates for has no file.
    if (!isOneOf(tradeType, kTradesWithAttributes) || estiType < 0 || estiType >= int(std::size(c_EstiTemplatePaths)))
        return;
    // The parts are joined as they are, so the location and the template path must each end in
    // their own separator.
    path = normDB->series().location + c_EstiTemplatePaths[estiType] + "工程概况模板\\" + "建筑工程.WLX";
}

void KPFDorvaQueryIgnoreTablesWhenUpdateOldBidPlugin_Before50::doQueryIgnoreTablesWhenUpdateOldBid(
    const WLXModel& /*oldModel*/, QStringList& tables)
{
    // These must stay the tables that doAfterSyncJobModelToBid fills: rows carried over from the
    // old bid would count as existing units there and keep the unit projects' precisions out.
    tables << kQuantityPrecision << kNormItemQuantityPrecision;
}

void KPFDorvaQueryNeedCostRatiosSettingPlugin::doQueryNeedCostRatiosSetting(WLXModel first, WLXModel /*second*/,
                                                                            bool& need, bool& answered)
{
    answered = true;
    need = !first.findTable(ptnBidNode);
}

void KPFDorvaUpdateProcessBeforeOpenNormDBPlugin::doUpdateProcessBeforeOpenNormDB(INormDBInfo* normDB, WLXModel model)
{
    KPFDorvaUtils::repairV4OptionNormDBSelectID(model);
    KPFDorvaUtils::reSetNormDBLocation(normDB);
}
