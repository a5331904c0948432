/*
 * Adapts the cost conditions of a unit project and of a bid to their norm series: which rows
 * appear, what they start with, which may be assigned and what follows a save. Each concern is a
 * small plugin, and the two doRegister methods at the end hook them up, one set per kind of
 * project. The plugins meet in the condition table, whose rows are found by table name, and in a
 * delimited text of names and values. The initializing plugins write to both, so row and text have
 * to agree on the cost-ratio way.
 */
#include "Host/Base/ZKRStringObjectList.h"
#include "Source/CostRatio/KPFDorvaFeePlugins.h"
#include "Source/CostRatio/Templates/KPFDorvaCostRatioReplaceTempletSerive.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <optional>

namespace {

using Utils = KPFDorvaUtils;
using IKPFAfterPopulatePlugin = IKPFAfterPopulateCostConditionsSettingTempModelPlugin;

// The way's name in the conditions text. Its row in the table goes by ptnCostRatioWayDict, so one
// setting has two keys.
constexpr char kCostRatioWayID[] = "CostRatioWayID";

bool isCondition(const WLXRecord& row, const char* tableName)
{
    return sameText(row.asString(pfnTableName), tableName);
}

// Gives an empty record when the project has no such condition; callers test for it before
// writing.
WLXRecord conditionOf(const IKPFService* project, const char* tableName)
{
    return project->model().findTable(ptnCostConditions).locate(pfnTableName, tableName);
}

class KPFDorvaJobBeforeCostConditionAssignPlugin : public IKPFBeforeCostConditionAssignPlugin
{
public:
    /// The cost standard changes only through its own switch, which moves the whole project.
    void doBeforeCostConditionAssign(const WLXRecord&, const WLXRecord& row, bool& assign) override
    {
        // Only ever withdraws the permission, so the verdict on other rows stays as it came.
        if (isCondition(row, ptnProjectCostStandard))
            assign = false;
    }
};

class KPFDorvaSaveCostConditionsPlugin : public KPFDorvaJobHook<IKPFSaveCostConditionsPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doSaveCostConditions(const WLXModel&) override
    {
        // Projects of the 2006 series, and those that need no full cost-ratio way, have nothing to
        // replace after a save.
        if (Utils::is2006SeriesID(m_job) || !Utils::isNeedFullCostRatioWay(m_job->model()))
            return;
        // Built at the first save that needs it and kept for later ones, so each of them works on
        // the same object.
        if (!m_replacement)
            m_replacement.emplace(m_job);
        m_replacement->doChangeCostRatioWay();
    }

private:
    std::optional<KPFDorvaCostRatioReplaceTempletSerive> m_replacement;
};

class KPFDorvaInitDefaultCostConditionsPlugin : public KPFDorvaJobHook<IKPFInitDefaultCostConditionsPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    void doInitDefaultCostConditions(IKPFService* service, QString& conditions) override
    {
        // Goes first because it works on the conditions text itself; the list below is parsed from
        // the result.
        Utils::doInitDefaultCostConditionsJobTplType(service, conditions);

        const WLXField rateType = m_job->option().findField(pfnRateTypeID);
        const bool hasChoice = rateType && Utils::isNeedFullCostRatioWay(m_job->model());
        // The way is 0 unless the project has the option field and needs the full way. With 2 in
        // the field, a project that needs it starts at 2, any other at 0.
        const int way = hasChoice ? rateType.asInteger() : 0;
        const WLXRecord row = conditionOf(m_job, ptnCostRatioWayDict);
        if (row)
            row.setAsInteger(pfnContent, way);
        ZKRStringObjectList list(conditions);
        // With a row, the text follows the value just written to it. Without one, the text is only
        // forced to 0 where there is no choice; a project that has the choice keeps the entry it
        // came with.
        if (row || !hasChoice)
            list.setValueFromIndex(list.indexOfName(kCostRatioWayID), intToStr(way));
        // The list is a parsed copy, so its changes reach the caller only by being written back.
        conditions = list.delimitedText();
    }
};

