/*
 * Charges installation surcharges as a percentage of labor, by generating norm items from the
 * rules that the user picks. The rules come from a template of the main norm database or from the
 * region, and are copied into the project's model before they are read. generate() removes the
 * earlier result, makes the BQ items that are to collect costs, and then has addCost write one
 * norm item for each rule and charged BQ item. Generated rows are known again by their norm item
 * type, and collecting BQ items by the code in their remark; remove() relies on both marks.
 */
#include "Host/Features/Surcharges/KPFAddiCostService.h"

#include "Host/Features/Items/KPFBQItemService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/NormLibrary/KPFNormLibrary.h"

namespace {

constexpr double kPercent = 100;

WLXRecordList generatedItems(const WLXModel& model, const char* table)
{
    // A project may lack the table, which counts as having no generated items.
    const WLXTable items = model.findTable(table);
    return items ? items.locateAll(pfnNormItemType, NormItemType::AdditionalCost) : WLXRecordList();
}

} // namespace

bool KPFAddiCostService::acceptsNormDB(const WLXModel& rules, int /*tradeID*/, int normDBID,
                                       const WLXRecord& /*normItem*/) const
{
    const WLXTable costs = rules.findTable(ptnAddiCostDict);
    // One cost stored for the norm database is enough; the trade and the norm item play no part.
    return costs && costs.locate(pfnDBID, normDBID);
}

void KPFAddiCostService::mergeTemplate(const WLXModel& source, const WLXModel& model, int normDBID,
                                       int /*registryValue*/)
{
    const WLXTable costs = model.table(ptnAddiCostDict);
    const WLXTable rules = model.table(ptnAddiCostRuleDict);
    // A database whose costs are already in the model is not merged again, so repeated calls add
    // no duplicates and leave the existing rules as they are.
    if (costs.locate(pfnDBID, normDBID))
        return;
    for (const WLXRecord& cost : source.table(ptnAddiCostDict).records()) {
        const WLXRecord added = costs.newRecord();
        KPFShareWLXUtils::assignRecordOnlyValue(cost, added);
        added.setAsInteger(pfnDBID, normDBID);
        costs.append(added);
        for (const WLXRecord& rule : source.table(ptnAddiCostRuleDict).locateAll(pfnAddiCostID, cost.id())) {
            const WLXRecord copy = rules.newRecord();
            KPFShareWLXUtils::assignRecordOnlyValue(rule, copy);
            // The copied rule still carries the cost's ID from the source, so it is pointed at the
            // new cost. If source cost 3 is stored as 12, its rules must say 12 here.
            copy.setAsInteger(pfnAddiCostID, added.id());
            rules.append(copy);
        }
    }
}

void KPFAddiCostService::loadTemplates()
{
    const WLXModel model = m_job.model();
    const INormDBInfo* normDB = m_job.mainNormDB();
    // The template is read only while the project has no costs at all, so later calls do not load
    // the file again.
    if (!model.table(ptnAddiCostDict).first() && normDB) {
        const QString path = normDB->location() + '\\' + c_EstiAddiCostTpls[1] + ".WLX";
        if (fileExists(path))
            m_job.service<KPFNormLibrary>().applyAddiCostTemplate(KPFShareWLXUtils::loadWLXModel(path));
    }
    bool handled = false;
    // Runs on every load, even when costs are already there, so a region's hook has to cope with
    // repeated calls.
    hooks().call(&IKPFCustomBorrowedAddiCostPlugin::customBorrowedAddiCost, model, handled);
}

WLXRecordList KPFAddiCostService::rules()
{
    // Reading the rules can write to the project, since the templates may be loaded first; hence
    // the update.
    WLXUpdateGuard update(m_job.model());
    loadTemplates();
    update.commit();
    return m_job.model().table(ptnAddiCostRuleDict).records();
}

