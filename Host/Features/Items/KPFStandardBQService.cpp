#include "Host/Features/Items/KPFStandardBQService.h"

#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Project/KPFProjectFactory.h"

#include <functional>

namespace {

constexpr const char* kCopiedBQFields[] = {pfnCode, pfnAddiCode, pfnDescription, pfnSpec, pfnUnit};
constexpr const char* kAppliedBQFields[] = {pfnDescription, pfnSpec, pfnUnit};
constexpr const char* kCopiedMeasureFields[] = {pfnCode, pfnAddiCode,  pfnDescription,     pfnSpec,
                                                pfnUnit, pfnEstiStyle, pfnMeasureItemType, pfnIsQuantifiableBill};

/// A resource of the other model as a resource of this one, by its id; 0 when it has none.
using KPFResourceFor = std::function<int(int)>;

/// Each resource of the source, by its id, to the target's resource of the same code; `add` copies the missing ones.
QHash<int, int> mapResources(const WLXModel& source, const WLXModel& target, bool add)
{
    QHash<int, int> map;
    const WLXTable resources = target.table(ptnResource);
    for (const WLXRecord& resource : source.table(ptnResource).records()) {
        WLXRecord found = resources.locate(pfnCode, resource.value(pfnCode));
        if (!found && add) {
            found = resources.newRecord();
            KPFShareWLXUtils::assignRecordOnlyValue(resource, found);
            found.setValue(primaryKeyName(resources), resources.primaryKeyNewVal());
            resources.append(found);
        }
        if (found)
            map.insert(resource.id(), found.id());
    }
    return map;
}

/// The norm items of a BQ or measure item with their details, which the copy prices by the same resources.
void copyNormItems(const WLXRecord& from, const WLXRecord& to, const KPFResourceFor& resourceFor)
{
    const char* link = from.isSelfName(ptnCSXMMeasureItem) ? pfnMeasureItemID : pfnBQItemID;
    const WLXTable sourceItems = from.table().sibling(ptnNormItem);
    const WLXTable targetItems = to.table().sibling(ptnNormItem);
    for (const WLXRecord& normItem : sourceItems.locateAll(link, from.id())) {
        const WLXRecord copy = targetItems.newRecord();
        const int id = copy.id();
        copy.assign(normItem);
        copy.setValue(primaryKeyName(targetItems), id);
        copy.setAsInteger(link, to.id());
        targetItems.append(copy);
        const WLXTable details = targetItems.sibling(ptnLMMDetail);
        for (const WLXRecord& detail : sourceItems.sibling(ptnLMMDetail).locateAll(pfnNormItemID, normItem.id())) {
            const int resource = resourceFor(detail.asInteger(pfnResID));
            if (resource == 0)
                continue;
            details.appendNew({{pfnNormItemID, copy.id()},
                               {pfnResID, resource},
                               {pfnOriginalResID, resource},
                               {pfnOriginalUsage, detail.value(pfnOriginalUsage)}});
        }
    }
}

KPFResourceFor lookUp(const QHash<int, int>& resources)
{
    return [&resources](int id) { return resources.value(id); };
}

/// The measures title of that name in the model, made at the end when it has none.
WLXRecord measureTitle(const WLXModel& model, const QString& name)
{
    const WLXTable titles = model.table(ptnCSXMMeasureItemTitle);
    if (const WLXRecord found = titles.locate(pfnDescription, name))
        return found;
    return titles.appendNew({{pfnDescription, name}});
}

/// A copy of a measure item in another model, at the end of the title of the same name, with its formulas and its
/// norm items. Measure items below it come as items of their own.
WLXRecord copyMeasure(const WLXRecord& measure, const WLXModel& target, const KPFResourceFor& resourceFor)
{
    const WLXRecord title = measure.masterRecord(pfnMeasureItemTitleID);
    const WLXRecord copy = target.table(ptnCSXMMeasureItem).appendNew({});
    if (title)
        copy.setAsInteger(pfnMeasureItemTitleID, measureTitle(target, title.asString(pfnDescription)).id());
    for (const char* field : kCopiedMeasureFields) {
        if (measure.hasField(field) && copy.hasField(field))
            copy.setValue(field, measure.value(field));
    }
    copy.setExpression(pfnQuantityExpr, measure.expression(pfnQuantityExpr));
    const WLXTable formulas = target.table(ptnCSXMFormulaEstiItem);
    for (const WLXRecord& formula :
         measure.model().table(ptnCSXMFormulaEstiItem).locateAll(pfnMeasureItemID, measure.id())) {
        formulas.appendNew({{pfnMeasureItemID, copy.id()},
                            {pfnBaseAmount, formula.expression(pfnBaseAmount)},
                            {pfnBaseAmountRemark, formula.value(pfnBaseAmountRemark)},
                            {pfnCostRatio, formula.value(pfnCostRatio)}});
    }
    copyNormItems(measure, copy, resourceFor);
    return copy;
}

} // namespace

