/*
 * Converts the mixes of one project item at a time, driven by its row in the work model.
 * executeNormConv() sets the current work item and project item, then hands the work item's detail
 * rows to convertItem(); the other non-static methods rely on that state, so nothing may run
 * before it. For each row, convertRow() finds the old and new resource, carries prices over,
 * repoints the details and then deducts labour and machine usage. Each replacement or deduction is
 * also recorded as conversion info on the item, which is what cancelConv() re-executes from.
 * Lookups that repeat across items are cached in the handler.
 */
#include "Source/Conversion/Common/KPFDorvaConvHandler.h"

#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"

namespace {

constexpr double kNegligibleUsage = 1e-6;
constexpr char kMarketRateModified[] = "IsModifiedMarketRate";

/// Whether the description holds the remark, added by a conversion after its separator.
bool hasRemark(const QString& description, const QString& remark)
{
    // The first hit may be the tail of other text or stand at the very start, so the search goes
    // on until a hit directly follows the separator.
    for (int at = description.indexOf(remark); at >= 0; at = description.indexOf(remark, at + 1)) {
        if (at > 0 && description[at - 1] == kConvRemarkSeparator)
            return true;
    }
    return false;
}

} // namespace

void KPFDorvaConvHandler::executeNormConv(const WLXRecord& workItem)
{
    executeNormConv(workItem, m_job.model().table(ptnFBFXNormItem).findByID(workItem.asInteger(kProjectNormItemID)));
}

void KPFDorvaConvHandler::executeNormConv(const WLXRecord& workItem, const WLXRecord& item)
{
    m_workItem = workItem;
    m_item = item;
    // Manual changes are recorded once per item, so the flag must start afresh here; left set, the
    // next item's manual changes would not be recorded.
    m_hasKeptManualChanges = false;
    if (m_item)
        convertItem(workItem.detailRecords(workTable(ptnLMMDetail), pfnNormItemID));
}

// Gives the first match in the order of details(), or an empty record. The prefix is tested
// against the full resource code, not the root code.
WLXRecord KPFDorvaConvHandler::findDetail(const QString& codePrefix) const
{
    for (const WLXRecord& detail : details()) {
        if (detail.masterRecord(pfnResID).asString(pfnCode).startsWith(codePrefix))
            return detail;
    }
    return {};
}

QString KPFDorvaConvHandler::targetCode(const WLXRecord& row)
{
    const WLXRecord target = row.masterRecord(kMortarDictID);
    return target ? target.asString(pfnCode) : QString();
}

// The order matters: manual changes are recorded while the earlier conversions still stand, and
// the list to re-execute is read only after those records are gone, so they are not applied again.
void KPFDorvaConvHandler::cancelConv(const WLXRecordList& earlier)
{
    keepManualChanges();
    m_job.model().batchRemoveRecord(earlier);
    m_conversions.reExecute(m_item, IKPFNormConvService::getConvInfos(m_item));
}

void KPFDorvaConvHandler::removeSuffixes(const QStringList& suffixes) const
{
    QString description = m_item.asString(pfnDescription);
    for (const QString& suffix : suffixes)
        description.remove(suffix);
    m_item.setAsString(pfnDescription, description);
}

void KPFDorvaConvHandler::restartUpdate() const
{
    m_job.model().endUpdate();
    m_job.model().beginUpdate();
}

// Looks the replacements up backwards. With A to X and B to X in the list, a row whose root code
// is X gives both A and B.
QStringList KPFDorvaConvHandler::sourcesOf(const WLXRecord& row, const KPFDorvaReplacements& origin)
{
    QStringList sources;
    for (const auto& [oldCode, newCode] : origin) {
        if (sameText(newCode, rootCodeOf(row)))
            sources << oldCode;
    }
    return sources;
}

// Points a row back at the resources it may have come from. The first one found among the details
// takes the row itself, and each further one gets a copy appended to the table and to rows. When
// none is found the row stays as it was.
void KPFDorvaConvHandler::dealTempLMMDetailList(const WLXRecord& row, const QStringList& sources,
                                                WLXRecordList& rows) const
{
    WLXRecordList restored;
    for (const WLXRecord& detail : details()) {
        const WLXRecord resource = detail.masterRecord(pfnResID);
        if (!sources.contains(rootCodeOf(resource)) || restored.contains(resource))
            continue;
        WLXRecord linked = row;
        if (!restored.isEmpty()) {
            linked = row.table().newRecord();
            linked.assign(row);
            row.table().append(linked);
            rows.add(linked);
        }
        restored.add(resource);

        // A resource may stand on several details but gets one row, so the usages are added up:
        // lines of 0.3 and 0.2 give 0.5, under the id of the first line.
        double usage = 0;
        for (const WLXRecord& line : detailsUsing(resource))
            usage += line.asFloat(pfnUsage);
        linked.setAsInteger(kProjectDetailID, detail.id());
        linked.setAsFloat(pfnUsage, usage);
        for (const char* field : {pfnCode, pfnDescription, pfnUnit, pfnSpec})
            linked.setAsString(field, resource.asString(field));
    }
}

