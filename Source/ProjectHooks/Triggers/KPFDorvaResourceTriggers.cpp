// Resources follow the provisional and evaluation materials that they are linked to.

#include "Host/Features/Resources/KPFProvisionalUtils.h"
#include "Source/ProjectHooks/Triggers/KPFDorvaTriggers.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

#include <QScopedValueRollback>

using namespace PriceRules;

namespace {

using Utils = KPFDorvaUtils;

/// The price of a labour day to which the older series adjust.
constexpr double kAdjustedLaborRate = 68;
/// Marks the resource whose price its evaluation group is taking.
constexpr int kGroupSourceTag = 1000;

// Gate for the hooks that copy values between linked records. The insert hook tests only for
// replay and the delete hook only for an import, so a change here does not reach those two.
bool standsBack(const IKPFJobService* job)
{
    return job->model().doCommandMode() || isBeingImported(job);
}

// Looks the links up by the material's id. One material can stand behind several resources, so
// callers have to handle a list, an empty one included.
WLXRecordList linksOf(const WLXRecord& provisionalMaterial)
{
    return provisionalMaterial.model()
        .findTable(ptnRelatedResDetail)
        .locateAll(pfnProvisionalResourceID, provisionalMaterial.id());
}

class KPFDorvaAfterResourceInsertEvent : public KPFDorvaJobHook<WLXAfterInsertRecordImpl>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void afterInsertRecord(WLXRecord& resource) override
    {
        // Four conditions must hold together: no replay, an older series, the unit CGRDesc, and
        // labour or machine as cost type. A material resource, or a labour resource in another
        // unit, keeps the rate it came with.
        if (!resource.model().doCommandMode() && isOldSeries(m_job) && resource.asString(pfnUnit) == CGRDesc &&
            isOneOf(resource.as<CostType>(pfnCostTypeID), {CostType::Labor, CostType::Machine}))
            resource.setAsFloat("AdjustLaborRate", kAdjustedLaborRate);
    }
};

class KPFDorvaAfterProvisionalResFieldUpdate : public KPFDorvaJobHook<WLXAfterUpdateFieldImpl>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void afterUpdateField(WLXField& field, bool) override
    {
        if (standsBack(m_job))
            return;
        // Runs after the write, so the material already holds the new text and it can be copied
        // straight to the resources.
        const WLXRecordList links = linksOf(field.record());
        // Counting down keeps the indexes still to be visited valid even if a write shortens the
        // list.
        for (int i = links.count() - 1; i >= 0; --i) {
            // The field is taken by name from the record that changed, so the hook copies
            // whichever column it is registered for, provided both tables have it. A link without
            // a resource is passed over.
            if (const WLXRecord resource = links[i].masterRecord(pfnResID))
                resource.setAsString(field.fieldName(), field.asString());
        }
    }
};

/// A repriced provisional resource keeps its own tax ratio only while the project holds such price differences.
class KPFDorvaAfterIsProvisionalResHoldBalanceUpdate : public KPFDorvaJobHook<WLXAfterUpdateFieldImpl>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void afterUpdateField(WLXField& field, bool) override
    {
        const WLXRecord changed = field.record();
        // A record tagged kRatioChangeTag, or a project in the AdjustTaxRatio operation, is having
        // its ratio set on purpose. Going on here would overwrite that ratio with 1 or with the
        // link's value.
        if (standsBack(m_job) || m_job->operationState() == OperationState::AdjustTaxRatio ||
            changed.tag() == kRatioChangeTag || !Utils::is2006SeriesID(changed.model()))
            return;
        const bool hold = m_job->option().asBoolean(pfnIsProvisionalResHoldBalance);
        // The hook is registered on two tables. A change of the option concerns every provisional
        // resource, while a change of price concerns just the resource that was repriced.
        if (changed.isSelfName(ptnOption)) {
            for (const WLXRecord& resource : changed.model().table(ptnResource).createRecordList(pfnIsProvisional))
                updateTaxRatio(hold, resource);
        } else if (changed.asBoolean(pfnIsProvisional)) {
            updateTaxRatio(hold, changed);
        }
    }

