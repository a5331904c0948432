#include "Source/ProjectHooks/StandardBQ/KPFDorvaStandardBQServicePlugin.h"

#include "Host/Features/Items/KPFItemTables.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

constexpr int kOrdinaryItem = 1;
/// Linked through its resources, so that it follows their quantities.
constexpr int kLinkedByResources = 3;

QString materialKey(const WLXRecord& material)
{
    return QString("%1_%2_%3_%4")
        .arg(material.asString(pfnPartACode), material.asString(pfnDescription), material.asString(pfnSpec),
             material.asString(pfnUnit));
}

/// A material made anew starts without links: it takes them again from the resources that are linked to it.
void clearLinks(const WLXRecord& material)
{
    if (material.hasField(pfnAutoDelState))
        material.setAsBoolean(pfnAutoDelState, false);
    if (material.hasField(pfnRelatedResCode))
        material.setIsNull(pfnRelatedResCode);
    if (material.hasField(pfnRelationshipType))
        material.setAsInteger(pfnRelationshipType, 0);
    if (material.hasField(pfn_Quantity))
        material.setAsFloat(pfn_Quantity, 0);
}

WLXRecord appendCopy(const WLXTable& table, const WLXRecord& source, int& nextID)
{
    const WLXRecord copy = table.newRecord();
    KPFStandardBQUtils::assignRecord(source, copy, true, false, true);
    copy.setValue(primaryKeyName(table), nextID++);
    table.append(copy);
    return copy;
}

WLXRecord rowWithID(const WLXRecordList& rows, int id)
{
    for (const WLXRecord& row : rows) {
        if (row.id() == id)
            return row;
    }
    return {};
}

} // namespace

QString KPFDorvaStandardBQRelationPlugin::getRegionRelationCode(const WLXRecord& item)
{
    if (!item)
        return {};
    const QString table = item.table().fullName();
    const bool isBQItem = sameText(table, ptnFBFXBQItem);
    if (!isBQItem && !sameText(table, ptnCSXMMeasureItem))
        return {};
    const char* typeField = isBQItem ? pfnBQItemType : pfnMeasureItemType;
    if (item.hasField(typeField) && item.asInteger(typeField) != kOrdinaryItem && item.hasField(pfnAddiCode))
        return item.asString(pfnAddiCode);
    return {};
}

void KPFDorvaStandardBQBuildPlugin::copyRiskScope(IKPFJobService* source)
{
    IKPFStandardBQService* service = getStandardBQService();
    const IKPFJobService* standard = service ? service->standardJob() : nullptr;
    const IKPFJobService* reference = service ? service->referenceJob() : nullptr;
    if (!standard || !reference || !KPFDorvaUtils::is2018SeriesIDOr2019BQEsti(source))
        return;
    const WLXRecord to = standard->model().findTable(ptnOption).first();
    const WLXRecord from = reference->model().findTable(ptnOption).first();
    for (const char* field : {kRiskScopeHigh, kRiskScopeLow}) {
        if (to.hasField(field) && from.hasField(field))
            to.setAsFloat(field, from.asFloat(field));
    }
}

void KPFDorvaStandardBQBuildPlugin::getRegionTableRelations(QMap<QString, QString>& relations)
{
    relations.insert(ptnPartyEvaluationMaterial, ptnPartyEvaluationResource);
}

