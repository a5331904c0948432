/*
 * Enters independent fees into a unit project as norm items and prices each through one material
 * resource whose code starts with DLF. Inserting a new item and converting an existing row both go
 * through doFillExtraExpenseNormItem, which takes the next number of the prefix from the job's
 * options and then advances it. A price entered later goes through executeDealResourceItem, which
 * checks the row's details and then either adds a resource or reprices the one there. The entry
 * points leave before any write when a row doesn't qualify, and commit their update guard as the
 * last step of writing.
 */
#include "Source/CostRatio/ExtraExpense/KPFDorvaExtraExpenseController.h"

#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

constexpr char kFeeResourceCode[] = "DLF";
constexpr double kUsageTolerance = 1e-6;
constexpr int kPriceDecimals = 2;

} // namespace

// Tells by the code whether a row is a fee. isBeforeTax is also false for a code that is no fee,
// so it means something only when the result is true; a code containing both marks counts as
// before tax.
bool KPFDorvaExtraExpenseController::isUserInputDLF(const QString& code, bool& isBeforeTax)
{
    isBeforeTax = code.contains("SQD");
    return isBeforeTax || code.contains("SHD");
}

QString KPFDorvaExtraExpenseController::getExtraExpenseNormItemCode() const
{
    const int number = m_job->option().asInteger(getPrefix() + "Index");
    // Pads to three digits: 7 gives 007, while 1234 stays whole because padding doesn't cut. At 0
    // the width is 0, so a single 0 follows the prefix.
    return getPrefix() + intToStr(number).rightJustified(number > 0 ? 3 : 0, '0');
}

void KPFDorvaExtraExpenseController::refreshIndex()
{
    // The counter's name contains the prefix, so each prefix is numbered on its own.
    const QString index = getPrefix() + "Index";
    m_job->option().setAsInteger(index, m_job->option().asInteger(index) + 1);
}

WLXRecord KPFDorvaExtraExpenseController::getBQItemRecord(const WLXRecord& row)
{
    // A bill item stands for itself; any other row leads to the item it belongs to, which may be
    // empty.
    return row.isSelfName(ptnFBFXBQItem) ? row : row.masterRecord(pfnBQItemID);
}

bool KPFDorvaExtraExpenseController::hasPlace(const WLXRecord& source) const
{
    // A bill-of-quantities estimate needs a bill item to hang the fee on. Elsewhere any existing
    // row will do.
    return bool(KPFDorvaUtils::isBQEsti(m_job) ? getBQItemRecord(source) : source);
}

// Source and target may be the same record, as in executeQuickInput, so the links are read from a
// row that is being refilled.
void KPFDorvaExtraExpenseController::doFillExtraExpenseNormItem(const WLXRecord& source, const WLXRecord& target)
{
    target.setAsString(pfnCode, getExtraExpenseNormItemCode());
    target.setValue(pfnNormItemType, NormItemType::Ordinary);
    if (KPFDorvaUtils::isBQEsti(m_job)) {
        const WLXRecord bqItem = getBQItemRecord(source);
        // A bill item without a unit leaves the target's unit alone instead of emptying it.
        if (!bqItem.isNull(pfnUnit))
            target.setValue(pfnUnit, bqItem.value(pfnUnit));
        target.setAsInteger(pfnBQItemID, bqItem.id());
        target.setValue(pfnDescription, bqItem.value(pfnDescription));
    } else {
        target.setAsString(pfnDescription, m_isBeforeTax ? "税前独立费" : "税后独立费");
        // Keeps the fee under the same title as the source row. Not every source has this field,
        // hence the lookup that may fail.
        if (const WLXField title = source.findField(pfnNormItemTitleID); title && !title.isNull())
            target.setValue(pfnNormItemTitleID, title.value());
    }
    // Only after the code has been taken; advancing earlier would skip a number.
    refreshIndex();
}

WLXRecord KPFDorvaExtraExpenseController::executeInsertNormItem(const WLXRecord& current)
{
    // Checked before a record is created or a number used up; the empty result tells the caller
    // that nothing was inserted.
    if (!hasPlace(current))
        return {};
    WLXUpdateGuard update(m_job->model());
    const WLXTable items = m_job->model().table(ptnFBFXNormItem);
    const WLXRecord fee = items.newRecord();
    doFillExtraExpenseNormItem(current, fee);
    // The fee follows the current row if that is a norm item, otherwise it goes to the end: from
    // record 4 it is inserted at 5.
    items.insert(current.isSelfName(ptnNormItem) ? current.recNo() + 1 : items.recordCount(), fee);
    update.commit();
    return fee;
}

