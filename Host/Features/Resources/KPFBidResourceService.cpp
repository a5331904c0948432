/*
 * Builds the bid's summary of resources from those of its unit projects and carries edits of a
 * summary row back to them. refresh() groups the resources by a key of compared fields and gives
 * each summary row a detail for every resource behind it, with the unit project's node and the
 * resource's id. sources() and applyToSources() follow these details back to the resources, so
 * they reach what the last refresh() found. The editing methods open an update on each model
 * before they write to it, and commit the bid and the unit projects together.
 */
#include "Host/Features/Resources/KPFBidResourceService.h"

#include "Host/Features/Resources/KPFMarketPriceService.h"
#include "Host/Project/KPFPricing.h"
#include "Host/Project/KPFService.h"

#include <QHash>
#include <QSet>

#include <deque>
#include <map>

namespace {

/// What a row of the summary shows of the first unit project's resource behind it.
const QStringList kSharedFields = {pfnCode,
                                   pfnDescription,
                                   pfnSpec,
                                   pfnUnit,
                                   pfnCostTypeID,
                                   pfnSupplyTypeID,
                                   pfnIsProvisional,
                                   pfnTaxRatio,
                                   pfn_BudgetRate,
                                   pfn__BudgetRate,
                                   pfnIsForceModifyBudgetRate,
                                   pfn_MarketRate,
                                   pfn_MarketPreTaxRate,
                                   pfnMarketRateLocked,
                                   pfnRateBySum,
                                   pfnHasDetail,
                                   pfnServiceLocations,
                                   pfnPriceSource,
                                   pfnOriginalMarketRate,
                                   pfnOriginalTaxMarketRate,
                                   pfn_Factor,
                                   ResField::RiskFactor};

/// What a unit project's row below the summary row shows of its resource, kept in step with every edit. The row keeps
/// the unit project's own value of a field that the summary row also has under an underscored name.
const QStringList kDetailFields = {pfnMarketRate, pfnMarketPreTaxRate, pfnTaxRatio};

/// What the resources of two unit projects must agree in to be one row of the summary.
const QStringList kComparedFields = {pfnCode, pfnDescription, pfnSpec, pfnUnit, pfnMarketRate, pfnTaxRatio};

/// An edit of one of these prices moves the others with it.
/// `_MarketPreTaxRate` is the price without tax as it was entered: a unit project's own field, and the bid's
/// `MarketPreTaxRate` under its second name, so that the two hand it on by name.
const QStringList kMarketPrices = {pfnMarketRate,        pfnMarketTaxRate, pfnMarketPreTaxRate, pfn_MarketRate,
                                   pfn_MarketPreTaxRate, pfnTaxRatio,      pfnFactor,           pfn_Factor};
// Any edit of a price in kMarketPrices hands on this whole set, so that the stored prices, the
// factor and the kept starting prices reach the unit project together.
const QStringList kMarketPriceData = {pfn_MarketRate,        pfn_MarketPreTaxRate,     pfnTaxRatio,   pfn_Factor,
                                      pfnOriginalMarketRate, pfnOriginalTaxMarketRate, pfnPriceSource};
// The tax ratio is not listed here, so an edit of it counts as one of the market price, though
// kBudgetPriceData carries it along with a budget price.
const QStringList kBudgetPrices = {pfnBudgetRate, ResField::BudgetTaxRate, pfnBudgetPreTaxRate, pfn_BudgetRate,
                                   pfn__BudgetRate};
const QStringList kBudgetPriceData = {pfn_BudgetRate, pfn__BudgetRate, pfnIsForceModifyBudgetRate, pfnTaxRatio,
                                      pfn_BudgetPreTaxRate};

/// What the bid's materials under evaluation show of the first unit project's material of the same key.
const QStringList kMaterialFields = {pfnCode,     pfnDescription,      pfnSpec,  pfnUnit,
                                     pfnTaxRatio, pfnMarketPreTaxRate, pfn_Rate, pfnRelatedResCode};
// Materials that agree in these four are one row of the bid, even where their prices or tax ratios
// differ.
const QStringList kMaterialKey = {pfnCode, pfnDescription, pfnSpec, pfnUnit};

/// A material whose own list says nothing of how it is related follows the resources that are linked to it.
constexpr int kNotRelated = 0;
constexpr int kFollowsItsResources = 3;

bool isStoredCopy(const QString& field)
{
    return field.startsWith('_');
}

/// A field of the form "_Name" is copied as it is stored, so that a price that is derived stays derived; any other
/// field by its value. Nothing is written where the two agree already.
void copyField(const WLXRecord& from, const WLXRecord& to, const QString& field)
{
    if (!from.hasField(field) || !to.hasField(field))
        return;
    const WLXField source = from.field(field);
    const WLXField target = to.field(field);
    // A null in a stored field is handed on as a null; writing the value it reads as would turn a
    // derived price into an entered one.
    if (isStoredCopy(field) && source.dataIsNull()) {
        if (!target.dataIsNull())
            target.setIsNull();
    } else if (target.value() != source.value() || (isStoredCopy(field) && target.dataIsNull())) {
        // A stored field without data is written even where both values read the same, or the
        // target would go on deriving a price that the source holds as its own.
        target.setValue(source.value());
    }
}

QString keyOf(const WLXRecord& resource, const QStringList& fields)
{
    QStringList parts;
    for (const QString& field : fields)
        parts << valueOrNull(resource, field).asString();
    // The separator keeps neighbouring fields apart: without it, "AB" and "C" would give the same
    // key as "A" and "BC".
    return parts.join(QChar(0x1f));
}

double totalQuantity(const WLXRecord& row)
{
    double total = 0;
    for (const WLXRecord& detail : row.asTable(ResField::ResourceDetail).records())
        total += detail.asFloat(pfnQuantity);
    return total;
}

// Names are compared without regard to case, and the spelling and place of the first one stay.
// Names repeated within `more` are dropped as well, since the list is searched as it grows.
void addUnique(QStringList& list, const QStringList& more)
{
    for (const QString& field : more) {
        if (!list.contains(field, Qt::CaseInsensitive))
            list << field;
    }
}

/// Updates of the bid and of each unit project named, committed together.
class Updates
{
public:
    explicit Updates(IKPFBidService& bid) { m_guards.emplace_back(bid.model()); }
    void take(const WLXModel& model)
    {
        // Several resources of a summary row, or of several rows, may lie in one unit project; its
        // model gets a single guard.
        if (m_models.contains(model.identity()))
            return;
        m_models.insert(model.identity());
        m_guards.emplace_back(model);
    }
    void commit()
    {
        // The bid's guard was opened first and is committed first; the unit projects follow in the
        // order in which they were taken.
        for (WLXUpdateGuard& guard : m_guards)
            guard.commit();
    }

private:
    QSet<const void*> m_models;
    // A deque grows at its end without moving the guards that it already holds.
    std::deque<WLXUpdateGuard> m_guards;
};

/// The host's fields and those that the region adds by the hook.
template<class Hook>
QStringList extendedBy(IKPFBidResourceServicePlugin& hooks, QStringList fields, void (Hook::*ask)(QStringList&))
{
    // The hooks fill a list of their own, so they can add fields but not take away the host's.
    QStringList more;
    hooks.call(ask, more);
    addUnique(fields, more);
    return fields;
}

/// The bid's row of each unit project's resource, by the unit project's node and the resource's id.
using KPFBidRowsOfResources = QHash<QPair<int, int>, WLXRecord>;

int relationshipOf(const WLXRecord& material)
{
    const WLXValue own = valueOrNull(material, pfnRelationshipType);
    return own.isNull() ? kNotRelated : own.asInteger();
}

/// The unit projects' materials under evaluation, one row of the bid for each key, linked to the bid's rows of the
/// resources that the unit projects link to them. A resource stands for one material, the first that names it.
void gatherEvaluationMaterials(IKPFBidService& bid, const KPFBidRowsOfResources& rowOf)
{
    // Nothing is gathered where the bid lacks one of the two tables; a unit project that lacks one
    // is passed over further down.
    const WLXTable materials = bid.model().findTable(ptnMaterialForEvaluation);
    const WLXTable links = bid.model().findTable(ptnEvaluationDetailResource);
    if (!materials || !links)
        return;
    // Rows of the bid are found again by key and so keep their ids. Where two rows share a key the
    // later one is used, and the earlier goes at the end as a row that was not gathered.
    QHash<QString, WLXRecord> rows;
    for (const WLXRecord& row : materials.records())
        rows.insert(keyOf(row, kMaterialKey), row);
    // Maps the id of the bid's resource row to the id of its material row. Being ordered, it has
    // new links appended by rising resource id.
    std::map<int, int> materialOfResource;
    QSet<int> gathered;
    for (IKPFJobService* job : bid.jobs()) {
        const WLXTable own = job->model().findTable(ptnMaterialForEvaluation);
        const WLXTable ownLinks = job->model().findTable(ptnEvaluationDetailResource);
        if (!own || !ownLinks)
            continue;
        const int node = job->bidNode().id();
        for (const WLXRecord& material : own.records()) {
            // The reference points into the hash, so a row appended below is stored under its key
            // at once and the next unit project with the same material finds it.
            WLXRecord& row = rows[keyOf(material, kMaterialKey)];
            if (!row)
                row = materials.appendNew({});
            if (!gathered.contains(row.id())) {
                gathered.insert(row.id());
                for (const QString& field : kMaterialFields)
                    copyField(material, row, field);
                // Written anew on each gathering, before the links are looked at, so that a value
                // set for links that have since gone does not linger.
                row.setAsInteger(pfnRelationshipType, relationshipOf(material));
            }
            for (const WLXRecord& link : ownLinks.locateAll(pfnMaterialForEvaluationID, material.id())) {
                const WLXRecord resource = rowOf.value({node, link.asInteger(pfnResID)});
                // emplace() fails where a material has claimed the resource already: if row 2
                // named resource 7 first, row 5 does not get it, and the link does not count for
                // row 5's relationship either.
                if (!resource || !materialOfResource.emplace(resource.id(), row.id()).second)
                    continue;
                // Only a material that states no relationship is switched; one taken over from the
                // first unit project stands.
                if (row.asInteger(pfnRelationshipType) == kNotRelated)
                    row.setAsInteger(pfnRelationshipType, kFollowsItsResources);
            }
        }
    }
    // Links that still hold stay as they are; the others are pointed anew or go.
    for (const WLXRecord& link : links.records()) {
        // From here on the map holds the links still wanted, and each link that is kept strikes
        // its resource off.
        const int resource = link.asInteger(pfnResID);
        const auto wanted = materialOfResource.find(resource);
        if (wanted == materialOfResource.end()) {
            link.Delete();
            continue;
        }
        if (link.asInteger(pfnMaterialForEvaluationID) != wanted->second)
            link.setAsInteger(pfnMaterialForEvaluationID, wanted->second);
        // What is left after the loop are the resources without a link. A second link to the same
        // resource no longer finds an entry and is deleted, which leaves one link for each
        // resource.
        materialOfResource.erase(wanted);
    }
    for (const auto& [resource, material] : materialOfResource)
        links.appendNew({{pfnMaterialForEvaluationID, material}, {pfnResID, resource}});
    // Rows whose key no unit project has any more can go last, since every link now points at a
    // gathered row.
    for (const WLXRecord& row : materials.records()) {
        if (!gathered.contains(row.id()))
            row.Delete();
    }
}

} // namespace

