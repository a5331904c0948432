// Loading and setting market prices. The hooks of unit project and bid are twins that differ in their series and
// fields.

#include "Source/Resource/Hooks/KPFDorvaResourcePlugins.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

#include <QRegularExpression>

using namespace PriceRules;

namespace {

using Utils = KPFDorvaUtils;

// Two separate routes lead to a yes. In the 2006 and 2009 series isVat() alone is enough, while
// the second group also needs the method VatShownAsSimple, so value-added tax of another kind does
// not count there. The job hook and the bid hook both ask here, which keeps their answers alike.
bool loadsPreTaxPrices(const IKPFService* service)
{
    return (is2006Or2009(service) && service->isVat()) ||
           (Utils::is2018SeriesIDOr2019BQEsti(service) && service->taxMethod() == TaxMethod::VatShownAsSimple);
}

/// Under simple value-added tax, a plain price list is taken as it stands.
bool takesPlainPrice(const IKPFService* service, const WLXRecord& resource, const WLXRecord& priceRecord)
{
    // The null checks stand first because the later terms read the price record's table. The two
    // tags rule a table out even when its name fits.
    return resource && priceRecord && Utils::isAVTJYMethod(service) &&
           sameText(priceRecord.table().fullName(), ptnResource) &&
           !isOneOf(priceRecord.table().tag(), {c_nAVTFile, c_nAVTFile_History});
}

// A ratio of 1 makes the prices with and without tax equal, since the price without tax is the
// ratio times the price with it: 1 * 12.5 stays 12.5. Other series keep the ratio they have.
void dropTaxRatio(const IKPFService* service, const WLXRecord& resource)
{
    if (Utils::is2018SeriesIDOr2019BQEsti(service))
        resource.setAsFloat(pfnTaxRatio, 1);
}

// The price is changed in place: it comes in without tax and goes out with it. A ratio of 0 cannot
// relate the two prices, so the price then stays as it came, unrounded too.
void addTax(const WLXRecord& resource, double& price)
{
    if (!sameValue(resource.asFloat(pfnTaxRatio), 0))
        price = withTax(price, resource, precision(resource.model(), pfnResRate));
}

// Callers use this as a gate before they touch several fields, so that a resource lacking one of
// them is passed over whole instead of being half updated. An empty list counts as satisfied.
bool hasFields(const WLXRecord& record, std::initializer_list<const char*> fields)
{
    return std::all_of(fields.begin(), fields.end(), [&](const char* field) { return record.hasField(field); });
}

// A resource without the field pfnRateBySum counts as having no price of its own, just like one
// whose flag is set. The hooks that set a market price write the price without tax only when this
// holds.
bool hasOwnPrice(const WLXRecord& resource)
{
    return resource.hasField(pfnRateBySum) && !resource.asBoolean(pfnRateBySum);
}

/// Gives the price with tax from before the factor.
void applyFactor(const IKPFService* service, const WLXRecord& resource, const char* preTaxField, double& price,
                 double factor)
{
    // On an empty record or another series, the price stays as the caller passed it and nothing is
    // stored.
    if (!resource || !is2006Or2009(service))
        return;
    const int digits = marketPrecision(service, resource.model());
    // The factor goes into the stored field alone. With 10 without tax and a factor of 1.2,
    // preTaxField receives 12 while price is the taxed form of 10. The bid hook passes the very
    // field that is read here, so the value has to be fetched before the write, and a second call
    // starts from the raised price.
    const double preTax = resource.asFloat(pfnMarketPreTaxRate);
    price = withTax(preTax, resource, digits);
    resource.setAsFloat(preTaxField, fRound(preTax * factor, digits));
}

// Serves both twins, with isBid telling modifyMarketPreTaxRate which of them calls. handled is
// raised only when a price without tax has been taken over. Otherwise an old series just gets its
// listed prices rounded, and handled stays as it came.
void loadMarketPrice(IKPFService* service, bool isBid, const WLXRecord& priceRecord, const WLXRecord& resource,
                     bool& handled)
{
    if (!isOldSeries(service))
        return;
    // Cleared on each load in an old series, even one that is not reported as handled, so that a
    // supply rate entered earlier does not outlive the price it went with.
    resource.setIsNull(ResField::EnteredSupplyRate);
    const double listedFactor = valueOrNull(priceRecord, pfnUnitFactor).asFloat();
    // A factor of 0 would wipe out the price and a negative one would turn its sign, so both count
    // as 1. A listed price of 3.456 with factor 2 and two digits becomes 6.91; with factor 0 it
    // becomes 3.46.
    const double unitFactor = compareValue(listedFactor, 0) > 0 ? listedFactor : 1;
    const int digits = marketPrecision(service, resource.model());
    if (service->isVat() && priceRecord.hasField(pfnMarketPreTaxRate)) {
        KPFResourceUtils::modifyMarketPreTaxRate(
            resource, fRound(priceRecord.asFloat(pfnMarketPreTaxRate) * unitFactor, digits), isBid, service);
        handled = true;
    }
    // These two are rounded in the price record itself, not in the resource, and the unit factor
    // is not applied to them here.
    roundField(priceRecord, pfnMarketTaxRate, digits);
    roundField(priceRecord, pfnMarketRate, digits);
}

QString cleanExcelNumber(QString text)
{
    // Line breaks and both kinds of comma go first, so "1,234.5" becomes "1234.5". Text that is
    // still no number, such as "n/a", becomes "0", so the result can be converted without another
    // test.
    text.remove(QRegularExpression("[\r\n,，]"));
    return isNumeric(text) ? text : "0";
}

class KPFDorvaJobIsNeedLoadPreTaxRatePlugin : public KPFDorvaJobHook<IKPFJobIsNeedLoadPreTaxRatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // An earlier yes is kept; this hook can only add one.
    void doJobIsNeedLoadPreTaxRate(bool& need) override { need = need || loadsPreTaxPrices(m_job); }
};