void KPFDorvaExtraExpenseController::executeQuickInput(const WLXRecord& row, bool& handled)
{
    if (!hasPlace(row))
        return;
    WLXUpdateGuard update(m_job->model());
    // Clears what the row held before filling it as a fee from its own remaining links.
    m_job->service<IKPFNormItemService>().clear(row);
    doFillExtraExpenseNormItem(row, row);
    update.commit();
    handled = true;
}

void KPFDorvaExtraExpenseController::executeDealResourceItem(const WLXRecord& row, bool& handled, const QVariant& value)
{
    WLXRecordList feeDetails;
    // With several fee details it would be unclear which one carries the price, so the row is left
    // unhandled, as is one with other effective details.
    if (!needHandleLMMAndResource(row, feeDetails) || feeDetails.count() > 1)
        return;
    // The price is rounded to two decimals before any lookup, so 12.346 is searched for and stored
    // as 12.35.
    const KPFOwnResourceInfo info{row.asString(pfnDescription), row.asString(pfnUnit), CostType::Material,
                                  fRound(strToFloatDef(value.toString(), -1), kPriceDecimals)};
    WLXUpdateGuard update(m_job->model());
    if (feeDetails.isEmpty())
        inputResourceAndLMMItem(row, info);
    else
        refreshLMMNormRate(feeDetails.first(), info);
    update.commit();
    handled = true;
}

// Accepts a row whose price can rest on the fee alone: each fee detail is a material with usage 1,
// every other detail has usage 0. A labour detail of 0.5 rules the row out. A row without details
// passes with an empty list. The list may be partly filled when the result is false.
bool KPFDorvaExtraExpenseController::needHandleLMMAndResource(const WLXRecord& row, WLXRecordList& feeDetails)
{
    for (const WLXRecord& detail : IKPFNormItemService::details(row)) {
        const WLXRecord resource = detail.masterRecord(pfnResID);
        const bool isFee = resource && resource.asString(pfnCode).startsWith(kFeeResourceCode, Qt::CaseInsensitive);
        if (!sameValue(detail.asFloat(pfnUsage), isFee ? 1 : 0, kUsageTolerance) ||
            (isFee && resource.as<CostType>(pfnCostTypeID) != CostType::Material))
            return false;
        if (isFee)
            feeDetails.add(detail);
    }
    return true;
}

void KPFDorvaExtraExpenseController::inputResourceAndLMMItem(const WLXRecord& row, const KPFOwnResourceInfo& info)
{
    const WLXTable resources = m_job->model().table(ptnResource);
    // Reuses a fee resource of the same price, name and unit without a specification, so equal
    // fees share one resource.
    WLXRecord resource = resources.locateEx(wlxFilter(
        "(MarketRate = %1) and (Description = '%2') and (Code like 'DLF%') and (Spec = NULL) and (Unit = '%3')",
        info.price, info.description, info.unit));
    if (!resource) {
        // Any fee resource serves as the pattern for a copy; a new one is created from scratch
        // only when the project has none.
        const WLXRecord pattern = resources.locateEx("(Code like 'DLF%')");
        resource =
            pattern ? replicateResItem(pattern, info) : KPFOwnResources::create(resources, kFeeResourceCode, info);
    }
    auto& normItems = m_job->service<IKPFNormItemService>();
    // At usage 1 the resource's price is the price of the fee, and needHandleLMMAndResource will
    // accept the row next time.
    normItems.setUsage(normItems.addResource(row, resource, 1), 1);
}

void KPFDorvaExtraExpenseController::refreshLMMNormRate(const WLXRecord& detail, const KPFOwnResourceInfo& info)
{
    const WLXRecord resource = detail.masterRecord(pfnResID);
    // A resource used by two details can't be repriced in place without changing the other fee, so
    // this detail moves to a copy. With a single use, both its rates are overwritten.
    if (resource.detailRecords(detail.table(), pfnResID).count() > 1) {
        detail.setAsInteger(pfnResID, replicateResItem(resource, info).id());
    } else {
        resource.setAsFloat(pfn_MarketRate, info.price);
        resource.setAsFloat(pfn_BudgetRate, info.price);
    }
}

// Takes info by value, so the tax ratio set here for certain series and tax methods doesn't reach
// the caller's copy.
WLXRecord KPFDorvaExtraExpenseController::replicateResItem(const WLXRecord& resource, KPFOwnResourceInfo info) const
{
    if (KPFDorvaUtils::is06SeriesBQEstiAVTTaxMethod(m_job) || KPFDorvaUtils::is2000SeriesIDAVT(m_job) ||
        KPFDorvaUtils::is09SeriesAVTTaxMethod(m_job))
        info.taxRatio = 1;
    return KPFOwnResources::copy(resource, info);
}
