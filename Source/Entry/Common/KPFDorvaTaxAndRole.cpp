/*
 * Answers questions about a project's tax method, estimate type, fee way and role, mostly from its
 * option table. KPFDorvaProject lets a model or a service stand for the project, and a null
 * service becomes an empty model. The simple tax tests all go through isTaxedBy, and the compound
 * tests combine them with series and estimate tests.
 */
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

bool isTaxedBy(const KPFDorvaProject& project, TaxMethod method)
{
    return project.option().as<TaxMethod>(pfnTaxMethod) == method;
}

} // namespace

bool KPFDorvaUtils::isAVTTaxMethod(const KPFDorvaProject& project)
{
    return isTaxedBy(project, TaxMethod::GeneralVat);
}

bool KPFDorvaUtils::isBTMethod(const KPFDorvaProject& project)
{
    return isTaxedBy(project, TaxMethod::BusinessTax);
}

bool KPFDorvaUtils::isAVTJYMethod(const IKPFService* service)
{
    return isTaxedBy(service, TaxMethod::SimpleVat);
}

bool KPFDorvaUtils::isAVTFAKETaxMethod(const WLXModel& model)
{
    return isTaxedBy(model, TaxMethod::VatShownAsSimple);
}

KPFEstiType KPFDorvaUtils::getEstiType(const WLXModel& model)
{
    return KPFDorvaProject(model).option().as<KPFEstiType>(pfnEstiType);
}

bool KPFDorvaUtils::isBQEsti(const WLXModel& model)
{
    return getEstiType(model) == KPFEstiType::BQ;
}

bool KPFDorvaUtils::isBQEsti(const IKPFService* service)
{
    // The type comes from the service itself, not from KPFDorvaProject, so null has to be ruled
    // out first.
    return service && service->estiType() == KPFEstiType::BQ;
}

bool KPFDorvaUtils::isFullCostRatioWay(const KPFDorvaProject& project)
{
    return project.option().as<RateType>(pfnRateTypeID) == RateType::FullCost;
}

bool KPFDorvaUtils::isNeedFullCostRatioWay(const WLXModel& model)
{
    // In these two series the estimate type plays no part.
    if (is2006SeriesID(model) || is2009SeriesID(model))
        return isAVTTaxMethod(model) && !isHeFeiJobTplName(model);
    // Only the presence of the style column counts here, not its value.
    return is2018SeriesID(model) && !isBeforeVersion(model, pfnBQEstiStyle) && isBQEsti(model) &&
           isAVTFAKETaxMethod(model);
}

bool KPFDorvaUtils::is06SeriesBQEstiAVTTaxMethod(const WLXModel& model)
{
    return is2006SeriesID(model) && isBQEsti(model) && isAVTTaxMethod(model);
}

bool KPFDorvaUtils::is06SeriesBQEstiAVTTaxMethod(const IKPFService* service)
{
    return is2006SeriesID(service) && isBQEsti(service) && isAVTTaxMethod(service);
}

bool KPFDorvaUtils::is06SeriesBQEstiBTMethod(const WLXModel& model)
{
    return is2006SeriesID(model) && isBQEsti(model) && isBTMethod(model);
}

bool KPFDorvaUtils::is06SeriesBQEstiBTMethod(const IKPFService* service)
{
    return is2006SeriesID(service) && isBQEsti(service) && isBTMethod(service);
}

bool KPFDorvaUtils::is06SeriesBQEstiAVTTaxMethodOrBTMethod(const IKPFService* service)
{
    return is06SeriesBQEstiAVTTaxMethod(service) || is06SeriesBQEstiBTMethod(service);
}

bool KPFDorvaUtils::is09SeriesAVTTaxMethod(const IKPFService* service)
{
    return is2009SeriesID(service) && isAVTTaxMethod(service);
}

bool KPFDorvaUtils::is2009SeriesIDAVT(const WLXModel& model)
{
    return is2009SeriesID(model) && isAVTTaxMethod(model);
}

bool KPFDorvaUtils::is2000SeriesIDAVT(const KPFDorvaProject& project)
{
    return is2000SeriesID(project) && isAVTTaxMethod(project);
}

bool KPFDorvaUtils::is2000SeriesIDBT(const KPFDorvaProject& project)
{
    return is2000SeriesID(project) && isBTMethod(project);
}

bool KPFDorvaUtils::is2000SeriesAndNormEsti(const KPFDorvaProject& project)
{
    // The estimate test is given the model, so the option table decides even when the caller
    // passed a service.
    return is2000SeriesID(project) && !isBQEsti(project.model());
}

bool KPFDorvaUtils::isOwner(const IKPFService* service)
{
    return service && service->option().asBoolean(pfnIsOwner);
}

bool KPFDorvaUtils::isProBidder(const IKPFJobService* job)
{
    return job && job->bid() && job->bid()->productRole() == ProductRole::Bidder;
}

bool KPFDorvaUtils::isBQLocked(const WLXModel& model)
{
    return KPFDorvaProject(model).option().asBoolean(pfnBQLocked);
}

bool KPFDorvaUtils::isBeforeVersion(const WLXModel& model, const QString& fieldName)
{
    // A null model gives false too, so false alone does not prove that the column is there.
    return model && !model.findTable(ptnOption).hasField(fieldName);
}

void KPFDorvaUtils::isSameNormDBSelectID(const WLXModel& a, const WLXModel& b, bool& same)
{
    const WLXField first = KPFDorvaProject(a).option().findField(pfnNormDBSelectID);
    const WLXField second = KPFDorvaProject(b).option().findField(pfnNormDBSelectID);
    // Equal ids never raise the flag, so the caller has to start with true. Ids 3 and 5 clear it,
    // while 3 and a missing field leave it as it was, which lets one flag gather several
    // comparisons.
    if (first && second && first.asInteger() != second.asInteger())
        same = false;
}
