/*
 * Writes market prices into the resources of a unit project or a bid, from a price list, from
 * budget prices or by a batch adjustment. Unit projects and bids share two templates, told apart
 * by the hook list they ask and, for loading, by the two hooks passed in. Each path works inside
 * an update of the model, passes over locked prices and lets the region's hooks go first; the rule
 * written here applies where they leave handled false. Loading for a bid also runs the load of
 * each of its unit projects, inside updates that it holds open until the end.
 */
#include "Host/Features/Resources/KPFMarketPriceService.h"

#include <deque>

namespace {

/// The price that the list gives in the project's own terms; false when it gives none.
bool takeListedPrice(IKPFService& project, const WLXRecord& resource, const WLXRecord& listed, bool prefersPreTax)
{
    const WLXValue preTax = valueOrNull(listed, pfnMarketPreTaxRate);
    const WLXValue withTax = valueOrNull(listed, pfnMarketRate);
    // The price without tax wins where the region prefers it or the project is under general
    // value-added tax; otherwise the price with tax is taken. A list that gives only 100 without
    // tax therefore yields nothing in a project that is neither, and the resource stays untouched.
    if (!preTax.isNull() && (prefersPreTax || project.taxMethod() == TaxMethod::GeneralVat)) {
        const bool isBid = dynamic_cast<IKPFBidService*>(&project);
        KPFResourceUtils::modifyMarketPreTaxRate(resource, preTax.asFloat(), isBid, &project);
    } else if (!withTax.isNull()) {
        resource.setValue(pfn_MarketRate, withTax);
        // The two prices must not disagree, so a new price with tax clears the stored one without
        // tax.
        resource.setIsNull(pfn_MarketPreTaxRate);
    } else {
        return false;
    }
    return true;
}

/// Unit projects and bids differ only in the names of two hooks.
template<class Plugin, class AskPreTax, class Deal>
void load(IKPFService& project, const WLXTable& prices, const QString& source, AskPreTax askPreTax, Deal deal)
{
    auto& plugin = project.plugin<Plugin>();
    bool prefersPreTax = false;
    plugin.call(askPreTax, prefersPreTax);

    // Covers all resources of the model: an exception from a hook leaves before the commit below.
    WLXUpdateGuard update(project.model());
    for (const WLXRecord& resource : project.model().table(ptnResource).records()) {
        if (resource.asBoolean(pfnMarketRateLocked) || resource.asBoolean(pfnRateBySum))
            continue;
        const WLXRecord listed = prices.locate(pfnCode, resource.value(pfnCode));
        // A blank line of the list is no price of 0.
        if (valueOrNull(listed, pfnMarketRate).isNull() && valueOrNull(listed, pfnMarketPreTaxRate).isNull())
            continue;
        bool handled = false;
        // The first hook is asked only where the list has a price with tax. The second is passed
        // over where the list has a column without tax that is blank for this resource, but still
        // asked where the list has no such column.
        if (!valueOrNull(listed, pfnMarketRate).isNull())
            plugin.call(deal, resource, listed, 1.0, handled);
        if (!handled && !(listed.hasField(pfnMarketPreTaxRate) && listed.isNull(pfnMarketPreTaxRate)))
            plugin.call(&IKPFCustomLoadMarketPricePlugin::doCustomLoadMarketPrice, listed, resource, handled);
        // A price settled by a hook is not overwritten, since the right-hand side then does not
        // run. Either way the resource is marked with the list as its source, and a resource that
        // got no price keeps its old source.
        if (handled || takeListedPrice(project, resource, listed, prefersPreTax)) {
            KPFResourceUtils::setPriceSource(resource, source);
            KPFResourceUtils::forgetAdjustment(resource);
        }
    }
    update.commit();
}

template<class Plugin>
void setFromBudget(IKPFService& project, const WLXRecordList& resources)
{
    auto& plugin = project.plugin<Plugin>();
    WLXUpdateGuard update(project.model());
    for (const WLXRecord& resource : resources) {
        if (resource.asBoolean(pfnMarketRateLocked))
            continue;
        bool handled = false;
        plugin.call(&IKPFSetMarketPricePlugin::doSetMarketPrice, resource, handled);
        if (!handled) {
            resource.setValue(pfn_MarketRate, resource.value(pfnBudgetRate));
            resource.setIsNull(pfn_MarketPreTaxRate);
        }
    }
    update.commit();
}

} // namespace