class KPFDorvaBidInitDefaultCostConditionsPlugin : public KPFDorvaBidHook<IKPFInitDefaultCostConditionsPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    void doInitDefaultCostConditions(IKPFService* service, QString& conditions) override
    {
        Utils::doInitDefaultCostConditionsJobTplType(service, conditions);

        ZKRStringObjectList list(conditions);
        // A bid of the 2000 series has no job template type to choose, so the condition leaves
        // both text and table. The row goes even if the text has no entry for it.
        if (const WLXRecord row = conditionOf(m_bid, ptnJobTplTypeDict); row && Utils::is2000SeriesID(service)) {
            if (const int entry = list.indexOfName(pfnJobTplTypeID); entry >= 0)
                list.Delete(entry);
            row.Delete();
        }
        // Works on the same list, so it has to run before the text is put together again.
        initCostRatioWay(list);
        conditions = list.delimitedText();
    }

private:
    void initCostRatioWay(ZKRStringObjectList& list) const
    {
        const WLXField rateType = m_bid->option().findField(pfnRateTypeID);
        const WLXRecord row = conditionOf(m_bid, ptnCostRatioWayDict);
        // Without the option field or the row, both text and table stay untouched.
        if (!rateType || !row)
            return;
        row.setValue(pfnContent, rateType.value());
        const int entry = list.indexOfName(kCostRatioWayID);
        // When the text doesn't name the way, the row stays with the option's value, even if the
        // full way isn't needed.
        if (entry < 0)
            return;
        // Needed, the way takes the option's value in the text as well; not needed, entry and row
        // go together so that neither is left alone.
        if (Utils::isNeedFullCostRatioWay(m_bid->model())) {
            list.setValueFromIndex(entry, rateType.asString());
        } else {
            list.Delete(entry);
            row.Delete();
        }
    }
};

class KPFDorvaJobShowCostConditionsPlugin : public KPFDorvaJobHook<IKPFShowCostConditionsPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;

    // The first part can only hide a row. In the 2000 series show2000Series runs afterwards and
    // may also turn a row visible.
    void doShowCostConditions(const WLXModel& settings, const WLXRecord& row, bool& visible) override
    {
        const bool is2000 = Utils::is2000SeriesID(m_job);
        const bool is2006 = Utils::is2006SeriesID(m_job);
        // With a single way there is nothing to pick: this holds for the whole 2006 series, and
        // for 2018 projects and 2019 bill estimates that don't need the full way.
        const bool hasOneWay =
            is2006 || (Utils::is2018SeriesIDOr2019BQEsti(m_job) && !Utils::isNeedFullCostRatioWay(m_job->model()));
        if ((hasOneWay && isCondition(row, ptnCostRatioWayDict)) ||
            ((is2006 || is2000) && isCondition(row, ptnJobTplTypeDict)) || isCondition(row, "FBFS"))
            visible = false;
        if (is2000)
            show2000Series(settings, row, visible);
    }

private:
    void show2000Series(const WLXModel& settings, const WLXRecord& row, bool& visible) const
    {
        const int normDB = m_job->mainNormDBID();
        const QString jobTemplate = m_job->option().asString(pfnJobTplName);
        const bool isHefeiDB = isOneOf(normDB, {NormDB::HefeiBuilding2000, NormDB::HefeiDecoration2000});
        // Under the Hefei template or a Hefei database the labour type shows only for
        // Landscape2000. A Hefei database is by definition not that one, so there the row is
        // hidden.
        if (isCondition(row, "LabourTypeDict") && (jobTemplate == "合肥市" || isHefeiDB))
            visible = normDB == NormDB::Landscape2000;

        // Edits the settings model, not the row being asked about. The method is called row by
        // row; once the class is deleted or renamed, later calls no longer find it under this name
        // and leave.
        const WLXRecord fourthClass = settings.findTable(ptnProjectTypeDict).locate(pfnDescription, "四类工程");
        if (!fourthClass)
            return;
        // The fourth class is dropped only when both database and template match. Municipal2000
        // with another template keeps it unchanged, as it isn't a Hefei database either.
        if (isOneOf(normDB, {NormDB::Municipal2000, NormDB::Landscape2000}) &&
            isOneOf(jobTemplate, {"通用(一般取费)", "合肥市"}))
            fourthClass.Delete();
        else if (isHefeiDB)
            fourthClass.setAsString(pfnDescription, "零星(四类)工程");
    }
};

