// What follows when the host has regrouped the items under new titles.
#include "Source/VerticalTransport/KPFDorvaSurchargePlugins.h"
#include "Source/VerticalTransport/KPFDorvaVerticalTransController.h"

namespace {

/// Under norm pricing the transport items hang on titles, so new titles need new items.
bool hasTransportOnTitles(const IKPFJobService& job)
{
    return job.pricingMode() != PricingMode::BQ && job.option().asBoolean(pfnHasVerticalTrans);
}

struct KPFDorvaAfterSettleTitlePlugin : KPFDorvaJobHook<IKPFAfterSettleTitlePlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterSettleTitle() override
    {
        if (hasTransportOnTitles(*m_job))
            KPFDorvaVerticalTransController(m_job, nullptr).executeVerticalTrans();
    }
};

struct KPFDorvaAfterSettleTitleEndUpdatePlugin : KPFDorvaJobHook<IKPFAfterSettleTitleEndUpdatePlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAfterSettleTitleEndUpdate() override
    {
        const WLXTable titles = directTitleTable(m_job->model());
        // The old transport items were sorted into the scaffolding chapter before they were removed.
        if (hasTransportOnTitles(*m_job))
            m_job->model().batchRemoveRecord(
                titles.createRecordList("(Code = '0107') and (Description = '脚手架工程') and (NormAmount = 0)"));
        for (const WLXRecord& title : titles.locateAll(pfnDescription, "补充分部"))
            title.setAsString(pfnCode, "补");
    }
};

struct KPFDorvaQueryTitleMaxLevelPlugin : IKPFQueryTitleMaxLevelPlugin
{
    void doQueryTitleMaxLevel(int& level) override { level = 4; }
};

} // namespace

void KPFDorvaTitleServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaAfterSettleTitlePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAfterSettleTitleEndUpdatePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryTitleMaxLevelPlugin>(*m_host);
}
