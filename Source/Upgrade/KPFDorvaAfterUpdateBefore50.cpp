/*
 * Repairs a freshly converted job or bid by comparing the old model with the new one. Jobs pass
 * through a long sequence of table repairs, while bids have their norm series and tax method
 * settled; both then share the version flag, the tax adjustment and the 2006 tax ratio model.
 * Questions about the file's age are put to the old model, and results go to the new one. Layouts
 * differ, so a missing table or field usually ends a step quietly. Some steps multiply prices or
 * append rows, so the sequence must run once per converted file and in its order.
 */
#include "Source/Upgrade/KPFDorvaAfterUpdateBefore50.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFText.h"
#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Engine/WLXFilter.h"
#include "Host/Features/Fees/KPFFeeNames.h"
#include "Host/Features/Items/KPFStandardBQService.h"
#include "Host/Project/KPFPricing.h"
#include "Host/Project/KPFProject.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Source/Upgrade/KPFDorvaUpgradeSteps.h"

#include <QUuid>

namespace {

constexpr char kCostIndex[] = "CostIndex";
constexpr char k2009Standard[] = "Dorva13清单计价规范";
/// The BQ estimate style of the old 2006 generation.
constexpr int kOld2006EstiStyle = 1;
/// The 2006 BQ library whose job templates had a type of their own.
constexpr int k2006BQDB = 607;
/// How an owner-supplied row takes its resource's values: keeping its own id and tag, from the fields both have.
constexpr bool kKeepKey = true;
constexpr bool kWithTag = true;
constexpr bool kOnlyShared = true;

/// The trade that each old project category belongs to.
const std::pair<std::initializer_list<int>, int> kTradesByCategory[] = {
    {{1003, 2000, 3002, 4007, 5001, 5003}, 100000000},
    {{1004, 2004, 3003, 4148}, 200000000},
    {{1006, 3004}, 300000000},
    {{1009, 4005}, 400000000},
    {{1010, 4008}, 500000000},
    {{1011, 4146}, 600000000},
    {{4021}, 700000000},
    {{4022}, 800000000},
};

WLXPropTable optionOf(const WLXModel& model)
{
    return model.findTable(ptnOption);
}

/// Marks a file as older than the version that brought the flag.
void setFlagWhenOldLacks(const WLXModel& oldModel, const WLXModel& newModel, const QString& field)
{
    // The flag is set only if the old file has an options table that lacks the field. An old file
    // without options proves nothing about its age, and a flag that it did carry is not changed
    // here.
    const WLXPropTable oldOption = optionOf(oldModel);
    const WLXPropTable newOption = optionOf(newModel);
    if (oldOption && !oldOption.hasField(field) && newOption.hasField(field))
        newOption.setAsBoolean(field, true);
}

/// "SQDLF_3" is the third independent fee before tax.
int indexOfFeeCode(const QString& code)
{
    // The part after the first underscore is the number. A code without an underscore, or with a
    // part that is no number, counts as 0 and so never raises the maximum.
    const QStringList parts = code.split('_');
    return parts.size() < 2 ? 0 : parts[1].toInt();
}

// Works out the next free number for the independent fees before and after tax. With SQDLF_1 and
// SQDLF_4 in the old file the next one is 5, as the highest number counts and not the number of
// fees; a count would hand out a number again after a deletion. Without fees the index starts at
// 1.
void dealDLFIndex(const WLXModel& oldModel, const WLXModel& newModel)
{
    int beforeTax = 0;
    int afterTax = 0;
    if (const WLXTable items = oldModel.findTable(ptnFBFXNormItem); items && items.hasField(pfnCode)) {
        for (const WLXRecord& item : items.createRecordList("(Code like 'SQDLF%') or (Code like 'SHDLF%')")) {
            const QString code = item.asString(pfnCode);
            // The reference lets one loop keep both maxima. The filter admits two prefixes only,
            // so what is not SQDLF is SHDLF.
            int& maximum = code.startsWith("SQDLF") ? beforeTax : afterTax;
            maximum = std::max(maximum, indexOfFeeCode(code));
        }
    }
    const WLXPropTable option = optionOf(newModel);
    if (option.hasField("SQDLF_Index"))
        option.setAsInteger("SQDLF_Index", beforeTax + 1);
    if (option.hasField("SHDLF_Index"))
        option.setAsInteger("SHDLF_Index", afterTax + 1);
}

void dealOriginalTradeSummaryID(const WLXModel& oldModel, const WLXModel& newModel)
{
    const WLXPropTable option = optionOf(newModel);
    const WLXPropTable oldOption = optionOf(oldModel);
    if (!option.hasField("OriginalTradeSummaryID"))
        return;
    // A trade summary already in the new model wins, and the old file's value is the fallback. If
    // neither has one, the field stays as it was.
    if (option.hasField(pfnTradeSummaryID) && !option.isNull(pfnTradeSummaryID))
        option.setValue("OriginalTradeSummaryID", option.value(pfnTradeSummaryID));
    else if (oldOption.hasField(pfnTradeSummaryID) && !oldOption.isNull(pfnTradeSummaryID))
        option.setValue("OriginalTradeSummaryID", oldOption.value(pfnTradeSummaryID));
}

/// An owner-supplied row whose resource no longer takes part is dropped and the resource goes back to the contractor;
/// a row that is output takes its resource's values and is linked to it; a row without a resource keeps the budget
/// price that the old file had for it.
void delaOSMData(const WLXModel& oldModel, const WLXModel& newModel)
{
    const WLXTable rows = newModel.findTable(ptnOSMRes);
    const WLXTable links = newModel.findTable(ptnRelatedOSMResDetail);
    const WLXTable resources = newModel.findTable(ptnResource);
    // The resource table may be missing, unlike the other two. Each row then counts as having no
    // resource and falls to the later branches.
    if (!rows || !links || !rows.hasField("Output"))
        return;
    const auto setIfAny = [&](const WLXRecord& row, const QString& field, const WLXValue& value) {
        if (rows.hasField(field))
            row.setValue(field, value);
    };
    const WLXTable oldRows = oldModel.findTable(ptnOSMRes);
    // The old table is tested before its fields, as the chain stops at the first false. All four
    // fields must exist in both layouts, because together they stand in for an id when rows are
    // matched.
    bool oldRowsMatch = bool(oldRows);
    for (const char* field : {pfnDescription, pfnCode, pfnUnit, pfnSpec})
        oldRowsMatch = oldRowsMatch && oldRows.hasField(field) && rows.hasField(field);
    const WLXRecordList all = rows.records();
    // Rows are removed and links appended inside the loop, so it walks a list taken beforehand,
    // from the end to the start.
    for (int index = all.count() - 1; index >= 0; --index) {
        const WLXRecord row = all[index];
        const WLXRecord resource =
            resources && rows.hasField(pfnResID) ? resources.findByID(row.asInteger(pfnResID)) : WLXRecord();
        // This test comes before the one on output, so a row with an unused resource goes even
        // when it is marked for output. Only here does the resource change its supply type; a row
        // dropped merely for not being output leaves its resource alone.
        if (resource && resources.hasField("IsRefered") && !resource.asBoolean("IsRefered")) {
            resource.setValue(pfnSupplyTypeID, SupplyType::Contractor);
            rows.remove(row);
        } else if (!row.asBoolean("Output")) {
            rows.remove(row);
        } else if (resource) {
            // The two related codes are written after the general assignment, so they hold the
            // resource's code whatever that assignment put there.
            KPFStandardReplaceUtils::assignRecordOnlyValue(resource, row, {}, kKeepKey, !kWithTag, kOnlyShared);
            setIfAny(row, "PartACode", resource.value(pfnCode));
            setIfAny(row, pfnRelatedResCode, resource.value(pfnCode));
            // The link is the tie between resource and row; the remaining values are a snapshot of
            // the resource at this moment. Fields are added only where both layouts have them, so
            // a short layout gives a shorter record.
            WLXFieldValues values{{pfnResID, resource.id()}, {"OSMResID", row.id()}};
            for (const auto& [copy, field] : {std::pair{"_Description", pfnDescription},
                                              {"_Spec", pfnSpec},
                                              {"_ServiceLocations", "ServiceLocations"},
                                              {"_SupplyTime", "SupplyTime"},
                                              {"_QualityGrade", "QualityGrade"},
                                              {"_DeliveryMode", "DeliveryMode"},
                                              {"_Remark", "Remark"},
                                              {"_MarketRate", pfnMarketRate}}) {
                if (links.hasField(copy) && resources.hasField(field))
                    values.emplace_back(copy, resource.asString(field));
            }
            // The price travels as text, so whether it was null is recorded in a flag beside it.
            // Price and flag are added together or not at all.
            if (links.hasField(pfn_MarketPreTaxRate) && links.hasField("MarketPreTaxRateDataIsNull") &&
                resources.hasField(pfn_MarketPreTaxRate)) {
                values.emplace_back(pfn_MarketPreTaxRate, resource.asString(pfn_MarketPreTaxRate));
                values.emplace_back("MarketPreTaxRateDataIsNull", resource.isNull(pfn_MarketPreTaxRate));
            }
            links.appendNew(values);
        } else if (oldRowsMatch) {
            // The row's id is not used for the match. Description, code, unit and specification
            // all have to agree, and a row without such a counterpart stays as converted.
            const WLXRecord old = oldRows.locate({{pfnDescription, row.value(pfnDescription)},
                                                  {pfnCode, row.value(pfnCode)},
                                                  {pfnUnit, row.value(pfnUnit)},
                                                  {pfnSpec, row.value(pfnSpec)}});
            if (!old)
                continue;
            // The old budget price fills a gap only: a market price other than zero in the new row
            // is kept.
            if (oldRows.hasField("OSMBudgetRate") && rows.hasField("OSMMarketRate") &&
                (row.isNull("OSMMarketRate") || row.asFloat("OSMMarketRate") == 0))
                row.setValue("OSMMarketRate", old.value("OSMBudgetRate"));
            setIfAny(row, "PartACode", row.value(pfnCode));
        }
    }
}

/// Provisional sums were entered without tax; the price with tax follows from the ratio, as the old version had it.
void delaProvisionalResourceData(const WLXModel& newModel)
{
    const WLXTable provisional = newModel.findTable(ptnProvisionalResource);
    // A layout that keeps no price without tax has nothing to take it from.
    if (!KPFDorvaUtils::is2006SeriesID(newModel) || !provisional || !provisional.hasField("PreTaxRate") ||
        !provisional.hasField(pfnTaxRatio) || !provisional.hasField(pfnRate) ||
        !provisional.hasField(pfnMarketPreTaxRate))
        return;
    for (const WLXRecord& row : provisional.records()) {
        // A price of 100 with ratio 1.13 gives 113.00. The two decimals are fixed and do not
        // follow the project's precision settings.
        row.setAsFloat(pfnRate, fRound(row.asFloat("PreTaxRate") * row.asFloat(pfnTaxRatio), 2, 1e-12));
        row.setValue(pfnMarketPreTaxRate, row.value("PreTaxRate"));
    }
}

void dealCostIndexRecords(const WLXModel& model)
{
    const WLXTable index = model.findTable(kCostIndex);
    if (!index)
        return;
    // Looking each record up first lets files that never had these rows pass through unchanged.
    for (const int gone : {10208, 10209, 1000001}) {
        if (const WLXRecord record = index.findByID(gone))
            index.remove(record);
    }
    const auto addQuantity = [&](int id, const char* code, const char* description, const char* expression) {
        // A row that already exists is left alone with whatever expression it has, so repeating
        // the step adds no duplicate.
        if (index.findByID(id))
            return;
        const WLXRecord record = index.newRecord();
        // The key's name is taken from the schema, and the id is set before the record is
        // appended, so that the row can be found by that id later.
        record.setValue(index.tableSchema().primaryKey().fieldName(), id);
        record.setAsString(pfnCode, code);
        record.setAsString(pfnDescription, description);
        // The value is stored as an expression, not as a number, so it draws on the quantities in
        // the SWC table.
        record.setExpression(pfnValue, expression);
        index.append(record);
    };
    addQuantity(9015, "CommercialConcreteQuantity", "商品砼", "SWC.Quantity[SWCID = 5].SUM");
    addQuantity(9016, "MortarQuantity", "商品砂浆", "SWC.Quantity[SWCID = 6].SUM");
}

void dealOptionTbl(const WLXModel& model)
{
    const WLXPropTable option = optionOf(model);
    if (!option.hasField(pfnTradeID) || !option.hasField("ProjCategoryID"))
        return;
    const int category = option.asInteger("ProjCategoryID");
    // Each category stands in one list only, so the loop needs no early exit: 3003 gives trade
    // 200000000. A category in none of the lists leaves the trade as it is.
    for (const auto& [categories, trade] : kTradesByCategory) {
        if (isOneOf(category, categories))
            option.setAsInteger(pfnTradeID, trade);
    }
}

/// Template names of the 2018 series, and of 2006 value-added-tax projects, are kept without their folder.
void dealTplName(const WLXModel& model, const WLXPropTable& table, const QString& field)
{
    if (!table.hasField(field))
        return;
    // The series decides whether the folder goes. A 2006 project loses it only if the name
    // contains the value-added-tax wording, a 2018 project in any case, and another series keeps
    // it.
    QString name = table.asString(field);
    const bool cut =
        KPFDorvaUtils::is2006SeriesID(model) ? name.contains("增值税") : KPFDorvaUtils::is2018SeriesID(model);
    // Everything after the first backslash is kept, so "A\B" becomes "B" and "A\B\C" becomes
    // "B\C".
    if (cut && name.contains('\\'))
        name = name.section('\\', 1);
    table.setAsString(field, name);
}

void dealOptionExTbl(const WLXModel& model)
{
    const WLXPropTable option = optionOf(model);
    const WLXPropTable optionEx = model.findTable(ptnOptionEx);
    // The trade is cut out of the template's name: "A-B(C)" first gives "B(C)" and then "B". With
    // more than one hyphen the second part counts, so "A-B-C" gives "B". Without a hyphen or
    // bracket the name is used whole.
    QString trade = option.hasField("FileTemplName") ? option.asString("FileTemplName") : QString();
    if (const QStringList parts = trade.split('-'); parts.size() > 1)
        trade = parts[1];
    if (const QStringList parts = trade.split('('); parts.size() > 1)
        trade = parts[0];
    // An empty result is not written, so a trade name already stored survives.
    if (!trade.isEmpty() && optionEx.hasField("NormTradeName"))
        optionEx.setAsString("NormTradeName", trade);
    dealTplName(model, optionEx, "MeasureTplFileName");
    dealTplName(model, optionEx, "SummaryTplFileName");
}

/// A control price that the old file held as the price itself was no entry of the owner's.
void doDealLimitingRate(const WLXTable& oldTable, const WLXTable& newTable, const QString& valueField)
{
    // The value field differs by table, the rate for items and the amount for titles, and is what
    // the control price is compared with.
    if (!oldTable || !newTable || !newTable.hasField(pfnLimitingRate) || !newTable.hasField(valueField))
        return;
    // The old layout kept the state of the price in a companion field, whose name is built around
    // the field's own.
    const QString nullFlag = QString("_%1_DataIsNull").arg(pfnLimitingRate);
    // The schema is read only after the field is known to exist. Clearing is confined to fields of
    // the kind that is calculated unless set; with another kind, the function ends without a
    // change.
    const bool pinnable =
        newTable.tableSchema().findFieldSchema(pfnLimitingRate).fieldKind() == WLXFieldKind::CalculatedUnlessSet;
    if (!pinnable || !oldTable.hasField(pfnLimitingRate) || !oldTable.hasField(nullFlag))
        return;
    // An equal price alone is not enough to clear it, because an owner may have entered that same
    // figure. The filter only picks the candidates, and the old file's flag decides.
    for (const WLXRecord& record :
         newTable.createRecordList(wlxFilter("%1=%2", WLXName{pfnLimitingRate}, WLXName{valueField}))) {
        // Rows are paired by id. A flag that is true or itself null means that nothing was
        // entered. A row with no counterpart in the old file keeps its control price.
        const WLXRecord old = oldTable.findByID(record.id());
        if (old && (old.isNull(nullFlag) || old.asBoolean(nullFlag)))
            record.setValue(pfnLimitingRate, WLXValue());
    }
}

/// Linked resources of old files lacked their prices without tax and the resource's names at the time of linking.
void dealRelatedResTbl(const WLXModel& model)
{
    const WLXTable resources = model.findTable(ptnResource);
    const WLXTable links = model.findTable("RelatedResDetail");
    if (!resources || !links)
        return;
    const bool is2006 = KPFDorvaUtils::is2006SeriesID(model);
    for (const WLXRecord& link : links.records()) {
        if (is2006) {
            // The ratio is filled before the price, since the calculation below reads it. A ratio
            // already present is not overwritten.
            if (links.hasField("_TaxRatio") && link.isNull("_TaxRatio") && links.hasField(pfnTaxRatio) &&
                !link.isNull(pfnTaxRatio))
                link.setValue("_TaxRatio", link.value(pfnTaxRatio));
            // Only a gap in the pre-tax price is filled, and a link without a market price has
            // nothing to fill it from.
            if (links.hasField(pfn_MarketPreTaxRate) && link.isNull(pfn_MarketPreTaxRate) &&
                !link.isNull(pfn_MarketRate)) {
                if (links.hasField("IsModifiedMarketRate") && link.asBoolean("IsModifiedMarketRate")) {
                    // A modified price is taken over as it stands, without the ratio, in keeping
                    // with how old files stored such prices.
                    link.setValue(pfn_MarketPreTaxRate, link.value(pfn_MarketRate));
                } else {
                    const int decimals = KPFSharePrecisionUtils::getPrecision(model, "PreTaxResRate");
                    // A price of 100 with ratio 0.9 gives 90, rounded to the project's precision.
                    // A ratio of zero or none counts as 1, which keeps the price from becoming 0.
                    double ratio = link.asFloat("_TaxRatio");
                    if (sameValue(ratio, 0, 1e-12))
                        ratio = 1;
                    link.setAsFloat(pfn_MarketPreTaxRate,
                                    fRound(link.asFloat(pfn_MarketRate) * ratio, decimals, 1e-12));
                }
            }
        }
        // From here on the series no longer matters. A link whose resource cannot be found keeps
        // its backup fields, while the others get the resource's present specification,
        // description and code, even over older text.
        const WLXRecord resource =
            links.hasField(pfnResID) ? resources.findByID(link.asInteger(pfnResID)) : WLXRecord();
        if (!resource)
            continue;
        for (const auto& [backup, field] :
             {std::pair{"BakSpec", pfnSpec}, {"BakDescription", pfnDescription}, {"BakCode", pfnCode}}) {
            if (links.hasField(backup) && resources.hasField(field))
                link.setValue(backup, resource.value(field));
        }
    }
}

/// Prices of resources whose tax ratio is not 1 were stored before tax; the ratio turns them into today's prices.
void dealResTbl(const WLXModel& model)
{
    const WLXTable resources = model.findTable(ptnResource);
    const WLXPropTable option = optionOf(model);
    // The 2006 and 2009 series and the simple tax method are left out, as their prices must not be
    // multiplied here.
    if (!resources || !resources.hasField("CalculatedTaxRatio") || KPFDorvaUtils::is2006SeriesID(model) ||
        KPFDorvaUtils::is2009SeriesID(model) || option.asInteger(pfnTaxMethod) == int(TaxMethod::SimpleVat))
        return;
    // The ratio itself is not changed by the loop, so a second run would select the same resources
    // and multiply their prices again. At ratio 1.03 a price of 200 becomes 206 after one run.
    for (const WLXRecord& resource : resources.createRecordList("CalculatedTaxRatio <> 1")) {
        const double ratio = resource.asFloat("CalculatedTaxRatio");
        // A forced budget price lives in a field of its own, so the multiplication goes to that
        // field or to the ordinary one, never to both.
        const bool forced =
            resources.hasField(pfnIsForceModifyBudgetRate) && resource.asBoolean(pfnIsForceModifyBudgetRate);
        const char* budget = forced ? "__BudgetRate" : pfn_BudgetRate;
        if (resources.hasField(budget))
            resource.setAsFloat(budget, resource.asFloat(budget) * ratio);
        // A market price that the user modified stays as entered. The budget price above is
        // converted regardless of that mark.
        if (!(resources.hasField("IsModifiedMarketRate") && resource.asBoolean("IsModifiedMarketRate")))
            resource.setAsFloat(pfn_MarketRate, resource.asFloat(pfn_MarketRate) * ratio);
    }
}

void doUpdateSupplyType(const WLXModel& newModel)
{
    if (const WLXTable materials = newModel.findTable(ptnPartyEvaluationMaterial);
        materials && materials.hasField(pfnSupplyTypeID)) {
        // Supply type 3 is folded into the owner's; rows with other types are not selected.
        for (const WLXRecord& material : materials.locateAll(pfnSupplyTypeID, 3))
            material.setAsInteger(pfnSupplyTypeID, int(SupplyType::Owner));
    }
}

void dealDustControlTbl(const WLXModel& model)
{
    const WLXTable fees = model.findTable(ptnDustControl);
    if (!fees || !fees.hasField("BaseQuantityRemark"))
        return;
    for (const WLXRecord& fee : fees.records()) {
        // The remark alone determines the unit, and a unit already stored is overwritten. Any
        // remark besides the two named ones, an empty one included, leads to m3. The road remark
        // is also replaced by its longer wording, which this comparison does not recognise, so the
        // step has to see the old texts.
        const QString remark = fee.asString("BaseQuantityRemark");
        if (sameText(remark, "密目网面积")) {
            fee.setAsString(pfnUnit, "m2");
        } else if (sameText(remark, "施工道路硬化")) {
            fee.setAsString(pfnUnit, "元");
            fee.setAsString("BaseQuantityRemark", "施工现场与城市道路连接的施工道路硬化");
        } else {
            fee.setAsString(pfnUnit, "m3");
        }
    }
}

/// Materials under evaluation show the prices and names of their resources.
void doPartyEvaluationMaterialData(const WLXModel& newModel)
{
    const WLXTable evaluated = newModel.findTable(ptnPartyEvaluationResource);
    const WLXTable resources = newModel.findTable(ptnResource);
    if (!evaluated || !resources || !newModel.findTable(ptnPartyEvaluationMaterial) || !evaluated.hasField(pfnResID))
        return;
    // Today's layout shows these through the resource and keeps no copy of its own.
    for (const WLXRecord& row : evaluated.records()) {
        // The copies are refreshed from the resource by its id. A row whose resource no longer
        // exists keeps what it had.
        if (const WLXRecord resource = resources.findByID(row.asInteger(pfnResID))) {
            for (const auto& [copy, field] :
                 {std::pair{pfn_MarketRate, pfnMarketRate}, {"_Description", pfnDescription}, {"_Spec", pfnSpec}}) {
                // The price is read from pfnMarketRate and written to pfn_MarketRate, two
                // different fields, so the names must not be merged.
                if (evaluated.hasField(copy) && resources.hasField(field))
                    row.setValue(copy, resource.value(field));
            }
        }
    }
}

void doFillPartyEvaluationMaterialRelatedCode(const WLXModel& newModel)
{
    const WLXTable materials = newModel.findTable(ptnPartyEvaluationMaterial);
    if (!materials || !materials.hasField(pfnRelatedResCode))
        return;
    // The related code starts out as the material's own code, replacing any earlier value.
    for (const WLXRecord& material : materials.records())
        material.setValue(pfnRelatedResCode, material.value(pfnCode));
}

void dealBQUnitHasFactor(const WLXModel& oldModel, const WLXModel& newModel)
{
    const WLXPropTable oldOption = optionOf(oldModel);
    const WLXPropTable option = optionOf(newModel);
    if (!option.hasField("BQUnitHasFactor"))
        return;
    // An old file without the field yields false, so the factor in units is off unless the old
    // options had it on.
    option.setAsBoolean("BQUnitHasFactor",
                        oldOption.hasField("BQUnitHasFactor") && oldOption.asBoolean("BQUnitHasFactor"));
}

void dealUpdateForCostCode(const WLXModel& oldModel, const WLXModel& newModel)
{
    const WLXPropTable oldOption = optionOf(oldModel);
    const WLXPropTable option = optionOf(newModel);
    if (!option.hasField("UpdateForCostCode"))
        return;
    // The default is the opposite of the one for the unit factor: an old file without the field
    // yields true, and only an explicit false switches it off.
    option.setAsBoolean("UpdateForCostCode",
                        !oldOption.hasField("UpdateForCostCode") || oldOption.asBoolean("UpdateForCostCode"));
}

/// The labour-rate adjustment of the old option applies to every labour resource, and to machine labour in days.
void dealAdjustLaborRate(const WLXModel& oldModel, const WLXModel& newModel)
{
    const WLXPropTable oldOption = optionOf(oldModel);
    const WLXTable resources = newModel.findTable(ptnResource);
    if (!oldOption.hasField("AdjustLaborRate") || !resources || !resources.hasField("AdjustLaborRate"))
        return;
    // The rate is passed on as a raw value and not as a number, so it reaches the resources
    // without a conversion in between.
    const WLXValue rate = oldOption.value("AdjustLaborRate");
    for (const WLXRecord& resource : resources.records()) {
        const int costType = resource.asInteger(pfnCostTypeID);
        // Machine resources qualify only through their unit, as others of that cost type are no
        // labour. Resources that fail the test keep their own adjustment.
        if (costType == int(CostType::Labor) ||
            (costType == int(CostType::Machine) && sameText(resource.asString(pfnUnit), CGRDesc)))
            resource.setValue("AdjustLaborRate", rate);
    }
}

/// Surcharge items take the norm database of the surcharge that their rule belongs to.
void dealAddiNormsDBID(const WLXModel& model, const QString& tableName)
{
    const WLXTable items = model.findTable(tableName);
    const WLXTable rules = model.findTable(ptnAddiCostRuleDict);
    const WLXTable surcharges = model.findTable(ptnAddiCostDict);
    if (!items || !rules || !surcharges || !items.hasField(pfnNormItemType) || !items.hasField("AddiCostRuleID"))
        return;
    for (const WLXRecord& item : items.locateAll(pfnNormItemType, NormItemType::AdditionalCost)) {
        // The database is reached in two steps, from the item to its rule and from the rule to its
        // surcharge. If either is missing, the item keeps the database it had.
        const WLXRecord rule = rules.findByID(item.asInteger("AddiCostRuleID"));
        const WLXRecord surcharge = rule ? surcharges.findByID(rule.asInteger("AddiCostID")) : WLXRecord();
        if (surcharge)
            item.setValue(pfnDBID, surcharge.value(pfnDBID));
    }
}

/// The 2006 series adjusts the installation labour by a resource of its own, beside the one of today's rules.
void addAZRGFTZResRec(const WLXModel& model)
{
    const WLXTable resources = model.findTable(ptnResource);
    // The existing resource serves as the pattern, so a project without it gets no second one.
    const WLXRecord adjustment = resources ? resources.locate(pfnCode, "AZRGFTZ") : WLXRecord();
    if (!adjustment)
        return;
    adjustment.setAsString(pfnDescription, "安装人工费调整合计");
    // Code and description are given their own suffix, which is how the price pinning for version
    // 5928 finds this record again.
    WLXFieldValues values{{pfnCode, "AZRGFTZ_DV2006"}, {pfnDescription, "安装人工费调整合计_DV2006"}};
    for (const char* field : {"CostTypeID", "IsDeltaRes", "Unit", "Report", "_BudgetRate", "_MarketRate",
                              "AdjustLaborRate", "MixMaterialRateAllowModify"}) {
        // The listed fields are copied from the pattern so that both resources start out with the
        // same prices and settings; a field that the layout lacks is left out.
        if (resources.hasField(field))
            values.emplace_back(field, adjustment.value(field));
    }
    // The new record needs an identity of its own, so the GUID is generated and not copied.
    // Without braces and hyphens it is 32 hexadecimal digits.
    if (resources.hasField("GUID"))
        values.emplace_back("GUID", QUuid::createUuid().toString().remove('-').remove('{').remove('}'));
    resources.appendNew(values);
}

void dealVersion5923(const WLXModel& oldModel, const WLXModel& newModel)
{
    const WLXPropTable option = optionOf(newModel);
    // A field in the old options means the file has already been through this version, and then
    // neither the surcharges nor the added resource are touched. This check is what keeps the
    // resource from being added again at a later upgrade.
    if (optionOf(oldModel).hasField("IsBeforeVersion5923") || !option.hasField("IsBeforeVersion5923"))
        return;
    option.setAsBoolean("IsBeforeVersion5923", true);
    dealAddiNormsDBID(newModel, ptnFBFXNormItem);
    dealAddiNormsDBID(newModel, ptnCSXMNormItem);
    addAZRGFTZResRec(newModel);
}

/// Names that a city's templates carry.
bool mentions(const QString& name, const QString& city)
{
    return name.contains(city);
}

/// The stored price of Huangshan's labour adjustment is pinned, so that a later change of the rule leaves it.
void setOriginRecMarketRate(const WLXModel& newModel, const WLXRecord& oldOption)
{
    // Both the series and the city's name are read from the old options, so the decision rests on
    // what the file said before the conversion.
    if (!oldOption || !oldOption.hasField(pfnNormDBSeriesID) || !oldOption.hasField(pfnJobTplName) ||
        !sameText(oldOption.asString(pfnNormDBSeriesID), "DV2006") ||
        !mentions(oldOption.asString(pfnJobTplName), "黄山"))
        return;
    const WLXTable resources = newModel.findTable(ptnResource);
    const WLXRecord adjustment = resources ? resources.locate(pfnCode, "AZRGFTZ_DV2006") : WLXRecord();
    // The comparison is made in single precision, so a tiny rounding error in the stored figure
    // still counts as 31. It reads pfnMarketRate but writes pfn_MarketRate, and a price other than
    // 31 is not pinned.
    if (adjustment && resources.hasField(pfn_MarketRate) && float(adjustment.asFloat(pfnMarketRate)) == 31.0f)
        adjustment.setAsFloat(pfn_MarketRate, 31);
}

void dealVersion5928(const WLXModel& oldModel, const WLXModel& newModel)
{
    // The new model is marked first. The question that follows is put to the old model, so the
    // mark does not influence it.
    KPFDorvaUtils::dealVersion(oldModel, newModel, "IsBeforeVersion5928");
    if (!KPFDorvaUtils::isBeforeVersion(oldModel, "IsBeforeVersion5928"))
        return;
    const WLXTable oldOption = oldModel.findTable(ptnOption);
    // An old option table may exist without a row; an empty record then stands in, and the pinning
    // step returns at once.
    setOriginRecMarketRate(newModel, oldOption && oldOption.recordCount() > 0 ? oldOption[0] : WLXRecord());
}

void setNormType(const WLXTable& items)
{
    if (!items || !items.hasField(pfnNormItemType))
        return;
    // Two criteria lead to the same type: the item's own mark, or one of four fixed codes for
    // items that may lack the mark.
    for (const WLXRecord& item :
         items.createRecordList("(IsCZYSNormItem = 1) or (Code in ['Z7-31', 'Z7-32', 'Z7-33', 'Z7-34'])"))
        item.setValue(pfnNormItemType, NormItemType::Surcharge);
}

void deal2018Group(const WLXModel& oldModel, const WLXModel& newModel)
{
    for (const char* table : {ptnFBFXNormItem, ptnCSXMNormItem})
        setNormType(newModel.findTable(table));

    const WLXPropTable oldOverHigh = oldModel.findTable(ptnOverHighOption);
    const WLXPropTable overHigh = newModel.findTable(ptnOverHighOption);
    // A project that used location 2 is moved to 3 before entry 2 leaves the dictionary below, so
    // the option does not point at a removed entry.
    if (oldOverHigh.asInteger("NormItemLocation") == 2 && overHigh.hasField("NormItemLocation"))
        overHigh.setAsInteger("NormItemLocation", 3);
    if (const WLXTable locations = newModel.findTable(ptnNormItemLocationDict)) {
        if (const WLXRecord second = locations.findByID(2))
            locations.remove(second);
    }
    if (const WLXTable surcharges = newModel.findTable(ptnAddiCostDict);
        surcharges && surcharges.hasField("AttachType")) {
        // Attachment type 2 is merged into type 1, here in the project's own copy of the
        // surcharges.
        for (const WLXRecord& surcharge : surcharges.locateAll("AttachType", 2))
            surcharge.setAsInteger("AttachType", 1);
    }
    // The old option is the one tested, so the shift from 3 to 4 depends on the file's original
    // setting and not on what the conversion left in the new options.
    if (optionOf(oldModel).asInteger("ConcreteLinkLocationTypeID") == 3 &&
        optionOf(newModel).hasField("ConcreteLinkLocationTypeID"))
        optionOf(newModel).setAsInteger("ConcreteLinkLocationTypeID", 4);
    if (KPFDorvaUtils::getEstiType(newModel) == KPFEstiType::BQ) {
        if (const WLXTable measures = newModel.findTable(ptnCSXMMeasureItem);
            measures && measures.hasField("IsQuantifiableBill") && measures.hasField(pfnEstiStyle)) {
            // Among quantifiable measures only those with estimate style 1 are switched to pricing
            // by norm items; other styles were chosen differently and stay.
            for (const WLXRecord& measure :
                 measures.createRecordList("(IsQuantifiableBill = true) and (integer(EstiStyle) = 1)"))
                measure.setValue(pfnEstiStyle, MeasureEstiStyle::ByNormItems);
        }
    }
}

void deal2006Group(const WLXModel& newModel)
{
    const WLXPropTable option = optionOf(newModel);
    if (option.asInteger(pfnEstiType) != int(KPFEstiType::BQ))
        return;
    // Ma'anshan's templates took the measures' cost indexes from the titles' totals.
    if (const WLXTable index = newModel.findTable(kCostIndex);
        index && mentions(option.asString("FileTemplName"), "马鞍山")) {
        // Summing only titles without a parent counts each top-level total once; adding the nested
        // titles as well would count their amounts again.
        if (const WLXRecord technical = index.findByID(1201))
            technical.setExpression(pfnValue, "CSXM:MeasureItemTitle.TechAmount[PID = NULL].SUM");
        if (const WLXRecord organisational = index.findByID(1202))
            organisational.setExpression(pfnValue, "CSXM:MeasureItemTitle.OrgAmount[PID = NULL].SUM");
    }
    // A null, empty, non-numeric, zero or negative type counts as not set and becomes "1". A
    // positive type is kept.
    if (option.asInteger(pfnBQDBID) == k2006BQDB && option.asString(pfnNormDBSeriesID) == "DV2006" &&
        option.hasField(pfnJobTplTypeID) &&
        (option.isNull(pfnJobTplTypeID) || option.asString(pfnJobTplTypeID).toInt() <= 0))
        option.setAsString(pfnJobTplTypeID, "1");
}

void dealTaxAdjust(const WLXModel& oldModel, const WLXModel& newModel)
{
    const WLXPropTable oldOption = optionOf(oldModel);
    const WLXPropTable option = optionOf(newModel);
    if (!option.hasField(pfnTaxAdjustID))
        return;
    // An old bill estimate of the 2006 style outside value-added tax has no reform to map, so it
    // gets -1 and skips the table below.
    if (KPFDorvaUtils::isBQEsti(oldModel) && oldOption.asInteger(pfnBQEstiStyle) == kOld2006EstiStyle &&
        !KPFDorvaUtils::isAVTTaxMethod(oldModel)) {
        option.setAsInteger(pfnTaxAdjustID, -1);
        return;
    }
    // A missing old field is read as 1 and so ends in adjustment 8. Otherwise 2 and 3 give 10, 4
    // and 5 give 11, and a number outside 1 to 5 leaves the new option unchanged. The Hefei
    // summary folders of the job hook are chosen by 8 and 10, so the numbers must agree with that
    // list.
    const int adjustment = oldOption.hasField("TaxAdjust") ? oldOption.asInteger("TaxAdjust") : 1;
    if (adjustment == 1)
        option.setAsInteger(pfnTaxAdjustID, 8);
    else if (adjustment == 2 || adjustment == 3)
        option.setAsInteger(pfnTaxAdjustID, 10);
    else if (adjustment == 4 || adjustment == 5)
        option.setAsInteger(pfnTaxAdjustID, 11);
}

} // namespace