void IKPFJobMarketPriceService::setMarketPriceFromBudget(const WLXRecordList& resources)
{
    setFromBudget<IKPFJobMarketPriceServicePlugin>(m_job, resources);
}

void IKPFBidMarketPriceService::setMarketPriceFromBudget(const WLXRecordList& resources)
{
    setFromBudget<IKPFBidMarketPriceServicePlugin>(m_bid, resources);
}

void IKPFJobMarketPriceService::loadPrices(const WLXTable& prices, const QString& source)
{
    load<IKPFJobMarketPriceServicePlugin>(m_job, prices, source,
                                          &IKPFJobIsNeedLoadPreTaxRatePlugin::doJobIsNeedLoadPreTaxRate,
                                          &IKPFJobDealMarketPriceInLoadPricePlugin::doJobDealMarketPriceInLoadPrice);
}

void IKPFBidMarketPriceService::loadPrices(const WLXTable& prices, const QString& source)
{
    // A deque builds each guard in place and does not move it as it grows, as a vector would. No
    // guard here is committed until every unit project and the bid's own resources are loaded, so
    // a failure in a later project leaves the earlier ones uncommitted too.
    std::deque<WLXUpdateGuard> updates;
    for (IKPFJobService* job : m_bid.jobs()) {
        updates.emplace_back(job->model());
        job->service<IKPFJobMarketPriceService>().loadPrices(prices, source);
    }
    load<IKPFBidMarketPriceServicePlugin>(m_bid, prices, source,
                                          &IKPFBidIsNeedLoadPreTaxRatePlugin::doBidIsNeedLoadPreTaxRate,
                                          &IKPFBidDealMarketPriceInLoadPricePlugin::doBidDealMarketPriceInLoadPrice);
    for (WLXUpdateGuard& update : updates)
        update.commit();
}

WLXRecordList IKPFJobMarketPriceService::adjustMarketPrice(const WLXRecordList& resources, double value,
                                                           bool priceGiven)
{
    auto& plugin = m_job.plugin<IKPFJobMarketPriceServicePlugin>();
    const bool withoutTax = m_job.taxMethod() == TaxMethod::GeneralVat;
    // The price compared, multiplied and reported as changed is the one the tax method works with,
    // and the rounding digits are chosen to go with it.
    const char* shown = withoutTax ? pfnMarketPreTaxRate : pfnMarketRate;
    const int digits =
        KPFSharePrecisionUtils::getPrecision(m_job.model(), withoutTax ? pfnMarketPreTaxRate : pfnResRate);
    // With a given price the value is no factor, so the hook gets 1 instead. Without one, the hook
    // gets the present price and the factor and multiplies them itself.
    const double factor = priceGiven ? 1 : value;

    WLXRecordList changed;
    WLXUpdateGuard update(m_job.model());
    for (const WLXRecord& resource : resources) {
        if (resource.asBoolean(pfnMarketRateLocked) || resource.asBoolean(pfnRateBySum))
            continue;
        const double before = resource.asFloat(shown);
        bool handled = false;
        plugin.call(&IKPFAdjustMarketPricePlugin::doAdjustMarketPrice, resource, priceGiven ? value : before, factor,
                    priceGiven, handled);
        if (!handled) {
            // With two digits, a price of 12.34 and a factor of 1.1 give 13.574, stored as 13.57.
            // Where rounding brings back the old price, nothing is written and the price keeps its
            // source.
            const double price = fRound(priceGiven ? value : before * factor, digits);
            if (!sameValue(price, before)) {
                if (withoutTax) {
                    KPFResourceUtils::modifyMarketPreTaxRate(resource, price, false, &m_job);
                } else {
                    resource.setAsFloat(pfn_MarketRate, price);
                    resource.setIsNull(pfn_MarketPreTaxRate);
                }
                KPFResourceUtils::setPriceSource(resource, priceGiven ? c_sOwnEnquiry : c_sCMarketPriceStrBid);
            }
        }
        // Compares what the resource holds now, so a change made by the hook is reported as well,
        // while a resource that was handled but kept its price is not.
        if (!sameValue(resource.asFloat(shown), before)) {
            KPFResourceUtils::forgetAdjustment(resource);
            changed.add(resource);
        }
    }
    update.commit();
    return changed;
}
