#include "Host/Features/Conversion/KPFNormConvService.h"

#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// Lists the details that conversions have added.
constexpr char ptnInsertedDetail[] = "InsertedDetail";

QString codeOf(const WLXRecord& detail)
{
    return detail.masterRecord(pfnResID).asString(pfnCode);
}

WLXTable insertedDetails(const WLXRecord& normItem)
{
    return normItem.table().sibling(ptnInsertedDetail);
}

bool isInserted(const WLXTable& inserted, const WLXRecord& detail)
{
    return bool(inserted.locate(pfnLMMDetailID, detail.id()));
}

/// Visits the details that are still in use, each with its resource, until a visit finds what it looks for.
template<class Visit>
WLXRecord findLiveDetail(const WLXRecord& normItem, const Visit& isFound)
{
    for (const WLXRecord& detail : IKPFNormItemService::details(normItem)) {
        if (detail.asBoolean(pfnIsPreDeleted))
            continue;
        if (const WLXRecord resource = detail.masterRecord(pfnResID); resource && isFound(detail, resource))
            return detail;
    }
    return {};
}

template<class Visit>
void forEachLiveDetail(const WLXRecord& normItem, const Visit& visit)
{
    findLiveDetail(normItem, [&](const WLXRecord& detail, const WLXRecord& resource) {
        visit(detail, resource);
        return false;
    });
}

/// Asks whether a detail awaits deletion only of the few whose code is the one looked for.
WLXRecord firstDetailOf(const WLXRecord& normItem, const QString& code)
{
    for (const WLXRecord& detail : IKPFNormItemService::details(normItem)) {
        if (const WLXRecord resource = detail.masterRecord(pfnResID);
            resource && sameResourceCode(resource.asString(pfnCode), code) && !detail.asBoolean(pfnIsPreDeleted))
            return detail;
    }
    return {};
}

WLXRecordList detailsOf(const WLXRecord& normItem, const QString& code)
{
    WLXRecordList details;
    forEachLiveDetail(normItem, [&](const WLXRecord& detail, const WLXRecord& resource) {
        if (sameResourceCode(resource.asString(pfnCode), code))
            details.add(detail);
    });
    return details;
}

/// Below what a usage is written with.
constexpr double kNoise = 1e-9;

/// By resource id.
using Usages = std::map<int, double>;

Usages usagesOf(const WLXRecord& normItem)
{
    Usages usages;
    for (const WLXRecord& detail : IKPFNormConvService::liveDetails(normItem))
        usages[detail.asInteger(pfnResID)] += detail.asFloat(pfnUsage);
    return usages;
}

/// The conversions that would give the item the wanted usages.
void appendUsageChanges(const WLXRecord& normItem, Usages wanted, std::vector<KPFNormConvInfo>& changes)
{
    const Usages present = usagesOf(normItem);
    for (const auto& entry : present)
        wanted.try_emplace(entry.first, 0);
    for (const auto& [resID, usage] : wanted) {
        const WLXRecord resource = normItem.model().table(ptnResource).findByID(resID);
        const QString code = resource.asString(pfnCode);
        const QString name = resource.asString(pfnDescription);
        KPFNormConvStrBuilder builder;
        if (!present.count(resID))
            builder.addInsResConv(code, name, usage);
        else if (!sameValue(usage, present.at(resID), kNoise))
            builder.addModResUsgConv(code, name, usage, present.at(resID));
        else
            continue;
        changes.push_back(builder.toInfo({}, KPFConvReason::Manual));
    }
}

bool isFirstOfItsCode(const WLXRecord& normItem, const WLXRecord& detail)
{
    return firstDetailOf(normItem, codeOf(detail)) == detail;
}

/// Whether giving the detail its original back would leave it as it is.
bool isAsRestored(const WLXTable& inserted, const WLXRecord& detail)
{
    if (detail.masterRecord(pfnOriginalResID) && !(detail.value(pfnOriginalResID) == detail.value(pfnResID)))
        return false;
    if (!detail.isNull(pfnOriginalUsage) && !detail.field(pfnUsage).dataIsNull())
        return false;
    return !isInserted(inserted, detail);
}

[[noreturn]] void throwFaulty(const QString& step)
{
    throw KPFException(QString("无法识别换算串“%1”。").arg(step));
}

} // namespace

WLXRecordList IKPFNormConvService::records(const WLXRecord& normItem)
{
    return normItem.detailRecords(normItem.table().sibling(ptnConvInfo), pfnNormItemID);
}

