#include "Host/Features/NormLibrary/KPFUnitPriceAnalysis.h"

#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/NormLibrary/KPFNormLibrary.h"
#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Host/Project/KPFPricing.h"

#include <QSet>

#include <map>

namespace {

constexpr char kCostRate[] = "CostRate";

QString describe(const WLXRecord& resource)
{
    const QString spec = resource.asString(pfnSpec).trimmed();
    const QString name = resource.asString(pfnDescription).trimmed();
    return spec.isEmpty() ? name : name + ' ' + spec;
}

} // namespace

WLXRecordList KPFUnitPriceAnalysis::normItems(const WLXRecord& item) const
{
    WLXRecordList found;
    if (!item || !item.table().sibling(ptnNormItem))
        return found;
    for (const WLXRecord& normItem :
         item.detailRecords(item.table().sibling(ptnNormItem), primaryKeyName(item.table()))) {
        if (!normItem.asBoolean(pfnIsPreDeleted))
            found.add(normItem);
    }
    return found;
}

bool KPFUnitPriceAnalysis::isMainMaterialLine(const WLXRecord& normItem) const
{
    // Of the host's own, a line that stands for one resource is a main material; the region may keep some of them,
    // by their codes, among the norms.
    if (NormItemType(normItem.asInteger(pfnNormItemType)) != kResourceNormItem)
        return false;
    bool isMain = true;
    m_job.plugin<IKPFJobProjectServicePlugin>().call(&IKPFIsZHDJFXNormMainMaterailByCodePlugin::doIsMainMaterialByCode,
                                                     normItem.asString(pfnCode), isMain);
    return isMain;
}

WLXModel KPFUnitPriceAnalysis::mainMaterials(const WLXRecord& item) const
{
    const WLXModel model = WLXModel::create();
    const WLXTable rows =
        model.addTable(ptnUnitPriceAnalysisMaterial, {"Code: text", "Description: text", "Unit: text",
                                                      "Quantity: float", "Rate: float", "Amount: float"});
    const WLXModel project = m_job.model();
    QSet<int> listed;
    for (const WLXRecord& resource : project.table(ptnResource).createView(mainMaterialFilter(&m_job)).records())
        listed.insert(resource.id());

    // In the order in which the norm items first use them.
    std::vector<WLXRecord> resources;
    std::map<int, double> quantities;
    for (const WLXRecord& normItem : normItems(item)) {
        const bool isLine = isMainMaterialLine(normItem);
        for (const WLXRecord& detail : IKPFNormItemService::details(normItem)) {
            const WLXRecord resource = detail.masterRecord(pfnResID);
            if (!resource || detail.asBoolean(pfnIsPreDeleted) || !(isLine || listed.contains(resource.id())))
                continue;
            if (!quantities.count(resource.id()))
                resources.push_back(resource);
            quantities[resource.id()] += detail.asFloat(pfnQuantity);
        }
    }

    const int quantityDigits = KPFSharePrecisionUtils::getPrecision(project, "ResQuantity");
    const int amountDigits = KPFSharePrecisionUtils::getPrecision(project, "NormAmount");
    for (const WLXRecord& resource : resources) {
        const double quantity = fRound(quantities[resource.id()], quantityDigits);
        const double rate = resource.asFloat(kCostRate);
        rows.appendNew({{pfnCode, resource.value(pfnCode)},
                        {pfnDescription, describe(resource)},
                        {pfnUnit, resource.value(pfnUnit)},
                        {pfnQuantity, quantity},
                        {pfnRate, rate},
                        {pfnAmount, fRound(quantity * rate, amountDigits)}});
    }
    return model;
}