class KPFDorvaJobQueryCanUseMarketTaxRateInAVTFilePlugin
    : public KPFDorvaJobHook<IKPFQueryCanUseMarketTaxRateInAVTFilePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // Permission is only withdrawn here, never granted. Records of the resource table itself are
    // exempt, whatever the tax method.
    void doQueryCanUseMarketTaxRateInAVTFile(const WLXRecord& record, bool& canUse) override
    {
        if (!record.isSelfName(ptnResource) && Utils::isAVTFAKETaxMethod(m_job->model()))
            canUse = false;
    }
};

class KPFDorvaJobDealMarketPriceInLoadPricePlugin : public KPFDorvaJobHook<IKPFJobDealMarketPriceInLoadPricePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doJobDealMarketPriceInLoadPrice(const WLXRecord& resource, const WLXRecord& priceRecord, double factor,
                                         bool& handled) override
    {
        if (!takesPlainPrice(m_job, resource, priceRecord))
            return;
        // The product is stored unrounded: a listed price of 12.5 with factor 2 gives 25.
        resource.setAsFloat(pfn_MarketRate, priceRecord.asFloat(pfnMarketRate) * factor);
        handled = true;
    }
};

class KPFDorvaAfterResJGBEmbedPlugin : public KPFDorvaJobHook<IKPFAfterResJGBEmbedPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterResJGBEmbed(const WLXRecord& resource) override { dropTaxRatio(m_job, resource); }
};

class KPFDorvaGetMarketTaxRatePlugin : public KPFDorvaJobHook<IKPFGetMarketTaxRatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doGetMarketTaxRate(const WLXRecord& resource, double& price, bool& handled) override
    {
        if (!resource || !isOldSeries(m_job))
            return;
        // With a ratio of 0 the price comes back unchanged, yet the call still counts as handled.
        addTax(resource, price);
        handled = true;
    }
};

/// Takes the market price back to the budget price.
class KPFDorvaJobSetMarketPricePlugin : public KPFDorvaJobHook<IKPFSetMarketPricePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // The budget price without tax is the source, and the price with tax is derived from it. If
    // one of the four fields is absent, the hook returns before its first write and leaves handled
    // alone.
    void doSetMarketPrice(const WLXRecord& resource, bool& handled) override
    {
        if (!isOldSeries(m_job) ||
            !hasFields(resource, {pfn_MarketRate, pfnTaxRatio, pfn_MarketPreTaxRate, pfnBudgetPreTaxRate}))
            return;
        const double preTax = resource.asFloat(pfnBudgetPreTaxRate);
        resource.setAsFloat(pfn_MarketRate, withTax(preTax, resource, marketPrecision(m_job, resource.model())));
        // The comparison comes after the price with tax is written, so it sees the price without
        // tax as that write left it. An equal value is not written again, and a resource without
        // its own price gets only the price with tax.
        if (!sameValue(preTax, resource.asFloat(pfn_MarketPreTaxRate)) && hasOwnPrice(resource))
            resource.setAsFloat(pfn_MarketPreTaxRate, preTax);
        handled = true;
    }
};

class KPFDorvaJobQueryResMarketTaxRatePlugin : public KPFDorvaJobHook<IKPFQueryResMarketTaxRatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryResMarketTaxRate(const WLXRecord& resource, double& price, double factor) override
    {
        applyFactor(m_job, resource, pfn_MarketPreTaxRate, price, factor);
    }
};