std::vector<KPFNormConvInfo> IKPFNormConvService::getConvInfos(const WLXRecord& normItem)
{
    std::vector<KPFNormConvInfo> infos;
    for (const WLXRecord& record : records(normItem))
        infos.push_back(
            {record.asString(pfnConvString), record.asString(pfnRemark), record.asString(pfnShortRemark),
             record.asBoolean(pfnAddToDesc), record.asString(pfnExtData), record.as<KPFConvReason>(pfnSource),
             record.hasField(pfnQuantityExprBefore) && !record.isNull(pfnQuantityExprBefore)
                 ? record.asString(pfnQuantityExprBefore)
                 : QString(),
             record.hasField(pfnDetailsBefore) && !record.isNull(pfnDetailsBefore) ? record.asString(pfnDetailsBefore)
                                                                                   : QString()});
    return infos;
}

WLXRecordList IKPFNormConvService::liveDetails(const WLXRecord& normItem)
{
    const auto isLive = [](const WLXRecord& detail) {
        return !detail.asBoolean(pfnIsPreDeleted) && KPFShareWLXUtils::hasMasterRecord(detail, pfnResID);
    };
    // Most items have every detail in use, and then their own list is the answer, without copying it.
    WLXRecordList all = IKPFNormItemService::details(normItem);
    const auto firstUnused = std::find_if_not(all.begin(), all.end(), isLive);
    if (firstUnused == all.end())
        return all;
    WLXRecordList details;
    for (auto detail = all.begin(); detail != all.end(); ++detail) {
        if (detail < firstUnused || (detail > firstUnused && isLive(*detail)))
            details.add(*detail);
    }
    return details;
}

WLXRecord IKPFNormConvService::addConvInfo(const WLXRecord& normItem, const KPFNormConvInfo& info)
{
    if (info.addToDesc)
        normItem.setAsString(pfnDescription,
                             normItem.asString(pfnDescription) + kConvRemarkSeparator + info.shortRemark);
    const WLXTable table = normItem.table().sibling(ptnConvInfo);
    // Written field by field through the spelled-out names, which the table finds without making a text.
    const WLXRecord record = table.newRecord();
    record.setValue(pfnNormItemID, normItem.id());
    record.setValue(pfnConvString, info.convString);
    record.setValue(pfnRemark, info.remark);
    record.setValue(pfnShortRemark, info.shortRemark);
    record.setValue(pfnAddToDesc, info.addToDesc);
    record.setValue(pfnExtData, info.extData);
    record.setValue(pfnSource, info.source);
    table.append(record);
    // A project saved before conversions could be taken back has no room for the quantity.
    if (!info.quantityBefore.isNull() && table.hasField(pfnQuantityExprBefore))
        record.setAsString(pfnQuantityExprBefore, info.quantityBefore);
    if (!info.detailsBefore.isNull() && table.hasField(pfnDetailsBefore))
        record.setAsString(pfnDetailsBefore, info.detailsBefore);
    return record;
}

void IKPFNormConvService::execute(const WLXRecord& normItem, const KPFNormConvInfo& info)
{
    WLXUpdateGuard update(m_job.model());
    apply(normItem, info.convString);
    addConvInfo(normItem, info);
    update.commit();
}

WLXRecord IKPFNormConvService::insertResource(const WLXRecord& normItem, const WLXRecord& resource, double usage)
{
    const WLXRecord detail = m_job.service<IKPFNormItemService>().addResource(normItem, resource, usage);
    const WLXTable inserted = insertedDetails(normItem);
    const WLXRecord note = inserted.newRecord();
    note.setValue(pfnLMMDetailID, detail.id());
    inserted.append(note);
    return detail;
}

void IKPFNormConvService::mergeInsertions(const WLXRecord& normItem, const QString& code)
{
    const QString prefix = "Ins " + code + ' ';
    WLXRecord first;
    double usage = 0;
    for (const WLXRecord& record : records(normItem)) {
        const QString step = record.asString(pfnConvString);
        if (!step.startsWith(prefix) || step.contains('\n'))
            continue;
        usage += strToFloat(step.mid(prefix.size()));
        if (!first) {
            first = record;
            continue;
        }
        const KPFNormConvInfo merged = KPFNormConvStrBuilder().addInsResConv(code, {}, usage).toInfo();
        first.setAsString(pfnConvString, merged.convString);
        first.setAsString(pfnRemark, merged.remark);
        record.Delete();
    }
}

