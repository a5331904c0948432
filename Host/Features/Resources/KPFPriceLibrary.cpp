/*
 * Looks up published prices by period and gives them to a resource of a unit project, to a row of
 * the bid's resource summary or to a newly added resource. The library object only reads its
 * tables; the two services write. Both ways of applying a price share one template, which checks
 * the resource, lets the region alter the values and stores them inside the caller's update. What
 * follows differs: the unit project calls a further hook, while the bid passes the price on to its
 * unit projects.
 */
#include "Host/Features/Resources/KPFPriceLibrary.h"

#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Features/Resources/KPFBidResourceService.h"
#include "Host/Features/Resources/KPFResourceHooks.h"

namespace {

constexpr char ptnPricePeriod[] = "PricePeriod";
constexpr char ptnPriceRecord[] = "PriceRecord";
constexpr char pfnPeriodID[] = "PeriodID";
constexpr char pfnShowRate[] = "ShowRate";

double priceWithTax(const WLXRecord& record)
{
    return record.asFloat(pfnMarketRate);
}

double priceWithoutTax(const WLXRecord& record)
{
    return record.asFloat(pfnMarketPreTaxRate);
}

/// A price picked by hand from a publication is the user's own choice: the next adjustment by factor starts from it.
void markTaken(const WLXRecord& resource, const QString& period)
{
    KPFResourceUtils::setPriceSource(resource, period);
    KPFResourceUtils::forgetAdjustment(resource);
}

} // namespace

KPFPriceLibrary::KPFPriceLibrary(const QString& installationPath)
{
    const QString path = installationPath + "PriceLibrary/PriceLibrary.WLX";
    // An installation without the library is no error: the tables stay null, and the periods and
    // records come back empty.
    if (!fileExists(path))
        return;
    const WLXModel model = KPFShareWLXUtils::loadWLXModel(path);
    m_periods = model.findTable(ptnPricePeriod);
    m_records = model.findTable(ptnPriceRecord);
}

QStringList KPFPriceLibrary::periods() const
{
    QStringList names;
    if (m_periods) {
        for (const WLXRecord& period : m_periods.records())
            names << period.asString(pfnName);
    }
    return names;
}

WLXRecordList KPFPriceLibrary::records(const QString& period, const QString& text) const
{
    WLXRecordList found;
    // An unknown period, like a missing library, ends in an empty list.
    const WLXRecord chosen = m_periods ? m_periods.locate(pfnName, period) : WLXRecord();
    if (!chosen)
        return found;
    const QString wanted = text.trimmed();
    for (const WLXRecord& record : m_records.locateAll(pfnPeriodID, chosen.value(pfnPeriodID))) {
        // Blank text gives all records of the period. Otherwise a part of the code, description or
        // specification is enough, in either case of letters.
        const bool matches = wanted.isEmpty() || record.asString(pfnCode).contains(wanted, Qt::CaseInsensitive) ||
                             record.asString(pfnDescription).contains(wanted, Qt::CaseInsensitive) ||
                             record.asString(pfnSpec).contains(wanted, Qt::CaseInsensitive);
        if (matches)
            found.add(record);
    }
    return found;
}

namespace {

/// Gives a resource of a unit project or of the bid's summary the record's prices and ratio, with the region
/// settling them first by the project's own hooks. Inside the caller's update.
template<class Hooks>
void takePublishedPrice(IKPFService& project, Hooks& hooks, const WLXRecord& resource, const WLXRecord& record,
                        const QString& period)
{
    // All refusals come before the first write, so a resource that cannot take a price is left as
    // it was.
    if (!resource || !record)
        throw KPFException("请先选中人材机和要取的价格。");
    const QString name = resource.asString(pfnDescription);
    if (resource.asBoolean(pfnMarketRateLocked))
        throw KPFException(QString("“%1”的市场价已锁定，不能取价。").arg(name));
    if (resource.asBoolean(pfnRateBySum))
        throw KPFException(QString("“%1”的价格由其组成材料汇总而来，不能取价。").arg(name));

    QJsonObject values{{jsk_PriceTaxRate, priceWithTax(record)},
                       {jsk_PricePreTaxRate, priceWithoutTax(record)},
                       {jsk_TaxRatio, record.asFloat(pfnTaxRatio)}};
    // The hook may change the values or take some out, so everything below reads them from the
    // object and not from the record. A ratio taken out leaves the resource's own ratio in place;
    // a price without tax taken out is cleared on the resource.
    hooks.call(&IKPFBeforeSetMarketRatePlugin::doBeforeSetMarketRate, resource, values);
    // Labour and sums of money carry no input tax, whatever the publication says.
    if (values.contains(jsk_TaxRatio) && !KPFResourceUtils::isTaxRatioReadOnly(resource))
        resource.setAsFloat(pfnTaxRatio, values.value(jsk_TaxRatio).toDouble());
    resource.setAsFloat(pfn_MarketRate, values.value(jsk_PriceTaxRate).toDouble());
    // Under value-added tax the price without tax is the one costs are built on, so it is taken as published;
    // otherwise it follows from the price with tax.
    if (project.isVat() && values.contains(jsk_PricePreTaxRate))
        resource.setAsFloat(pfn_MarketPreTaxRate, values.value(jsk_PricePreTaxRate).toDouble());
    else
        resource.setIsNull(pfn_MarketPreTaxRate);
    markTaken(resource, period);
}

} // namespace