void KPFDorvaConvHandler::convertRow(const WLXRecord& row)
{
    if (!m_projectDetails)
        m_projectDetails = m_job.model().table(ptnFBFXLMMDetail);
    const WLXRecord srcRes = m_projectDetails->findByID(row.asInteger(kProjectDetailID)).masterRecord(pfnResID);
    const QString code = targetCode(row);
    // A row without a target, or whose target is the resource already in use, leaves the item
    // untouched and records nothing.
    if (!srcRes || code.isEmpty() || sameText(srcRes.asString(pfnCode), code))
        return;
    const WLXRecord destRes = targetResource(code);
    if (!destRes)
        return;

    // Prices of a resource are all that changes until the details are listed.
    std::optional<WLXRecordList> live = keepManualChanges();
    dealDestResRate(srcRes, destRes);
    const QString destCode = destRes.asString(pfnCode);
    {
        // Replacing the mix and taking labour and machines off change resources and usages, not which details the
        // item has, so both steps walk one list of them.
        m_heldDetails = live ? std::move(*live) : IKPFNormConvService::liveDetails(m_item);
        const auto release = qScopeGuard([this] { releaseDetails(); });
        dealReplaceResConv(srcRes, destRes);
        // A ready-made mix being replaced brings no deduction of labour and machines.
        if (!isOneOf(srcRes.as<MixResType>(pfnMixResTypeID), {MixResType::ReadyMortar, MixResType::ReadyConcrete}))
            dealDeductionCLConv(row.asFloat(pfnUsage), destCode);
    }
    dealwithOtherConv(row, destCode);
}

void KPFDorvaConvHandler::dealDeductionOneLMM(const WLXRecord& detail, Deduction& deduction)
{
    const double available = detail.asFloat(pfnUsage);
    // A detail with practically no usage has nothing to give, so it gets no conversion record and
    // the deduction stays pending. A negative amount passes, since it can still add to a zero
    // usage.
    if (available < kNegligibleUsage && deduction.amount > kNegligibleUsage)
        return;
    const double kept = std::max(available - deduction.amount, 0.0);
    if (available < deduction.amount) {
        deduction.amount -= available;
        // Floating-point residue below the threshold counts as fully deducted, so it does not
        // touch another detail.
        deduction.isPending = deduction.isPending && deduction.amount >= kNegligibleUsage;
    } else {
        deduction.isPending = false;
    }
    // The detail gets the unrounded usage; only the conversion record below carries the rounded
    // one.
    setUsage(detail, kept);

    const WLXRecord resource = detail.masterRecord(pfnResID);
    m_conversions.addConvInfo(m_item,
                              KPFNormConvStrBuilder()
                                  .addModResUsgConv(resource.asString(pfnCode), resource.asString(pfnDescription),
                                                    getPrecisionUsage(kept), available)
                                  .toInfo(deductionMark()));
}

void KPFDorvaConvHandler::deduct(const WLXRecord& detail, double amount)
{
    // With a single detail there is nowhere to carry a shortfall, so whatever exceeds its usage is
    // dropped.
    Deduction deduction{amount};
    dealDeductionOneLMM(detail, deduction);
}

void KPFDorvaConvHandler::deductLaborAndMachine(const WLXFilterRecordEvent& isLabor, Deduction labor,
                                                const WLXFilterRecordEvent& isMachine, Deduction machine)
{
    // One pass serves both deductions, and each stops testing details once it is no longer
    // pending. Both are taken by value, so the caller does not see what remained.
    for (const WLXRecord& detail : details()) {
        if (machine.isPending && isMachine(detail))
            dealDeductionOneLMM(detail, machine);
        if (labor.isPending && isLabor(detail))
            dealDeductionOneLMM(detail, labor);
    }
}

WLXFilterRecordEvent KPFDorvaConvHandler::uses(const QString& rootCode)
{
    // The code is captured by value, so the filter may outlive the argument.
    return [rootCode](const WLXRecord& detail) { return sameResourceCode(rootCodeOfDetail(detail), rootCode); };
}

void KPFDorvaConvHandler::addMachine(const QString& code, double usage)
{
    m_conversions.execute(m_item, KPFNormConvStrBuilder().addInsResConv(code, {}, usage).toInfo(deductionMark()));
}