class KPFDorvaCustomLoadMarketPricePlugin : public KPFDorvaJobHook<IKPFCustomLoadMarketPricePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomLoadMarketPrice(const WLXRecord& priceRecord, const WLXRecord& resource, bool& handled) override
    {
        loadMarketPrice(m_job, false, priceRecord, resource, handled);
    }
};

class KPFDorvaAdjustMarketPricePlugin : public KPFDorvaJobHook<IKPFAdjustMarketPricePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAdjustMarketPrice(const WLXRecord& resource, double newPrice, double factor, bool priceGiven,
                             bool& handled) override
    {
        // Set before the price is worked out, so a price that turns out unchanged also counts as
        // handled.
        handled = Utils::is06SeriesBQEstiAVTTaxMethod(m_job);
        if (!handled)
            return;
        const int digits = precision(resource.model(), pfnMarketPreTaxRate);
        const double oldPrice = resource.asFloat(pfn_MarketPreTaxRate);
        // A given price is used as it stands and the factor is ignored. Otherwise the old price is
        // scaled and rounded: 10 with factor 1.2367 and two digits gives 12.37.
        if (!priceGiven)
            newPrice = fRound(oldPrice * factor, digits);
        // Leaving here also keeps the price source, so the resource is marked anew only when its
        // price really changes.
        if (sameValue(newPrice, oldPrice))
            return;
        resource.setAsFloat(pfn_MarketRate, withTax(newPrice, resource, digits));
        resource.setAsFloat(pfn_MarketPreTaxRate, newPrice);
        KPFResourceUtils::setPriceSource(resource, c_sCMarketPriceStrBid);
    }
};

class KPFDorvaCustomLoadExcelProvisionalResPlugin : public KPFDorvaJobHook<IKPFCustomLoadExcelProvisionalResPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // There are three outcomes. Without value-added tax the material's own rate is just rounded;
    // with it, the row's prices are taken if the project keeps prices without tax; in the
    // remaining case handled stays as it came.
    void doCustomLoadExcelProvisionalRes(const WLXRecord& excelRow, const WLXRecord& material, bool& handled) override
    {
        if (!is2006Or2009(m_job))
            return;
        if (!m_job->isVat())
            roundField(material, pfnRate, precision(material.model(), pfnResRate));
        else if (keepsPreTaxPrices(m_job))
            takePrices(excelRow, material, precision(material.model(), kPreTaxResRate));
        else
            return;
        handled = true;
    }

private:
    // Each column stands for itself: a cell that is not numeric leaves the material's field as it
    // was, and the others are still taken.
    static void takePrices(const WLXRecord& excelRow, const WLXRecord& material, int digits)
    {
        const auto cell = [&](const char* field) { return valueOrNull(excelRow, field).asString(); };
        if (isNumeric(cell(pfnMarketPreTaxRate)))
            material.setAsFloat(pfnMarketPreTaxRate, fRound(strToFloat(cell(pfnMarketPreTaxRate)), digits));
        if (isNumeric(cell(pfnMarketTaxRate)))
            material.setAsFloat(pfnRate, fRound(strToFloat(cell(pfnMarketTaxRate)), digits));
        // A negative ratio is raised to 0, so -0.5 ends as 0.
        if (isNumeric(cell(pfnTaxRatio)))
            material.setAsFloat(pfnTaxRatio, std::max(0.0, strToFloat(cleanExcelNumber(cell(pfnTaxRatio)))));
        // This has to come last, because it needs the ratio and the price without tax taken above.
        // A rate from the sheet, or one the material already had, is not overwritten.
        if (material.isNull(pfnRate) && !material.isNull(pfnMarketPreTaxRate))
            material.setAsFloat(pfnRate, withTax(material.asFloat(pfnMarketPreTaxRate), material, digits));
    }
};

class KPFDorvaBidIsNeedLoadPreTaxRatePlugin : public KPFDorvaBidHook<IKPFBidIsNeedLoadPreTaxRatePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doBidIsNeedLoadPreTaxRate(bool& need) override { need = need || loadsPreTaxPrices(m_bid); }
};

class KPFDorvaBidDealMarketPriceInLoadPricePlugin : public KPFDorvaBidHook<IKPFBidDealMarketPriceInLoadPricePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doBidDealMarketPriceInLoadPrice(const WLXRecord& resource, const WLXRecord& priceRecord, double factor,
                                         bool& handled) override
    {
        if (!takesPlainPrice(m_bid, resource, priceRecord))
            return;
        resource.setAsFloat(pfnMarketRate, priceRecord.asFloat(pfnMarketRate) * factor);
        // The job twin has no such step: here the cost ratio is emptied along with the price
        // change.
        resource.setIsNull(ResField::PSCostRatio);
        handled = true;
    }
};

