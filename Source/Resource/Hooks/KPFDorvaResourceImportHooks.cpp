// Which prices and ratios resources keep when they come from a project that is taxed differently.

#include "Source/Resource/Hooks/KPFDorvaResourcePlugins.h"
#include "Source/Resource/KPFDorvaPriceRules.h"

using namespace PriceRules;

namespace {

using Utils = KPFDorvaUtils;

bool keepsHistoryPrices(const IKPFJobService* job)
{
    return job->context().settings().value(sopQueryHistoryProject, sopHistoryProjectPrice, false).toBool();
}

void fillBudgetRateFromRegionBackup(const WLXRecord& resource, bool notSimple, bool alsoMarket)
{
    const WLXValue price = resource.value(notSimple ? kBackupBudgetPreTaxRate : kBackupBudgetRate);
    if (price.isNull())
        return;
    resource.setValue(pfn_BudgetRate, price);
    if (alsoMarket) {
        resource.setValue(pfn_MarketRate, price);
        resource.setIsNull(pfn_MarketPreTaxRate);
    }
    resource.setIsNull(pfn__BudgetRate);
    resource.setIsNull(pfnIsForceModifyBudgetRate);
}

/// A component without a usage of its own for the tax method keeps the one that it has.
void fillUsageFromTaxUsage(const WLXRecord& component, bool notSimple)
{
    if (const WLXValue usage = component.value(notSimple ? pfnPreTaxUsage : kTaxUsage); !usage.isNull())
        component.setValue(pfnUsage, usage);
}

void recalcBudgetPreTaxRate(const WLXRecord& target, const WLXRecord& source)
{
    target.setValue(pfn_BudgetPreTaxRate, target.asBoolean(pfnHasDetail)
                                              ? valueOrNull(source, pfn_BudgetPreTaxRate)
                                              : fRound(source.asFloat(pfnBudgetRate) * source.asFloat(pfnTaxRatio), 2));
}

void copyTaxRatioUnlessChanged(const WLXRecord& target, const WLXRecord& source)
{
    if (!valueOrNull(target, "TaxRatioChange").asBoolean())
        target.setValue(pfnTaxRatio, source.value(pfnTaxRatio));
}

/// The project's counterpart of an incoming resource. Copies ("code@1") are numbered project by project, so they are
/// matched by what they are; one that has a quantity is preferred.
WLXRecord findCounterpart(const WLXRecord& incoming, const WLXTable& resources)
{
    const QString code = incoming.asString(pfnCode);
    if (!code.contains('@') || !resources)
        return resources.locate(pfnCode, code);

    const QString same =
        wlxFilter("(Description = %1) and (Spec = %2) and (Unit = %3) and IsRefered", incoming.asString(pfnDescription),
                  incoming.asString(pfnSpec), incoming.asString(pfnUnit));
    WLXRecordList candidates;
    if (resources.hasField(pfnIsRefered) && resources.hasField(pfnQuantity))
        candidates = resources.createRecordList(same + " and (Quantity > 0)");
    if (candidates.isEmpty())
        candidates = resources.createRecordList(same);
    for (const WLXRecord& candidate : candidates) {
        if (KPFResourceUtils::getRootCode(candidate.asString(pfnCode)) == KPFResourceUtils::getRootCode(code))
            return candidate;
    }
    return {};
}

/// A resource that comes into a project of an older series, with its original in the norm database.
struct Incoming
{
    bool isUnpriceable() const { return !resource.isNull(pfnUnPriceableRes); }

    void take(const WLXRecord& source, std::initializer_list<const char*> fields) const
    {
        for (const char* field : fields)
            resource.setValue(field, valueOrNull(source, field));
    }
    void takeNormPrices() const
    {
        resource.setValue(pfn_BudgetRate, original.value(pfnBudgetRate));
        resource.setValue(pfn_MarketRate, original.value(pfnBudgetRate));
    }
    void takeNormRatio() const
    {
        copyTaxRatioUnlessChanged(resource, original);
        recalcBudgetPreTaxRate(resource, original);
    }

