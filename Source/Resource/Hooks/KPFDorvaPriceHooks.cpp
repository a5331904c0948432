// How a unit project's resources get and round their prices.

#include "Source/Resource/Hooks/KPFDorvaResourcePlugins.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

using namespace PriceRules;

namespace {

using Utils = KPFDorvaUtils;

/// A price with tax that follows from an entered one without is kept to the fen.
constexpr int kFenDigits = 2;
/// Higher item ids belong to resources that a user has added to a norm database.
constexpr int kLastStandardItemID = 1000000;

class KPFDorvaSetMarketPreTaxRatePlugin : public KPFDorvaJobHook<IKPFSetMarketPreTaxRatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doSetMarketPreTaxRate(const WLXRecord& resource, double value, bool& handled) override
    {
        if (!is2006Or2009(m_job))
            return;
        // Without this field neither price is written, yet the call still counts as handled.
        if (resource.hasField(pfn_MarketRate)) {
            // The price with tax is rounded, while the price without tax below is stored exactly
            // as entered. Writing them in this order leaves the entered value standing last.
            resource.setAsFloat(pfn_MarketRate, withTax(value, resource, kFenDigits));
            resource.setAsFloat(pfn_MarketPreTaxRate, value);
        }
        handled = true;
    }
};

class KPFDorvaCustomModifyMarketPreTaxRatePlugin : public KPFDorvaJobHook<IKPFCustomModifyMarketPreTaxRatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomModifyMarketPreTaxRate(const WLXRecord& material, double value, bool& handled) override
    {
        if (!is2006Or2009(m_job))
            return;
        // With a ratio of 0 the price with tax is left as it was, and only the entered price
        // without tax is stored.
        if (!sameValue(material.asFloat(pfnTaxRatio), 0))
            material.setAsFloat(pfn_Rate, withTax(value, material, kFenDigits));
        material.setAsFloat(pfnMarketPreTaxRate, value);
        handled = true;
    }
};

/// The older series keep the norm's ratio, whatever a price list says.
class KPFDorvaBeforeSetMarketRatePlugin : public KPFDorvaJobHook<IKPFBeforeSetMarketRatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // The values are edited before they are written to the resource. Once the list's ratio is
    // gone, the price with tax is worked out again from the list's price without tax and the
    // resource's own ratio, so that the two prices and the ratio agree.
    void doBeforeSetMarketRate(const WLXRecord& resource, QJsonObject& values) override
    {
        if (!is2006Or2009(m_job))
            return;
        values.remove(jsk_TaxRatio);
        if (resource.hasField(pfnTaxRatio) && m_job->isVat())
            values.insert(jsk_PriceTaxRate, withTax(values.value(jsk_PricePreTaxRate).toDouble(), resource,
                                                    marketPrecision(m_job, m_job->model())));
    }
};

class KPFDorvaAfterSetMarketRatePlugin : public KPFDorvaJobHook<IKPFAfterSetMarketRatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterSetMarketRate(const WLXRecord& resource) override
    {
        // Completes the hook above with the same precision: that one prepares the price with tax
        // beforehand, this one rounds the price without tax once it is stored.
        if (is2006Or2009(m_job))
            roundField(resource, pfn_MarketPreTaxRate, marketPrecision(m_job, m_job->model()));
    }
};

/// A factor works on the price without tax, which stays unrounded.
class KPFDorvaModifyMarketPriceValuePlugin : public KPFDorvaJobHook<IKPFRegionModifyMarketPriceValuePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doRegionModifyMarketPriceValue(bool& handled, const WLXField& field, double factor) override
    {
        if (!Utils::is06SeriesBQEstiAVTTaxMethod(m_job))
            return;
        handled = true;
        const WLXRecord resource = field.record();
        const int digits = precision(resource.model(), pfnMarketPreTaxRate);
        // The ratio is fetched before the first write, so the price changes below cannot influence
        // it.
        const double ratio = KPFResourceUtils::effectiveTaxRatio(resource);
        // The factor is applied to the original price and not to the current one, so factors do
        // not pile up: from 10, a factor of 1.2 gives 12, and a later 1.5 gives 15, not 18.
        resource.setAsFloat(pfn_MarketPreTaxRate, resource.asFloat(pfnOriginalMarketRate) * factor);
        // Dividing by the ratio adds the tax: 12 without tax and a ratio of 0.8 give 15. Only this
        // price is rounded.
        resource.setAsFloat(pfn_MarketRate, fRound(resource.asFloat(pfnMarketPreTaxRate) / ratio, digits));
        for (const char* original : {pfnOriginalMarketRate, pfnOriginalTaxMarketRate}) {
            if (resource.hasField(original) && resource.isNull(original))
                resource.setAsFloat(original, resource.asFloat(original));
        }
        resource.setAsFloat(pfnFactor, factor);
        resource.setAsFloat(pfn_Factor, factor);
    }
};

