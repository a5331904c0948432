// How the province's series adapt the host's surcharge for tall buildings.
#include "Host/Features/Items/KPFBQItemService.h"
#include "Host/Screens/Job/KPFOverHighForm.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/VerticalTransport/KPFDorvaSurchargePlugins.h"

#include <QSet>

namespace {

using Utils = KPFDorvaUtils;

// The descriptions in ptnOverHighStatTypeDict are what tells the two kinds of work apart, so these
// words must agree with the dictionary's text.
constexpr char kDecoration[] = "装饰";
constexpr char kStructure[] = "土建";

bool hasAveraging(const IKPFJobService* job)
{
    return Utils::is2006SeriesID(job) || Utils::is2009SeriesID(job);
}

// Narrower than hasAveraging: the series must offer averaging and the job must also have chosen
// it.
bool isAveraging(const IKPFJobService* job)
{
    return hasAveraging(job) && Utils::isAvgOverHigh(job);
}

/// The 2006 building and decoration databases surcharge measures too.
bool surchargesMeasures(const IKPFJobService* job)
{
    return Utils::is2006NormDBJZGC(job) || Utils::is2006NormDBZSZX(job);
}

/// The height classes of one kind of work that the table's own items are in.
QSet<int> classesInUse(const WLXTable& normItems, const QString& kindOfWork)
{
    const WLXTable classes = normItems.model().findTable(ptnOverHighStatTypeDict);
    QSet<int> ids;
    // Surcharges are left out, or a class would count as in use merely because of a surcharge that
    // belongs to it.
    for (const WLXRecord& item : normItems.createRecordList(wlxFilter("NormItemType <> %1", NormItemType::Surcharge))) {
        const WLXRecord heightClass = classes.findByID(item.asInteger(pfnOverHighStatType));
        if (heightClass && heightClass.asString(pfnDescription).startsWith(kindOfWork))
            ids << heightClass.id();
    }
    return ids;
}

WLXRecord findBQItem(const WLXTable& bqItems, const WLXField& code)
{
    constexpr int kShortestCode = 3;
    // A missing field or a code of fewer than three characters gives an empty record, which the
    // caller takes as no match.
    return code && code.asString().size() >= kShortestCode ? KPFBQCode::split(code.asString()).findIn(bqItems)
                                                           : WLXRecord();
}

// The series decides which option names the bill item. The 2006 series uses pfnOverHighItemCode
// alone. The 2009 and 2018 series and the 2019 bill estimate use pfnOverHighBQItemCode12 and, if
// that finds nothing, the default code of the record passed in. When there is no match, the host's
// own result stays.
struct KPFDorvaQueryFindOverHighBQItemPlugin : KPFDorvaJobHook<IKPFQueryFindOverHighBQItemPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryFindOverHighBQItem(const WLXTable& bqItems, const WLXRecord& record, WLXRecord& found) override
    {
        if (!bqItems || !record)
            return;
        const WLXPropTable option = bqItems.model().findTable(ptnOverHighOption);
        WLXRecord match;
        if (Utils::is2006SeriesID(m_job)) {
            match = findBQItem(bqItems, option.findField(pfnOverHighItemCode));
        } else if (Utils::is2018SeriesIDOr2019BQEsti(m_job) || Utils::is2009SeriesID(m_job)) {
            match = findBQItem(bqItems, option.findField(pfnOverHighBQItemCode12));
            if (!match)
                match = findBQItem(bqItems, record.findField(pfnDefaultBQCode12));
        }
        if (match)
            found = match;
    }
};

struct KPFDorvaCustomDeleteOverHighNormItemsPlugin : KPFDorvaJobHook<IKPFCustomDeleteOverHighNormItemsPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomDeleteOverHighNormItems(WLXRecordList& doomed, const QString& tableName) override
    {
        if (!sameText(tableName, ptnFBFXNormItem) && !sameText(tableName, ptnCSXMNormItem))
            return;
        // Taking a record off the doomed list is what keeps it in the project. Vertical-transport
        // items are surcharges as well, and have to survive when the over-high ones are cleared.
        spare(doomed, [](const WLXRecord& item) {
            return isVerticalTransItem(item) || isOneOf(item.asString(pfnCode), kVerticalTransCodes);
        });
        // The empty test must come first, because the series is read from the first doomed record.
        if (doomed.isEmpty() || !Utils::is2009SeriesID(doomed.first().model()))
            return;
        // In the 2009 series a record is also kept while an ordinary item of the same table is in
        // its decoration class. Records of other classes stay on the list.
        const QSet<int> decoration = classesInUse(m_job->model().findTable(tableName), kDecoration);
        spare(doomed, [&](const WLXRecord& item) { return decoration.contains(item.asInteger(pfnOverHighStatType)); });
    }

    static void spare(WLXRecordList& doomed, const WLXFilterRecordEvent& isSpared)
    {
        // Runs backwards so that Delete doesn't shift the entries still to be visited.
        for (int i = doomed.count() - 1; i >= 0; --i) {
            if (isSpared(doomed[i]))
                doomed.Delete(i);
        }
    }
};

