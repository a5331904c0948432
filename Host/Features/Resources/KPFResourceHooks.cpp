/*
 * Reacts to edits of resources, converts between prices with and without tax, and calls the
 * region's hooks on the way. The plugin's constructor attaches triggers that clear an entered
 * price without tax when the rate or the ratio changes, and one that restores a resource when its
 * provisional link is deleted; startReportingEdits adds the one that reports edits.
 * modifyMarketPreTaxRate writes to the fields that these triggers watch, so its order of writes
 * depends on them.
 */
#include "Host/Features/Resources/KPFResourceHooks.h"

namespace {

/// Lets a price without tax that was entered follow the price with tax again.
class ReleaseTrigger : public WLXAfterUpdateFieldImpl
{
public:
    explicit ReleaseTrigger(const char* preTaxField) : m_preTaxField(preTaxField) {}

    // Null means that no price was entered, so the price without tax is derived from the rate and
    // the ratio again.
    void afterUpdateField(WLXField& field, bool) override { field.record().setIsNull(m_preTaxField); }

private:
    const char* m_preTaxField;
};

/// However its link to a provisional material goes, a resource gets back what the link has kept.
class UnlinkTrigger : public WLXAfterDeleteRecordImpl
{
public:
    void afterDeleteRecord(WLXRecord& link) override
    {
        const WLXRecord resource = link.masterRecord(pfnResID);
        // Nothing is restored when the link's resource cannot be found, or when the deletion
        // happens in doCommandMode.
        if (!resource || link.model().doCommandMode())
            return;
        resource.setAsBoolean(pfnIsProvisional, false);
        resource.setValue(pfnUnit, link.value(ResField::BakUnit));
        resource.setValue(pfnTaxRatio, link.value(pfn_TaxRatio));
        resource.setValue(pfn_MarketRate, link.value(pfn_MarketRate));
    }
};

/// The tables that link a resource to a row of a material list, with the field of the link that names the row.
struct ListLink
{
    const char* links;
    const char* rowField;
};

constexpr ListLink kListLinks[] = {
    {ptnRelatedResDetail, pfnProvisionalResourceID},
    {ptnRelatedOSMResDetail, pfnOSMResID},
    {ptnEvaluationDetailResource, pfnMaterialForEvaluationID},
};

/// The rows of the material lists that hold the resource.
WLXRecordList relatedRows(const WLXRecord& resource)
{
    WLXRecordList rows;
    for (const ListLink& list : kListLinks) {
        const WLXTable links = resource.model().findTable(list.links);
        // A model need not have every one of these tables; one that is missing adds no rows.
        if (!links)
            continue;
        for (const WLXRecord& link : links.locateAll(pfnResID, resource.id())) {
            if (const WLXRecord row = link.masterRecord(list.rowField); row && row.recNo() >= 0)
                rows.add(row);
        }
    }
    return rows;
}

class ReportTrigger : public WLXAfterUpdateFieldImpl
{
public:
    explicit ReportTrigger(IKPFResourceServicePlugin& plugin) : m_plugin(plugin) {}

    void afterUpdateField(WLXField& field, bool) override
    {
        bool handled = false;
        // A change of unit goes to its own hook and stops here; the price hooks below do not hear
        // of it.
        if (field.isSelfName(pfnUnit)) {
            m_plugin.call(&IKPFAfterChangeResourceUnitPlugin::doAfterChangeResourceUnit, field.record());
            return;
        }
        m_plugin.call(&IKPFJobResMarketRateOrTaxRatioAfterUpdatePlugin::doJobResMarketRateOrTaxRatioAfterUpdate, field,
                      handled);
        // The hook above runs in doCommandMode too, but the related rows are reported only outside
        // it. The hook's answer in handled does not hold them back.
        if (field.record().model().doCommandMode())
            return;
        for (const WLXRecord& row : relatedRows(field.record()))
            m_plugin.call(&IKPFAfterRelationResFieldUpdatePlugin::doAfterRelationResFieldUpdate, field, row);
    }

private:
    IKPFResourceServicePlugin& m_plugin;
};

} // namespace

IKPFResourceServicePlugin::IKPFResourceServicePlugin(IKPFJobService& job) : m_triggers(job.model())
{
    auto& market = m_triggers.make<ReleaseTrigger>(pfn_MarketPreTaxRate);
    auto& budget = m_triggers.make<ReleaseTrigger>(pfn_BudgetPreTaxRate);
    m_triggers.afterUpdate(ptnResource, pfn_MarketRate, market, sAfterRateUpdateTrigger);
    m_triggers.afterUpdate(ptnResource, pfn_BudgetRate, budget, sAfterRateUpdateTrigger);
    m_triggers.afterUpdate(ptnResource, pfnTaxRatio, market, sAfterRateUpdateTrigger);
    m_triggers.afterUpdate(ptnResource, pfnTaxRatio, budget, sAfterRatioUpdateTrigger);
    m_triggers.afterDelete(ptnRelatedResDetail, m_triggers.make<UnlinkTrigger>());
}

void IKPFResourceServicePlugin::startReportingEdits()
{
    // Each call attaches a further ReportTrigger, so a second call would report the same edit
    // twice.
    auto& report = m_triggers.make<ReportTrigger>(*this);
    for (const char* field : {pfnUnit, pfnTaxRatio, pfn_MarketRate, pfn_MarketPreTaxRate})
        m_triggers.afterUpdate(ptnResource, field, report);
}

void KPFResourceUtils::modifyMarketPreTaxRate(const WLXRecord& resource, double price, bool isBidResource,
                                              IKPFService* service)
{
    // Outside VAT the price passed in is the one with tax, and it is stored without rounding or
    // asking the region.
    if (!service->isVat()) {
        resource.setAsFloat(pfn_MarketRate, price);
        return;
    }
    WLXUpdateGuard update(resource.model());
    bool handled = false;
    // A bid's resource is not offered to the region and takes the calculation below.
    if (!isBidResource)
        service->plugin<IKPFResourceServicePlugin>().call(&IKPFSetMarketPreTaxRatePlugin::doSetMarketPreTaxRate,
                                                          resource, price, handled);
    if (!handled) {
        const int digits = KPFSharePrecisionUtils::getPrecision(service->model(), pfnResRate);
        // The rate is written first because that sets off ReleaseTrigger, which clears the price
        // without tax; in the other order the price just entered would be lost. With two digits,
        // 100 at a ratio of 0.885 gives 112.99 with tax, and 100 is kept as entered.
        resource.setAsFloat(pfn_MarketRate, fRound(price / effectiveTaxRatio(resource), digits));
        resource.setAsFloat(pfn_MarketPreTaxRate, price);
    }
    update.commit();
}

QString mainMaterialFilter(IKPFJobService* job)
{
    // Without a job this text is returned as it stands.
    QString filter = "(CostTypeID in [2, 5]) and (Quantity <> 0) ";
    if (job)
        job->plugin<IKPFResourceServicePlugin>().call(&IKPFDoCustomMainMaterialFilter::doCustomMainMaterialFilter,
                                                      filter);
    return filter;
}
