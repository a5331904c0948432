#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

/// Higher item ids belong to resources that a user has added to a norm database.
constexpr int kLastStandardItemID = 1000000;

constexpr int kLongestResourceText = 255;
constexpr char kTextTooLong[] = "字符串长度不能超过255，请重新输入";

/// The price of a labour day in Huangshan, whatever the norm database says.
constexpr double kHuangshanLaborRate = 31;

/// The successive cuts of value-added tax, each of which changed the deduction coefficients of the 2006 series.
enum TaxAdjustKind { kUnadjusted = -1, kOriginalRates = 8, kFirstCut = 10, kSecondCut = 11 };

struct Coefficients
{
    double at(int kind) const
    {
        return kind == kOriginalRates ? original : kind == kFirstCut ? firstCut : kind == kSecondCut ? secondCut : 0;
    }

    double original;
    double firstCut;
    double secondCut;
};

constexpr Coefficients kStandardRate{0.8547, 0.8621, 0.885};
constexpr Coefficients kReducedRate{0.885, 0.9091, 0.9174};
constexpr Coefficients kFuelStandardRate{0.8547, 0.8621, 0.8621};
constexpr Coefficients kFuelReducedRate{0.885, 0.9091, 0.9091};

/// The database gives this one fuel a coefficient that was cut off instead of rounded.
constexpr char kTruncatedFuelCode[] = "JZ13651";
constexpr double kTruncatedFuelRatio = 0.8849;

bool isModifiedFuelRatio(const WLXRecord& resource, double referenceRatio, int kind, int referenceKind)
{
    const double ratio = resource.asFloat(pfnTaxRatio);
    if (kind == kFirstCut)
        return true;
    if (sameValue(referenceRatio, kFuelStandardRate.at(referenceKind)))
        return !sameValue(ratio, kFuelStandardRate.at(kind));
    if (!sameValue(referenceRatio, kFuelReducedRate.at(referenceKind)))
        return !sameValue(ratio, referenceRatio);
    if (sameValue(ratio, kFuelReducedRate.at(kind)))
        return false;
    const bool mayBeTruncated = kind == kOriginalRates &&
                                sameText(KPFResourceUtils::getRootCode(resource.asString(pfnCode)), kTruncatedFuelCode);
    return !(mayBeTruncated && sameValue(ratio, kTruncatedFuelRatio));
}

/// Null for a field that the record lacks.
WLXValue optionalValue(const WLXRecord& record, const char* field)
{
    return record.hasField(field) ? record.value(field) : WLXValue();
}

bool isPricedWithoutRatio(CostType type)
{
    return type == CostType::PrimaryMaterial || type == CostType::Equipment;
}

bool isOutsideNormDB(const WLXRecord& resource)
{
    if (resource.hasField(pfnDBID) && resource.hasField(pfnDBItemID)) {
        if (resource.isNull(pfnDBID) || resource.isNull(pfnDBItemID) ||
            resource.asInteger(pfnDBItemID) > kLastStandardItemID)
            return true;
    }
    return KPFDorvaUtils::judgeDBIDDBItemIDIsReadOnly(resource);
}

bool isOverlong(const QString& text, const QString& fieldName)
{
    return text.size() > kLongestResourceText && isOneOf(fieldName, {pfnDescription, pfnSpec});
}

void copyMixUsages(const WLXRecord& sourceMix, const WLXRecord& targetMix)
{
    const WLXTable targetDetails = targetMix.model().findTable(ptnMixResLMMDetail);
    const WLXTable targetResources = targetMix.model().findTable(ptnResource);
    for (const WLXRecord& source :
         sourceMix.model().findTable(ptnMixResLMMDetail).locateAll(pfnMasterResID, sourceMix.value(pfnResID))) {
        const WLXRecord component = sourceMix.table().locate(pfnResID, source.asInteger(pfnResID));
        // A component without a code is the prefix of no copy.
        if (!component || component.asString(pfnCode).isEmpty())
            continue;
        // By prefix, so that the component's copies ("code@1") are found too.
        for (const WLXRecord& resource :
             targetResources.createRecordList(wlxFilter("Pos('%1', Code) = 1", component.asString(pfnCode)))) {
            for (const WLXRecord& target : targetDetails.createRecordList(
                     wlxFilter("(ResID = %1) and (MasterResID = %2)", resource.asInteger(pfnResID), targetMix.id()))) {
                if (source.hasField(kTaxUsage))
                    target.setAsFloat(kTaxUsage, source.asFloat(kTaxUsage));
                target.setAsFloat(pfnPreTaxUsage, source.asFloat(pfnPreTaxUsage));
            }
        }
    }
}

} // namespace

bool KPFDorvaUtils::isCanModifySupplyTypeID(const WLXRecord& resource)
{
    return resource && (!optionalValue(resource, pfnHasDetail).asBoolean() ||
                        optionalValue(resource, pfnMixResTypeID).asString().isEmpty());
}

bool KPFDorvaUtils::isSiteMixType(const WLXTable& resources, int resID)
{
    const WLXRecord resource = resources.locate(pfnResID, resID);
    return isOneOf(MixResType(optionalValue(resource, pfnMixResTypeID).asInteger()),
                   {MixResType::SiteConcrete, MixResType::SiteMortar});
}

bool KPFDorvaUtils::isSameResCatalog(const WLXTable& resources, int resID1, int resID2)
{
    const WLXField first = resources.locate(pfnResID, resID1).findField(pfnResCatalogID);
    const WLXField second = resources.locate(pfnResID, resID2).findField(pfnResCatalogID);
    return first && second && sameText(first.asString(), second.asString());
}

