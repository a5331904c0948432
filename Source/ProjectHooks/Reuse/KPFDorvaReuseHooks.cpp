// What the edition changes when items come from the clipboard or from a history project.

#include "Host/Features/NormLibrary/KPFNormHooks.h"
#include "Source/ProjectHooks/Reuse/KPFDorvaReusePlugins.h"

#include <map>

namespace {

using Utils = KPFDorvaUtils;

constexpr char kTaxRatioChange[] = "TaxRatioChange";

class KPFDorvaReuseClipboardCanCopyNormPlugin : public IKPFReuseClipboardCanCopyNormPlugin
{
public:
    /// A vertical-transport item is worked out from the others, and is made again where they are pasted.
    void doCanCopyNorm(const WLXRecord& normItem, bool& canCopy) override
    {
        if (normItem && normItem.hasField("IsCZYSNormItem") && normItem.asInteger("IsCZYSNormItem") == 1)
            canCopy = false;
    }
};

class KPFDorvaQueryNeedCopyQuantityExprsPlugin : public KPFDorvaJobHook<IKPFQueryNeedCopyQuantityExprsPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doQueryNeedCopyQuantityExprs(QStringList& fieldNames) override
    {
        if (Utils::is2018SeriesIDOr2019BQEsti(m_job))
            fieldNames.clear();
    }
};

class KPFDorvaQueryNeedRefreshHashCodePlugin : public KPFDorvaJobHook<IKPFQueryNeedRefreshHashCodePlugin>
{
public:
    explicit KPFDorvaQueryNeedRefreshHashCodePlugin(IKPFJobService* job)
        : KPFDorvaJobHook(job), m_option(job->model().findTable(ptnOption))
    {
    }

    void doQueryNeedRefreshHashCode(const WLXModel& pasted, const WLXModel&, bool& refresh) override
    {
        const WLXPropTable option = pasted ? WLXPropTable(pasted.findTable(ptnOption)) : WLXPropTable();
        if (option && !sameValue(option.asInteger(pfnTaxMethod), m_option.asInteger(pfnTaxMethod)))
            refresh = true;
    }

private:
    WLXPropTable m_option;
};

/// Marks the resources of a 2006 clipboard whose tax ratio is no longer their norm database's.
class KPFDorvaAfterBuildClipboardModelPlugin : public KPFDorvaJobHook<IKPFAfterBuildClipboardModelPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterBuildClipboardModel(const WLXModel& clipboard) override
    {
        if (!clipboard || !sameText(Utils::getSeriesID(m_job), "DV2006"))
            return;
        const WLXTable resources = clipboard.findTable(ptnResource);
        const WLXTable links = m_job->model().findTable(ptnRelatedResDetail);
        if (!resources)
            return;
        addMarkField(clipboard, resources);
        const int taxAdjust = WLXPropTable(clipboard.findTable(ptnOption)).asInteger(pfnTaxAdjustID);
        QList<int> ids;
        for (const WLXRecord& resource : resources.records()) {
            if (fromNormDB(resource) && !ids.contains(resource.asInteger(pfnDBItemID)))
                ids << resource.asInteger(pfnDBItemID);
        }
        // Each clipboard reads its own resources: one database's resources as a former clipboard read them lack
        // this one's.
        std::map<int, WLXModel> libraries;
        for (const WLXRecord& resource : resources.records()) {
            if (!fromNormDB(resource))
                continue;
            const WLXModel library = libraryFor(libraries, resource.asInteger(pfnDBID), ids);
            const WLXRecord original =
                library ? library.table(ptnResource).locate(pfnResID, resource.value(pfnDBItemID)) : WLXRecord();
            if (!original)
                continue;
            constexpr int kAdjustedByDocument = 8;
            if (sameText(KPFShareResourceUtils::getRootCode(resource.asString(pfnCode)), "JZ13651") &&
                taxAdjust == kAdjustedByDocument && sameValue(resource.asFloat(pfnTaxRatio), 0.8849))
                continue;
            if (resource.hasField(pfnMarketRateLocked) && resource.asBoolean(pfnMarketRateLocked) &&
                resource.hasField(pfnIsProvisional) && !resource.asBoolean(pfnIsProvisional)) {
                resource.setAsBoolean(kTaxRatioChange, true);
                continue;
            }
            if (links) {
                if (const WLXRecord link = links.locateEx(wlxFilter("ResID=%1", resource.asInteger(pfnResID))))
                    resource.setValue(pfnTaxRatio, link.value(pfn_TaxRatio));
            }
            if (!sameValue(resource.asFloat(pfnTaxRatio), original.asFloat(pfnTaxRatio)))
                resource.setAsBoolean(kTaxRatioChange, true);
        }
    }

private:
    static bool fromNormDB(const WLXRecord& resource)
    {
        return !resource.isNull(pfnDBID) && !resource.isNull(pfnDBItemID);
    }

    static void addMarkField(const WLXModel& clipboard, const WLXTable& resources)
    {
        if (resources.hasField(kTaxRatioChange))
            return;
        const WLXModelMode saved = clipboard.mode();
        clipboard.setMode(WLXModelMode::Normal);
        const auto restore = qScopeGuard([&] { clipboard.setMode(saved); });
        resources.tableSchema().addField(QString(kTaxRatioChange) + ": bool default false");
    }

    WLXModel libraryFor(std::map<int, WLXModel>& libraries, int normDBID, const QList<int>& ids) const
    {
        if (const auto found = libraries.find(normDBID); found != libraries.end())
            return found->second;
        const INormDBInfo* normDB = m_job->context().normDBList().findNormDB(normDBID);
        if (!normDB)
            return {};
        const WLXModel library = KPFNormDBExtracts::resources(*normDB, ids);
        if (library)
            libraries.emplace(normDBID, library);
        return library;
    }
};

class KPFDorvaNeedRefreshTplNamePlugin : public KPFDorvaJobHook<IKPFNeedRefreshTplNamePlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doNeedRefreshTplName(bool& refresh) override
    {
        if (Utils::is2006SeriesID(m_job) || Utils::is2009SeriesID(m_job))
            refresh = false;
    }
};

class KPFDorvaAfterReplaceBQHistoricalDataPlugin : public KPFDorvaJobHook<IKPFAfterReplaceBQHistoricalDataPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// A limiting price belongs to the project that set it.
    void doAfterReplaceBQHistoricalData(const WLXRecord& replaced, const WLXRecord&) override
    {
        if (replaced && replaced.table().isSelfName(ptnBQItem) && replaced.hasField(pfnLimitingRate))
            replaced.setIsNull(pfnLimitingRate);
    }
};

class KPFDorvaAddPromptInfo : public KPFDorvaJobHook<IKPFAddPromptInfoPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doAddPromptInfo(QString& prompt) override
    {
        if (Utils::is2006SeriesID(m_job) || Utils::is2009SeriesID(m_job))
            prompt.replace("调整系数（%）", "综合系数").replace("含税市场价", "不含税市场价");
    }
};

} // namespace

void KPFDorvaReuseClipboardServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaReuseClipboardCanCopyNormPlugin>(*m_host);
    m_hooks.add<KPFDorvaQueryNeedCopyQuantityExprsPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryNeedRefreshHashCodePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterBuildClipboardModelPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaNeedRefreshTplNamePlugin>(*m_host, m_job);
}

void KPFDorvaReuseHistoryDataServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaAfterReplaceBQHistoricalDataPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAddPromptInfo>(*m_host, m_job);
}