class KPFDorvaShowCostConditionsPlugin : public KPFDorvaBidHook<IKPFShowCostConditionsPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;

    // A bid hides the cost standard in every series, since that belongs to the single unit
    // project. The way and the template type disappear only in the 2000 and 2006 series.
    void doShowCostConditions(const WLXModel&, const WLXRecord& row, bool& visible) override
    {
        const bool isOldSeries = Utils::is2006SeriesID(m_bid) || Utils::is2000SeriesID(m_bid);
        if (isCondition(row, ptnProjectCostStandard) ||
            (isOldSeries && (isCondition(row, ptnCostRatioWayDict) || isCondition(row, ptnJobTplTypeDict))))
            visible = false;
    }
};

class KPFDorvaJobCustomRatioFilesPlugin : public KPFDorvaJobHook<IKPFCustomRatioFilesPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doCustomRatioFiles(std::vector<KPFRatioFile>& files) override { Utils::getRatioFiles(files, m_job); }
};

class KPFDorvaBidCustomRatioFilesPlugin : public KPFDorvaBidHook<IKPFCustomRatioFilesPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doCustomRatioFiles(std::vector<KPFRatioFile>& files) override { Utils::getRatioFiles(files, m_bid); }
};

/// A unit project keeps all its conditions.
class KPFDorvaAfterPopulateCostConditionsPlugin : public IKPFAfterPopulatePlugin
{
public:
    void doAfterPopulateCostConditionsSettingTempModel(const WLXModel&) override {}
};

class KPFDorvaBidAfterPopulateCostConditionsPlugin : public IKPFAfterPopulatePlugin
{
public:
    void doAfterPopulateCostConditionsSettingTempModel(const WLXModel& settings) override
    {
        // Takes the project's location out of the conditions. The matching rows are collected
        // first and removed in one batch, so the search doesn't run over a shrinking table.
        settings.batchRemoveRecord(settings.findTable(ptnCostConditions).locateAll(pfnDescription, "工程所在地"));
    }
};

} // namespace

void KPFDorvaRatioFilesServicePlugin::doRegister()
{
    // Takes no job, because its verdict depends on the row alone.
    m_hooks.add<KPFDorvaJobBeforeCostConditionAssignPlugin>(*m_host);
    m_hooks.add<KPFDorvaSaveCostConditionsPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaInitDefaultCostConditionsPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaJobShowCostConditionsPlugin>(*m_host, m_job);
    m_hooks.add<KPFDorvaJobCustomRatioFilesPlugin>(*m_host, m_job);
    // The series is tested once, at registration; the plugin itself doesn't ask again.
    if (Utils::isOnly2018SeriesID(m_job))
        m_hooks.add<KPFDorvaAfterPopulateCostConditionsPlugin>(*m_host);
}

void KPFDorvaBidRatioFilesServicePlugin::doRegister()
{
    // A bid registers nothing for assigning or saving conditions; those two hooks exist only for
    // unit projects.
    m_hooks.add<KPFDorvaShowCostConditionsPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidInitDefaultCostConditionsPlugin>(*m_host, m_bid);
    m_hooks.add<KPFDorvaBidCustomRatioFilesPlugin>(*m_host, m_bid);
    // Wider than the unit project's test: bids of the 2020 series lose the location row too.
    if (Utils::isOnly2018SeriesID(m_bid) || Utils::is2020SeriesID(m_bid))
        m_hooks.add<KPFDorvaBidAfterPopulateCostConditionsPlugin>(*m_host);
}
