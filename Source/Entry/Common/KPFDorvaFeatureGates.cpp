/*
 * Answers which features and settings apply to a job, bid or record. Most answers rest on the main
 * norm database or its series; some also weigh the location, the tax method or whether the project
 * was upgraded. The functions keep no state and change no project data, though
 * isNeedShortenDurationRatioModify() also hands back the record it found.
 */
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

constexpr int kShortenDurationMeasure = 2;

/// Known to be made with this version rather than upgraded from the earlier one.
bool isNativeProject(const IKPFService& service)
{
    const WLXField upgraded = service.option().findField(pfnIsUpdateFromV4);
    // A project without the field has an unknown origin and counts as not native.
    return upgraded && !upgraded.asBoolean();
}

} // namespace

bool KPFDorvaUtils::isFormboardLinkVisible(const IKPFJobService* job)
{
    if (!job)
        return false;
    const int id = job->mainNormDBID();
    const bool hasConcreteWork =
        isOneOf(id, {NormDB::Antique2018, NormDB::Building2018, NormDB::Municipal2018, NormDB::Building2006,
                     NormDB::Decoration2006, NormDB::Municipal2006, NormDB::RailCivil2020});
    // The 18 BQ style rules out only the first group of databases. The 2021 series and the last
    // three databases qualify in either style.
    return (hasConcreteWork && !is18BQEstiStyle(job->model())) || is2021SeriesID(job) ||
           isOneOf(id, {NormDB::Building2009, NormDB::Prefabricated2018, NormDB::Maintenance2022});
}

bool KPFDorvaUtils::isLaborAdjustEnable(const IKPFJobService* job)
{
    // Location and database can settle the answer before the tax method is looked at. In the 2006
    // series 黄山 is always enabled and 马鞍山 never; in the 2000 series the two Hefei databases and
    // locations in 合肥市 are never enabled. What is left of these series, and the whole 2009 series,
    // needs the business tax. Other series are refused.
    if (is2006SeriesID(job)) {
        if (job->location().contains("黄山"))
            return true;
        if (job->location().contains("马鞍山"))
            return false;
    } else if (is2000SeriesID(job)) {
        if (isOneOf(job->mainNormDBID(), {NormDB::HefeiBuilding2000, NormDB::HefeiDecoration2000}) ||
            job->location().contains("合肥市"))
            return false;
    } else if (!is2009SeriesID(job)) {
        return false;
    }
    return job->taxMethod() == TaxMethod::BusinessTax;
}

bool KPFDorvaUtils::isMoveNormOrMeasureVisible(const IKPFJobService* job)
{
    return job && isOneOf(job->mainNormDBID(), {NormDB::Building2006, NormDB::Municipal2006, NormDB::Landscape2006});
}

bool KPFDorvaUtils::isSPTKJEnable(const IKPFJobService* job)
{
    return job && job->mainNormDBID() == NormDB::Building2000;
}

bool KPFDorvaUtils::isNeedAdvancePayment(const IKPFService* service)
{
    if (!service || service->projectType() != c_nKPFProjType)
        return false;
    // This case stands before the BQ test on purpose of order: such a 2006 project needs the
    // payment whether or not it is a BQ estimate, while the series below must be one.
    if (is2006SeriesID(service) && isHeFeiJobTplName(service))
        return true;
    return isBQEsti(service) && (isOnly2018SeriesID(service) || is2020SeriesID(service) || is2021SeriesID(service) ||
                                 is2009SeriesID(service));
}

bool KPFDorvaUtils::isAvgOverHigh(const IKPFJobService* job)
{
    return job && WLXPropTable(job->model().findTable(ptnOverHighOption)).as<OverHighRule>(pfnOverHighRuleType) ==
                      OverHighRule::Averaged;
}

bool KPFDorvaUtils::isJobCostRatiosSettingNeeded(const IKPFJobService* job)
{
    // An upgraded bid rules out its jobs, even a job whose own flag says it is native. A job
    // without a bid is judged by its own flag alone.
    if (!job || (job->bid() && job->bid()->option().asBoolean(pfnIsUpdateFromV4)))
        return false;
    return isNativeProject(*job);
}

bool KPFDorvaUtils::isBidCostRatiosSettingNeeded(const IKPFBidService* bid)
{
    return bid && isNativeProject(*bid);
}

bool KPFDorvaUtils::isExtraExpenseEnable(const WLXRecord& record)
{
    return record.isSelfName(ptnFBFXBQItem) || record.isSelfName(ptnFBFXNormItem);
}

bool KPFDorvaUtils::isNeedShortenDurationRatioModify(const IKPFJobService* job, const WLXField& field,
                                                     const WLXRecord& measure, WLXRecord& found)
{
    const WLXField type = measure.findField(pfnMeasureItemTypeID);
    // These tests return before found is assigned, so the caller's record stays untouched. Only
    // the description field of a 2006 series measure of type 2 gets past them.
    if (!is2006SeriesID(job) || !field.isSelfName(pfnDescription) || !type ||
        type.asInteger() != kShortenDurationMeasure)
        return false;
    // From here on found is overwritten, with an empty record if the measure has no formula row;
    // the result tells the two apart.
    found = job->model().findTable(ptnCSXMFormulaEstiItem).locate(pfnMeasureItemID, measure.id());
    return bool(found);
}