WLXModel KPFAddiCostService::createTempModel()
{
    const WLXModel temporary = WLXModel::create();
    const WLXTable items = temporary.addTable(ptnFBFXBQItem, {"Code: text", "Description: text"});
    for (const WLXRecord& item : m_job.model().table(ptnFBFXBQItem).records()) {
        const WLXRecord copy = items.newRecord();
        // Keeps the project's ID, so that a row here can be matched to its BQ item.
        copy.setValue(primaryKeyName(items), item.id());
        copy.setAsString(pfnCode, item.asString(pfnCode));
        copy.setAsString(pfnDescription, item.asString(pfnDescription));
        items.append(copy);
    }
    hooks().call(&IKPFDealAddAddiCostTempInfoPlugin::dealAddAddiCostTempInfo, temporary);
    return temporary;
}

bool KPFAddiCostService::hasGenerated() const
{
    return !generatedItems(m_job.model(), ptnFBFXNormItem).isEmpty();
}

void KPFAddiCostService::remove()
{
    WLXUpdateGuard update(m_job.model());
    for (const char* table : {ptnFBFXNormItem, ptnCSXMNormItem})
        m_job.model().batchRemoveRecord(generatedItems(m_job.model(), table));
    // A BQ item made only to collect costs goes with them.
    const WLXTable bqItems = m_job.model().table(ptnFBFXBQItem);
    const WLXTable normItems = m_job.model().table(ptnFBFXNormItem);
    WLXRecordList collectors;
    // This search has to follow the removal above: until then a collecting item still holds its
    // generated norm items and would be kept. One that also holds another norm item stays.
    for (const WLXRecord& item : bqItems.records()) {
        if (item.asString(pfnRemark) == CAddiCostResourceCode && !normItems.locate(pfnBQItemID, item.id()))
            collectors.add(item);
    }
    m_job.model().batchRemoveRecord(collectors);
    update.commit();
}

// The BQ item under which a rule's costs are gathered. It is null when the rule has no key word or
// no item matches, and generate() then leaves each cost under the item it is charged on. A
// region's find takes precedence over the search by code.
WLXRecord KPFAddiCostService::collectingItem(const WLXRecord& rule)
{
    const QString keyWord = rule.asString(pfnKeyWord);
    if (keyWord.isEmpty())
        return {};
    const WLXTable bqItems = m_job.model().table(ptnFBFXBQItem);
    int titleID = -1;
    WLXRecordList found;
    hooks().call(&IKPFDealParentBQItemIDOfEachTitlePlugin::dealParentBQItemIDOfEachTitle, bqItems, keyWord, titleID,
                 found);
    if (!found.isEmpty())
        return found.first();
    return KPFBQCode::split(keyWord).findIn(bqItems);
}

WLXRecord KPFAddiCostService::laborResource()
{
    const WLXTable resources = m_job.model().table(ptnResource);
    if (const WLXRecord found = resources.locate(pfnCode, CAddiCostResourceCode))
        return found;
    // A price of 1 per unit of money makes the quantity of this resource equal to its amount.
    return resources.appendNew({{pfnCode, CAddiCostResourceCode},
                                {pfnDescription, "安装费用人工费"},
                                {pfnUnit, CMoneyUnit},
                                {pfnCostTypeID, CostType::Labor},
                                {pfn_BudgetRate, 1},
                                {pfn_MarketRate, 1}});
}

// The parent is the BQ item that lists the new norm item, and charged is the one whose work it is
// charged on; the two are the same when nothing collects the cost.
void KPFAddiCostService::addCost(const WLXRecord& rule, const WLXRecord& parent, const WLXRecord& charged)
{
    const WLXRecord cost = rule.masterRecord(pfnAddiCostID);
    QString name = rule.asString(pfnDescription);
    QString description;
    // Only height costs get a description, which goes in brackets after the name: "Height" with
    // "above 6 m" becomes "Height(above 6 m)".
    if (cost && cost.asBoolean(pfnIsHeight)) {
        hooks().call(&IKPFGetCustomHeightAddiCostNamePlugin::getCustomHeightAddiCostName, rule, name);
        description = rule.asString(pfnSource);
        hooks().call(&IKPFGetCustomHeightDescriptionPlugin::getCustomHeightDescription, description,
                     rule.asString(pfnSource));
    }
    const WLXRecord item =
        m_job.model()
            .table(ptnFBFXNormItem)
            .appendNew({{pfnBQItemID, parent.id()},
                        {pfnCode, rule.asString(pfnCostCode)},
                        {pfnDescription, description.isEmpty() ? name : name + '(' + description + ')'},
                        {pfnUnit, CMoneyUnit},
                        {pfnNormItemType, NormItemType::AdditionalCost},
                        {pfnAddiCostRuleID, rule.id()},
                        {pfnChargedBQItemID, charged.id()},
                        {pfnQuantityExpr, "1"}});
    // The rule states its rate in percent, so a rate of 12 is passed on as 0.12.
    const WLXRecord detail =
        m_job.service<IKPFNormItemService>().addResource(item, laborResource(), rule.asFloat(pfnRate) / kPercent);
    detail.setExpression(pfnMarketBaseQuantity, CAddiCostLaborBase);
    detail.setExpression(pfnBudgetBaseQuantity, CAddiCostLaborBase);
    // Called after both base expressions are set, so a region can replace them.
    hooks().call(&IKPFGenerateLMMDetailInRegionPlugin::generateLMMDetailInRegion, detail);
}