private:
    // With the option on, a resource whose link holds 0.97 gets 0.97; with it off, the same
    // resource gets 1. A resource that is not repriced keeps its ratio, and so does one without a
    // link while the option is on.
    static void updateTaxRatio(bool hold, const WLXRecord& resource)
    {
        const WLXTable links = resource.model().findTable(ptnRelatedResDetail);
        if (!isRepriced(resource) || !links)
            return;
        if (!hold)
            resource.setAsFloat(pfnTaxRatio, 1);
        else if (const WLXRecord link = linkOf(resource, links))
            resource.setAsFloat(pfnTaxRatio, link.asFloat(pfn_TaxRatio));
    }
};

/// A resource that loses its link gets back the name and price that the link has kept.
class KPFDorvaAfterRelatedResDetailResourceDeleteEvent : public KPFDorvaJobHook<WLXAfterDeleteRecordImpl>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void afterDeleteRecord(WLXRecord& link) override
    {
        // The link is already deleted, but its record is still passed in, and it holds the backup
        // values that are read below.
        const WLXRecord resource = link.masterRecord(pfnResID);
        if (standsBack(m_job) || !m_job->option() || !resource)
            return;
        resource.setValue(pfnDescription, link.value(pfnBakDescription));
        resource.setValue(pfnSpec, link.value(pfnBakSpec));
        // Outside this tax method only the price with tax has a backup to restore, so the work
        // ends here.
        if (!Utils::isAVTTaxMethod(m_job)) {
            resource.setValue(pfn_MarketRate, link.value(pfn_MarketRate));
            return;
        }
        // Here the price without tax goes into pfn_MarketRate as well. This covers resources that
        // have a value in pfnUnPriceableRes or lack one of the two database ids; the others keep
        // their pfn_MarketRate at this step.
        if (!valueOrNull(resource, pfnUnPriceableRes).isNull() || resource.isNull(pfnDBID) ||
            resource.isNull(pfnDBItemID))
            resource.setValue(pfn_MarketRate, link.value(pfn_MarketPreTaxRate));
        // Last, since writing the price with tax releases it.
        if (resource.hasField(pfn_MarketPreTaxRate))
            resource.setValue(pfn_MarketPreTaxRate, link.value(pfn_MarketPreTaxRate));
    }
};

/// The resources of one evaluation material share a price without tax, each in its own unit.
class KPFDorvaAfterResFieldUpdateEvent : public WLXAfterUpdateFieldImpl
{
public:
    // Writing a member's price changes the same field that this hook watches. The flag and the tag
    // keep such a write from starting another round through the group.
    void afterUpdateField(WLXField& field, bool) override
    {
        const WLXRecord changed = field.record();
        if (!m_isSyncing && changed.tag() != kGroupSourceTag && !changed.model().doCommandMode() &&
            Utils::is06SeriesBQEstiAVTTaxMethod(changed.model()))
            syncEvaluationMaterialResources(changed);
    }

private:
    void syncEvaluationMaterialResources(const WLXRecord& changed)
    {
        // A resource that is not linked to an evaluation material has no group to share its price
        // with.
        const WLXRecord ownLink = linkOf(changed, ptnEvaluationDetailResource);
        if (!ownLink)
            return;
        const WLXTagGuard tag(changed, kGroupSourceTag);
        // The rollback restores the flag on leaving the function, also after an exception, so that
        // later edits are synchronised again.
        const QScopedValueRollback<bool> syncing(m_isSyncing, true);
        // A link table without the factor column counts as factor 1, which passes the price on
        // unchanged.
        const auto unitFactor = [](const WLXRecord& link) {
            return link.hasField(pfnUnitFactor) ? link.asFloat(pfnUnitFactor) : 1;
        };
        for (const WLXRecord& link :
             ownLink.table().locateAll(pfnMaterialForEvaluationID, ownLink.value(pfnMaterialForEvaluationID))) {
            const WLXRecord member = link.masterRecord(pfnResID);
            if (!member || member == changed)
                continue;
            // A factor of zero cannot be divided by, and a locked price must stay as it is. Either
            // case skips the price alone; the price source below is still copied.
            if (!sameValue(unitFactor(link), 0) && !member.asBoolean(pfnMarketRateLocked)) {
                // Price times unit factor stays equal across the group. A source at 30 with factor
                // 2 gives a member with factor 3 the price 30 * 2 / 3 = 20, and both products are
                // 60.
                const double price = changed.asFloat(pfn_MarketPreTaxRate) * unitFactor(ownLink) / unitFactor(link);
                if (!sameValue(price, member.asFloat(pfn_MarketPreTaxRate)))
                    member.setAsFloat(pfn_MarketPreTaxRate, price);
            }
            // A calculated price source gets its value from elsewhere, so it is not written.
            if (member.field(pfnPriceSource).fieldKind() != WLXFieldKind::Calculated)
                member.setAsString(pfnPriceSource, changed.asString(pfnPriceSource));
        }
    }