class KPFDorvaSetMarketPreTaxRateAfterNewResourcePlugin
    : public KPFDorvaJobHook<IKPFSetMarketPreTaxRateAfterNewResourcePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doSetMarketPreTaxRateAfterNewResource(const WLXRecord& resource, const WLXRecord& source) override
    {
        if (!resource || !source || !isOldSeries(m_job))
            return;
        // Read before the ratio is overwritten, so the calculation below rests on the budget price
        // as it was.
        const double budget = resource.asFloat(ResField::BudgetTaxRate);
        resource.setAsFloat(pfnTaxRatio, 1);
        // Without value-added tax only the ratio is set, and the prices stay as they are.
        if (!m_job->isVat())
            return;
        const double shown = source.asFloat("ShowRate");
        // The two tests keep a zero out of the divisions. A budget of 12.5 and a shown price of 10
        // give a ratio of 0.8 and a price of 12.5. With a budget of 0 the ratio is 1 and the price
        // is the shown 10, and with a shown price of 0 the price is 0.
        const double ratio = sameValue(budget, 0) ? 1 : shown / budget;
        const double price = sameValue(ratio, 0) ? shown : shown / ratio;
        // The prices with tax go first, since writing one may release its price without tax.
        resource.setAsFloat(pfn_MarketRate, price);
        resource.setAsFloat(pfn_BudgetRate, price);
        resource.setAsFloat(pfn_MarketPreTaxRate, shown);
        resource.setAsFloat(pfn_BudgetPreTaxRate, shown);
    }
};

class KPFDorvaAfterNewNormItemQueryResourcePlugin : public KPFDorvaJobHook<IKPFAfterNewNormItemQueryResourcePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterNewNormItemQueryResource(const WLXRecord& resource, const WLXRecord& queried, bool useTaxPrice) override
    {
        // A resource without a DBID is skipped, so one that does not come from a norm database
        // keeps its prices.
        if (!resource || !(Utils::is2006SeriesID(m_job) || Utils::is2000SeriesID(m_job)) || resource.isNull(pfnDBID) ||
            !m_job->isVat())
            return;
        if (queried.hasField(pfnBudgetRate) && resource.hasField(pfn_MarketRate) &&
            !valueOrNull(resource, pfn_BudgetRate).isNull()) {
            // The caller chooses which budget price of the queried record counts. Market and
            // budget price then start out equal.
            const double price = queried.asFloat(useTaxPrice ? ResField::BudgetTaxRate : pfnBudgetRate);
            resource.setAsFloat(pfn_MarketRate, price);
            resource.setAsFloat(pfn_BudgetRate, price);
        }
        const WLXField preTax = resource.field(pfnMarketPreTaxRate);
        // Emptying such a field lets its calculation take over again, so that it follows the
        // prices just written. A plain data field would simply lose its value, hence the test on
        // the kind.
        if (preTax.fieldKind() == WLXFieldKind::CalculatedUnlessSet && !preTax.isNull())
            preTax.setIsNull();
    }
};

/// Money and labour carry no input tax.
class KPFDorvaAfterChangeResourceUnitPlugin : public KPFDorvaJobHook<IKPFAfterChangeResourceUnitPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterChangeResourceUnit(const WLXRecord& resource) override
    {
        // The ratio is only ever set to 1 here; changing to some other unit afterwards does not
        // bring the earlier ratio back.
        if (resource && Utils::is06SeriesBQEstiAVTTaxMethod(m_job) &&
            isOneOf(resource.asString(pfnUnit), {CMoneyUnit, CGRDesc, CMoneyUnitPercent}))
            resource.setAsFloat(pfnTaxRatio, 1);
    }
};

/// A ratio of 100 is the host's way of saying 1.
void fillPreTaxInfo(KPFResourcePrices& info, const WLXRecord& resource, int digits)
{
    // This price is refreshed for each ratio. The budget and market price are replaced only when
    // the ratio is 100, and then by the value rounded here, so that all three agree.
    info.marketPreTaxRate = fRound(resource.asFloat(pfnMarketPreTaxRate), digits);
    if (sameValue(info.taxRatio, 100)) {
        info.taxRatio = 1;
        info.budgetRate = info.marketRate = info.marketPreTaxRate;
    }
}