    void stayUnderVat(const WLXRecord& counterpart, bool prefersNorm) const
    {
        if (isUnpriceable() ||
            !isOneOf(mode, {OperationState::ImportResources, OperationState::Paste, OperationState::ReuseHistory}))
            return;
        if (mode == OperationState::ImportResources || prefersNorm || !counterpart) {
            takeNormRatio();
            return;
        }
        take(counterpart, {pfnTaxRatio, pfn_BudgetRate, pfn_BudgetPreTaxRate, pfn_MarketRate});
        if (mode == OperationState::Paste && !counterpart.isNull(pfn_MarketPreTaxRate))
            take(counterpart, {pfn_MarketPreTaxRate});
    }

    void enterVat() const
    {
        if (mode == OperationState::ImportResources) {
            if (isUnpriceable())
                resource.setAsFloat(pfnTaxRatio, 1);
            takeNormPrices();
            takeNormRatio();
        } else if (mode == OperationState::ReuseHistory) {
            takeNormPrices();
            take(original, {pfn_BudgetPreTaxRate, pfnTaxRatio});
        }
    }

    void leaveVat() const
    {
        if (mode == OperationState::ImportResources && isUnpriceable()) {
            for (const char* field : {pfn_BudgetRate, pfn_BudgetPreTaxRate, pfn_MarketRate})
                resource.setAsFloat(field, 0);
        } else if (mode == OperationState::ImportResources) {
            resource.setValue(pfn_MarketRate, original.value(pfnBudgetRate));
        } else if (mode == OperationState::ReuseHistory) {
            takeNormPrices();
            recalcBudgetPreTaxRate(resource, original);
        }
    }

    WLXRecord resource;
    WLXRecord original;
    OperationState mode;
};

class KPFDorvaBeforeImportResourceTablePlugin : public KPFDorvaJobHook<IKPFBeforeImportResourceTablePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doBeforeImportResourceTable(const WLXModel& source, const WLXModel& target) override
    {
        if (!source.findTable(ptnOption) || !target.findTable(ptnOption) || !source.findTable(ptnResource))
            return;
        if (isOldSeries(target))
            applyCurrentProjectPricesOnImport(source, target);
        else if (taxMethodOf(target) != taxMethodOf(source))
            switchToBackups(source, taxMethodOf(target) != TaxMethod::SimpleVat);
    }

private:
    static TaxMethod taxMethodOf(const KPFDorvaProject& project)
    {
        return project.option().as<TaxMethod>(pfnTaxMethod);
    }

    /// Empty when the installation lacks the resource's norm database, which the host reads only once.
    WLXModel normModelOf(const WLXRecord& resource) const
    {
        const INormDB* normDB = m_job->context().normDBList().findNormDB(resource.asInteger(pfnDBID));
        return normDB ? normDB->model() : WLXModel();
    }

    void switchToBackups(const WLXModel& source, bool notSimple) const
    {
        const bool alsoMarket = keepsHistoryPrices(m_job);
        const bool isUpgraded = KPFDorvaProject(source).option().asBoolean(pfnIsUpdateFromV4);
        bool allFilled = true;
        for (const WLXRecord& resource : source.table(ptnResource).records()) {
            if (resource.isNull(kBackupBudgetRate) || resource.isNull(kBackupBudgetPreTaxRate)) {
                const WLXModel normModel = isUpgraded ? normModelOf(resource) : WLXModel();
                if (!normModel)
                    continue;
                Utils::fillingDiffTaxField(normModel, resource, allFilled);
            }
            fillBudgetRateFromRegionBackup(resource, notSimple, alsoMarket);
        }
        if (!allFilled)
            TXRBMessageBox::tip("计税模式不同，价格需要自行确认！");
        for (const WLXRecord& component : source.findTable(ptnMixResLMMDetail).records())
            fillUsageFromTaxUsage(component, notSimple);
    }

