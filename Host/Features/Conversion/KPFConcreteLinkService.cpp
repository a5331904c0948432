/*
 * Builds a working model of link rows from the project's concrete norm items, then turns the rows,
 * with whatever was chosen in them, back into norm items in the project. Each row points to its
 * concrete item in the project and to a relation row in the working model, so extraction needs the
 * same model that the rows were created in. The project's formwork index joins a concrete item and
 * relation kind to the item made from it; it lets a later run start from the earlier choices and
 * update that item instead of adding a second. Plugin hooks receive the host's default answer and
 * may change it.
 */
#include "Host/Features/Conversion/KPFConcreteLinkService.h"

#include "Host/Features/Conversion/KPFNormConvService.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"

namespace {

// Field by which the norm database's relations are looked up. The filter in relationsOf spells the
// same name out, so both must change together.
constexpr char pfnConcreteCode[] = "ConcreteCode";
/// The macro for the quantity of all that was extracted into a BQ item.
constexpr char kExtractedQuantity[] = "MBGCL";

// One concrete resource among the details is enough. Details awaiting deletion or without a
// resource don't count, because liveDetails leaves them out.
bool holdsConcrete(const WLXRecord& normItem)
{
    const WLXRecordList details = IKPFNormConvService::liveDetails(normItem);
    return std::any_of(details.begin(), details.end(), [](const WLXRecord& detail) {
        return isOneOf(detail.masterRecord(pfnResID).as<MixResType>(pfnMixResTypeID),
                       {MixResType::SiteConcrete, MixResType::ReadyConcrete});
    });
}

WLXRecord newRow(const WLXTable& links, const WLXRecord& original)
{
    const WLXRecord row = links.appendNew({});
    // The original may be a norm item, a BQ item or a title, and a field its table lacks becomes
    // null here.
    for (const char* field : {pfnCode, pfnDescription, pfnUnit, pfnQuantity})
        row.setValue(field, original.hasField(field) ? original.value(field) : WLXValue());
    return row;
}

// Gives an empty record when no relation has the type, which callers test for.
WLXRecord firstOfType(const WLXRecordList& relations, RelationType type)
{
    const auto found = std::find_if(relations.begin(), relations.end(), [type](const WLXRecord& relation) {
        return relation.as<RelationType>(pfnRelationType) == type;
    });
    return found == relations.end() ? WLXRecord() : *found;
}

} // namespace

WLXModel IKPFConcreteLinkService::createRelationModel() const
{
    const WLXModel model =
        KPFShareWLXUtils::loadWLXModel(m_job.context().installationPath() + "Templates\\ConcreteLink.WLX");
    bool listsBorrowed = false;
    plugin().call(&IKPFIsNeedDealBorrowNormItemsPlugin::doIsNeedDealBorrowNormItems, listsBorrowed);

    // One parent row per BQ item or title, however many concrete items lie below it.
    QHash<WLXRecord, WLXRecord> parentRows;
    for (const WLXRecord& item : m_job.model().table(ptnFBFXNormItem).createRecordList("not IsPreDeleted")) {
        const WLXRecord parent = item.masterRecord(primaryKeyName(getPositionTbl()));
        if (!parent || !holdsConcrete(item))
            continue;
        // By default only items of the main norm database are listed. The hook runs for each
        // concrete item and can overrule this in both directions.
        bool isListed = listsBorrowed || item.asInteger(pfnDBID) == m_job.mainNormDBID();
        plugin().call(&IKPFQueryNeedAddLinkRecordPlugin::doQueryNeedAddLinkRecord, item, isListed);
        if (!isListed)
            continue;

        // Looking up an unknown parent puts an empty record into the hash; filling it through the
        // reference makes the next item of that parent find the row.
        WLXRecord& parentRow = parentRows[parent];
        if (!parentRow) {
            parentRow = newRow(model.table(ptnConcreteLink), parent);
            // This mark is what links() filters by to keep parent rows out of the extraction.
            parentRow.setAsBoolean(pfnIsBQItem, true);
        }
        const WLXRecordList relations = relationsOf(item, model.table(ptnNormItemRelation));
        // The formwork row is made even if the book proposes nothing, whereas a rebar row needs at
        // least one rebar relation.
        addLink(parentRow, item, RelationType::Formwork, relations);
        if (firstOfType(relations, RelationType::Rebar))
            addLink(parentRow, item, RelationType::Rebar, relations);
    }
    plugin().call(&IKPFAfterFillRelationModelPlugin::doAfterFillRelationModel, model);
    return model;
}

WLXRecordList IKPFConcreteLinkService::links(const WLXModel& relationModel)
{
    return relationModel.table(ptnConcreteLink).createRecordList("not IsBQItem");
}