void KPFStandardBQUtils::assignRecord(const WLXRecord& source, const WLXRecord& target, bool /*keepID*/,
                                      bool /*withDetails*/, bool /*onlyValues*/)
{
    const int id = target.id();
    KPFShareWLXUtils::assignRecordOnlyValue(source, target);
    target.setValue(primaryKeyName(target.table()), id);
}

void KPFStandardBQUtils::appendRelatedResCode(const WLXRecord& material, const WLXRecord& resource)
{
    if (!material.hasField(pfnRelatedResCode))
        return;
    QStringList codes = material.asString(pfnRelatedResCode).split(',', Qt::SkipEmptyParts);
    if (!codes.contains(resource.asString(pfnCode)))
        codes << resource.asString(pfnCode);
    material.setAsString(pfnRelatedResCode, codes.join(','));
}

void KPFMaterialForEvaluationUtils::syncEvaluateMaterial(const WLXRecordList& resources, const WLXRecord& material,
                                                         int /*relationshipType*/, bool /*recalculate*/,
                                                         IKPFJobService* /*job*/)
{
    double quantity = 0;
    for (const WLXRecord& resource : resources)
        quantity += resource.asFloat(pfnQuantity);
    if (material.hasField(pfn_Quantity))
        material.setAsFloat(pfn_Quantity, quantity);
}

