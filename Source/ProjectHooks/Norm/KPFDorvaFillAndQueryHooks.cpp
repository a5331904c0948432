// After norm items are filled in or replaced in bulk, and the query forms in which the user looks them up.

#include "Host/UI/Grid/WLXGridSetting.h"
#include "Source/ProjectHooks/Norm/KPFDorvaNormPlugins.h"

#include <map>

namespace {

using Utils = KPFDorvaUtils;

/// The mixing allowance.
constexpr char kZHFCode[] = "ZHF";

class KPFDorvaAfterFillNormItemsPlugin : public KPFDorvaJobHook<IKPFAfterFillNormItemsPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// Under business tax the 2009 series starts every filled item's mixing allowance from the norm's own usage.
    void doAfterFillNormItems(const WLXRecordList& normItems, const QString& prefix, bool) override
    {
        if (m_job->taxMethod() != TaxMethod::BusinessTax || !Utils::is2009SeriesID(m_job))
            return;
        const WLXTable details = m_job->model().findTable(prefix + ptnLMMDetail);
        if (!details)
            return;
        // Keeps each database found, so that a bulk fill looks it up once. Failed lookups are not
        // kept and are tried again for the next item.
        std::map<int, INormDBInfo*> normDBs;
        for (const WLXRecord& normItem : normItems) {
            const int normDBID = normItem.asInteger(pfnDBID);
            // The job's series is not enough: an item may come from another series' database, and
            // then its usages stay.
            if (!Utils::is2009SeriesID(normDBID))
                continue;
            auto cached = normDBs.find(normDBID);
            if (cached == normDBs.end()) {
                INormDBInfo* normDB = m_job->context().normDBList().findNormDB(normDBID);
                if (!normDB)
                    continue;
                cached = normDBs.emplace(normDBID, normDB).first;
            }
            // Two IDs are in play: normID is the item's number in its library, used on the
            // composition, and normItem.id() is its record in the project, used to find its
            // details.
            const int normID = normItem.asInteger(pfnDBItemID);
            const WLXModel composition = KPFNormDBExtracts::composition(*cached->second, normID);
            if (!composition)
                continue;
            resetMixingAllowance(details.locateAll(pfnNormItemID, normItem.id()), composition, normID);
        }
    }

private:
    static void resetMixingAllowance(const WLXRecordList& details, const WLXModel& composition, int normID)
    {
        for (int index = details.count() - 1; index >= 0; --index) {
            const WLXRecord detail = details[index];
            const WLXRecord resource = detail.masterRecord(pfnResID);
            // The root code is compared, so a variant whose code derives from ZHF counts too; a
            // resource without a library ID is passed over.
            if (!resource || resource.isNull(pfnDBItemID) ||
                !sameText(KPFShareResourceUtils::getRootCode(resource.asString(pfnCode)), kZHFCode))
                continue;
            const WLXRecord own = composition.table(ptnResource).locate(pfnCode, kZHFCode);
            // With no such resource in the norm, -1 goes into the filter in place of an ID, and a
            // detail without a matching line is left alone.
            const int ownID = own ? own.asInteger(pfnResID) : -1;
            const WLXRecord line =
                composition.table(ptnLMMDetail).locateEx(wlxFilter("(NormItemID=%1) And (ResID=%2)", normID, ownID));
            if (!line)
                continue;
            // Usage and factor are set together. If the norm's line says 0.5 and the detail held
            // 0.8 with factor 1.2, it ends with 0.5 and 1; a factor left over would scale the
            // norm's figure again.
            detail.setValue(pfnOriginalUsage, line.value(pfnUsage));
            detail.setAsFloat(pfnFactor1, 1);
        }
    }
};

class KPFDorvaAfterBatchReplaceNormsServicePlugin : public KPFDorvaJobHook<IKPFAfterBatchReplaceNormItemsPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doAfterBatchReplaceNormItems(const WLXRecordList& replaced) override
    {
        // Bulk replacement repeats here, record by record, the step that the import of a single
        // norm item takes in its own hook.
        for (const WLXRecord& record : replaced)
            Utils::changeRecordTradeSummaryID(record, m_job->model());
    }
};