class KPFDorvaCustomExtInfoFieldsPlugin : public KPFDorvaJobHook<IKPFCustomExtInfoFieldsPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomExtInfoFields(KPFResourcePrices& info, const WLXRecord& resource) override
    {
        if (!m_job->isVat() || !Utils::is2006SeriesID(m_job))
            return;
        const int digits = precision(m_job->model(), kPreTaxResRate);
        fillPreTaxInfo(info, resource, digits);
        // This must follow fillPreTaxInfo, which turns a ratio of 100 into 1. Otherwise a price of
        // 12 would come out as 1200.
        info.derivedPreTaxRate = fRound(resource.asFloat(pfn_MarketRate) * info.taxRatio, digits);
    }
};

class KPFDorvaSetResourceInfoBeforeReplicatePlugin : public KPFDorvaJobHook<IKPFSetResourceInfoBeforeReplicatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doSetResourceInfoBeforeReplicate(KPFResourcePrices& info, const WLXRecord& resource) override
    {
        // This covers the 2009 series too, unlike the hook above, and leaves derivedPreTaxRate
        // alone.
        if (m_job->isVat() && is2006Or2009(m_job))
            fillPreTaxInfo(info, resource, precision(m_job->model(), kPreTaxResRate));
    }
};

class KPFDorvaAfterInitTempDataPlugin : public KPFDorvaJobHook<IKPFAfterInitTempDataPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterInitTempData(const WLXModel& tempModel) override
    {
        // The copy is made only if both fields exist and pfnRate is a stored field, because a
        // calculated one is not meant to be filled this way.
        const WLXTable resources = tempModel.findTable(ptnResource);
        if (!Utils::is2006SeriesID(m_job) || !resources.hasField(pfnRate) || !resources.hasField(pfn_Rate) ||
            resources.tableSchema().findFieldSchema(pfnRate).fieldKind() != WLXFieldKind::Data)
            return;
        // Only rows with an empty rate are filled, so a rate that is already there is kept.
        for (const WLXRecord& resource : resources.createRecordList("isnull(Rate)"))
            resource.setValue(pfnRate, resource.value(pfn_Rate));
    }
};

class KPFDorvaQueryUnPriceableResMarketTaxRateExprPlugin : public IKPFQueryUnPriceableResMarketTaxRateExprPlugin
{
public:
    void doQueryUnPriceableResMarketTaxRateExpr(QString& expression) override
    {
        // A ratio that is null or 0 counts as 1, which avoids a division by zero and leaves the
        // rate as it is. A rate of 10 with a ratio of 0.8 gives 12.5. The placeholder %1 stays in
        // the text for the number of digits.
        expression = "FRound(Rate / IIF(IsNull(TaxRatio) or (TaxRatio=0), 1, TaxRatio), %1)";
    }
};

class KPFDorvaGetOSMMarketRatePlugin : public KPFDorvaJobHook<IKPFGetOSMMarketRatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // Without value-added tax the price goes into the price with tax alone. With it, the price is
    // stored as the one without tax, and also as the one with tax unless the resource has a norm
    // ratio.
    void doGetOSMMarketRate(double& price, const WLXRecord& resource, bool& handled) override
    {
        if (!Utils::is2006SeriesID(m_job))
            return;
        if (m_job->isVat())
            resource.setAsFloat(pfn_MarketPreTaxRate, price);
        if (!m_job->isVat() || !hasNormRatio(resource))
            resource.setAsFloat(pfn_MarketRate, price);
        handled = true;
    }

private:
    // Every condition has to hold: the resource is not marked as unpriceable, has both database
    // ids, has an item id of at most 1000000, and is neither equipment nor primary material. Id
    // 1000000 itself still counts as standard.
    static bool hasNormRatio(const WLXRecord& resource)
    {
        return valueOrNull(resource, pfnUnPriceableRes).isNull() && !resource.isNull(pfnDBID) &&
               !resource.isNull(pfnDBItemID) && resource.asInteger(pfnDBItemID) <= kLastStandardItemID &&
               !isOneOf(CostType(valueOrNull(resource, pfnCostTypeID).asInteger()),
                        {CostType::Equipment, CostType::PrimaryMaterial});
    }
};

class KPFDorvadoAfterCollectResInfoPlugin : public KPFDorvaJobHook<IKPFdoAfterCollectResInfoPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterCollectResInfo(KPFTransferredPrice& info, const WLXRecord& resource) override
    {
        // The price collected before is replaced by the budget price; elsewhere it stays.
        if (Utils::is2018SeriesID(m_job) && Utils::isAVTJYMethod(m_job))
            info.price = resource.asFloat(pfnBudgetRate);
    }
};