struct KPFDorvaQueryNeedAddBQPlugin : KPFDorvaJobHook<IKPFQueryNeedAddBQPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryNeedAddBQ(const WLXRecord& option, bool& needed) override
    {
        if (!option.hasField(pfnOverHighBQItemCode12) ||
            option.as<NormItemLocation>(pfnNormItemLocation) == NormItemLocation::OwnParent)
            return;
        // Dropping two characters relies on kAddedBQPrefix being two characters long. The bill
        // item is asked for only while the job has none with this code, so a repeated run doesn't
        // call for a second one. A code with another prefix leaves the host's answer alone.
        if (const QString code = option.asString(pfnOverHighBQItemCode12); code.startsWith(kAddedBQPrefix))
            needed = !KPFBQCode{kAddedBQPrefix, code.mid(2)}.findIn(m_job->model().findTable(ptnFBFXBQItem));
    }
};

struct KPFDorvaCustomizeOverHighTempModelPlugin : KPFDorvaJobHook<IKPFCustomizeOverHighTempModelPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomizeOverHighTempModel(const WLXModel& settings) override
    {
        if (Utils::is2018SeriesIDOr2019BQEsti(m_job)) {
            for (const char* table : {ptnCSXMMeasureItemTitle, ptnCSXMMeasureItem, ptnCSXMNormItem})
                settings.batchRemoveRecord(settings.findTable(table).records());
        }
        // Decoration is never averaged by floor area.
        if (Utils::is2009SeriesID(m_job) && Utils::isAvgOverHigh(m_job))
            settings.batchRemoveRecord(
                settings.findTable(ptnOverHighStatTypeDict).createRecordList({}, [](const WLXRecord& row) {
                    // The row with record number 0 stays even if its description contains the
                    // word.
                    return row.recNo() > 0 && row.asString(pfnDescription).contains(kDecoration);
                }));
    }
};

struct KPFDorvaQueryAddOverHighHintPlugin : KPFDorvaJobHook<IKPFQueryAddOverHighHintPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doQueryAddOverHighHint(bool& add, QString& hint) override
    {
        // The hint asks the user to take the surcharge just once, on all items, when the building
        // has a single eaves height. An averaged job goes by floor area and doesn't get it.
        if (Utils::is2006NormDBJZGC(m_job) && !Utils::isAvgOverHigh(m_job)) {
            add = true;
            hint = "单檐高请在“所有项目”上统一记取一次即可";
        }
    }
};

struct KPFDorvaIsExistAvgOverHighPlugin : KPFDorvaJobHook<IKPFIsExistAvgOverHighPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;
    // Combining with |= means that a true answer already given is not taken back.
    void doIsExistAvgOverHigh(bool& exists) override { exists |= hasAveraging(m_job); }
};

struct KPFDorvaIsAvgOverHighPlugin : KPFDorvaJobHook<IKPFIsAvgOverHighPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doIsAvgOverHigh(bool& isAveraged) override { isAveraged |= isAveraging(m_job); }
};

struct KPFDorvaAvgOverHighWLFPlugin : KPFDorvaJobHook<IKPFAvgOverHighWLFPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doAvgOverHighWLF(QString& fileName) override
    {
        constexpr char kBQAveraged[] = "Job/Common/OverHigh/KPF_AvgOverHigh_Setting.WLF";
        constexpr char kNormAveraged[] = "Job/Common/OverHigh/HJX_AvgOverHigh_Setting.WLF";
        constexpr char kBQByItem[] = "Job/Common/OverHigh/KPF_FBFXCSXMOverHigh_Setting.WLF";
        constexpr char kNormByItem[] = "Job/Common/OverHigh/HJX_FBFXCSXMOverHigh_Setting.WLF";

        // An averaged 2006 bill estimate gets KPF_AvgOverHigh_Setting.WLF, but an averaged 2009
        // one gets HJX_AvgOverHigh_Setting.WLF, since the 2009 cases use the norm files
        // throughout. A 2009 bill estimate without averaging matches none of its cases and keeps
        // the host's file name.
        const bool isBQ = Utils::isBQEsti(m_job->model());
        // Averaging is tested first because surchargesMeasures doesn't look at it: an averaged
        // 2006 building job would otherwise get the file for surcharges by item.
        if (Utils::is2006SeriesID(m_job) && Utils::isAvgOverHigh(m_job))
            fileName = isBQ ? kBQAveraged : kNormAveraged;
        else if (surchargesMeasures(m_job))
            fileName = isBQ ? kBQByItem : kNormByItem;

        if (Utils::is2009SeriesID(m_job) && Utils::isAvgOverHigh(m_job))
            fileName = kNormAveraged;
        else if (Utils::is2009SeriesID(m_job) && !isBQ)
            fileName = kNormByItem;
    }
};