IKPFBidResourceServicePlugin& IKPFBidResourceService::hooks() const
{
    return m_bid.plugin<IKPFBidResourceServicePlugin>();
}

// These fields make up the key of a summary row, so each one that a hook adds can split rows that
// were one before.
QStringList IKPFBidResourceService::comparedFields() const
{
    return extendedBy(hooks(), kComparedFields, &IKPFQueryDiffrentPlugin::doQueryDiffrent);
}

// The market prices are tested before the budget prices, and a field in neither list goes alone.
// The fields that the three hooks name are added whatever was edited, so an edit of one field may
// hand on several.
QStringList IKPFBidResourceService::appliedFields(const QString& field) const
{
    QStringList fields;
    if (kMarketPrices.contains(field, Qt::CaseInsensitive))
        fields = kMarketPriceData;
    else if (kBudgetPrices.contains(field, Qt::CaseInsensitive))
        fields = kBudgetPriceData;
    else
        fields = QStringList{field};
    QStringList more;
    hooks().call(&IKPFGetSyncFieldsPlugin::doGetSyncFields, more);
    hooks().call(&IKPFGetSyncOthFieldsPlugin::doQuerySyncOthFields, more);
    hooks().call(&IKPFGetApplyModifyResFieldsPlugin::doGetApplyModifyResFields, more);
    addUnique(fields, more);
    return fields;
}