// Projects with a BQ item table place norm items there, others under titles. The primary key name
// of this table is also the norm item field that holds the parent.
WLXTable IKPFConcreteLinkService::getPositionTbl() const
{
    const WLXTable bqItems = m_job.model().findTable(ptnFBFXBQItem);
    return bqItems ? bqItems : directTitleTable(m_job.model());
}

WLXRecord IKPFConcreteLinkService::ownParent(const WLXRecord& link) const
{
    return m_job.model()
        .table(ptnFBFXNormItem)
        .findByID(link.asInteger(pfnNormItemID))
        .masterRecord(primaryKeyName(getPositionTbl()));
}

WLXRecordList IKPFConcreteLinkService::extractedItems(const WLXRecord& link) const
{
    WLXRecordList items;
    for (const WLXRecord& entry : indexOf(link))
        items.add(entry.masterRecord(pfnRelatedNormItemID));
    return items;
}

// Reads through the chosen relation, so call it again after that choice changes. The hook is asked
// even without a relation, and an empty code is stored as null.
void IKPFConcreteLinkService::setDefaultBQCode(const WLXRecord& link) const
{
    const WLXRecord relation = link.masterRecord(pfnNormItemRelationID);
    QString code = relation ? relation.asString(pfnDefaultBQCode12) : QString();
    plugin().call(&IKPFModifyDefaultBQCodePlugin::doModifyDefaultBQCode, code);
    link.setValue(pfnDefaultBQCode12, code.isEmpty() ? WLXValue() : WLXValue(code));
}

bool IKPFConcreteLinkService::isLocationTypeEnabled(LinkLocation type) const
{
    // Without a plugin, only OwnParent and ChosenBQItem are enabled.
    bool enabled = !isOneOf(type, {LinkLocation::OwnMeasure, LinkLocation::ChosenMeasure});
    plugin().call(&IKPFQueryConcreteLinkLocTypeEnablePlugin::doQueryLocTypeEnable, type, enabled);
    return enabled;
}

bool IKPFConcreteLinkService::needsLocationPerRow(LinkLocation type) const
{
    bool need = false;
    plugin().call(&IKPFModifyNeedLocationPlugin::doModifyNeedLocation, need, type);
    return need;
}

QString IKPFConcreteLinkService::formTitle() const
{
    QString title = "提取模板项目";
    plugin().call(&IKPFFormboardLinkFormTitlePlugin::doFormboardLinkFormTitle, title);
    return title;
}

void IKPFConcreteLinkService::extract(const WLXModel& relationModel, KPFProgressScope& progress)
{
    // All rows succeed together: an exception skips the commit, and the rows already extracted are
    // taken back.
    WLXUpdateGuard update(m_job.model());
    const WLXRecordList rows = links(relationModel);
    for (int i = 0; i < rows.count(); ++i) {
        extractOne(rows[i]);
        // Stays below 95: four rows report 0, 23, 47 and 71. With no rows the division is never
        // reached.
        progress.update(rows[i].asString(pfnCode), i * 95 / rows.count());
    }
    update.commit();
}

/// Copies them from the item's norm database on first use.
WLXRecordList IKPFConcreteLinkService::relationsOf(const WLXRecord& normItem, const WLXTable& relations) const
{
    const QString code = normItem.asString(pfnCode);
    // The database id belongs in the filter because two norm databases may use the same code for
    // different norms.
    const QString filter = wlxFilter("(ConcreteCode = %1) and (DBID = %2)", code, normItem.asInteger(pfnDBID));
    const INormDB* normDB = m_job.context().normDBList().findNormDB(normItem.asInteger(pfnDBID));
    // Concrete items with the same code and database share one set of relation rows; once those
    // are there, nothing is copied again.
    if (normDB && !relations.locateEx(filter)) {
        for (const WLXRecord& source :
             normDB->model().findTable(ptnNormItemRelation).locateAll(pfnConcreteCode, code)) {
            const WLXRecord norm = normDB->findNorm(source.asString(pfnCode));
            // A relation to a norm that the database doesn't hold can't be offered.
            if (!norm)
                continue;
            const WLXRecord relation =
                relations.appendNew({{pfnDBID, normDB->id()},
                                     {pfnDescription, norm.asString(pfnCode) + ' ' + norm.asString(pfnDescription)}});
            KPFShareWLXUtils::assignRecordOnlyValue(source, relation);
        }
    }
    return relations.createRecordList(filter);
}