WLXRecordList IKPFNormConvService::recordManualChanges(const WLXRecord& normItem)
{
    struct Line
    {
        WLXRecord detail;
        WLXRecord resource;
        double usage = 0;
    };
    std::vector<Line> lines;
    // An item without records that a restore would leave as it is holds no change by hand.
    bool isUnchanged = records(normItem).isEmpty();
    const WLXTable inserted = insertedDetails(normItem);
    const WLXRecordList details = IKPFNormItemService::details(normItem);
    lines.reserve(size_t(details.count()));
    for (const WLXRecord& detail : details) {
        // Whose resource it is matters only once the item turns out changed.
        if (!KPFShareWLXUtils::hasMasterRecord(detail, pfnResID) || detail.asBoolean(pfnIsPreDeleted)) {
            isUnchanged = isUnchanged && isAsRestored(inserted, detail);
            continue;
        }
        // An imported detail knows no other original than what it is now, and a restore then keeps its resource.
        // Most details still name their original resource, which then exists; one read tells.
        const WLXValue resID = detail.value(pfnResID);
        if (detail.value(pfnOriginalResID) != resID) {
            if (!detail.masterRecord(pfnOriginalResID))
                detail.setValue(pfnOriginalResID, resID);
            else
                isUnchanged = false;
        }
        bool hasOriginalUsage = !detail.isNull(pfnOriginalUsage);
        if (!hasOriginalUsage) {
            detail.setValue(pfnOriginalUsage, detail.value(pfnUsage));
            hasOriginalUsage = !detail.isNull(pfnOriginalUsage);
        }
        // A restore releases a typed usage back to the original.
        isUnchanged =
            isUnchanged && (!hasOriginalUsage || detail.field(pfnUsage).dataIsNull()) && !isInserted(inserted, detail);
        lines.push_back({detail, {}});
    }
    if (isUnchanged) {
        // Filling in the originals changes no detail's resource, nor whether it awaits deletion.
        WLXRecordList live;
        live.reserve(int(lines.size()));
        for (const Line& line : lines)
            live.add(line.detail);
        return live;
    }
    // Filling in the originals above keeps every usage as it was, and every resource.
    for (Line& line : lines) {
        line.resource = line.detail.masterRecord(pfnResID);
        line.usage = line.detail.asFloat(pfnUsage);
    }
    const Usages actualUsages = usagesOf(normItem);

    std::vector<KPFNormConvInfo> changes;
    {
        // A trial, never committed: what the records alone make of the item.
        const WLXEventPause pause(m_job.model());
        const WLXUpdateGuard trial(m_job.model());
        restoreDetails(normItem);
        for (const WLXRecord& record : records(normItem))
            apply(normItem, record.asString(pfnConvString));
        // A usage step finds the first detail of its code. Before the replacements below, a detail whose
        // resource was replaced by hand still has a code of its own, so its typed usage stays with it.
        for (const auto& [detail, resource, usage] : lines) {
            if (detail.recNo() < 0 || !isFirstOfItsCode(normItem, detail))
                continue;
            if (const double present = detail.asFloat(pfnUsage); !sameValue(usage, present, kNoise)) {
                const WLXRecord current = detail.masterRecord(pfnResID);
                changes.push_back(
                    KPFNormConvStrBuilder()
                        .addModResUsgConv(current.asString(pfnCode), current.asString(pfnDescription), usage, present)
                        .toInfo({}, KPFConvReason::Manual));
                apply(normItem, changes.back().convString);
            }
        }
        for (const auto& [detail, resource, usage] : lines) {
            if (detail.recNo() < 0 || detail.masterRecord(pfnResID) == resource)
                continue;
            changes.push_back(KPFNormConvStrBuilder()
                                  .addReplaceResConv(detail.masterRecord(pfnResID), resource)
                                  .toInfo({}, KPFConvReason::Manual));
            apply(normItem, changes.back().convString);
        }
        // A replacement takes all details of its resource, so two that were swapped also end up here.
        appendUsageChanges(normItem, actualUsages, changes);
    }
    for (const KPFNormConvInfo& change : changes)
        addConvInfo(normItem, change);
    return liveDetails(normItem);
}

void IKPFNormConvService::cancelAll(const WLXRecord& normItem)
{
    reExecute(normItem, {});
}