void IKPFPriceLibraryService::applyPrice(const WLXRecord& resource, const WLXRecord& record, const QString& period)
{
    auto& hooks = m_job.plugin<IKPFResourceServicePlugin>();
    WLXUpdateGuard update(m_job.model());
    takePublishedPrice(m_job, hooks, resource, record, period);
    // Runs after the price, ratio and source are stored but before the commit, so what the hook
    // changes belongs to the same update.
    hooks.call(&IKPFAfterSetMarketRatePlugin::doAfterSetMarketRate, resource);
    update.commit();
}

void IKPFBidPriceLibraryService::applyPrice(const WLXRecord& bidResource, const WLXRecord& record,
                                            const QString& period)
{
    WLXUpdateGuard update(m_bid.model());
    takePublishedPrice(m_bid, m_bid.plugin<IKPFBidResourceServicePlugin>(), bidResource, record, period);
    // Has to follow the taking of the price, since it hands on what the row holds by then. It
    // stays inside the bid's update, so a failure there leaves the bid's new price uncommitted
    // too.
    m_bid.service<IKPFBidResourceService>().applyToUnitProjects(bidResource, pfnMarketRate);
    update.commit();
}

WLXRecord IKPFPriceLibraryService::newResource(const WLXRecord& record, const QString& period)
{
    if (!record)
        throw KPFException("请先选中要取的价格。");
    const QString code = record.asString(pfnCode);
    const WLXTable resources = m_job.model().table(ptnResource);
    // Codes identify resources when price lists are loaded, so a second resource with the same
    // code is refused and the user is sent to the existing one.
    if (resources.locate(pfnCode, code))
        throw KPFException(QString("编码“%1”的人材机已在工程中，请选中它后取价。").arg(code));

    WLXUpdateGuard update(m_job.model());
    // The published price with tax serves as both budget and market price, so the new resource
    // starts with no difference between the two.
    const WLXRecord added = resources.appendNew({{pfnCode, code},
                                                 {pfnDescription, record.value(pfnDescription)},
                                                 {pfnSpec, record.value(pfnSpec)},
                                                 {pfnUnit, record.value(pfnUnit)},
                                                 {pfnCostTypeID, record.value(pfnCostTypeID)},
                                                 {pfnTaxRatio, record.value(pfnTaxRatio)},
                                                 {pfn_BudgetRate, priceWithTax(record)},
                                                 {pfn_MarketRate, priceWithTax(record)}});
    // Under value-added tax the published price without tax is stored beside the one with tax
    // instead of being left to follow from it.
    if (m_job.isVat())
        added.setAsFloat(pfn_MarketPreTaxRate, priceWithoutTax(record));
    // The library shows the price that costs are built on.
    const WLXRecord shown =
        WLXModel::create()
            .addTable("ShownPrice", {QString(pfnShowRate) + ": float"})
            .appendNew({{pfnShowRate,
                         m_job.taxMethod() == TaxMethod::GeneralVat ? priceWithoutTax(record) : priceWithTax(record)}});
    m_job.plugin<IKPFResourceServicePlugin>().call(
        &IKPFSetMarketPreTaxRateAfterNewResourcePlugin::doSetMarketPreTaxRateAfterNewResource, added, shown);
    // Comes after the hook, so the period is recorded as the source even if the hook has altered
    // the price.
    markTaken(added, period);
    update.commit();
    return added;
}