class KPFDorvaBeforeBatchReplaceNormItemPlugin : public KPFDorvaJobHook<IKPFBeforeBatchReplaceNormItemPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// A resource that the project has linked keeps the tax ratio of its link when it comes in again.
    void doBeforeBatchReplaceNormItem(const WLXModel& incoming, int, const WLXRecord& replaced) override
    {
        if (!m_job || !replaced || !Utils::is2006SeriesID(m_job))
            return;
        const WLXTable resources = incoming.findTable(ptnResource);
        const WLXTable links = replaced.model().findTable(ptnRelatedResDetail);
        if (!resources || !links)
            return;
        for (const WLXRecord& resource : resources.records()) {
            if (resource.isNull(pfnDBID) || resource.isNull(pfnDBItemID))
                continue;
            // The match is by ResID alone. If the link for resource 12 holds 0.9, the incoming
            // resource 12 gets tax ratio 0.9; without a link it keeps its own.
            if (const WLXRecord link = links.locateEx(wlxFilter("ResID=%1", resource.asInteger(pfnResID))))
                resource.setValue(pfnTaxRatio, link.value(pfn_TaxRatio));
        }
    }
    void doBeforeBatchReplaceNormItems(const WLXRecordList&) override {}
};

class KPFDorvaLocateNormSectionForBQPlugin : public KPFDorvaJobHook<IKPFLocateNormSectionForBQPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    /// Where the host found nothing, a BQ item's norm search opens at the chapter of the project's original trade.
    void doLocateNormSectionForBQ(const WLXRecord&, const QString&, int& section, int locatedChapter,
                                  int locatedSection) override
    {
        // Both must be -1: as soon as the host has a chapter or a section, its result stands.
        if (!Utils::is2018SeriesIDOr2019BQEsti(m_job) || locatedChapter != -1 || locatedSection != -1)
            return;
        const WLXPropTable option = m_job->option();
        if (!option.hasField("OriginalTradeSummaryID"))
            return;
        static const std::map<int, int> kSections = {
            {1004, 100000000}, {1006, 100000000}, {1009, 100000000}, {1010, 200000000}, {1011, 200000000},
            {2004, 100000000}, {3003, 800000000}, {3004, 400000000}, {4022, 700000000},
        };
        // A trade of 1010 gives 200000000; one that is not in the table, such as 1012, leaves the
        // host's section untouched.
        if (const auto found = kSections.find(option.asInteger("OriginalTradeSummaryID")); found != kSections.end())
            section = found->second;
    }
};

class KPFDorvaChangeResourceQueryFrameWLFPlugin : public KPFDorvaJobHook<IKPFChangeResourceQueryFrameWLFPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doChangeResourceQueryFrameWLF(WLXGridSetting* setting) override
    {
        if (Utils::is06SeriesBQEstiAVTTaxMethod(m_job)) {
            KPFBaseGridSettingUtils::changeCaption(setting, cidTaxRatio, "综合系数");
            // The renamed column keeps its ID, which is why the move can still name it by
            // cidTaxRatio.
            KPFBaseGridSettingUtils::moveCol(setting, cidTaxRatio, cidBudgetRate);
        } else if (Utils::is2000SeriesAndNormEsti(m_job) && Utils::isAVTTaxMethod(m_job)) {
            // This column is named by its text, not by a column constant as above, so a change of
            // that text has to be followed here.
            KPFBaseGridSettingUtils::deleteColSetting(setting, "税率");
        }
    }
};

class KPFDorvaBQIndexDBComboBoxPlugin : public IKPFBQIndexDBComboBoxPlugin
{
public:
    void doBQIndexDBComboBox(const QString& name, bool& offered) override
    {
        if (sameText(name, "Dorva2009定额指引"))
            offered = false;
    }
};

