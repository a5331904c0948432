// What follows a change of a resource's price or tax ratio.

#include "Source/Resource/Hooks/KPFDorvaResourcePlugins.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

#include <QScopedValueRollback>

using namespace PriceRules;

namespace {

using Utils = KPFDorvaUtils;

constexpr int kEvaluationDigits = 3;

WLXRecord evaluationMaterialOf(const WLXRecord& resource)
{
    const WLXRecord link = linkOf(resource, ptnEvaluationDetailResource);
    return link ? link.masterRecord(pfnMaterialForEvaluationID) : WLXRecord();
}

class KPFDorvaJobResMarketRateOrTaxRatioAfterUpdatePlugin
    : public KPFDorvaJobHook<IKPFJobResMarketRateOrTaxRatioAfterUpdatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doJobResMarketRateOrTaxRatioAfterUpdate(const WLXField& field, bool& handled) override
    {
        if (!Utils::is2006SeriesID(m_job))
            return;
        if (field.isSelfName(pfnTaxRatio) && !followRatio(field.record()))
            return;
        if (field.isSelfName(pfn_MarketPreTaxRate) && m_syncEnabled &&
            field.fieldKind() == WLXFieldKind::CalculatedUnlessSet)
            passPriceOn(field);
        handled = true;
    }

private:
    /// False when the rest is left to the host.
    bool followRatio(const WLXRecord& resource)
    {
        const WLXTagGuard tag(resource, kRatioChangeTag);
        const QScopedValueRollback<bool> pause(m_syncEnabled, false);
        if (resource.hasField(ResField::IsManualModifiedTaxRatio))
            resource.setAsBoolean(ResField::IsManualModifiedTaxRatio, false);

        if (m_job->isVat() && !resource.isNull(pfnOriginalMarketRate)) {
            if (resource.isNull(pfnFactor)) {
                resource.setIsNull(pfnOriginalMarketRate);
                return false;
            }
            rebaseAdjustment(resource);
        }
        passRatioOn(resource);
        if (isOneOf(m_job->operationState(),
                    {OperationState::AdjustTaxRatio, OperationState::SyncPrices, OperationState::ImportProject}))
            return false;

        // A price without tax that was entered stands, and the one with tax gives way.
        if (const WLXField entered = resource.findField(pfn_MarketPreTaxRate);
            keepsPreTaxPrices(m_job) && entered && !entered.dataIsNull()) {
            const double price = entered.asFloat();
            resource.setAsFloat(pfn_MarketRate, withTax(resource.asFloat(pfnMarketPreTaxRate), resource,
                                                        precision(m_job->model(), pfnResRate)));
            entered.setAsFloat(price);
        }
        return true;
    }

    void rebaseAdjustment(const WLXRecord& resource) const
    {
        int digits = precision(m_job->model(), pfnMarketPreTaxRate);
        if (digits == -1)
            digits = precision(m_job->model(), pfnResRate);
        resource.setAsFloat(
            pfnOriginalMarketRate,
            fRound(resource.asFloat(pfnOriginalTaxMarketRate) * KPFResourceUtils::effectiveTaxRatio(resource), digits));
    }

    void passRatioOn(const WLXRecord& resource) const
    {
        const WLXRecord material = evaluationMaterialOf(resource);
        const double ratio = resource.asFloat(pfnTaxRatio);
        if (!material || sameValue(material.asFloat(pfnTaxRatio), ratio))
            return;
        const double basicPrice = material.asFloat(ResField::BasicPreTaxRate);
        material.setAsFloat(pfnTaxRatio, ratio);
        if (m_job->isVat()) {
            material.setAsFloat(pfn_Rate, withTax(material.asFloat(pfnMarketPreTaxRate), material, kEvaluationDigits));
        } else if (valueOrNull(material, ResField::IsNeedCalBasicRate).asBoolean()) {
            // Outside value-added tax the ratio is a percentage.
            material.setAsFloat(ResField::BasicRate, fRound((ratio / 100 + 1) * basicPrice, kEvaluationDigits));
        }
    }

    void passPriceOn(const WLXField& price) const
    {
        const WLXRecord material = evaluationMaterialOf(price.record());
        if (!material)
            return;
        if (price.isNull()) {
            material.setIsNull(pfnMarketPreTaxRate);
            return;
        }
        material.setAsFloat(pfnMarketPreTaxRate,
                            fRound(price.asFloat(), precision(m_job->model(), ResField::ResRatePrecision)));
        material.setAsFloat(pfn_Rate, withTax(price.asFloat(), price.record(), kEvaluationDigits));
    }

    bool m_syncEnabled = true;
};

class KPFDorvaAfterRelationResFieldUpdatePlugin : public KPFDorvaJobHook<IKPFAfterRelationResFieldUpdatePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterRelationResFieldUpdate(const WLXField& field, const WLXRecord& related) override
    {
        if (Utils::is06SeriesBQEstiAVTTaxMethod(m_job) && field.isSelfName(pfnTaxRatio) && related)
            related.setAsFloat(pfnTaxRatio, field.asFloat());
    }
};

/// A resource that stops being provisional gets its own ratio back.
class KPFDorvaAfterAssignResPlugin : public KPFDorvaJobHook<IKPFAfterAssignResPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterAssignRes(const QVariantMap& before, const WLXRecord& resource, const QVariantMap& after) override
    {
        if (!is2006Or2009(m_job) || !m_job->isVat() || m_job->option().asBoolean(pfnIsProvisionalResHoldBalance) ||
            !isRepriced(resource))
            return;
        const auto isComplete = [](const QVariantMap& values) {
            return values.contains(pfnTaxRatio) && values.contains(pfnIsProvisional);
        };
        if (!isComplete(before) || !isComplete(after) || !before[pfnIsProvisional].toBool() ||
            after[pfnIsProvisional].toBool())
            return;
        if (const double ratio = before[pfn_TaxRatio].toDouble(); !sameValue(ratio, resource.asFloat(pfnTaxRatio)))
            resource.setAsFloat(pfnTaxRatio, ratio);
    }
};

class KPFDorvaAfterReplicatedResourcePlugin : public KPFDorvaJobHook<IKPFAfterReplicatedResourcePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterReplicatedResource(const WLXRecord& resource) override
    {
        if (!resource)
            return;
        if (is2006Or2009(m_job) && valueOrNull(resource, pfnIsProvisional).asBoolean()) {
            const WLXTable links = m_job->model().findTable(ptnRelatedResDetail);
            if (!links)
                return;
            for (const WLXRecord& link : links.locateAll(pfnResID, resource.id()))
                link.setValue(pfn_MarketPreTaxRate, resource.value(pfn_MarketPreTaxRate));
        }
        if (m_job->pricingMode() == PricingMode::BQ && resource.hasField(pfnSupplyTypeID))
            resource.setValue(pfnSupplyTypeID, SupplyType::Contractor);
    }
};

} // namespace

void KPFDorvaResourceServicePlugin::addSyncHooks()
{
    m_hooks.add<KPFDorvaJobResMarketRateOrTaxRatioAfterUpdatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterRelationResFieldUpdatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterAssignResPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterReplicatedResourcePlugin>(*m_host, m_job);
}