    void applyCurrentProjectPricesOnImport(const WLXModel& source, const WLXModel& target) const
    {
        const OperationState mode = m_job->operationState();
        const bool prefersNorm = mode == OperationState::Paste
                                     ? KPFDorvaProject(target).option().asBoolean(ResField::IsUseCurrProjPrice)
                                     : keepsHistoryPrices(m_job);
        const bool fromVat = Utils::isAVTTaxMethod(source);
        const bool toVat = Utils::isAVTTaxMethod(target);
        for (const WLXRecord& resource : source.table(ptnResource).records()) {
            if (resource.isNull(pfnDBID) || resource.isNull(pfnDBItemID)) {
                resource.setAsFloat(pfnTaxRatio, 1);
                continue;
            }
            const Incoming incoming{
                resource, normModelOf(resource).findTable(ptnResource).findByID(resource.asInteger(pfnDBItemID)), mode};
            if (!incoming.original)
                continue;
            if (fromVat && toVat)
                incoming.stayUnderVat(findCounterpart(resource, target.findTable(ptnResource)), prefersNorm);
            else if (toVat)
                incoming.enterVat();
            else if (fromVat)
                incoming.leaveVat();
        }
    }
};

class KPFDorvaDeleteFieldsPlugin : public KPFDorvaJobHook<IKPFDeleteFieldsPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doDeleteFields(QStringList& fields, TaxMethod otherTaxMethod, const WLXModel& otherModel) override
    {
        if (m_job->taxMethod() != otherTaxMethod && m_job->option() && !keepsHistoryPrices(m_job))
            fields << pfn_MarketRate;
        if (is2006Or2009(m_job) && (!m_job->isVat() || (isSameProject(otherModel) &&
                                                        m_job->operationState() == OperationState::ImportResources)))
            fields << pfnTaxRatio;
    }

private:
    bool isSameProject(const KPFDorvaProject& other) const
    {
        const WLXValue own = m_job->option().value(ResField::ProjGUID);
        return !own.isNull() && own == other.option().value(ResField::ProjGUID);
    }
};

class KPFDorvadoCustomTransferResourcePlugin : public KPFDorvaJobHook<IKPFJobdoCustomTransferResourcePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomTransferResource(const WLXRecord& resource, KPFTransferredPrice& info, bool& allow,
                                  int taxAdjustID) override
    {
        if (Utils::is2018SeriesID(m_job) && Utils::isAVTJYMethod(m_job)) {
            takePrice(resource, info.price);
        } else if (Utils::is2006SeriesID(m_job) && Utils::isAVTTaxMethod(m_job)) {
            if (taxAdjustID == -1 || Utils::isHeFeiJobTplName(resource.model()) || Utils::isHeFeiJobTplName(m_job) ||
                canModifyTaxRatio06(resource, info, taxAdjustID))
                allow = true;
        }
    }

private:
    void takePrice(const WLXRecord& resource, double price) const
    {
        if (!KPFAdjustTaxRatioUtils::hasBalance(resource) && !resource.asBoolean(pfnMarketRateLocked))
            resource.setAsFloat(pfn_MarketRate, price);
        const WLXTable links = m_job->model().findTable(ptnRelatedResDetail);
        if (resource.asBoolean(pfnIsProvisional) && links.hasField(pfn_BudgetRate)) {
            for (const WLXRecord& link : resource.detailRecords(links, pfnResID))
                link.setAsFloat(pfn_BudgetRate, price);
        }
    }

    bool canModifyTaxRatio06(const WLXRecord& resource, const KPFTransferredPrice& info, int taxAdjustID) const
    {
        return Utils::isModifyTaxRatio06(resource, info.taxRatio, taxAdjustID,
                                         m_job->option().asInteger(pfnTaxAdjustID),
                                         resource.asInteger("IsFuelpower") == 1);
    }
};

class KPFDorvaCustomAssignProvisionalResPlugin : public IKPFCustomAssignProvisionalResPlugin
{
public:
    void doCustomAssignProvisionalRes(const WLXRecord& target, const WLXRecord& source, bool& handled) override
    {
        for (const char* field : {pfnDescription, pfnSpec, pfnUnit})
            target.setAsString(field, source.asString(field));
        handled = true;
    }
};

} // namespace

void KPFDorvaResourceServicePlugin::addImportHooks()
{
    m_hooks.add<KPFDorvaBeforeImportResourceTablePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaDeleteFieldsPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvadoCustomTransferResourcePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomAssignProvisionalResPlugin>(*m_host);
}
