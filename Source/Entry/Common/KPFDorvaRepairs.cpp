#include "Source/Entry/Common/KPFDorvaMaterialForEvaluationUtils.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <QRegularExpression>

namespace {

WLXField optionField(const WLXModel& model, const QString& name)
{
    return KPFDorvaProject(model).option().findField(name);
}

void exemptFromTax(const IKPFJobService* job, const char* option, const QString& costCode)
{
    const WLXModel model = KPFDorvaProject(job).model();
    const WLXRecord tax = model.findTable(ptnSummary).locate(pfnGrossRateTypeID, GrossRateType::Tax);
    const WLXField isExempt = optionField(model, option);
    if (!tax || !isExempt)
        return;
    const QRegularExpression deduction("- *" + costCode);
    QString base = tax.expression(pfnBaseAmount);
    if (!isExempt.asBoolean())
        base.remove(deduction);
    else if (!base.contains(deduction))
        base += '-' + costCode;
    tax.setExpression(pfnBaseAmount, base);
}

/// In the 2009 series these databases bring their own trade.
bool keepsOwnTrade2009(const WLXModel& model, int normDBID)
{
    if (isOneOf(normDBID, {NormDB::Building2009, NormDB::Installation2009}))
        return true;
    if (!KPFDorvaUtils::isBQEsti(model))
        return normDBID == NormDB::Municipal2009;
    return !KPFDorvaUtils::isAVTTaxMethod(model) &&
           isOneOf(normDBID, {NormDB::HefeiMunicipal2009, NormDB::HefeiLandscape2009});
}

} // namespace

void KPFDorvaUtils::changeRecordTradeSummaryID(const WLXRecord& record, const WLXModel& model)
{
    const bool isMeasure = record.isSelfName(ptnCSXMMeasureItem) || record.isSelfName(ptnCSXMNormItem);
    if (!record.hasField(pfnTradeSummaryID) || is2006SeriesID(model) || (isMeasure && is18BQEstiStyle(model)))
        return;

    WLXField trade = optionField(model, pfnTradeSummaryID);
    if (is2009SeriesID(model)) {
        if (!record.isSelfName(ptnNormItem) || keepsOwnTrade2009(model, getDBIDByChangeRecord(record)))
            return;
    } else if (is2000SeriesID(model) && getEstiType(model) == KPFEstiType::Norm) {
        if (!record.isSelfName(ptnFBFXNormItem) || isOneOf(getDBIDByChangeRecord(record), c_l2000SeriesNormDBIDs) ||
            is2009SeriesID(getDBIDByChangeRecord(record)))
            return;
    } else if (const WLXField bqTrade = optionField(model, pfnBQTradeSummaryID);
               bqTrade && (record.isSelfName(ptnFBFXBQItem) || record.isSelfName(ptnCSXMMeasureItem))) {
        trade = bqTrade;
    }
    if (trade && record.asInteger(pfnTradeSummaryID) != trade.asInteger())
        record.setValue(pfnTradeSummaryID, trade.value());
}

int KPFDorvaUtils::getDBIDByChangeRecord(const WLXRecord& record)
{
    const WLXRecord cost = record.masterRecord(pfnAddiCostRuleID).masterRecord(pfnAddiCostID);
    return (cost ? cost : record).asInteger(pfnDBID);
}

void KPFDorvaUtils::dealBQItemOwnerRate(const WLXModel& model, const QString& tableName)
{
    if (!model.findTable(tableName).hasField(pfnLimitingRate))
        return;
    const WLXModeGuard bulk(model, WLXModelMode::BulkWrite);
    for (const WLXRecord& item : model.findTable(ptnFBFXBQItem).records())
        item.setIsNull(pfnLimitingRate);
}

void KPFDorvaUtils::dealBidderCostView(const WLXModel& model)
{
    const WLXTable view = model.findTable(ptnBidderCostView);
    const auto putManagerFirst = [&](const char* promiseCode, const char* managerCode, bool isRequired) {
        const WLXRecord promise = view.locate(pfnCode, promiseCode);
        const WLXRecord manager = view.locate(pfnCode, managerCode);
        if (!promise || !manager)
            return;
        manager.setAsBoolean(pfnRequired, isRequired);
        // A view that shows every row has no mark for it.
        if (view.hasField(pfnVisible))
            manager.setAsBoolean(pfnVisible, true);
        view.move(manager.recNo(), promise.recNo());
    };
    putManagerFirst("BidQualityPromise", "BidProjectManager", false);
    putManagerFirst("BidderQualityPromise", "BidderProjectManager", true);
    if (const WLXRecord deposit = view.locate(pfnCode, "BidderDeposit"))
        deposit.setAsBoolean(pfnRequired, true);
}

void KPFDorvaUtils::dealTaxAdjust(const WLXModel& oldModel, const WLXModel& newModel)
{
    constexpr int kFirstTaxAdjustment = 10;
    const WLXField adjustment = optionField(newModel, pfnTaxAdjustID);
    if (!optionField(oldModel, pfnTaxAdjustID) && adjustment && adjustment.asInteger() == -1)
        adjustment.setAsInteger(kFirstTaxAdjustment);
}

void KPFDorvaUtils::dealTaxMethod(const WLXModel& oldModel, const WLXModel& newModel)
{
    const WLXField method = optionField(newModel, pfnTaxMethod);
    if (method && isAVTTaxMethod(oldModel) && !is2006SeriesID(newModel) && !is2009SeriesID(newModel))
        method.setValue(TaxMethod::VatShownAsSimple);
}

void KPFDorvaUtils::dealVersion(const WLXModel& oldModel, const WLXModel& newModel, const QString& fieldName)
{
    if (const WLXField marker = optionField(newModel, fieldName); marker && !optionField(oldModel, fieldName))
        marker.setAsBoolean(true);
}

void KPFDorvaUtils::reSetNormDBLocation(INormDBInfo* normDB)
{
    constexpr char kBeforeRevision[] = "\\修编前";
    if (normDB && is2018SeriesID(normDB->id()) && !normDB->location().contains(kBeforeRevision) &&
        directoryExists(normDB->location() + kBeforeRevision))
        normDB->setLocation(normDB->location() + kBeforeRevision);
}

void KPFDorvaUtils::repairV4OptionNormDBSelectID(const WLXModel& model)
{
    if (const WLXField selection = optionField(model, pfnNormDBSelectID); selection && is2018SeriesID(model))
        selection.setValue(NormDBSelection::BeforeRevision);
}

void KPFDorvaUtils::setZLJEFeeExemptFromTax(const IKPFJobService* job)
{
    exemptFromTax(job, kZLJEFeeExemptFromTax, "暂列金额");
}

void KPFDorvaUtils::setZYGCZGJFeeExemptFromTax(const IKPFJobService* job)
{
    exemptFromTax(job, kZYGCZGJFeeExemptFromTax, "专业工程暂估价");
}

void KPFDorvaMaterialForEvaluationUtils::deleteDetailResources(const WLXRecord& material)
{
    if (const WLXTable details = material ? material.model().findTable(ptnPartyEvaluationResource) : WLXTable())
        material.model().batchRemoveRecord(material.detailRecords(details, pfnPartyEvaluationMaterialID));
}
