#pragma once

// The province's norm series and databases, and the standards that bids are made under.

#include <array>
#include <cstddef>
#include <tuple>

namespace NormSeries {
inline constexpr char DV2000[] = "DV2000";
inline constexpr char DV2006[] = "DV2006";
inline constexpr char DV2009[] = "DV2009";
inline constexpr char DV2018[] = "DV2018";
inline constexpr char DV2020[] = "DV2020";
inline constexpr char DV2021[] = "DV2021";
} // namespace NormSeries

namespace NormDB {
enum : int {
    Repair1993 = 332,
    Decoration2000 = 333,
    Installation2000 = 334,
    Municipal2000 = 335,
    Landscape2000 = 336,
    Building2000 = 338,
    Antique2000 = 373,
    HefeiDecoration2000 = 452,
    HefeiBuilding2000 = 453,
    Repair1998 = 1366,

    Building2006 = 597,
    Decoration2006 = 598,
    Installation2006 = 599,
    Municipal2006 = 600,
    Landscape2006 = 606,

    Building2009 = 1165,
    Installation2009 = 1166,
    HefeiMunicipal2009 = 1279,
    HefeiLandscape2009 = 1280,
    Municipal2009 = 1626,

    Building2018 = 2705,
    Decoration2018 = 2706,
    Installation2018 = 2707,
    Municipal2018 = 2708,
    Landscape2018 = 2709,
    Antique2018 = 2712,
    Common2018 = 2713,
    Prefabricated2018 = 3122,

    RailCivil2020 = 2921,
    RailInstallation2020 = 2922,
    RepairBuilding2021 = 3126,
    RepairInstallation2021 = 3127,
    Maintenance2022 = 3331,
};
} // namespace NormDB

template<class... IDs>
constexpr std::array<int, sizeof...(IDs)> normDBIDs(IDs... ids)
{
    return {ids...};
}

template<size_t count, class... IDs>
constexpr auto normDBIDs(const std::array<int, count>& first, IDs... more)
{
    return std::apply([&](auto... ids) { return normDBIDs(ids..., more...); }, first);
}

inline constexpr auto c_l2000SeriesNormDBIDs =
    normDBIDs(NormDB::Repair1998, NormDB::Installation2000, NormDB::Antique2000, NormDB::Landscape2000,
              NormDB::HefeiBuilding2000, NormDB::HefeiDecoration2000, NormDB::Municipal2000, NormDB::Building2000,
              NormDB::Repair1993, NormDB::Decoration2000);
inline constexpr auto c_l2006SeriesNormDBIDs =
    normDBIDs(NormDB::Building2006, NormDB::Decoration2006, NormDB::Installation2006, NormDB::Municipal2006,
              NormDB::Landscape2006);
inline constexpr auto c_l2009SeriesNormDBIDs =
    normDBIDs(NormDB::Building2009, NormDB::Installation2009, NormDB::Municipal2009, NormDB::HefeiMunicipal2009,
              NormDB::HefeiLandscape2009);
inline constexpr auto c_lOnly2018SeriesNormDBIDs = normDBIDs(
    NormDB::Building2018, NormDB::Decoration2018, NormDB::Installation2018, NormDB::Landscape2018, NormDB::Antique2018,
    NormDB::Common2018, NormDB::Municipal2018, NormDB::Prefabricated2018, NormDB::Maintenance2022);
inline constexpr auto c_l2018To2020SeriesNormDBIDs =
    normDBIDs(c_lOnly2018SeriesNormDBIDs, NormDB::RailCivil2020, NormDB::RailInstallation2020);
/// The 2018 family in the wide sense.
inline constexpr auto c_l2018SeriesNormDBIDs =
    normDBIDs(c_l2018To2020SeriesNormDBIDs, NormDB::RepairBuilding2021, NormDB::RepairInstallation2021);
inline constexpr auto c_l2020And2021SeriesNormDBIDs = normDBIDs(
    NormDB::RailCivil2020, NormDB::RailInstallation2020, NormDB::RepairBuilding2021, NormDB::RepairInstallation2021);
inline constexpr auto mortarConv2021DBIDs =
    normDBIDs(NormDB::RepairBuilding2021, NormDB::RepairInstallation2021, NormDB::Maintenance2022);
inline constexpr auto verticalTransNormDBIDs =
    normDBIDs(NormDB::Building2018, NormDB::Decoration2018, NormDB::Installation2018, NormDB::RepairBuilding2021,
              NormDB::RepairInstallation2021);

namespace BidStandard {
inline constexpr char Province2005[] = "Dorva05清单计价规范";
inline constexpr char Hefei2005[] = "合肥市05清单计价规范";
inline constexpr char Province2013[] = "Dorva13清单计价规范";
inline constexpr char CostIndex2018[] = "Dorva18清单计价规范-指标接口";
} // namespace BidStandard

inline constexpr char c_s18NewInterface2021[] = "Dorva18清单计价规范-建标[2021]42号新接口";
