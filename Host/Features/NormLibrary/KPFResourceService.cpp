#include "Host/Features/NormLibrary/KPFResourceService.h"

WLXRecord IKPFResourceService::resourceByCode(const INormDB* normDB, const QString& code)
{
    if (const WLXRecord existing = m_job.model().table(ptnResource).locate(pfnCode, code))
        return existing;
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
    resources.append(resource);

    for (const WLXRecord& component : source.asTable(pfnResourceDetail).records()) {
        const WLXRecord ingredient = requireResource(normDB, component.asString(pfnCode));
        model.table(ptnMixResLMMDetail)
            .appendNew(
                {{pfnMasterResID, resource.id()}, {pfnResID, ingredient.id()}, {pfnUsage, component.value(pfnUsage)}});
    }
    update.commit();
    return resource;
}
