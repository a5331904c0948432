/*
 * Keeps the e-bidding modes of a bid, classifies bids and their services, and derives city names
 * and file filters from the region's extension table. The modes live in the bid's own property
 * group, so nothing is cached here. The extension table is loaded through
 * getExportEbiddingFileExtTbl() on each request and serves both the city check and the price file
 * filters. A null bid is accepted by the public functions and gets a default answer, which is not
 * false or empty in each case.
 */
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

constexpr char kEBiddingGroup[] = "EBidding";
constexpr char kFilingMode[] = "IsBAEbidding";
constexpr char kIndexMode[] = "IsIndexEbidding";

/// The kinds of bid that can be made from an imported e-bid file.
constexpr int kImportableBidKinds[] = {2400, 4250};

bool isModeOn(const IKPFBidService* bid, const char* mode)
{
    // Only the value 1 counts as on, which is what setMode() writes; a missing bid reads as off.
    return bid && bid->property(kEBiddingGroup, mode) == 1;
}

void setMode(IKPFBidService* bid, const char* mode, bool on)
{
    if (bid)
        bid->setProperty(kEBiddingGroup, mode, on ? 1 : 0);
}

WLXTable fileExtensionsOf(const IKPFBidService& bid)
{
    return KPFDorvaUtils::getExportEbiddingFileExtTbl(&bid.context(), bid.interfaceStandard());
}

QString bidFileFilter(const QString& patterns)
{
    return "标书文件(" + patterns + ')';
}

} // namespace

bool KPFDorvaUtils::isBAEbidding(const IKPFBidService* bid)
{
    return isModeOn(bid, kFilingMode);
}

void KPFDorvaUtils::setIsBAEbidding(IKPFBidService* bid, bool on)
{
    setMode(bid, kFilingMode, on);
}

bool KPFDorvaUtils::isIndexEbidding(const IKPFBidService* bid)
{
    return isModeOn(bid, kIndexMode);
}

void KPFDorvaUtils::setIsIndexEbidding(IKPFBidService* bid, bool on)
{
    setMode(bid, kIndexMode, on);
}

bool KPFDorvaUtils::isEbiddingFile(const IKPFBidService* bid)
{
    return bid && bid->bidOption().asBoolean(pfnIsImportBidFile) && bid->productRole() == ProductRole::Bidder &&
           bid->context().productEdition() == ProductEdition::Full;
}

bool KPFDorvaUtils::isTBFileService(IZKRService* service)
{
    const auto* job = dynamic_cast<IKPFJobService*>(service);
    // This test concerns jobs only: a job has to be priced by BQ and hold a bill of quantities. A
    // service that is no job goes straight on to the bid test.
    if (job && (job->pricingMode() != PricingMode::BQ || job->fileKind() != FileKind::BillOfQuantities))
        return false;
    const IKPFBidService* bid = getBidService(service);
    // Without a bid the answer is true, so a null service also yields true. With one, the bid must
    // be the bidder's and outside the 2006 series.
    return !bid || (!is2006SeriesID(bid) && bid->productRole() == ProductRole::Bidder);
}

bool KPFDorvaUtils::isHasNewInterFaceJob(const IKPFService* bid)
{
    constexpr auto newInterfaceNormDBs = normDBIDs(c_l2020And2021SeriesNormDBIDs, NormDB::Prefabricated2018);
    // One matching node is enough, even if the bid's other nodes use other norm databases.
    return bid && bid->model().findTable(ptnBidNode).locateEx(wlxFilter("NormDBID in [%1]", newInterfaceNormDBs));
}

bool KPFDorvaUtils::isImportedBidFileOfKind(const IKPFBidService* bid)
{
    return bid && isOneOf(bid->bidKindCode(), kImportableBidKinds) && bid->bidOption().asBoolean(pfnIsImportBidFile);
}

IKPFBidService* KPFDorvaUtils::getBidService(IZKRService* service)
{
    if (auto* bid = dynamic_cast<IKPFBidService*>(service))
        return bid;
    // Looks one level up only: a job directly below a bid finds it, a service two levels below
    // gets null.
    return service ? dynamic_cast<IKPFBidService*>(service->parentService()) : nullptr;
}

QString KPFDorvaUtils::getCityName(const IKPFBidService* bid)
{
    return bid ? bid->bidOption().asString(pfnCityName) : QString();
}

QString KPFDorvaUtils::getKnownCityName(const IKPFBidService* bid)
{
    // The name is a text of the bid file: one with a separator or a dot would lead a path out of the city's folder.
    const QString city = getCityName(bid);
    if (city.isEmpty() || city.contains(QRegularExpression(R"([\\/:.])")))
        return {};
    // The bid cannot be null here, because getCityName() gives an empty name for null and that has
    // already returned.
    const WLXTable cities = fileExtensionsOf(*bid);
    // The name must also be listed in the extension table. If that table could not be loaded, no
    // city is known and the result is empty.
    return cities && cities.locate(pfnCityName, city) ? city : QString();
}

WLXTable KPFDorvaUtils::getExportEbiddingFileExtTbl(const IKPFContextService* context, const QString& standard)
{
    if (!context)
        return {};
    const QString path = KPFInstallPathUtils::getJOVRegionPath(*context) +
                         (sameText(standard, c_s18NewInterface2021) ? "WLXFiles\\ExportEbiddingFileExt_New.WLX"
                                                                    : "WLXFiles\\ExportEbiddingFileExt.WLX");
    // Callers have to expect an empty table, both for a null context and for a region that does
    // not ship the file.
    return fileExists(path) ? KPFShareWLXUtils::loadWLXModel(path).findTable("ExportEbiddingFileExt") : WLXTable();
}

QString KPFDorvaUtils::getZBPriceFileExt(const IKPFBidService* bid)
{
    if (!bid)
        return bidFileFilter("*.*");
    const QString ownerExtension = bid->bidOption().asString(pfnOwnerDocumentDefaultExt);
    const WLXRecord kind = fileExtensionsOf(*bid).locate(pfnOwnerDocumentDefaultExt, ownerExtension);
    // The owner document's extension is the key, and the estimate extension of the same row is the
    // result: a row with "abc" there gives "标书文件(*.abc)". An extension that is not listed falls
    // back to the patterns of all rows.
    return kind ? bidFileFilter("*." + kind.asString(pfnOwnerEstimateDocumentDefaultExt)) : getALLZBPriceFileExt(bid);
}

QString KPFDorvaUtils::getALLZBPriceFileExt(const IKPFBidService* bid)
{
    if (!bid)
        return {};
    QString patterns;
    // Each row adds its pattern and a semicolon, so rows with x and y give "标书文件(*.x;*.y;)".
    for (const WLXRecord& kind : fileExtensionsOf(*bid).records())
        patterns += "*." + kind.asString(pfnOwnerEstimateDocumentDefaultExt) + ';';
    return bidFileFilter(patterns);
}