void IKPFNormConvService::reExecute(const WLXRecord& normItem, std::vector<KPFNormConvInfo> infos)
{
    WLXUpdateGuard update(m_job.model());
    m_job.model().batchRemoveRecord(records(normItem));
    restoreDetails(normItem);
    if (const QString description = normItem.asString(pfnDescription); description.contains(kConvRemarkSeparator))
        normItem.setAsString(pfnDescription, description.section(kConvRemarkSeparator, 0, 0));
    for (KPFNormConvInfo& info : infos) {
        m_job.plugin<IKPFNormConvServicePlugin>().call(
            &IKPFdoBeforeSingleReExecuteConvInfoPlugin::doBeforeSingleReExecuteConvInfo, normItem, info);
        execute(normItem, info);
    }
    update.commit();
}

void IKPFNormConvService::restoreDetails(const WLXRecord& normItem)
{
    const WLXTable inserted = insertedDetails(normItem);
    for (const WLXRecord& detail : IKPFNormItemService::details(normItem)) {
        if (isInserted(inserted, detail)) {
            detail.Delete();
            continue;
        }
        if (detail.masterRecord(pfnOriginalResID))
            detail.setValue(pfnResID, detail.value(pfnOriginalResID));
        if (!detail.isNull(pfnOriginalUsage))
            detail.setIsNull(pfnUsage);
    }
}

void IKPFNormConvService::apply(const WLXRecord& normItem, const QString& convString)
{
    // Most records hold one step, which needs no list.
    if (!convString.contains('\n')) {
        if (!convString.isEmpty())
            applyStep(normItem, convString);
        return;
    }
    for (const QString& step : convString.split('\n', Qt::SkipEmptyParts))
        applyStep(normItem, step);
}

void IKPFNormConvService::applyStep(const WLXRecord& normItem, const QString& step)
{
    if (step.startsWith('H'))
        return replace(normItem, step.mid(1));

    // A step reads "verb code number", and a code may hold blanks: the verb ends at the first blank, the number
    // starts after the last one. Cut by position, as a conversion run reads one step per item.
    const bool isFactor = step.startsWith('*');
    const int firstBlank = step.indexOf(' ');
    const int lastBlank = step.lastIndexOf(' ');
    // Read once: a text that is no finite number gives the fallback.
    const double number =
        strToFloatDef(isFactor ? step.mid(1) : step.mid(lastBlank + 1), std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(number))
        throwFaulty(step);
    if (isFactor) {
        for (const WLXRecord& detail : liveDetails(normItem)) {
            // A percentage grows with what it is a percentage of.
            if (!detail.masterRecord(pfnResID).asBoolean(pfnIsPercentRes))
                setUsage(detail, detail.asFloat(pfnUsage) * number);
        }
        return;
    }

    const QStringView verb = QStringView(step).left(firstBlank);
    const QString code = lastBlank > firstBlank ? step.mid(firstBlank + 1, lastBlank - firstBlank - 1) : QString();
    if (verb == u"Mod")
        changeUsage(detailsOf(normItem, code), number);
    else if (verb == u"Set" || verb == u"Ins") {
        // A usage given outright goes to the first detail of the code; an insertion asks for none.
        if (const WLXRecord first = verb == u"Set" ? firstDetailOf(normItem, code) : WLXRecord())
            setUsage(first, number);
        else
            insertResource(normItem, requireResource(normItem, code), number);
    } else
        throwFaulty(step);
}

/// A code may hold blanks, so the old one is found by trying the item's own.
void IKPFNormConvService::replace(const WLXRecord& normItem, const QString& codes)
{
    for (const WLXRecord& detail : liveDetails(normItem)) {
        if (const QString old = codeOf(detail) + ' '; codes.startsWith(old))
            detail.setAsInteger(pfnResID, requireResource(normItem, codes.mid(old.size())).id());
    }
}

/// A deduction that one detail cannot bear goes on to the next.
void IKPFNormConvService::changeUsage(const WLXRecordList& details, double change)
{
    for (const WLXRecord& detail : details) {
        const double usage = detail.asFloat(pfnUsage) + change;
        setUsage(detail, std::max(usage, 0.0));
        if (usage >= 0)
            return;
        change = usage;
    }
}

void IKPFNormConvService::setUsage(const WLXRecord& detail, double usage)
{
    m_job.service<IKPFNormItemService>().setUsage(detail, usage);
}

WLXRecord IKPFNormConvService::requireResource(const WLXRecord& normItem, const QString& code)
{
    const INormDB* normDB = m_job.context().normDBList().findNormDB(normItem.asInteger(pfnDBID));
    if (const WLXRecord resource =
            m_job.service<IKPFResourceService>().resourceByCode(normDB ? normDB : m_job.mainNormDB(), code))
        return resource;
    throw KPFException(QString("换算子目“%1”时找不到人材机“%2”。").arg(normItem.asString(pfnCode), code));
}