/// The row starts with what was last extracted for the item, else with the book's first proposal.
void IKPFConcreteLinkService::addLink(const WLXRecord& parentRow, const WLXRecord& normItem, RelationType type,
                                      const WLXRecordList& relations) const
{
    const WLXRecord link = newRow(parentRow.table(), normItem);
    link.setAsInteger(pfnPID, parentRow.id());
    // Item id and relation type must be set before indexOf is called below, as it searches by
    // both.
    link.setAsInteger(pfnNormItemID, normItem.id());
    link.setValue(pfnDBID, normItem.value(pfnDBID));
    link.setValue(pfnRelationType, type);
    // Stands unless an earlier extraction matches one of the relations by code.
    WLXRecord chosen = firstOfType(relations, type);

    if (const WLXRecord entry = indexOf(link).first()) {
        const WLXRecord extracted = entry.masterRecord(pfnRelatedNormItemID);
        for (const WLXRecord& relation : relations) {
            if (relation.value(pfnCode) == extracted.value(pfnCode))
                chosen = relation;
        }
        link.setValue(pfnFactor, entry.value(pfnFactor));
        // A position is noted only if it differs from the concrete's own parent, so a null
        // PositionID means "beside the concrete", as extractOne reads it.
        if (const WLXRecord location = extracted.masterRecord(primaryKeyName(getPositionTbl()));
            location && location != ownParent(link)) {
            QString code = location.asString(pfnCode);
            // The hook changes only the code shown; the location itself is kept by id.
            plugin().call(&IKPFSetPositionCodeByRecPlugin::doSetPositionCodeByRec, location, code);
            link.setAsInteger(pfnPositionID, location.id());
            link.setAsString(pfnPosition, code + "  " + location.asString(pfnDescription));
        }
    }
    // With no relation the field stays unset, and extractOne then removes what was extracted
    // before.
    if (chosen)
        link.setAsInteger(pfnNormItemRelationID, chosen.id());
    // Has to follow the choice of relation, from which it takes the code.
    setDefaultBQCode(link);
}

WLXRecordList IKPFConcreteLinkService::indexOf(const WLXRecord& link) const
{
    return m_job.model()
        .table(ptnFBFXFormboardIndex)
        .createRecordList(wlxFilter("(NormItemID = %1) and (RelationType = %2)", link.asInteger(pfnNormItemID),
                                    link.asInteger(pfnRelationType)));
}

void IKPFConcreteLinkService::extractOne(const WLXRecord& link)
{
    const WLXRecord relation = link.masterRecord(pfnNormItemRelationID);
    WLXRecord item = extractedItems(link).first();
    // No relation chosen means that nothing is wanted for this row, so earlier items go.
    if (!relation) {
        m_job.model().batchRemoveRecord(extractedItems(link));
        return;
    }

    // An item that is extracted again keeps its conversions.
    const WLXTable normItems = m_job.model().table(ptnFBFXNormItem);
    // A null position is looked up as kNoPosition, and whatever isn't found falls back to the
    // concrete's own parent.
    const WLXRecord chosen =
        getPositionTbl().findByID(link.isNull(pfnPositionID) ? kNoPosition : link.asInteger(pfnPositionID));
    const WLXRecord location = chosen ? chosen : ownParent(link);
    const QString parentField = primaryKeyName(getPositionTbl());
    // The index entry is written along with the new item; the factor is stored through it further
    // down.
    if (!item) {
        item = normItems.appendNew({{parentField, location.id()}});
        m_job.model()
            .table(ptnFBFXFormboardIndex)
            .appendNew({{pfnNormItemID, link.value(pfnNormItemID)},
                        {pfnRelationType, link.value(pfnRelationType)},
                        {pfnRelatedNormItemID, item.id()}});
    }
    // Moves a reused item when another location was chosen this time.
    item.setAsInteger(parentField, location.id());
    // A new item has no code yet and so is filled, as is one whose choice changed.
    if (item.value(pfnCode) != relation.value(pfnCode)) {
        const INormDB& normDB = *m_job.context().normDBList().findNormDB(relation.asInteger(pfnDBID));
        m_job.service<IKPFNormItemSmartInput>().fill(item, normDB, normDB.findNorm(relation.asString(pfnCode)));
    }
    // The BQ item takes its quantity from this one, so no trigger may hold it at the BQ item's present 0.
    WLXEventPause pause(item.model());
    // Quantity 12.5 with factor 8 gives the expression 12.5*8, so both numbers stay visible in the
    // item.
    item.setExpression(pfnQuantityExpr,
                       floatToStr(link.asFloat(pfnQuantity)) + '*' + floatToStr(link.asFloat(pfnFactor)));
    pause.commit();
    // addLink reads the factor back from here when the next relation model is built.
    indexOf(link).first().setValue(pfnFactor, link.value(pfnFactor));

    // A BQ item made for formwork measures the formwork. The concrete's own item never does, nor a locked bill's.
    const WLXField quantity = location.findField(pfnQuantityExpr);
    // Only an empty quantity is filled, so an expression already entered there is kept.
    if (quantity && quantity.dataIsNull() && location != ownParent(link) && !m_job.option().asBoolean(pfnBQLocked))
        quantity.setExpression(kExtractedQuantity);
}