// Rebuilds the summary in place: a row whose key still occurs is filled again and keeps its id, a
// new key gets a new row, and a row that no resource matches is deleted. Running it again over
// unchanged unit projects gives the same rows.
void IKPFBidResourceService::refresh()
{
    const QStringList compared = comparedFields();
    const WLXTable summary = m_bid.model().table(ptnResource);
    QHash<QString, WLXRecord> rows;
    for (const WLXRecord& row : summary.records())
        rows.insert(keyOf(row, compared), row);

    WLXUpdateGuard update(m_bid.model());
    QSet<int> gathered;
    KPFBidRowsOfResources rowOf;
    for (IKPFJobService* job : m_bid.jobs()) {
        const int node = job->bidNode().id();
        for (const WLXRecord& resource : job->model().table(ptnResource).records()) {
            // The row is looked up by the resource's own key, so two resources of one unit project
            // that agree share a row too and give it two details.
            WLXRecord& row = rows[keyOf(resource, compared)];
            if (!row)
                row = summary.appendNew({});
            const WLXTable details = row.asTable(ResField::ResourceDetail);
            // The first resource with this key, in the order of the bid's jobs, supplies the
            // shared fields; later ones add just their detail.
            if (!gathered.contains(row.id())) {
                gathered.insert(row.id());
                for (const QString& field : kSharedFields)
                    copyField(resource, row, field);
                // A mix is priced by its components in the unit project; the summary holds what that gave.
                if (resource.asBoolean(pfnRateBySum)) {
                    row.setValue(pfn_MarketRate, resource.value(pfnMarketRate));
                    row.setValue(pfn_BudgetRate, resource.value(pfnBudgetRate));
                }
                // The details of the last gathering are cleared once, at the row's first resource.
                // Left in place they would count every quantity twice, and cleared later they
                // would take those of earlier unit projects with them.
                details.clear();
            }
            // Kept for the evaluation materials, whose links name a resource by its id in the unit
            // project, which is unique there but not across the bid.
            rowOf.insert({node, resource.id()}, row);
            // The node and the resource's id are the way back to the unit project: sources() and
            // applyToSources() find the resource by these two.
            details.appendNew({{pfnBidNodeID, node},
                               {ResField::JobResID, resource.id()},
                               {pfnDBID, resource.value(pfnDBID)},
                               {pfnQuantity, resource.value(pfnQuantity)},
                               {pfn_BudgetRate, resource.value(pfn_BudgetRate)},
                               {"_BudgetTaxRate", resource.value(ResField::BudgetTaxRate)},
                               {"_TaxRatio", resource.value(pfnTaxRatio)},
                               {pfnMarketRate, resource.value(pfnMarketRate)},
                               {pfnMarketPreTaxRate, resource.value(pfnMarketPreTaxRate)}});
        }
    }
    // The totals wait until all unit projects are through, as any of them may add a detail:
    // quantities of 3 and 4.5 in two unit projects give 7.5.
    for (const WLXRecord& row : summary.records()) {
        if (!gathered.contains(row.id()))
            row.Delete();
        else
            row.setAsFloat(pfnQuantity, totalQuantity(row));
    }
    // Needs the finished map from unit project resources to summary rows, and shares the update
    // that is still open.
    gatherEvaluationMaterials(m_bid, rowOf);
    update.commit();
}