void KPFMaterialForEvaluationUtils::rebuildCode(const WLXRecordList& links, const WLXRecord& material)
{
    if (!material.hasField(pfnRelatedResCode))
        return;
    QStringList codes;
    for (const WLXRecord& link : links) {
        const QString code = link.masterRecord(pfnResID).asString(pfnCode);
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    material.setAsString(pfnRelatedResCode, codes.join(','));
}

IKPFStandardBQService::~IKPFStandardBQService() = default;

QString IKPFStandardBQService::keyOf(const WLXRecord& item) const
{
    QString region;
    for (IKPFStandardBQRegionRelationPlugin* relation : plugin().relations())
        region += relation->getRegionRelationCode(item);
    return item.asString(pfnCode) + '|' + region;
}

void IKPFStandardBQService::build(const std::vector<IKPFJobService*>& sources)
{
    if (sources.empty())
        throw KPFException("请选择生成标准清单的单位工程。");
    IKPFContextService& context = m_bid.context();
    IKPFJobService& reference = *sources.front();
    const KPFProjectOptions options = KPFProjectOptions(reference.mainNormDBID()).with(reference.taxMethod());
    auto standard = std::make_unique<IKPFJobService>(context, KPFProjectFactory::newJobModel(context, options));
    context.startService(*standard);
    const WLXModel model = standard->model();
    m_standard = std::move(standard);
    m_reference = &reference;

    WLXUpdateGuard update(model);
    const WLXTable items = model.table(ptnFBFXBQItem);
    const WLXRecord title = directTitleTable(model).first();
    KPFStandardBQResourceMaps resources;
    QMap<QString, QString> relations;
    for (IKPFStandardBQRegionBuildPlugin* build : plugin().builds())
        build->getRegionTableRelations(relations);
    KPFStandardBQTables tables;
    QSet<QString> keys;
    for (const WLXRecord& item : items.records())
        keys.insert(keyOf(item));
    QSet<QString> measureKeys;
    for (const WLXRecord& measure : model.table(ptnCSXMMeasureItem).records())
        measureKeys.insert(keyOf(measure));

    for (IKPFJobService* source : sources) {
        const int key = source->bidNode() ? source->bidNode().id() : int(resources.size());
        resources.insert(key, mapResources(source->model(), model, true));
        for (const WLXRecord& item : source->model().table(ptnFBFXBQItem).records()) {
            if (keys.contains(keyOf(item)))
                continue;
            keys.insert(keyOf(item));
            const WLXRecord copy = items.appendNew({{pfnBQItemTitleID, title.id()}});
            for (const char* field : kCopiedBQFields)
                copy.setValue(field, item.value(field));
            copy.setExpression(pfnQuantityExpr, item.expression(pfnQuantityExpr));
            copyNormItems(item, copy, lookUp(resources[key]));
        }
        for (const WLXRecord& measure : source->model().table(ptnCSXMMeasureItem).records()) {
            if (!measureKeys.contains(keyOf(measure))) {
                measureKeys.insert(keyOf(measure));
                copyMeasure(measure, model, lookUp(resources[key]));
            }
        }
        for (auto relation = relations.begin(); relation != relations.end(); ++relation) {
            const WLXTable masters = source->model().findTable(relation.key());
            const WLXTable details = source->model().findTable(relation.value());
            tables[relation.key()].append(
                {key, masters ? masters.records() : WLXRecordList(), details ? details.records() : WLXRecordList()});
        }
    }
    WLXRecordList created;
    for (IKPFStandardBQRegionBuildPlugin* build : plugin().builds()) {
        build->buildRegionTables(tables, resources, created);
        build->copyRiskScope(&reference);
    }
    update.commit();
}

void IKPFStandardBQService::apply(IKPFJobService& target)
{
    if (!m_standard)
        throw KPFException("请先生成标准清单。");
    const WLXModel standard = m_standard->model();
    const WLXModel model = target.model();
    WLXUpdateGuard update(model);

    QStringList names;
    for (IKPFStandardBQRegionApplyPlugin* apply : plugin().applies())
        apply->getRegionApplyTableNames(names);
    QMap<QString, WLXRecordList> saved;
    for (const QString& name : names) {
        if (const WLXTable table = model.findTable(name))
            saved.insert(name, table.records());
    }

    QHash<QString, WLXRecord> standards;
    for (const WLXRecord& item : standard.table(ptnFBFXBQItem).records())
        standards.insert(keyOf(item), item);
    for (const WLXRecord& item : model.table(ptnFBFXBQItem).records()) {
        if (const WLXRecord found = standards.value(keyOf(item))) {
            for (const char* field : kAppliedBQFields)
                item.setValue(field, found.value(field));
        }
    }

    // The measures come in first, so that the region's tables also find the resources that they bring.
    applyMeasures(standard, model);
    const QHash<int, int> resources = mapResources(standard, model, false);
    WLXRecordList created;
    for (IKPFStandardBQRegionApplyPlugin* apply : plugin().applies()) {
        apply->applyRegionTables(&target, standard, saved, resources, created);
        apply->dealJobAfterApplyStd(standard, &target);
    }
    update.commit();
}

/// A measure item of the target that the standard has takes its wording; one that the target lacks comes in, with the
/// resources that its norm items use.
void IKPFStandardBQService::applyMeasures(const WLXModel& standard, const WLXModel& target) const
{
    QHash<QString, WLXRecord> present;
    for (const WLXRecord& measure : target.table(ptnCSXMMeasureItem).records())
        present.insert(keyOf(measure), measure);
    const WLXTable standardResources = standard.table(ptnResource);
    const WLXTable targetResources = target.table(ptnResource);
    const KPFResourceFor resourceFor = [&](int id) {
        const WLXRecord resource = standardResources.findByID(id);
        if (!resource)
            return 0;
        WLXRecord found = targetResources.locate(pfnCode, resource.value(pfnCode));
        if (!found) {
            found = targetResources.newRecord();
            KPFShareWLXUtils::assignRecordOnlyValue(resource, found);
            found.setValue(primaryKeyName(targetResources), targetResources.primaryKeyNewVal());
            targetResources.append(found);
        }
        return found.id();
    };
    for (const WLXRecord& measure : standard.table(ptnCSXMMeasureItem).records()) {
        if (const WLXRecord found = present.value(keyOf(measure))) {
            for (const char* field : kAppliedBQFields)
                found.setValue(field, measure.value(field));
        } else {
            copyMeasure(measure, target, resourceFor);
        }
    }
}

void KPFStandardReplaceUtils::assignRecordOnlyValue(const WLXRecord& source, const WLXRecord& target,
                                                    const QStringList& skipped, bool keepKey, bool withTag,
                                                    bool onlyShared)
{
    WLXUpdateGuard update(target.model());
    for (int i = 0; i < target.fieldCount(); ++i) {
        const WLXField to = target.field(i);
        const WLXFieldSchema schema = to.fieldSchema();
        if ((keepKey && schema.isPrimaryKey()) || schema.fieldKind() == WLXFieldKind::Calculated ||
            !schema.isWritable() || isOneOf(schema.fieldName(), skipped))
            continue;
        if (const WLXField from = source.findField(schema.fieldName()))
            to.setValue(from.value());
        else if (!onlyShared)
            to.setValue(WLXValue());
    }
    if (withTag)
        target.setTag(source.tag());
    update.commit();
}