    bool m_isSyncing = false;
};

class KPFDorvaProvisionalMaterialBeforeDeleteRecordTrigger : public KPFDorvaJobHook<WLXBeforeDeleteRecordImpl>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // Has to run before the deletion, while the material's id still leads to its links.
    void beforeDeleteRecord(WLXRecord& material, bool*) override
    {
        if (!material || isBeingImported(m_job))
            return;
        for (const WLXRecord& link : linksOf(material)) {
            if (const WLXRecord resource = link.masterRecord(pfnResID))
                KPFShareProvisionalUtils::disConnectProvisionalRelated(resource, material);
        }
    }
};

} // namespace

void detachHostRateTriggers(const IKPFService* project)
{
    if (!Utils::is06SeriesBQEstiAVTTaxMethod(project))
        return;
    // The tax ratio carries a second host trigger under another name, which the call after this
    // loop removes.
    for (const char* field : {pfn_MarketRate, pfn_BudgetRate, pfnTaxRatio})
        KPFShareTriggerUtils::detachAfterFieldUpdate(project->model(), ptnResource, field, sAfterRateUpdateTrigger);
    KPFShareTriggerUtils::detachAfterFieldUpdate(project->model(), ptnResource, pfnTaxRatio, sAfterRatioUpdateTrigger);
}

void attachResourceTriggers(WLXTriggerSet& triggers, IKPFJobService* job)
{
    if (Utils::is06SeriesBQEstiAVTTaxMethod(job))
        triggers.beforeDelete(ptnProvisionalResource,
                              triggers.make<KPFDorvaProvisionalMaterialBeforeDeleteRecordTrigger>(job));
    if (Utils::isBQEsti(job->model())) {
        triggers.afterUpdate(ptnProvisionalResource, pfnDescription,
                             triggers.make<KPFDorvaAfterProvisionalResFieldUpdate>(job));
        // One instance serves both the option and the resource price, which is why
        // afterUpdateField checks which table the record comes from.
        auto& holdBalance = triggers.make<KPFDorvaAfterIsProvisionalResHoldBalanceUpdate>(job);
        triggers.afterUpdate(ptnOption, pfnIsProvisionalResHoldBalance, holdBalance);
        triggers.afterUpdate(ptnResource, pfn_MarketPreTaxRate, holdBalance);
        triggers.afterDelete(ptnRelatedResDetail, triggers.make<KPFDorvaAfterRelatedResDetailResourceDeleteEvent>(job));
        // The second trigger on this field. It needs no job because it reads the tax method from
        // the changed record's model at each change.
        triggers.afterUpdate(ptnResource, pfn_MarketPreTaxRate, triggers.make<KPFDorvaAfterResFieldUpdateEvent>());
    }
    // Attached for every kind of project, since the hook tests the series itself.
    triggers.afterInsert(ptnResource, triggers.make<KPFDorvaAfterResourceInsertEvent>(job));
}