bool KPFDorvaUtils::judgeDBIDDBItemIDIsReadOnly(const WLXRecord& resource)
{
    return resource.hasField(pfnResourceDetail) && !resource.asTable(pfnResourceDetail).locateEx("Not isNull(DBID)");
}

bool KPFDorvaUtils::isTaxRatioColReadOnly(const WLXRecord& resource, bool byArguments, const QString& unit,
                                          int costType)
{
    if (!resource)
        return false;
    if (isOutsideNormDB(resource) || optionalValue(resource, pfnIsProvisional).asBoolean() ||
        !optionalValue(resource, pfnUnPriceableRes).isNull())
        return true;
    if (byArguments)
        return unit.isEmpty() || isOneOf(unit, {CMoneyUnit, CMoneyUnitPercent, CGRDesc}) ||
               isPricedWithoutRatio(CostType(costType));
    return KPFResourceUtils::isTaxRatioReadOnly(resource) || resource.isNull(pfnUnit) ||
           isPricedWithoutRatio(CostType(optionalValue(resource, pfnCostTypeID).asInteger()));
}

bool KPFDorvaUtils::isModifyTaxRatio06(const WLXRecord& resource, double referenceRatio, int kind, int referenceKind,
                                       bool isFuelPower)
{
    if (!resource || kind == kUnadjusted || referenceKind == kUnadjusted)
        return false;
    if (isFuelPower)
        return isModifiedFuelRatio(resource, referenceRatio, kind, referenceKind);

    double expected = referenceRatio;
    if (sameValue(referenceRatio, kStandardRate.at(referenceKind)))
        expected = kStandardRate.at(kind);
    else if (sameValue(referenceRatio, kReducedRate.at(referenceKind)))
        expected = kReducedRate.at(kind);
    return !sameValue(resource.asFloat(pfnTaxRatio), expected);
}

bool KPFDorvaUtils::isRange(const WLXField& reference, double upperPercent, double lowerPercent, const WLXField& value)
{
    if (!reference || !value || reference.isNull())
        return false;
    const auto comparedWithBound = [&](double percent) {
        return compareValue(value.asFloat(), reference.asFloat() * (1 + percent / 100));
    };
    if (sameValue(upperPercent, 0) && sameValue(lowerPercent, 0))
        return comparedWithBound(0) > 0;
    return comparedWithBound(lowerPercent) < 0 || comparedWithBound(upperPercent) > 0;
}

bool KPFDorvaUtils::isValidResourceInput(QString& text, const QString& fieldName, QString& message,
                                         const WLXField& field, int col)
{
    constexpr int kLimitedColumns[] = {4, 6, 11, 14, 15, 22};
    constexpr const char* kLimitedTables[] = {
        ptnResource,     ptnLMMDetail,       ptnMixResLMMDetail,       ptnProvisionalResource,   ptnOSMRes,
        ptnMainMaterial, ptnPrimaryMaterial, ptnMaterialForEvaluation, "Resource.ResourceDetail"};

    if (!field && col != -1 && !isOneOf(col, kLimitedColumns))
        return true;
    if (field && !isOneOf(field.record().table().name(), kLimitedTables))
        return false;
    if (!isOverlong(text, field ? field.fieldName() : fieldName))
        return false;
    text.truncate(kLongestResourceText);
    message = kTextTooLong;
    return true;
}

bool KPFDorvaUtils::isValidResourceInput(const WLXField& field, QVariant& value)
{
    if (!field || !isOverlong(value.toString(), field.fieldName()))
        return true;
    TXRBMessageBox::tip(kTextTooLong);
    value = field.asString();
    return false;
}

void KPFDorvaUtils::fillingDiffTaxField(const WLXModel& source, const WLXRecord& target, bool& ok)
{
    if (!target)
        return;
    const WLXRecord original =
        source.findTable(ptnResource).locate(pfnCode, KPFShareResourceUtils::getRootCode(target.asString(pfnCode)));
    if (!original)
        return;
    if (!original.hasField(kBackupBudgetRate) || !original.hasField(kBackupBudgetPreTaxRate)) {
        ok = false;
        return;
    }
    target.setAsFloat(kBackupBudgetRate, original.asFloat(kBackupBudgetRate));
    target.setAsFloat(kBackupBudgetPreTaxRate, original.asFloat(kBackupBudgetPreTaxRate));
    copyMixUsages(original, target);
}

void KPFDorvaUtils::setHSMarketRate(const IKPFJobService* job, const WLXRecord& normItem)
{
    if (!job || !normItem || !job->location().contains("黄山"))
        return;
    const WLXTable details = normItem.table().sibling(ptnLMMDetail);
    const WLXTable components = normItem.model().findTable(ptnMixResLMMDetail);
    for (const WLXRecord& detail :
         details.createRecordList(wlxFilter("(~ResID.CostTypeID in [%1, %2]) and (NormItemID = %3)", CostType::Labor,
                                            CostType::Machine, normItem.id()))) {
        const WLXRecord resource = detail.masterRecord(pfnResID);
        if (resource.asBoolean(pfnNeedListDetail)) {
            // The crew of a machine is paid by the same rule.
            for (const WLXRecord& crew :
                 components.createRecordList(wlxFilter("(~ResID.Unit = '工日') and (MasterResID = %1)", resource.id())))
                crew.masterRecord(pfnResID).setAsFloat(pfn_MarketRate, kHuangshanLaborRate);
        } else if (sameText(resource.asString(pfnUnit), CGRDesc)) {
            resource.setAsFloat(pfn_MarketRate, kHuangshanLaborRate);
        }
    }
}