struct KPFDorvaCustomizeSaveOptionInfoPlugin : KPFDorvaJobHook<IKPFCustomizeSaveOptionInfoPlugin>
{
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doCustomizeSaveOptionInfo(const WLXModel& settings) override
    {
        const WLXModel model = m_job->model();
        const WLXTable classes = model.findTable(ptnOverHighStatTypeDict);
        if (isAveraging(m_job)) {
            for (const WLXRecord& row : settings.findTable(ptnOverHighStatTypeDict).records()) {
                // Classes are matched by norm code, not by ID, and a settings row whose code the
                // job lacks is passed over.
                if (const WLXRecord stored =
                        classes.locateEx(wlxFilter("NormItemCode='%1'", row.asString(pfnNormItemCode))))
                    stored.setValue(pfnFloorArea, row.value(pfnFloorArea));
            }
        }
        // Structural work goes either by eaves height or by floor area, never by both.
        const auto rule = WLXPropTable(model.findTable(ptnOverHighOption)).as<OverHighRule>(pfnOverHighRuleType);
        // doCustomizeExecuteOverHigh adds an averaged run as soon as a class has both a norm code
        // and a floor area. Areas left from an earlier choice would therefore surcharge structural
        // work a second time, so they are cleared in all classes.
        if (Utils::is2009SeriesID(m_job) && rule == OverHighRule::ByEavesHeight &&
            !classesInUse(model.table(ptnFBFXNormItem), kStructure).isEmpty()) {
            for (const WLXRecord& row : classes.records())
                row.setIsNull(pfnFloorArea);
        }
    }
};

/// In the 2009 series decoration goes by eaves height while structural work may go by floor area, so both rules run.
class KPFDorvaCustomizeExecuteOverHighPlugin : public KPFDorvaJobHook<IKPFCustomizeExecuteOverHighPlugin>
{
public:
    KPFDorvaCustomizeExecuteOverHighPlugin(IKPFJobService* job, KPFDorvaOverHighService* service)
        : KPFDorvaJobHook(job), m_service(service)
    {
    }

    void doCustomizeExecuteOverHigh() override
    {
        const WLXModel model = m_job->model();
        // Held to the end of the method, so both runs and the change of rule between them fall
        // under one lock.
        const WLXObserverLock lock(model);
        runRule();
        const WLXPropTable option = model.findTable(ptnOverHighOption);
        // The first run follows the stored rule. A second one is due only if that rule wasn't
        // averaging already and some class has both a norm code and a floor area; with no areas
        // entered, the first run is the only one.
        if (option.hasField(pfnOverHighRuleType) && !Utils::isAvgOverHigh(m_job) &&
            model.findTable(ptnOverHighStatTypeDict)
                .locateEx("(Not IsNull(NormItemCode)) And (Not IsNull(FloorArea))")) {
            // Must be set before the second runRule, which would otherwise repeat the rule of the
            // first.
            option.setValue(pfnOverHighRuleType, OverHighRule::Averaged);
            runRule();
        }
    }

private:
    void runRule()
    {
        m_service->reOverHighExecutor();
        m_service->executeRule();
    }

    // Not owned: doRegister passes the address of the plug-in's m_overHigh, which has to live as
    // long as this hook.
    KPFDorvaOverHighService* const m_service;
};

} // namespace

void KPFDorvaOverHighServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaQueryFindOverHighBQItemPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomDeleteOverHighNormItemsPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryNeedAddBQPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomizeOverHighTempModelPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaQueryAddOverHighHintPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaIsExistAvgOverHighPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaIsAvgOverHighPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaAvgOverHighWLFPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaCustomizeSaveOptionInfoPlugin>(*m_host, m_job);
    // Registered for the 2009 series alone, so no other series gets the additional averaged run.
    if (Utils::is2009SeriesID(m_job))
        m_hooks.add<KPFDorvaCustomizeExecuteOverHighPlugin>(*m_host, m_job, &m_overHigh);
}

// There are three answers. False goes to the 2006 building and decoration databases, which
// surcharge measures, and true to the 2009 and 2018 series and the 2019 bill estimate. Other
// series and other keys get an invalid QVariant, which must not be confused with false.
QVariant KPFDorvaOverHighGridFrameExtension::queryOption(const QString& key, const QString&)
{
    const IKPFJobService* job = getJobService();
    if (!sameText(key, joIsOverHighNotNeedMeasureItem))
        return {};
    if (surchargesMeasures(job))
        return false;
    return Utils::is2018SeriesIDOr2019BQEsti(job) || Utils::is2009SeriesID(job) ? QVariant(true) : QVariant();
}