// Gives the resources in the order of the details, and an empty list for an empty record. A detail
// whose unit project or resource can no longer be found is skipped, so the list may be shorter
// than the details.
std::vector<KPFBidResourceSource> IKPFBidResourceService::sources(const WLXRecord& bidResource) const
{
    std::vector<KPFBidResourceSource> found;
    if (!bidResource)
        return found;
    for (const WLXRecord& detail : bidResource.asTable(ResField::ResourceDetail).records()) {
        IKPFJobService* job = m_bid.job(detail.asInteger(pfnBidNodeID));
        const WLXRecord resource =
            job ? job->model().table(ptnResource).findByID(detail.asInteger(ResField::JobResID)) : WLXRecord();
        if (resource)
            found.push_back({job, resource});
    }
    return found;
}

// Input is accepted unless a hook sets the answer to false.
bool IKPFBidResourceService::judgeInput(QString& text, const WLXField& field, QString& message)
{
    bool answer = true;
    hooks().call(&IKPFBidJudgeStringPlugin::doBidJudgeString, text, field.fieldName(), message, field, -1, answer);
    return answer;
}

// Positive where the market price lies above the budget price: 12.5 against 10 gives 2.5. A hook
// receives this figure and may replace it.
double IKPFBidResourceService::balance(const WLXRecord& bidResource) const
{
    double balance = bidResource.asFloat(pfnMarketRate) - bidResource.asFloat(pfnBudgetRate);
    m_bid.plugin<IKPFBidMarketPriceServicePlugin>().call(&IKPFCustomBalancePlugin::doCustomBalance, bidResource,
                                                         balance);
    return balance;
}

