/*
 * Brings resources into a project, from a norm database or from another project, and settles the
 * price marks when the user types a price. A lookup by code prefers what the project has; on a
 * miss, embed copies the database's resource and asks for each component of a mix by the same
 * lookup, so a mix within a mix comes in too. importResources works in two passes, resources first
 * and mix components second, joined by a map from the other project's ids to this one's.
 */
#include "Host/Features/NormLibrary/KPFResourceService.h"

#include "Host/Engine/WLXPersistent.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Features/NormLibrary/KPFNormHooks.h"
#include "Host/Features/Resources/KPFMarketPriceService.h"
#include "Host/Features/Resources/KPFResourceHooks.h"

#include <QSet>

namespace {

/// A record of another model, under an id of this table; not yet appended.
WLXRecord copyInto(const WLXTable& table, const WLXRecord& source)
{
    const WLXRecord copy = table.newRecord();
    // assign also copies the source's key, which belongs to another model, so the id given by this
    // table is kept and written back.
    const int id = copy.id();
    copy.assign(source);
    copy.setAsInteger(table.tableSchema().primaryKey().fieldName(), id);
    return copy;
}

} // namespace

WLXRecord IKPFResourceService::resourceByCode(const INormDB* normDB, const QString& code)
{
    if (const WLXRecord existing = m_job.model().table(ptnResource).locate(pfnCode, code))
        return existing;
    // Without a database only the project is searched, and a miss gives an empty record.
    const WLXRecord source = normDB ? normDB->findResource(code) : WLXRecord();
    return source ? embed(*normDB, source) : WLXRecord();
}

WLXRecord IKPFResourceService::requireResource(const INormDB& normDB, const QString& code)
{
    if (const WLXRecord resource = resourceByCode(&normDB, code))
        return resource;
    throw KPFException(QString("定额库“%1”中找不到人材机“%2”。").arg(normDB.name(), code));
}

WLXRecord IKPFResourceService::embed(const INormDB& normDB, const WLXRecord& source)
{
    const WLXModel model = m_job.model();
    WLXUpdateGuard update(model);

    const WLXTable resources = model.table(ptnResource);
    const WLXRecord resource = resources.newRecord();
    KPFShareWLXUtils::assignRecordOnlyValue(source, resource);
    resource.setAsInteger(pfnDBID, normDB.id());
    resource.setAsInteger(pfnDBItemID, source.id());
    resource.setValue(pfn_BudgetRate, source.value(pfnBudgetRate));
    resource.setValue(pfn_MarketRate, source.value(pfnBudgetRate));
    m_job.plugin<IKPFResourceServicePlugin>().call(
        &IKPFAfterNewNormItemQueryResourcePlugin::doAfterNewNormItemQueryResource, resource, source, false);
    m_job.plugin<IKPFJobMarketPriceServicePlugin>().call(&IKPFAfterResJGBEmbedPlugin::doAfterResJGBEmbed, resource);
    resources.append(resource);
    // Under value-added tax the region decides whether the new resource's price without tax follows its ratio.
    WLXRecord added = resource;
    // The hook takes a changeable reference, so it gets a handle of its own, and the one returned
    // below cannot be pointed elsewhere.
    m_job.plugin<IKPFNormServicePlugin>().call(&IKPFDealDefVATResFactorPlugin::doDealDefVATResFactor, added);

    for (const WLXRecord& component : source.asTable(pfnResourceDetail).records()) {
        // An ingredient that the project already has is reused. The link below takes ids of this
        // project, not those of the database.
        const WLXRecord ingredient = requireResource(normDB, component.asString(pfnCode));
        model.table(ptnMixResLMMDetail)
            .appendNew(
                {{pfnMasterResID, resource.id()}, {pfnResID, ingredient.id()}, {pfnUsage, component.value(pfnUsage)}});
    }
    update.commit();
    return resource;
}

void IKPFResourceService::importResources(const WLXModel& other)
{
    const KPFOperationScope importing(m_job, OperationState::ImportResources);
    // The hooks below are handed the source and may alter it, so they get a clone.
    const WLXModel source = WLXModelPersistent::clone(other);
    auto& plugin = m_job.plugin<IKPFResourceServicePlugin>();
    plugin.call(&IKPFBeforeImportResourceTablePlugin::doBeforeImportResourceTable, source, m_job.model());
    QStringList leftOut;
    plugin.call(&IKPFDeleteFieldsPlugin::doDeleteFields, leftOut,
                WLXPropTable(source.findTable(ptnOption)).as<TaxMethod>(pfnTaxMethod), source);
    if (leftOut.contains(pfn_MarketRate))
        leftOut << pfn_MarketPreTaxRate;

    WLXUpdateGuard update(m_job.model());
    const WLXTable resources = m_job.model().table(ptnResource);
    QHash<int, int> ownIDs;
    QSet<int> added;
    for (const WLXRecord& incoming : source.table(ptnResource).records()) {
        // A code met twice in the source finds the row appended the first time, and both incoming
        // ids then map to that row.
        WLXRecord resource = resources.locate(pfnCode, incoming.value(pfnCode));
        if (!resource) {
            resource = copyInto(resources, incoming);
            for (const QString& field : qAsConst(leftOut))
                resource.setIsNull(field);
            resources.append(resource);
            added << incoming.id();
        }
        // Known resources are mapped too, because a new mix may contain them: if incoming 7 has
        // the code of the project's 31, a component's link to 7 becomes 31.
        ownIDs[incoming.id()] = resource.id();
    }

    const WLXTable components = m_job.model().table(ptnMixResLMMDetail);
    for (const WLXRecord& incoming : source.findTable(ptnMixResLMMDetail).records()) {
        // A mix that the project already had keeps its own components.
        if (!added.contains(incoming.asInteger(pfnMasterResID)))
            continue;
        const WLXRecord component = copyInto(components, incoming);
        // The map is complete by now, so a component may point to a resource that came later than
        // its mix. An id missing from the map gives 0.
        for (const char* link : {pfnMasterResID, pfnResID})
            component.setAsInteger(link, ownIDs.value(incoming.asInteger(link)));
        components.append(component);
    }
    update.commit();
}

void IKPFResourceService::notifyPriceChanged(const WLXRecord& resource, bool isBackAtBudgetPrice)
{
    // A price typed over an adjusted one ends the adjustment, unless the region keeps it and states the typed price as
    // a factor of the price from before.
    bool kept = false;
    if (!resource.isNull(pfnOriginalMarketRate))
        m_job.plugin<IKPFJobProjectServicePlugin>().call(&IKPFDealAdjustCostFactorPlugin::doDealAdjustCostFactor,
                                                         resource, 0.0, kept);
    // Without an original market price on record the hook is not asked, kept stays false, and this
    // runs all the same.
    if (!kept)
        KPFResourceUtils::forgetAdjustment(resource);
    KPFResourceUtils::setPriceSource(resource, isBackAtBudgetPrice ? "" : c_sOwnEnquiry);
}