class KPFDorvaBidCustomBalancePlugin : public IKPFCustomBalancePlugin
{
public:
    void doCustomBalance(const WLXRecord& resource, double& balance) override
    {
        // Only the market price is rounded, not the budget price. A precision of -1 is replaced by
        // two digits, so 10.456 against a budget of 10 gives 0.46.
        const int digits = precision(resource.model(), pfnResRate);
        balance = fRound(resource.asFloat(pfnMarketRate), digits == -1 ? 2 : digits) - resource.asFloat(pfnBudgetRate);
    }
};

class KPFDorvaBidAfterResJGBEmbedPlugin : public KPFDorvaBidHook<IKPFAfterResJGBEmbedPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doAfterResJGBEmbed(const WLXRecord& resource) override { dropTaxRatio(m_bid, resource); }
};

class KPFDorvaBidGetMarketTaxRatePlugin : public KPFDorvaBidHook<IKPFBidGetMarketTaxRatePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doBidGetMarketTaxRate(const WLXRecord& resource, double& price, bool& handled) override
    {
        if (!resource || !is2006Or2009(m_bid))
            return;
        addTax(resource, price);
        handled = true;
    }
};

class KPFDorvaBidSetMarketPricePlugin : public KPFDorvaBidHook<IKPFSetMarketPricePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    // The direction is the reverse of the job twin's: the budget price with tax is copied, and the
    // price without tax is derived from it.
    void doSetMarketPrice(const WLXRecord& resource, bool& handled) override
    {
        if (!is2006Or2009(m_bid) ||
            !hasFields(resource, {pfnMarketTaxRate, pfnTaxRatio, pfnMarketPreTaxRate, ResField::BudgetTaxRate}))
            return;
        // A resource without its own price is left as it is, but the call is still reported as
        // handled.
        if (hasOwnPrice(resource)) {
            const double price = resource.asFloat(ResField::BudgetTaxRate);
            // With a ratio of 0.8 and a price of 12.5, the price without tax is 10.
            const double preTax =
                fRound(KPFResourceUtils::effectiveTaxRatio(resource) * price, marketPrecision(m_bid, resource.model()));
            // The price with tax goes first, so the comparison below works on the price without
            // tax as it stands after this write.
            resource.setAsFloat(pfnMarketTaxRate, price);
            if (!sameValue(preTax, resource.asFloat(pfnMarketPreTaxRate)))
                resource.setAsFloat(pfnMarketPreTaxRate, preTax);
        }
        handled = true;
    }
};

class KPFDorvaBidQueryResMarketTaxRatePlugin : public KPFDorvaBidHook<IKPFQueryResMarketTaxRatePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doQueryResMarketTaxRate(const WLXRecord& resource, double& price, double factor) override
    {
        applyFactor(m_bid, resource, pfnMarketPreTaxRate, price, factor);
    }
};

class KPFDorvaBidCustomLoadMarketPricePlugin : public KPFDorvaBidHook<IKPFCustomLoadMarketPricePlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doCustomLoadMarketPrice(const WLXRecord& priceRecord, const WLXRecord& resource, bool& handled) override
    {
        loadMarketPrice(m_bid, true, priceRecord, resource, handled);
    }
};

} // namespace

// The price adjustment, the Excel import and the query on AVT files are hooked for the job only;
// the bid service has no twin for them.
void KPFDorvaJobMarketPriceServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaJobIsNeedLoadPreTaxRatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaJobQueryCanUseMarketTaxRateInAVTFilePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaJobDealMarketPriceInLoadPricePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterResJGBEmbedPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaGetMarketTaxRatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaJobSetMarketPricePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaJobQueryResMarketTaxRatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomLoadMarketPricePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAdjustMarketPricePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomLoadExcelProvisionalResPlugin>(*m_host, m_job);
}

void KPFDorvaBidMarketPriceServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaBidIsNeedLoadPreTaxRatePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidDealMarketPriceInLoadPricePlugin>(*m_host, m_bid);
    // This hook has no job twin and takes no service, since it works from the resource and its
    // model alone.
    m_hooks.add<KPFDorvaBidCustomBalancePlugin>(*m_host);
    m_hooks.add<KPFDorvaBidAfterResJGBEmbedPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidGetMarketTaxRatePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidSetMarketPricePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidQueryResMarketTaxRatePlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidCustomLoadMarketPricePlugin>(*m_host, m_bid);
}
