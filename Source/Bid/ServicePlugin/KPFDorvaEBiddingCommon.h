#pragma once

#include "Host/Base/KPFFiles.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace BidStandard {
inline constexpr char Province2018[] = "Dorva18清单计价规范";
inline constexpr char Rail2020[] = "Dorva省城市轨道工程工程量清单(2020)";
inline constexpr char Repair2021[] = "Dorva房屋修缮工程量清单(2021)";
} // namespace BidStandard

/// Neither a filing nor a cost-index export.
inline bool isNormalExport(const IKPFBidService* bid)
{
    return !KPFDorvaUtils::isBAEbidding(bid) && !KPFDorvaUtils::isIndexEbidding(bid);
}

inline bool hasNewInterface2021(const IKPFBidService* bid)
{
    return bid->interfaceStandard() == c_s18NewInterface2021;
}

/// The file of that name in the sub-folder of the bid's city, where the city is known and has one; else the path
/// itself, the province's.
inline QString cityVariant(const IKPFBidService* bid, const QString& path, const QString& fileName = {})
{
    const QString city = KPFDorvaUtils::getKnownCityName(bid);
    const QString candidate =
        extractFilePath(path) + city + '\\' + (fileName.isEmpty() ? extractFileName(path) : fileName);
    return !city.isEmpty() && fileExists(candidate) ? candidate : path;
}
