#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

constexpr std::array kFormworkBQCodes{"011702032", "011702031", "011702030", "011702028"};

/// The 2006 building and decoration databases class heights differently, so an item borrowed from the other one goes
/// by its BQ item.
void followBQItemIfBorrowed(int mainNormDBID, const WLXRecord& normItem)
{
    constexpr auto buildingNormDBs = normDBIDs(NormDB::Building2006, NormDB::Decoration2006);
    if (!normItem || !isOneOf(mainNormDBID, buildingNormDBs))
        return;
    const int normDBID = normItem.asInteger(pfnDBID);
    if (!isOneOf(normDBID, buildingNormDBs) || normDBID == mainNormDBID)
        return;
    const WLXField inherited = normItem.masterRecord(pfnBQItemID).findField(pfnOverHighFilterType);
    normItem.setValue(pfnOverHighFilterType, inherited ? inherited.value() : WLXValue());
}

} // namespace

void KPFDorvaUtils::setNormItemOverHighFilterType(const IKPFJobService* job, const WLXRecord& normItem)
{
    if (job)
        followBQItemIfBorrowed(job->mainNormDBID(), normItem);
}

void KPFDorvaUtils::setNormItemOverHighFilterType(const WLXRecord& normItem)
{
    followBQItemIfBorrowed(KPFDorvaProject(normItem.model()).option().asInteger(pfnNormDBID), normItem);
}

void KPFDorvaUtils::setBQItemOverHighFilterType(const IKPFJobService* job, const WLXModel& model)
{
    if (!job || !model)
        return;
    const WLXModeGuard bulk(model, WLXModelMode::BulkWrite);
    for (const WLXRecord& bqItem : model.findTable(ptnFBFXBQItem).records())
        setBQItemOverHighFilterType(job, bqItem);
}

void KPFDorvaUtils::setBQItemOverHighFilterType(const IKPFJobService* job, const WLXRecord& bqItem)
{
    for (const WLXRecord& normItem : bqItem.detailRecords(bqItem.model().findTable(ptnFBFXNormItem), pfnBQItemID))
        setNormItemOverHighFilterType(job, normItem);
}

QString KPFDorvaUtils::getVerticalTransShowType(const WLXPropTable& option, const WLXRecord& normItem,
                                                const QString& otherwise, bool& isVerticalTrans)
{
    if (!normItem || !isOneOf(normItem.asString(pfnCode), kVerticalTransCodes))
        return otherwise;
    isVerticalTrans = true;
    return normItem.asInteger(pfnDBID) == option.asInteger(pfnNormDBID) ? "定" : "借";
}

QString KPFDorvaUtils::getFormboardLinkCode(const QString& code)
{
    return isOneOf(code, kFormworkBQCodes) ? kAddedBQPrefix + code : code;
}