void KPFDorvaStandardBQBuildPlugin::buildRegionTables(const KPFStandardBQTables& tables,
                                                      const KPFStandardBQResourceMaps& resources,
                                                      WLXRecordList& created)
{
    const QList<KPFStandardBQEntry> entries = tables.value(ptnPartyEvaluationMaterial);
    IKPFStandardBQService* service = getStandardBQService();
    if (entries.isEmpty() || !service || !service->standardJob())
        return;
    const WLXModel model = service->standardJob()->model();
    const WLXTable materials = model.table(ptnPartyEvaluationMaterial);
    const WLXTable links = model.table(ptnPartyEvaluationResource);
    const WLXTable resourceTable = model.table(ptnResource);
    materials.clear();
    links.clear();
    int nextMaterial = materials.primaryKeyNewVal();
    int nextLink = links.primaryKeyNewVal();

    QHash<QString, WLXRecord> byKey;
    QSet<QString> linked;
    for (const KPFStandardBQEntry& entry : entries) {
        if (!resources.contains(entry.key))
            continue;
        const QHash<int, int>& resourceMap = resources[entry.key];
        QHash<int, WLXRecord> byRow;
        for (const WLXRecord& row : entry.masters) {
            const QString key = materialKey(row);
            if (const WLXRecord existing = byKey.value(key)) {
                byRow.insert(row.id(), existing);
                continue;
            }
            const WLXRecord material = appendCopy(materials, row, nextMaterial);
            clearLinks(material);
            created.add(material);
            byKey.insert(key, material);
            byRow.insert(row.id(), material);
        }
        for (const WLXRecord& row : entry.details) {
            const WLXRecord material = byRow.value(row.asInteger(pfnPartyEvaluationMaterialID));
            if (!material || !resourceMap.contains(row.asInteger(pfnResID)))
                continue;
            const WLXRecord resource = resourceTable.findByID(resourceMap.value(row.asInteger(pfnResID)));
            if (!resource || !resource.asBoolean(pfnIsRefered) || linked.contains(intToStr(resource.id())))
                continue;
            const WLXRecord link = appendCopy(links, row, nextLink);
            link.setAsInteger(pfnPartyEvaluationMaterialID, material.id());
            link.setAsInteger(pfnResID, resource.id());
            linked.insert(intToStr(resource.id()));
            const WLXRecord source = rowWithID(entry.masters, row.asInteger(pfnPartyEvaluationMaterialID));
            if (source.asBoolean(pfnAutoDelState))
                material.setAsBoolean(pfnAutoDelState, true);
            if (material.asInteger(pfnRelationshipType) == 0)
                material.setValue(pfnRelationshipType, source.value(pfnRelationshipType));
            if (material.hasField(pfn_Quantity))
                material.setValue(pfn_Quantity, source.value(pfn_Quantity));
            KPFStandardBQUtils::appendRelatedResCode(material, resource);
            created.add(link);
        }
    }
}

void KPFDorvaStandardBQApplyPlugin::dealJobAfterApplyStd(const WLXModel& /*model*/, IKPFJobService* target)
{
    const WLXTable items = target ? target->model().findTable(ptnCSXMNormItem) : WLXTable();
    if (!items)
        return;
    // The pattern has no %6 or %7: its ten values fill the other placeholders in ascending order.
    const QString unused;
    const QString filter = wlxFilter("(%1=%2) and (~%3.%4=%5) and (not isNull(%8)) and (~%9.~%10.%11<>%12)",
                                     WLXName{pfnNormItemType}, NormItemType::AdditionalCost, WLXName{pfnMeasureItemID},
                                     WLXName{pfnEstiStyle}, 2, unused, unused, WLXName{pfnAddiCostRuleID},
                                     WLXName{pfnAddiCostRuleID}, WLXName{pfnAddiCostID}, WLXName{pfnAttachType}, 2);
    target->model().batchRemoveRecord(items.createRecordList(filter));
}

void KPFDorvaStandardBQApplyPlugin::getRegionApplyTableNames(QStringList& names)
{
    names.append(ptnPartyEvaluationMaterial);
}