void KPFDorvaAfterUpdate_Before50::doAfterUpdate(WLXModel oldModel, WLXModel newModel, const int& kind)
{
    // The kind-specific work goes first because a bid only receives its series there, and the 2006
    // test at the end depends on the series. A kind that is neither job nor bid gets the shared
    // steps alone.
    if (kind == int(UpdateModelKind::Job))
        updateJob(oldModel, newModel);
    else if (kind == int(UpdateModelKind::Bid))
        updateBidSeries(oldModel, newModel);

    setFlagWhenOldLacks(oldModel, newModel, "IsUpdateBefore6006");
    dealTaxAdjust(oldModel, newModel);
    if (KPFDorvaUtils::is2006SeriesID(newModel)) {
        if (const WLXPropTable option = optionOf(newModel); option.hasField("TaxRatioModel"))
            option.setAsInteger("TaxRatioModel", 1);
    }
}

void KPFDorvaAfterUpdate_Before50::updateBidSeries(const WLXModel& oldModel, const WLXModel& newModel)
{
    const WLXPropTable option = optionOf(newModel);
    const WLXPropTable bidOption = newModel.findTable(ptnBidOption);
    // The 2018 series is the fallback. The 2006 style is tested first and wins over the bid
    // classification, which can only lead to 2009.
    QString series = "DV2018";
    if (option.asInteger(pfnBQEstiStyle) == kOld2006EstiStyle &&
        KPFDorvaUtils::getEstiType(newModel) == KPFEstiType::BQ) {
        series = "DV2006";
    } else if (bidOption) {
        const QString classification = bidOption.asString(pfnBidClassificationID);
        // Two spellings of the classification are accepted, the name of the standard and the short
        // series id.
        if (sameText(classification, k2009Standard) || sameText(classification, "DV2009"))
            series = "DV2009";
    }
    // The series is stored before the tax method is dealt with, so that step already finds it in
    // the options.
    option.setAsString(pfnNormDBSeriesID, series);
    KPFDorvaUtils::dealTaxMethod(oldModel, newModel);
}

