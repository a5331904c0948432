/*
 * Builds the two tables of a unit price analysis for one item: its norms and its main materials,
 * each stated per unit of the item. normItems supplies both with the item's live norm items, and
 * isMainMaterialLine keeps the lines that are themselves main materials out of the norms table.
 * The materials table takes those lines and also the main materials used inside ordinary norms,
 * one row per resource. The project is only read; the results go into new models that are handed
 * to the caller.
 */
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
/// The project has no precision of its own for how much of a norm one unit of a BQ item takes.
constexpr int kNormUsageDigits = 4;
/// The rates of a norm, shown as the project prices them.
constexpr const char* kNormRates[] = {pfnLaborRate,     pfnMaterialRate, pfnPrimaryMaterialRate, pfnMachineRate,
                                      pfnEquipmentRate, pfnOverheadRate, pfnProfitRate,          pfnRate};

QString describe(const WLXRecord& resource)
{
    const QString spec = resource.asString(pfnSpec).trimmed();
    const QString name = resource.asString(pfnDescription).trimmed();
    return spec.isEmpty() ? name : name + ' ' + spec;
}

/// What one unit of the item takes of a quantity that the whole item takes; nothing when the item has no quantity.
double perUnit(double quantity, const WLXRecord& item, int digits)
{
    const double itemQuantity = item.asFloat(pfnQuantity);
    // A quantity of 25 for an item of 100 gives 0.25. The test for zero keeps the division from
    // yielding an infinite or undefined value.
    return itemQuantity == 0 ? 0 : fRound(quantity / itemQuantity, digits);
}

} // namespace

WLXRecordList KPFUnitPriceAnalysis::normItems(const WLXRecord& item) const
{
    WLXRecordList found;
    if (!item || !item.table().sibling(ptnNormItem))
        return found;
    // The link field bears the name of the item's own primary key, so the lookup fits whichever
    // table the item stands in.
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
    // This starts as true, so a line for a single resource counts as a main material unless the
    // region says otherwise.
    bool isMain = true;
    m_job.plugin<IKPFJobProjectServicePlugin>().call(&IKPFIsZHDJFXNormMainMaterailByCodePlugin::doIsMainMaterialByCode,
                                                     normItem.asString(pfnCode), isMain);
    return isMain;
}

WLXModel KPFUnitPriceAnalysis::norms(const WLXRecord& item) const
{
    const WLXModel model = WLXModel::create();
    QStringList fields = {"Code: text", "Description: text", "Unit: text", "Quantity: float", "Amount: float"};
    for (const char* rate : kNormRates)
        fields << QString("%1: float").arg(rate);
    const WLXTable rows = model.addTable(ptnUnitPriceAnalysisNorm, fields);

    const int amountDigits = KPFSharePrecisionUtils::getPrecision(m_job.model(), "NormAmount");
    for (const WLXRecord& normItem : normItems(item)) {
        if (isMainMaterialLine(normItem))
            continue;
        // The amount is worked out from the rounded quantity, so that it agrees with the quantity
        // shown: 1 for an item of 3 gives 0.3333, which at a rate of 1000 makes 333.3 and not
        // 333.33.
        const double quantity = perUnit(normItem.asFloat(pfnQuantity), item, kNormUsageDigits);
        WLXFieldValues values = {{pfnCode, normItem.value(pfnCode)},
                                 {pfnDescription, normItem.value(pfnDescription)},
                                 {pfnUnit, normItem.value(pfnUnit)},
                                 {pfnQuantity, quantity},
                                 {pfnAmount, fRound(quantity * normItem.asFloat(pfnRate), amountDigits)}};
        // The rates are passed on unscaled, per unit of the norm.
        for (const char* rate : kNormRates)
            values.emplace_back(rate, normItem.value(rate));
        rows.appendNew(values);
    }
    return model;
}

WLXModel KPFUnitPriceAnalysis::mainMaterials(const WLXRecord& item) const
{
    const WLXModel model = WLXModel::create();
    const WLXTable rows =
        model.addTable(ptnUnitPriceAnalysisMaterial, {"Code: text", "Description: text", "Unit: text",
                                                      "Quantity: float", "Rate: float", "Amount: float"});
    const WLXModel project = m_job.model();
    // The ids of the resources that the project's filter takes for main materials, gathered once
    // so that each detail below needs only a lookup.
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
            // In a main material line a detail counts even if the filter does not list its
            // resource; in an ordinary norm only listed resources count.
            if (!resource || detail.asBoolean(pfnIsPreDeleted) || !(isLine || listed.contains(resource.id())))
                continue;
            // This test has to come before the sum, since operator[] creates the entry and the
            // resource would then never join the list.
            if (!quantities.count(resource.id()))
                resources.push_back(resource);
            // Quantities for the whole item are added up here and divided once at the end, so that
            // rounding errors do not pile up: 2.5 and 1.5 for an item of 8 give 0.5.
            quantities[resource.id()] += detail.asFloat(pfnQuantity);
        }
    }

    const int quantityDigits = KPFSharePrecisionUtils::getPrecision(project, "ResQuantity");
    const int amountDigits = KPFSharePrecisionUtils::getPrecision(project, "NormAmount");
    for (const WLXRecord& resource : resources) {
        const double quantity = perUnit(quantities[resource.id()], item, quantityDigits);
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