double IKPFBidResourceService::balanceAmount(const WLXRecord& bidResource) const
{
    // Works from balance(), so a hook's figure counts here too, and only the product is rounded:
    // 2.5 on a quantity of 4 gives 10.
    return fRound(balance(bidResource) * bidResource.asFloat(pfnQuantity),
                  KPFSharePrecisionUtils::getPrecision(m_bid.model(), pfnNormAmount));
}

// Each field may be changed in batch unless a hook objects.
bool IKPFBidResourceService::canBatchModify(const WLXRecord& bidResource, const QString& field)
{
    bool can = true;
    hooks().call(&IKPFCanBatchModityResourceFieldPlugin::doCanBatchModityResourceField, bidResource, field, can);
    return can;
}

QStringList IKPFBidResourceService::detailFields() const
{
    return extendedBy(hooks(), kDetailFields, &IKPFBidQuerySnyToDetailFieldPlugin::doBidQuerySnyToDetailField);
}

// Copies the given fields from the summary row to every resource behind it, then brings the
// details up to date. It opens no update itself, so the caller must have taken the models of all
// the sources beforehand.
void IKPFBidResourceService::applyToSources(const WLXRecord& bidResource, const QStringList& fields)
{
    const QStringList shown = detailFields();
    for (const WLXRecord& detail : bidResource.asTable(ResField::ResourceDetail).records()) {
        IKPFJobService* job = m_bid.job(detail.asInteger(pfnBidNodeID));
        const WLXRecord resource =
            job ? job->model().table(ptnResource).findByID(detail.asInteger(ResField::JobResID)) : WLXRecord();
        if (!resource)
            continue;
        // Asked afresh for each resource, so a field held back from one unit project can still
        // reach the next.
        QStringList notNeeded;
        hooks().call(&IKPFChangeSpecialNotNeedFieldsPlugin::doChangeSpecialNotNeedFields, notNeeded, bidResource,
                     resource);
        for (const QString& field : fields) {
            if (!notNeeded.contains(field, Qt::CaseInsensitive))
                copyField(bidResource, resource, field);
        }
        // The detail is filled from the resource after the copy, not from the summary row, so it
        // shows what the unit project really holds, including prices it derives and fields that
        // were held back.
        for (const QString& field : shown) {
            // The tax ratio, for one, is stored by refresh() as "_TaxRatio"; the underscored name
            // is used where the detail has no field of the plain name.
            const QString own = detail.hasField(field) ? field : '_' + field;
            if (detail.hasField(own) && resource.hasField(field) && detail.value(own) != resource.value(field))
                detail.setValue(own, resource.value(field));
        }
    }
}

void IKPFBidResourceService::afterPriceUpdate(const WLXRecord& bidResource, const QString& field)
{
    if (!kMarketPrices.contains(field, Qt::CaseInsensitive) || !bidResource.hasField(field))
        return;
    bool handled = false;
    hooks().call(&IKPFBidResMarketAndTaxRatioAfterUpdatePlugin::doBidResMarketAndTaxRatioAfterUpdate,
                 bidResource.field(field), handled);
}

// Sets one field of a summary row, lets the hooks adjust the row and hands the result to the unit
// projects as one step. The summary is not gathered again here, so after an edit of a compared
// field the row stays as it is until the next refresh().
void IKPFBidResourceService::modify(const WLXRecord& bidResource, const QString& field, const WLXValue& value)
{
    KPFHistory::Action action("修改人材机汇总");
    Updates updates(m_bid);
    const std::vector<KPFBidResourceSource> users = sources(bidResource);
    for (const KPFBidResourceSource& source : users)
        updates.take(source.job->model());

    bidResource.setValue(field, value);
    // A budget price has a hook of its own; any other field goes to afterPriceUpdate(), which does
    // nothing unless it is a market price that the row has.
    if (kBudgetPrices.contains(field, Qt::CaseInsensitive)) {
        bool handled = false;
        hooks().call(&IKPFCustomSetBudgetRatePlugin::doCustomSetBudgetRate, bidResource, handled);
    } else {
        afterPriceUpdate(bidResource, field);
    }
    // Comes after the hooks, so that whatever they changed among these fields travels too.
    applyToSources(bidResource, appliedFields(field));
    updates.commit();
}

