/*
 * Sorts the installed databases by series for one project, and turns a norm item into a line for a
 * single resource. An entry of a database is first brought into the project by its code, and the
 * item is then filled from the project's own record.
 */
#include "Host/Features/NormLibrary/KPFNormLibrary.h"

#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"

KPFNormLibrary::Databases KPFNormLibrary::relatedTo(const INormDB& normDB) const
{
    return others(normDB, true);
}

KPFNormLibrary::Databases KPFNormLibrary::otherSeries(const INormDB& normDB) const
{
    return others(normDB, false);
}

KPFNormLibrary::Databases KPFNormLibrary::others(const INormDB& normDB, bool ofSameSeries) const
{
    Databases found;
    for (const INormDB& other : m_job.context().normDBList().normDBs()) {
        // The second comparison sets two truth values side by side: a database of another series
        // gives false, which matches only when ofSameSeries is false. normDB itself is left out
        // either way.
        if (&other != &normDB && (&other.series() == &normDB.series()) == ofSameSeries)
            found.push_back(&other);
    }
    return found;
}

void KPFNormLibrary::fillFromResource(const WLXRecord& normItem, const INormDB& normDB, const WLXRecord& entry)
{
    fillFromResource(normItem, m_job.service<IKPFResourceService>().requireResource(normDB, entry.asString(pfnCode)));
}

void KPFNormLibrary::fillFromResource(const WLXRecord& normItem, const WLXRecord& resource)
{
    for (const char* field : {pfnCode, pfnDescription, pfnUnit, pfnDBID})
        normItem.setValue(field, resource.value(field));
    // KPFUnitPriceAnalysis recognises such a line by this type. The detail added below takes one
    // unit of the resource.
    normItem.setValue(pfnNormItemType, kResourceNormItem);
    normItem.setAsInteger(pfnResID, resource.id());
    m_job.service<IKPFNormItemService>().addResource(normItem, resource, 1);
}

void KPFNormLibrary::applyAddiCostTemplate(const WLXModel& addiCosts)
{
    for (const char* table : {ptnAddiCostDict, ptnAddiCostRuleDict})
        m_job.model().table(table).appendFrom(addiCosts.findTable(table).records());
}