void KPFDorvaStandardBQApplyPlugin::applyRegionTables(IKPFJobService* target, const WLXModel& standard,
                                                      const QMap<QString, WLXRecordList>& saved,
                                                      const QHash<int, int>& resources, WLXRecordList& created)
{
    if (!target)
        return;
    const WLXModel model = target->model();
    const WLXTable materials = model.findTable(ptnPartyEvaluationMaterial);
    const WLXTable links = model.findTable(ptnPartyEvaluationResource);
    const WLXTable resourceTable = model.table(ptnResource);
    if (links)
        links.clear();
    if (!materials)
        return;
    materials.clear();
    if (!saved.contains(ptnPartyEvaluationMaterial))
        return;
    const WLXRecordList savedRows = saved.value(ptnPartyEvaluationMaterial);

    QHash<QString, int> standardByKey;
    for (const WLXRecord& material : standard.table(ptnPartyEvaluationMaterial).records())
        standardByKey.insert(materialKey(material), material.id());
    QHash<int, WLXRecord> byStandard;
    int nextMaterial = materials.primaryKeyNewVal();
    for (const WLXRecord& row : savedRows) {
        const WLXRecord material = appendCopy(materials, row, nextMaterial);
        material.setTag(row.id());
        clearLinks(material);
        created.add(material);
        if (standardByKey.contains(materialKey(row)))
            byStandard.insert(standardByKey.value(materialKey(row)), material);
    }

    QSet<int> linked;
    QHash<int, WLXRecordList> unresolved;
    int nextLink = links.primaryKeyNewVal();
    for (const WLXRecord& row : standard.table(ptnPartyEvaluationResource).records()) {
        const WLXRecord material = byStandard.value(row.asInteger(pfnPartyEvaluationMaterialID));
        if (!material || !resources.contains(row.asInteger(pfnResID)))
            continue;
        const WLXRecord resource = resourceTable.findByID(resources.value(row.asInteger(pfnResID)));
        if (!resource || !resource.asBoolean(pfnIsRefered) || linked.contains(resource.id()))
            continue;
        const WLXRecord link = appendCopy(links, row, nextLink);
        link.setAsInteger(pfnPartyEvaluationMaterialID, material.id());
        link.setAsInteger(pfnResID, resource.id());
        created.add(link);
        linked.insert(resource.id());

        const WLXRecord source = rowWithID(savedRows, material.tag());
        if (source.asBoolean(pfnAutoDelState))
            material.setAsBoolean(pfnAutoDelState, true);
        if (material.asInteger(pfnRelationshipType) == 0) {
            if (!source.isNull(pfnRelationshipType) && source.asInteger(pfnRelationshipType) != 0)
                material.setValue(pfnRelationshipType, source.value(pfnRelationshipType));
            else
                unresolved[material.id()].add(resource);
        }
        if (material.hasField(pfn_Quantity))
            material.setValue(pfn_Quantity, source.value(pfn_Quantity));
        KPFStandardBQUtils::appendRelatedResCode(material, resource);
    }
    for (auto entry = unresolved.begin(); entry != unresolved.end(); ++entry) {
        const WLXRecord material = materials.findByID(entry.key());
        material.setAsInteger(pfnRelationshipType, kLinkedByResources);
        KPFMaterialForEvaluationUtils::syncEvaluateMaterial(entry.value(), material, kLinkedByResources, true, nullptr);
    }
}

void KPFDorvaStandardBQServicePlugin::doRegister()
{
    if (!m_host || !m_bid)
        return;
    IKPFStandardBQService* service = &m_bid->service<IKPFStandardBQService>();
    m_relation = std::make_unique<KPFDorvaStandardBQRelationPlugin>(service);
    m_host->addRelationPlugin(m_relation.get());
    m_build = std::make_unique<KPFDorvaStandardBQBuildPlugin>(service);
    m_host->addBuildPlugin(m_build.get());
    m_apply = std::make_unique<KPFDorvaStandardBQApplyPlugin>(service);
    m_host->addApplyPlugin(m_apply.get());
}

void KPFDorvaStandardBQServicePlugin::unRegister()
{
    if (!m_host)
        return;
    m_host->removeRelationPlugin(m_relation.get());
    m_relation.reset();
    m_host->removeBuildPlugin(m_build.get());
    m_build.reset();
    m_host->removeApplyPlugin(m_apply.get());
    m_apply.reset();
}