class KPFDorvaResourceQueryFrameRegionWLFFilePathPlugin
    : public KPFDorvaJobHook<IKPFResourceQueryFrameRegionWLFFilePathPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doResourceQueryFrameRegionWLFFilePath(QString& path) override
    {
        if (m_job->taxMethod() == TaxMethod::VatShownAsSimple)
            path = KPFInstallPathUtils::getRegionWLFPath(m_job->context()) +
                   "Job/Common/Query/Job_Query_ResourceDB_AKE.WLF";
    }
};

class KPFDorvaNormDBQueryFrameRegionWLFFilePathPlugin
    : public KPFDorvaJobHook<IKPFNormDBQueryFrameRegionWLFFilePathPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doNormDBQueryFrameRegionWLFFilePath(QString& path) override
    {
        if (m_job->taxMethod() == TaxMethod::VatShownAsSimple)
            path =
                KPFInstallPathUtils::getRegionWLFPath(m_job->context()) + "Job/Common/Query/Job_Query_NormDB_AKE.WLF";
    }
};

/// The BQ specifications of 2018, 2020 and 2021 are one family: choosing one offers all three.
class KPFDorvaBQIndexDBComboBoxGetIndexDBsPlugin : public KPFDorvaJobHook<IKPFBQIndexDBComboBoxGetIndexDBsPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doGetIndexDBs(KPFIndexDBSelection& selection, QList<KPFIndexDBEntry*>*& offered) override
    {
        QList<int> family = {2731, 3012, 3128};
        if (!family.contains(selection.selectedID))
            return;
        // The caller's pointer is turned to the list inside the selection, so the entries appended
        // below land in selection.offered, and the pointer is good only as long as the selection
        // lives.
        offered = &selection.offered;
        // Compared while the family still has three IDs; after the removal below it would have
        // two, and a list with one relative missing would pass as complete.
        if (offered->size() == family.size())
            return;
        // With 3012 chosen and alone in the list, 2731 and 3128 remain and are appended in that
        // order, which makes three.
        family.removeOne(selection.selectedID);
        auto& directory = m_job->service<KPFIndexDBDirectory>();
        for (const int id : family) {
            const bool listed = std::any_of(offered->begin(), offered->end(),
                                            [id](const KPFIndexDBEntry* entry) { return entry->id == id; });
            // An ID already listed gives a null entry, so it is not added twice; one that the
            // directory does not know is skipped the same way.
            if (KPFIndexDBEntry* entry = listed ? nullptr : directory.find(id))
                offered->append(entry);
        }
    }
};

} // namespace

void KPFDorvaItemsFillerServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaAfterFillNormItemsPlugin>(*m_host, m_job);
}

void KPFDorvaBatchReplaceServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaAfterBatchReplaceNormsServicePlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaBeforeBatchReplaceNormItemPlugin>(*m_host, m_job);
}

// The base class is initialised first, so m_job is already set when the two setting-file hooks
// take it.
KPFDorvaQueryFormServicePlugin::KPFDorvaQueryFormServicePlugin(IZKRServicePlugin* host, IZKRService* service)
    : KPFDorvaFeaturePlugin(host, service),
      m_resourceSettingFile(std::make_shared<KPFDorvaResourceQueryFrameRegionWLFFilePathPlugin>(m_job)),
      m_normSettingFile(std::make_shared<KPFDorvaNormDBQueryFrameRegionWLFFilePathPlugin>(m_job))
{
}

KPFDorvaQueryFormServicePlugin::~KPFDorvaQueryFormServicePlugin() = default;

void KPFDorvaQueryFormServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaLocateNormSectionForBQPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaChangeResourceQueryFrameWLFPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaBQIndexDBComboBoxPlugin>(*m_host);
    // These two belong to the plugin's shared pointers and are only lent, so they must stay alive
    // while the host can call them.
    m_hooks.lend(*m_host, m_resourceSettingFile.get());
    m_hooks.lend(*m_host, m_normSettingFile.get());
    m_hooks.add<KPFDorvaBQIndexDBComboBoxGetIndexDBsPlugin>(*m_host, m_job);
}