void KPFDorvaAfterUpdate_Before50::updateJob(const WLXModel& oldModel, const WLXModel& newModel)
{
    dealDLFIndex(oldModel, newModel);
    dealOriginalTradeSummaryID(oldModel, newModel);
    // Owner-supplied rows are settled before the resource prices are converted further down, so
    // the links take the resources' prices as they are at this point.
    delaOSMData(oldModel, newModel);
    delaProvisionalResourceData(newModel);
    KPFDorvaUtils::dealTaxMethod(oldModel, newModel);
    dealCostIndexRecords(newModel);
    dealOptionTbl(newModel);
    dealOptionExTbl(newModel);
    setFlagWhenOldLacks(oldModel, newModel, "IsUpdateBefore6009");
    // The fixed rows are removed and added first, so the refresh from the template works on an
    // index that already has them.
    addCostIndexFromTmp(newModel);
    doDealLimitingRate(oldModel.findTable(ptnFBFXBQItem), newModel.findTable(ptnFBFXBQItem), pfnRate);
    doDealLimitingRate(oldModel.findTable(ptnFBFXBQItemTitle), newModel.findTable(ptnFBFXBQItemTitle), pfnAmount);
    KPFDorvaUpgradeSteps::dealProjectIndexInfoTbl(m_service->normDBList(), newModel);
    // The links are filled while resources still carry their unconverted prices; dealResTbl then
    // changes the resources themselves.
    dealRelatedResTbl(newModel);
    dealResTbl(newModel);
    doUpdateSupplyType(newModel);
    dealDustControlTbl(newModel);
    if (KPFDorvaUtils::getEstiType(newModel) == KPFEstiType::BQ) {
        doPartyEvaluationMaterialData(newModel);
        doFillPartyEvaluationMaterialRelatedCode(newModel);
    }
    KPFDorvaUtils::doUpdateGrossRateTypeDict(newModel, m_service->getContextService());
    dealBQUnitHasFactor(oldModel, newModel);
    dealUpdateForCostCode(oldModel, newModel);
    // Unlike the version flags, this one is switched off for files that never had it. A file that
    // did carry the field keeps its converted value.
    if (const WLXPropTable option = optionOf(newModel);
        !optionOf(oldModel).hasField("UseGrossRateDetailFuncForDorva") &&
        option.hasField("UseGrossRateDetailFuncForDorva"))
        option.setAsBoolean("UseGrossRateDetailFuncForDorva", false);
    KPFDorvaUtils::dealVersion(oldModel, newModel, "IsBeforeVersion5908");
    dealAdjustLaborRate(oldModel, newModel);
    KPFDorvaUtils::dealVersion(oldModel, newModel, "BeforeVersion5922");
    // This must precede the step for 5928, which looks for the AZRGFTZ_DV2006 resource added here.
    dealVersion5923(oldModel, newModel);
    dealVersion5928(oldModel, newModel);
    KPFDorvaUtils::dealVersion(oldModel, newModel, "IsBeforeVersion24");
    // At most one group of repairs runs, with the 2018 test first. A project of another series
    // gets neither.
    if (KPFDorvaUtils::is2018SeriesIDOr2019BQEsti(newModel))
        deal2018Group(oldModel, newModel);
    else if (KPFDorvaUtils::is2006SeriesID(newModel))
        deal2006Group(newModel);
}

void KPFDorvaAfterUpdate_Before50::addCostIndexFromTmp(const WLXModel& model)
{
    const bool is2018 = KPFDorvaUtils::is2018SeriesIDOr2019BQEsti(model);
    QString pattern;
    // The estimate type and the series choose the template. Bill estimates have one for 2018 and
    // one for 2006, while another estimate type has one only for 2018. In the remaining cases the
    // pattern stays empty, and the cost index is left without a refresh.
    if (KPFDorvaUtils::getEstiType(model) == KPFEstiType::BQ) {
        if (is2018)
            pattern = "%1NewWizard/清单计价/数据交换/造价指标.WLX";
        else if (KPFDorvaUtils::is2006SeriesID(model))
            pattern = "%1NewWizard/清单计价/数据交换/造价指标_06序列.WLX";
    } else if (is2018) {
        pattern = "%1NewWizard/定额计价仿清单法/数据交换/造价指标.WLX";
    }
    if (pattern.isEmpty())
        return;
    // Row 100 is the project's own.
    KPFDorvaUpgradeSteps::refreshCostIndex(
        model, KPFDorvaUpgradeSteps::costIndexTemplatePath(*m_service->getContextService(), pattern),
        [](int id) { return id != 100; });
}
