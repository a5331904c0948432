#pragma once

#include "Host/Project/KPFContext.h"
#include "Host/Project/KPFProject.h"

/// The names that a building's information and profile share with the region's template file.
namespace KPFDorvaBuilding {

inline constexpr char tnBuildingProjectInfo[] = "BuildingProjectInfo";
inline constexpr char tnBuildingProjectCatalog[] = "BuildingProjectCatalog";
inline constexpr char tnBuildingProfile[] = "BuildingProfile";
inline constexpr char fnBuildingProfileID[] = "BuildingProfileID";
inline constexpr char fnRequiredFilter[] = "RequiredFilter";
inline constexpr char fnDropDownList[] = "DropDownList";
inline constexpr char fnIsTitle[] = "IsTitle";

/// The classification of a building, coarsest first; its path joins the four values with "|".
inline constexpr const char* kLevels[] = {"工程类别一级分类", "工程类别二级分类", "工程类别三级分类",
                                          "工程类别四级分类"};
inline constexpr int kLevelCount = 4;
inline constexpr char kPathSeparator = '|';
/// What a level offers when the class above it has no subclasses.
inline constexpr char kNoClass[] = "无";

/// Profile items that a rebuild fills itself: the building's name and its deepest class.
inline constexpr char kItemBuildingName[] = "单项工程名称";
inline constexpr char kItemClassification[] = "工程分类";

inline QString templatePath(const IKPFContextService& context)
{
    return KPFInstallPathUtils::getRegionWLXPath(context) + "Building/buildingInfo.WLX";
}

} // namespace KPFDorvaBuilding
