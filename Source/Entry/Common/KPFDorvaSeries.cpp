#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

bool isSeries(const KPFDorvaProject& project, const char* series)
{
    // The series are plain ASCII, compared as they stand.
    return sameText(KPFDorvaUtils::getSeriesID(project), QLatin1String(series));
}

int normDBOf(const KPFDorvaProject& project)
{
    return project.option().asInteger(pfnNormDBID);
}

bool templateNames(const KPFDorvaProject& project, const char* place)
{
    return project.option().asString(pfnJobTplName).contains(place);
}

} // namespace

QString KPFDorvaUtils::getSeriesID(const KPFDorvaProject& project)
{
    return project.option().asString(pfnNormDBSeriesID);
}

QString KPFDorvaUtils::getSeriesLocation(const IKPFJobService* job)
{
    const INormDBInfo* normDB = job ? job->mainNormDB() : nullptr;
    return normDB ? normDB->series().location : QString();
}

bool KPFDorvaUtils::is2000SeriesID(const KPFDorvaProject& project)
{
    return isSeries(project, NormSeries::DV2000);
}

bool KPFDorvaUtils::is2006SeriesID(int normDBID)
{
    return isOneOf(normDBID, c_l2006SeriesNormDBIDs);
}

bool KPFDorvaUtils::is2006SeriesID(const KPFDorvaProject& project)
{
    return isSeries(project, NormSeries::DV2006);
}

bool KPFDorvaUtils::is2006SeriesID(const QString& seriesOrStandard)
{
    return sameText(seriesOrStandard, NormSeries::DV2006) || sameText(seriesOrStandard, BidStandard::Province2005) ||
           sameText(seriesOrStandard, BidStandard::Hefei2005);
}

bool KPFDorvaUtils::is2009SeriesID(int normDBID)
{
    return isOneOf(normDBID, c_l2009SeriesNormDBIDs);
}

bool KPFDorvaUtils::is2009SeriesID(const KPFDorvaProject& project)
{
    return isSeries(project, NormSeries::DV2009);
}

bool KPFDorvaUtils::is2009SeriesID(const QString& seriesOrStandard)
{
    return sameText(seriesOrStandard, NormSeries::DV2009) || sameText(seriesOrStandard, BidStandard::Province2013);
}

bool KPFDorvaUtils::is2018SeriesID(int normDBID)
{
    return isOneOf(normDBID, c_l2018SeriesNormDBIDs);
}

bool KPFDorvaUtils::is2018SeriesID(const KPFDorvaProject& project)
{
    return !is2019BQEsti(project) && (isSeries(project, NormSeries::DV2018) || isSeries(project, NormSeries::DV2020) ||
                                      isSeries(project, NormSeries::DV2021));
}

bool KPFDorvaUtils::isNew2018SeriesID(int normDBID)
{
    return is2018SeriesID(normDBID);
}

bool KPFDorvaUtils::isOnly2018SeriesID(int normDBID)
{
    return isOneOf(normDBID, c_lOnly2018SeriesNormDBIDs);
}

bool KPFDorvaUtils::isOnly2018SeriesID(const KPFDorvaProject& project)
{
    return !is2019BQEsti(project) && isSeries(project, NormSeries::DV2018);
}

bool KPFDorvaUtils::is2020SeriesID(int normDBID)
{
    return isOneOf(normDBID, {NormDB::RailCivil2020, NormDB::RailInstallation2020});
}

bool KPFDorvaUtils::is2020SeriesID(const KPFDorvaProject& project)
{
    return !is2019BQEsti(project) && is2020SeriesID(normDBOf(project));
}

bool KPFDorvaUtils::is2021SeriesID(int normDBID)
{
    return isOneOf(normDBID, {NormDB::RepairBuilding2021, NormDB::RepairInstallation2021});
}

bool KPFDorvaUtils::is2021SeriesID(const KPFDorvaProject& project)
{
    return is2021SeriesID(normDBOf(project));
}

