#pragma once

#include "Source/Entry/Common/KPFDorvaUtils.h"

// The dictionaries of a conversion file. The concrete files keep their concretes in the mortar dictionary.
inline constexpr char kMortarDict[] = "MortarDict";
inline constexpr char kConvResDict[] = "ConvResDict";
inline constexpr char kConvMachineDict[] = "ConvMachineDict";

// A work row names the project's record that it was copied from.
inline constexpr char kProjectNormItemID[] = "_NormItemID";
inline constexpr char kProjectDetailID[] = "_LMMDetailID";
/// The mortar or concrete that a work detail is to become; 0 asks for the conversion to be cancelled.
inline constexpr char kMortarDictID[] = "MortarDictID";

/// The flags that sort the mortars of a dictionary.
namespace MortarKind {
inline constexpr char BuildingTrade[] = "isTJZS";
inline constexpr char DryMixed[] = "isGH";
inline constexpr char WetMixed[] = "isSB";
inline constexpr char SiteMixed[] = "isXB";
} // namespace MortarKind

/// The marks on conversion records. Stored projects hold all three.
namespace ConvMark {
inline constexpr char Mortar[] = "18MortarConv";
inline constexpr char Legacy[] = "18ConcreteConv";
inline constexpr char Concrete[] = "18NewConcreteConv";
} // namespace ConvMark

/// What a conversion adds to the item's description.
namespace ConvSuffix {
inline constexpr char ReadyMortar[] = "【换为预拌砂浆】";
inline constexpr char DryMortar[] = "【换为干混预拌砂浆】";
inline constexpr char WetMortar[] = "【换为湿拌预拌砂浆】";
inline constexpr char SiteMortar[] = "【换为现拌砂浆】";
inline constexpr char Grout[] = "【换为灌浆砂浆】";
inline constexpr char ReadyConcrete[] = "【换为商砼】";
inline constexpr char SiteConcrete[] = "【换为现浇砼】";
} // namespace ConvSuffix

inline constexpr char kLabor2018Code[] = "0001A01B01BC";

/// The databases whose books tell dry-mixed from wet-mixed mortar.
inline constexpr auto mortarDeduction2018DBIDs = normDBIDs(NormDB::Building2018, NormDB::Decoration2018);

// A conversion asks these of every detail, by the spelled-out names that the records find without making a text.
inline QString rootCodeOf(const WLXRecord& record)
{
    return KPFResourceUtils::getRootCode(record.asString(pfnCode));
}

/// The detail must have a resource.
inline QString rootCodeOfDetail(const WLXRecord& detail)
{
    return rootCodeOf(detail.masterRecord(pfnResID));
}

/// Not every file has every flag.
inline bool hasFlag(const WLXRecord& row, const char* flag)
{
    return row.hasField(flag) && row.asBoolean(flag);
}

/// The filter of the rows of a dictionary whose DBID, a text, lists that database among others with commas. Only a
/// whole id counts: database 333 is not listed in "2705,3331".
inline QString listsNormDB(const QString& normDBID)
{
    return wlxFilter("(',' + DBID + ',') like '%,%1,%'", normDBID);
}

/// The row of a concrete dictionary, whose DBID is a text that lists databases.
inline WLXRecord findListedFor(const WLXTable& dictionary, const QString& code, int normDBID)
{
    return dictionary.locateEx(wlxFilter("(Code = '%1') and ", code) + listsNormDB(intToStr(normDBID)));
}
