// The job project's hooks on resources: the adjust-cost factor, pasted resources and range fills.

#include "Source/ProjectHooks/Job/KPFDorvaJobHooks.h"

namespace {

using Utils = KPFDorvaUtils;

/// Whether a field holds no value of its own; a missing field counts as one.
bool dataIsNull(const WLXRecord& record, const QString& fieldName)
{
    const WLXField field = record.findField(fieldName);
    return !field || field.dataIsNull();
}

/// Puts the model's mode back on every way out.
class [[nodiscard]] ModeScope
{
public:
    ModeScope(const WLXModel& model, WLXModelMode mode) : m_model(model), m_saved(model.mode()) { model.setMode(mode); }
    ~ModeScope() { m_model.setMode(m_saved); }
    Q_DISABLE_COPY_MOVE(ModeScope)

private:
    WLXModel m_model;
    WLXModelMode m_saved;
};

} // namespace

void KPFDorvaJobDealAdjustCostFactorPlugin::doDealAdjustCostFactor(const WLXRecord& resource, double, bool& handled)
{
    if (!Utils::is06SeriesBQEstiAVTTaxMethod(m_job) || !resource)
        return;
    handled = true;
    if (sameValue(resource.asFloat(pfnOriginalMarketRate), 0)) {
        resource.setAsFloat(pfnFactor, 0);
    } else {
        // The first adjustment remembers the prices that it starts from.
        if (dataIsNull(resource, pfnOriginalMarketRate))
            resource.setAsFloat(pfnOriginalMarketRate, resource.asFloat(pfnOriginalMarketRate));
        if (resource.hasField(pfnOriginalTaxMarketRate) && dataIsNull(resource, pfnOriginalTaxMarketRate))
            resource.setAsFloat(pfnOriginalTaxMarketRate, resource.asFloat(pfnOriginalTaxMarketRate));
        const double factor = resource.asFloat(pfnMarketPreTaxRate) / resource.asFloat(pfnOriginalMarketRate);
        if (factor != 0) {
            const bool unchanged = (sameValue(factor, 1) && resource.isNull(pfnFactor)) ||
                                   (!resource.isNull(pfnFactor) && sameValue(factor, resource.asFloat(pfnFactor)));
            if (unchanged)
                return;
        }
        resource.setAsFloat(pfnFactor, factor);
    }
    if (resource.hasField(pfn_Factor))
        resource.setValue(pfn_Factor, resource.value(pfnFactor));
}

void KPFDorvaCustomModelBeforeClipBrdImportResourcePlugin::doBeforeClipBrdImportResource(const WLXModel& clipboard)
{
    if (!clipboard || clipboard.mode() != WLXModelMode::BulkWrite)
        return;
    // Owner-supplied links do not travel: the contractor supplies what is pasted.
    for (const char* name : {ptnRelatedOSMResDetail, ptnOSMRes}) {
        if (const WLXTable table = clipboard.findTable(name))
            table.clear();
    }
    if (const WLXTable resources = clipboard.findTable(ptnResource); resources && resources.hasField(pfnSupplyTypeID))
        clipboard.executeSQL(wlxFilter("update Resource set SupplyTypeID = %1", SupplyType::Contractor));
}

KPFDorvaCustomModelAfterClipBrdImportResourcePlugin::KPFDorvaCustomModelAfterClipBrdImportResourcePlugin(
    IKPFJobService* job)
    : KPFDorvaJobHook(job), m_option(job->model().findTable(ptnOption))
{
}

void KPFDorvaCustomModelAfterClipBrdImportResourcePlugin::doAfterClipBrdImportResource(const WLXModel& copied,
                                                                                       const WLXModel& resources)
{
    if (!Utils::is2018SeriesID(m_job) || !copied || !resources)
        return;
    const WLXPropTable from = copied.findTable(ptnOption);
    const WLXPropTable into = resources.findTable(ptnOption);
    if (!from || !into)
        return;
    // The imported model takes the copied data's tax method, whatever the job's.
    into.setValue(pfnTaxMethod, from.value(pfnTaxMethod));
    if (sameValue(from.asInteger(pfnTaxMethod), m_option.asInteger(pfnTaxMethod)))
        return;
    const WLXTable table = resources.findTable(ptnResource);
    if (!table)
        return;
    const ModeScope bulk(resources, WLXModelMode::BulkWrite);
    const bool withoutTax = m_job->taxMethod() != TaxMethod::SimpleVat;
    const QString priceField = withoutTax ? kBackupBudgetPreTaxRate : kBackupBudgetRate;
    bool complete = true;
    for (const WLXRecord& resource : table.records()) {
        if (dataIsNull(resource, kBackupBudgetRate) || dataIsNull(resource, kBackupBudgetPreTaxRate)) {
            const INormDBInfo* normDB = m_job->context().normDBList().findNormDB(resource.asInteger(pfnDBID));
            if (!normDB)
                continue;
            Utils::fillingDiffTaxField(normDB->model(), resource, complete);
        }
        // A price that the library could not give is left as it was, and the user is told to look at it.
        if (!resource.hasField(priceField) || resource.isNull(priceField)) {
            complete = false;
            continue;
        }
        // Across tax methods a market price means something else: it starts again from the budget price.
        const WLXValue price = resource.value(priceField);
        resource.setValue(pfn_BudgetRate, price);
        resource.setValue(pfn_MarketRate, price);
        resource.setIsNull(pfn__BudgetRate);
        resource.setIsNull(pfnIsForceModifyBudgetRate);
    }
    if (!complete)
        TXRBMessageBox::tip("计税模式不同，价格需要自行确认！");
    const WLXTable components = resources.findTable(ptnMixResLMMDetail);
    if (!components)
        return;
    const QString usageField = withoutTax ? QString(pfnPreTaxUsage) : QString(kTaxUsage);
    for (const WLXRecord& component : components.records()) {
        if (component.hasField(usageField) && !component.isNull(usageField))
            component.setValue(pfnUsage, component.value(usageField));
    }
}

KPFDorvaFieldRangeFillPlugin::KPFDorvaFieldRangeFillPlugin(IKPFJobService* job)
    : KPFDorvaJobHook(job), m_evaluationDetails(job->model().findTable(ptnEvaluationDetailResource))
{
}

bool KPFDorvaFieldRangeFillPlugin::isEvaluated(const WLXRecord& resource) const
{
    return m_evaluationDetails && m_evaluationDetails.locate(pfnResID, resource.id());
}

/// A resource is never owner-supplied and provisional, or owner-supplied and an evaluation material, at once.
void KPFDorvaFieldRangeFillPlugin::doFieldRangeFill(const WLXRecord& source, const WLXRecord& target,
                                                    const QString& fieldName, bool& allowed)
{
    if (!source || !target) {
        allowed = true;
        return;
    }
    const bool isSupplyType = sameText(fieldName, pfnSupplyTypeID);
    if (isSupplyType && !Utils::isCanModifySupplyTypeID(target)) {
        allowed = false;
        return;
    }
    bool conflict = isSupplyType && source.as<SupplyType>(pfnSupplyTypeID) == SupplyType::Owner &&
                    (target.asBoolean(pfnIsProvisional) || isEvaluated(target));
    if (!conflict)
        conflict = sameText(fieldName, pfnIsProvisional) && source.asBoolean(pfnIsProvisional) &&
                   (target.as<SupplyType>(pfnSupplyTypeID) == SupplyType::Owner || isEvaluated(target));
    allowed = !conflict;
}