// Sets no value on the summary row: its present ones go out as they stand, with the same companion
// fields as an edit of `field` would take.
void IKPFBidResourceService::applyToUnitProjects(const WLXRecord& bidResource, const QString& field)
{
    Updates updates(m_bid);
    for (const KPFBidResourceSource& source : sources(bidResource))
        updates.take(source.job->model());
    applyToSources(bidResource, appliedFields(field));
    updates.commit();
}

void IKPFBidResourceService::adjustByFactor(const WLXRecordList& bidResources, double factor)
{
    KPFHistory::Action action("按系数调整市场价");
    Updates updates(m_bid);
    for (const WLXRecord& resource : bidResources) {
        for (const KPFBidResourceSource& source : sources(resource))
            updates.take(source.job->model());
        bool handled = false;
        hooks().call(&IKPFRegionModifyMarketPriceValuePlugin::doRegionModifyMarketPriceValue, handled,
                     resource.field(pfnMarketRate), factor);
        if (!handled) {
            // Kept at the first adjustment and left alone after that, so factors do not pile up:
            // from 80, a factor of 1.25 gives 100 and a later 0.5 gives 40, not 50.
            if (resource.isNull(pfnOriginalMarketRate))
                resource.setValue(pfnOriginalMarketRate, resource.value(pfnMarketRate));
            resource.setAsFloat(pfn_MarketRate, resource.asFloat(pfnOriginalMarketRate) * factor);
            // This price was entered before the adjustment and would no longer match the new one.
            // As a stored field its null is handed on, which clears it in the unit projects as
            // well.
            resource.setIsNull(pfn_MarketPreTaxRate);
            resource.setAsFloat(pfn_Factor, factor);
        }
        KPFResourceUtils::setPriceSource(resource, c_sCMarketPriceStrBid);
        // Named by the market price, the edit takes all of kMarketPriceData along, so the starting
        // price, the factor and the price source arrive with the new price. This also holds where
        // a hook did the pricing.
        applyToSources(resource, appliedFields(pfnMarketRate));
    }
    updates.commit();
}

void IKPFBidResourceService::merge(const WLXRecord& kept, const WLXRecordList& replaced)
{
    KPFHistory::Action action("合并人材机");
    Updates updates(m_bid);
    KPFMergedResources merged;
    // Market price and tax ratio are part of the host's key, so resources that differ in them
    // would fall into separate rows again; the kept row's prices are therefore given to the others
    // first.
    QStringList prices = kMarketPriceData;
    addUnique(prices, kBudgetPriceData);
    for (const WLXRecord& resource : replaced) {
        // The kept row may be among those to be replaced and must not be deleted with them.
        if (!resource || resource == kept)
            continue;
        // Has to run before the row is deleted, since its details are what leads to the resources.
        for (const KPFBidResourceSource& source : sources(resource)) {
            updates.take(source.job->model());
            for (const QString& field : prices)
                copyField(kept, source.resource, field);
        }
        merged.emplace_back(kept.id(), resource);
        resource.Delete();
    }
    hooks().call(&IKPFCustomAfterApplyModifyResourceFinishSyncPlugin::doCustomAfterApplyModifyResourceFinishSync,
                 merged);
    // The kept row has neither the details nor the quantities of the replaced ones yet; gathering
    // anew supplies them, before the updates opened here are committed.
    refresh();
    updates.commit();
}

QString IKPFBidResourceService::sameTradeFilter(const WLXRecord& node, const WLXRecordList& nodes)
{
    QString filter;
    hooks().call(&IKPFQuerySameTradePluginExt::doQuerySameTradeFilter, node, nodes, filter);
    // The host's own filter applies only where the hooks leave it empty, and picks the unit
    // projects with the same trade name as `node`. Without a node the result stays empty unless a
    // hook fills it; `nodes` matters to the hooks alone.
    if (filter.isEmpty() && node)
        filter = wlxFilter("(%1 = %2) and (%3 = %4)", WLXName{pfnNodeType}, NodeType::UnitProject,
                           WLXName{pfnNormTradeName}, node.value(pfnNormTradeName));
    return filter;
}