bool KPFDorvaUtils::is2022SeriesID(int normDBID)
{
    return normDBID == NormDB::Maintenance2022;
}

bool KPFDorvaUtils::is2022SeriesID(const KPFDorvaProject& project)
{
    return is2022SeriesID(normDBOf(project));
}

bool KPFDorvaUtils::is2019BQEsti(const KPFDorvaProject& project)
{
    return project.option().as<BQEstiStyle>(pfnBQEstiStyle) == BQEstiStyle::Estimate2019;
}

bool KPFDorvaUtils::is18BQEstiStyle(const WLXModel& model)
{
    return is2019BQEsti(model);
}

bool KPFDorvaUtils::is2018SeriesIDOr2019BQEsti(const KPFDorvaProject& project)
{
    return is2018SeriesID(project) || is2019BQEsti(project);
}

bool KPFDorvaUtils::isOldNormDBSelect(const WLXModel& model)
{
    const WLXPropTable option = model.findTable(ptnOption);
    return is2018SeriesID(model) && option.hasField(pfnNormDBSelectID) &&
           option.as<NormDBSelection>(pfnNormDBSelectID) == NormDBSelection::BeforeRevision;
}

bool KPFDorvaUtils::is2009SeriesAndNormEstiJZZS(const IKPFService* service, int normDBID)
{
    return is2009SeriesID(service) && normDBID == NormDB::Building2009;
}

bool KPFDorvaUtils::is18Index(const QString& standard)
{
    return sameText(standard, BidStandard::CostIndex2018);
}

bool KPFDorvaUtils::is18Index(const WLXModel& bidModel)
{
    return is18Index(WLXPropTable(bidModel.findTable(ptnBidOption)).asString(pfnBidClassificationID));
}

bool KPFDorvaUtils::is18Index(IZKRService* service)
{
    const IKPFBidService* bid = getBidService(dynamic_cast<IKPFService*>(service));
    return bid && is18Index(bid->model());
}

bool KPFDorvaUtils::isHeFeiJobTplName(const KPFDorvaProject& project)
{
    return templateNames(project, "合肥");
}

bool KPFDorvaUtils::isBengbuJobTplName(const IKPFService* service)
{
    return templateNames(service, "蚌埠");
}

bool KPFDorvaUtils::isDorvaJobTplName(const KPFDorvaProject& project)
{
    return templateNames(project, "Dorva");
}

bool KPFDorvaUtils::is2006NormDBJZGC(const IKPFJobService* job)
{
    return job && job->mainNormDBID() == NormDB::Building2006;
}

bool KPFDorvaUtils::is2006NormDBZSZX(const IKPFJobService* job)
{
    return job && job->mainNormDBID() == NormDB::Decoration2006;
}

bool KPFDorvaUtils::is2000MortarConvNormID_HF(const IKPFJobService* job)
{
    return job && isOneOf(job->mainNormDBID(), {NormDB::Building2000, NormDB::Decoration2000, NormDB::HefeiBuilding2000,
                                                NormDB::HefeiDecoration2000});
}

bool KPFDorvaUtils::canExcuteAddiCost(const IKPFJobService* job)
{
    if (!job)
        return false;
    const int id = job->mainNormDBID();
    return (is2018SeriesID(id) && !is2022SeriesID(id)) || isOneOf(id, c_l2000SeriesNormDBIDs) ||
           isOneOf(id, {NormDB::Installation2006, NormDB::Installation2009});
}

bool KPFDorvaUtils::canExcuteOverHighAndVerticalTransport(const IKPFJobService* job)
{
    if (!job)
        return false;
    const int id = job->mainNormDBID();
    if (isOneOf(id, {NormDB::Building2018, NormDB::Decoration2018, NormDB::Installation2018, NormDB::Building2006,
                     NormDB::Decoration2006}))
        return true;
    if (is2021SeriesID(job) || is2009SeriesAndNormEstiJZZS(job, id))
        return true;
    return job->pricingMode() != PricingMode::BQ && id == NormDB::Building2009;
}
