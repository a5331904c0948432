/*
 * Tells generated norm items from entered ones, which decides what can be classed for a surcharge,
 * and supplies short resource marks for grids.
 */
#include "Host/Features/Surcharges/KPFSurcharges.h"

#include "Host/Features/NormLibrary/KPFNormItemService.h"

bool isAutoGenNormItem(const WLXRecord& normItem)
{
    return isVerticalTransItem(normItem) ||
           isOneOf(normItem.as<NormItemType>(pfnNormItemType), {NormItemType::AdditionalCost, NormItemType::Surcharge});
}

bool hasOverHighRes(const WLXRecord& normItem)
{
    // One detail whose resource description contains the text is enough; an item without details
    // gives false.
    const WLXRecordList details = IKPFNormItemService::details(normItem);
    return std::any_of(details.begin(), details.end(), [](const WLXRecord& detail) {
        return detail.evaluate("Pos('超高', ~ResID.Description) > 0").asBoolean();
    });
}

bool isClassifiableNormItem(const WLXRecord& record)
{
    return record.isSelfName(ptnNormItem) && record.isNull(pfnPID) && !isAutoGenNormItem(record);
}

QString costTypeName(CostType type, MixResType mix)
{
    // The mix is tested before the cost type, so SiteConcrete gives "砼" even with
    // CostType::Machine, which would otherwise give "机".
    if (mix == MixResType::SiteConcrete || mix == MixResType::ReadyConcrete)
        return "砼";
    if (mix == MixResType::SiteMortar || mix == MixResType::ReadyMortar)
        return "浆";
    static const std::map<CostType, const char*> names{{CostType::Labor, "人"},
                                                       {CostType::Machine, "机"},
                                                       {CostType::Equipment, "设"},
                                                       {CostType::PrimaryMaterial, "主"}};
    // A cost type missing from the map falls back to "材".
    return names.count(type) ? names.at(type) : "材";
}