class KPFDorvaAfterGetMixResLMMFromRecordPlugin : public IKPFAfterGetMixResLMMFromRecordPlugin
{
public:
    void doAfterGetMixResLMMFromRecord(const WLXRecord& component, QString& text) override
    {
        // Both fields are needed, otherwise the text stays as it came. Usages of 1.2 and 1.3 give
        // "PreTaxUsage=1.2;TaxUsage=1.3". Passing both values in one arg() call keeps a percent
        // sign in the first from being taken for a placeholder.
        if (component.hasField(pfnPreTaxUsage) && component.hasField(kTaxUsage))
            text = QString("PreTaxUsage=%1;TaxUsage=%2")
                       .arg(component.asString(pfnPreTaxUsage), component.asString(kTaxUsage));
    }
};

class KPFDorvadoQueryModifyModifyFieldNamePlugin : public KPFDorvaJobHook<IKPFdoQueryModifyFieldNamePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryModifyFieldName(QString& fieldName) override
    {
        if (Utils::isAVTJYMethod(m_job))
            fieldName = pfnUsage;
    }
};

class KPFDorvadoQueryAdjustResParamPlugin : public KPFDorvaJobHook<IKPFdoQueryAdjustResParamPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryAdjustResParam(KPFAdjustResParam& param) override
    {
        const TaxMethod method = m_job->taxMethod();
        if (Utils::is2018SeriesID(m_job)) {
            // Both methods switch off the same five parameters and differ in 1, 6 and 8, which are
            // on for SimpleVat and off for VatShownAsSimple. Other methods leave the host's
            // settings alone.
            if (method == TaxMethod::VatShownAsSimple || method == TaxMethod::SimpleVat) {
                param.set({2, 3, 4, 5, 7}, false);
                param.set({1, 6, 8}, method == TaxMethod::SimpleVat);
            }
        } else if (Utils::is2006SeriesID(m_job)) {
            // Parameters 8 and 9 are not touched in this branch. In the other one they are the
            // only ones changed, so the remaining settings stay as the host gave them.
            if (method == TaxMethod::GeneralVat && !Utils::isHeFeiJobTplName(m_job)) {
                param.set({3}, true);
                param.set({1, 2, 4, 5, 6, 7}, false);
            } else {
                param.set({8, 9}, false);
            }
        }
    }
};

class KPFDorvaQueryIsNeedJobServiceModePlugin : public KPFDorvaJobHook<IKPFQueryIsNeedJobServiceModePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryIsNeedJobServiceMode(OperationState mode, bool& need) override
    {
        // The answer is set either way, so an earlier yes does not survive in another series.
        need = Utils::is2006SeriesID(m_job);
        // The question has a side effect: a yes also puts the job into the state EditResource. The
        // four listed modes are left out, so that a paste, import or reuse under way keeps its own
        // state.
        if (need && !isOneOf(mode, {OperationState::Paste, OperationState::ImportResources,
                                    OperationState::ImportProject, OperationState::ReuseHistory}))
            m_job->setOperationState(OperationState::EditResource);
    }
};

class KPFDorvadoQueryNeedHandleResourcePlugin : public KPFDorvaJobHook<IKPFdoQueryNeedHandleResourcePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryNeedHandleResource(const WLXRecord& resource, bool& need) override
    {
        // A locked market price can only add a yes; an earlier one is never taken back.
        if (Utils::is2018SeriesIDOr2019BQEsti(m_job) && valueOrNull(resource, pfnMarketRateLocked).asBoolean())
            need = true;
    }
};

} // namespace

void KPFDorvaResourceServicePlugin::addPriceHooks()
{
    m_hooks.add<KPFDorvaSetMarketPreTaxRatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomModifyMarketPreTaxRatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaBeforeSetMarketRatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterSetMarketRatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaModifyMarketPriceValuePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaSetMarketPreTaxRateAfterNewResourcePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterNewNormItemQueryResourcePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterChangeResourceUnitPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomExtInfoFieldsPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaSetResourceInfoBeforeReplicatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterInitTempDataPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryUnPriceableResMarketTaxRateExprPlugin>(*m_host);
    m_hooks.add<KPFDorvadoAfterCollectResInfoPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterGetMixResLMMFromRecordPlugin>(*m_host);
    m_hooks.add<KPFDorvadoQueryModifyModifyFieldNamePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvadoQueryAdjustResParamPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryIsNeedJobServiceModePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvadoQueryNeedHandleResourcePlugin>(*m_host, m_job);
    // Only the BQ mode gets the hook for owner-supplied prices. The mode is read while the hooks
    // are added, so the hook itself does not test it.
    if (m_job->pricingMode() == PricingMode::BQ)
        m_hooks.add<KPFDorvaGetOSMMarketRatePlugin>(*m_host, m_job);
}