void KPFAddiCostService::generate(const QList<int>& ruleIDs)
{
    // Declared before the update guard and so destroyed after it, which keeps the surcharge state
    // on for as long as the guard exists.
    const KPFOperationScope generating(m_job, OperationState::Surcharges);
    WLXUpdateGuard update(m_job.model());
    loadTemplates();
    // Earlier results go first; otherwise a second run would add its costs to those of the first.
    remove();
    const WLXModel model = m_job.model();
    const WLXTable rules = model.table(ptnAddiCostRuleDict);
    const WLXTable bqItems = model.table(ptnFBFXBQItem);
    const WLXTable normItems = model.table(ptnFBFXNormItem);

    // The BQ items that collect a cost are made where the project has none yet.
    QHash<int, WLXRecord> candidates;
    for (const int id : ruleIDs) {
        if (const WLXRecord rule = rules.findByID(id); rule && !rule.asString(pfnKeyWord).isEmpty())
            candidates.insert(id, rule);
    }
    for (auto candidate = candidates.begin(); candidate != candidates.end();) {
        const KPFBQCode code = KPFBQCode::split(candidate->asString(pfnKeyWord));
        // A rule drops out when its key word has no additional code and a BQ item matches it
        // already. With an additional code it stays a candidate even if a match exists.
        candidate =
            code.addiCode.isEmpty() && code.findIn(bqItems) ? candidates.erase(candidate) : std::next(candidate);
    }
    // The region may add or drop candidates before any BQ item is made.
    hooks().call(&IKPFQueryNeedCreateBQItemAddiCostsPlugin::queryNeedCreateBQItemAddiCosts, candidates);
    for (const WLXRecord& rule : candidates) {
        const WLXRecord collector = bqItems.appendNew(
            {{pfnBQItemTitleID, directTitleTable(model).first().id()}, {pfnRemark, CAddiCostResourceCode}});
        m_job.service<IKPFBQItemService>().fillAsLumpSum(collector, rule.asString(pfnKeyWord));
        // Written after fillAsLumpSum, so that the cost's name stands whatever that call put
        // there.
        collector.setAsString(pfnDescription, rule.masterRecord(pfnAddiCostID).asString(pfnDescription));
    }

    for (const int id : ruleIDs) {
        const WLXRecord rule = rules.findByID(id);
        const WLXRecord cost = rule ? rule.masterRecord(pfnAddiCostID) : WLXRecord();
        // IDs without a rule, and rules without a cost, are passed over.
        if (!cost)
            continue;
        const WLXRecord collector = collectingItem(rule);
        for (const WLXRecord& item : bqItems.records()) {
            // A BQ item is charged only if it holds a norm item from the database that the cost
            // belongs to.
            const bool hasInstallation =
                bool(normItems.locate({{pfnBQItemID, item.id()}, {pfnDBID, cost.value(pfnDBID)}}));
            // A collecting item is not charged on itself. If A and B qualify and K collects, K
            // receives two norm items, one charged on A and one on B; without K each gets its own.
            if (hasInstallation && item != collector)
                addCost(rule, collector ? collector : item, item);
        }
    }
    // The hook comes before the totals, so that what a region changes is counted in them.
    hooks().call(&IKPFAfterGenerateAddiNormsPlugin::doAfterGenerateAddiNorms, model);
    m_job.total();
    update.commit();
}