void KPFDorvaConvHandler::setUsage(const WLXRecord& detail, double usage) const
{
    if (!m_normItems)
        m_normItems = &m_job.service<IKPFNormItemService>();
    m_normItems->setUsage(detail, usage);
}

double KPFDorvaConvHandler::getPrecisionUsage(double usage) const
{
    if (!m_usagePrecision)
        m_usagePrecision = KPFSharePrecisionUtils::getPrecision(m_job.model(), pfnUsage);
    return fRound(usage, *m_usagePrecision);
}

/// An undo rebuilds the item from its records, and must not lose what the estimator typed.
std::optional<WLXRecordList> KPFDorvaConvHandler::keepManualChanges()
{
    // The first call for an item records and returns its details; later calls return nullopt,
    // which tells the caller to list the details itself.
    if (std::exchange(m_hasKeptManualChanges, true))
        return std::nullopt;
    return m_conversions.recordManualChanges(m_item);
}

WLXRecord KPFDorvaConvHandler::targetResource(const QString& code) const
{
    // The norm database is part of the key because the same code may mean another resource in a
    // different one.
    const std::pair key{getReplaceItemNormDBID(), code};
    // A cached record whose recNo has turned negative is not reused but looked up again. Failed
    // lookups are not cached, so they are repeated too.
    if (const auto known = m_targets.constFind(key); known != m_targets.cend() && known->recNo() >= 0)
        return *known;
    const INormDB* normDB = m_job.context().normDBList().findNormDB(key.first);
    const WLXRecord found = m_job.service<IKPFResourceService>().resourceByCode(normDB, code);
    if (found)
        m_targets.insert(key, found);
    return found;
}

WLXRecordList KPFDorvaConvHandler::detailsUsing(const WLXRecord& resource) const
{
    WLXRecordList lines;
    // A detail names a resource of the project by its id, which no other record of the table has.
    if (resource && resource.recNo() >= 0) {
        const WLXValue id(resource.id());
        for (const WLXRecord& detail : details()) {
            if (detail.value(pfnResID) == id)
                lines.add(detail);
        }
        return lines;
    }
    // A resource without a valid record number cannot be matched by id, so the records themselves
    // are compared, at the cost of resolving each detail's resource.
    for (const WLXRecord& detail : details()) {
        if (detail.masterRecord(pfnResID) == resource)
            lines.add(detail);
    }
    return lines;
}

/// The new mix starts with the prices that the old one had when the dialog opened.
void KPFDorvaConvHandler::dealDestResRate(const WLXRecord& srcRes, const WLXRecord& destRes) const
{
    // The work model is searched by the project resource's id. Without a copy there, the new mix
    // keeps the prices it already has.
    const WLXRecord old = workTable(ptnResource).findByID(srcRes.id());
    if (!old)
        return;
    const auto take = [&](const char* to, const char* from) { destRes.setValue(to, old.value(from)); };
    if (!m_isAVTTaxMethod)
        m_isAVTTaxMethod = KPFDorvaUtils::isAVTTaxMethod(&m_job);
    if (!*m_isAVTTaxMethod) {
        take(pfn_BudgetRate, pfn_BudgetRate);
        take(pfn_MarketRate, pfnMarketRate);
    } else if (old.asBoolean(kMarketRateModified)) {
        take(kMarketRateModified, kMarketRateModified);
        take(pfnTaxRatio, pfnTaxRatio);
        take(pfn_BudgetRate, pfn_BudgetRate);
        take(pfn_BudgetPreTaxRate, pfnBudgetRate);
        take(pfn_MarketRate, pfnMarketRate);
    } else {
        for (const char* field : {pfnTaxRatio, pfn_BudgetRate, pfn_MarketRate, pfn_BudgetPreTaxRate})
            take(field, field);
    }
}

void KPFDorvaConvHandler::dealReplaceResConv(const WLXRecord& srcRes, const WLXRecord& destRes)
{
    // Every detail on the old resource is repointed, not only the one the row names, so another
    // row for the same resource then finds the target already in place.
    for (const WLXRecord& line : detailsUsing(srcRes))
        line.setAsInteger(pfnResID, destRes.id());

    KPFNormConvInfo info = KPFNormConvStrBuilder().addReplaceResConv(srcRes, destRes).toInfo(replacementMark());
    // The description says it once, however many rows are converted.
    if (const QString suffix = convShortRemark(destRes); !hasRemark(m_item.asString(pfnDescription), suffix)) {
        info.shortRemark = suffix;
        info.addToDesc = true;
    }
    m_conversions.addConvInfo(m_item, info);
}
