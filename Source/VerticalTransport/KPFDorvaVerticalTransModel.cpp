// The temporary model of vertical transport: building it, editing it, and writing it back.
#include "Source/VerticalTransport/KPFDorvaVerticalTransController.h"

namespace {

// Links a top title to the all-project row, as it has no parent title to inherit from.
constexpr char pfnAllProjectID[] = "AllProjectID";
constexpr char kBQCode2021[] = "391402001";

/// A row's position is its key.
constexpr struct
{
    const char* name;
    // The first row holds the word 无 (none) in place of a code. Keys are stored in the job's rows,
    // so a row inserted in the middle would shift them: X-14-20 has key 1, and a new row before it
    // would turn a stored 1 into another type.
    const char* normCode;
} kStatTypes2021[] = {
    {"高度3.6m以内", "无"},
    {"人力运输高度6m以内", "X-14-20"},
    {"人力运输高度12m以内", "X-14-21"},
    {"人力运输高度18m以内", "X-14-22"},
    {"人力运输高度24m以内", "X-14-23"},
    {"人力运输高度30m以内", "X-14-24"},
    {"人力运输高度30m以上", "X-14-25"},
    {"人力+垂直运输机械运输高度6m以内", "X-14-20-1"},
    {"人力+垂直运输机械运输高度12m以内", "X-14-21-1"},
    {"人力+垂直运输机械运输高度18m以内", "X-14-22-1"},
    {"人力+垂直运输机械运输高度24m以内", "X-14-23-1"},
    {"人力+垂直运输机械运输高度30m以内", "X-14-24-1"},
    {"人力+垂直运输机械运输高度30m以上", "X-14-25-1"},
    {"人力+现有电梯运输高度6m以内", "X-14-20-2"},
    {"人力+现有电梯运输高度12m以内", "X-14-21-2"},
    {"人力+现有电梯运输高度18m以内", "X-14-22-2"},
    {"人力+现有电梯运输高度24m以内", "X-14-23-2"},
    {"人力+现有电梯运输高度30m以内", "X-14-24-2"},
    {"人力+现有电梯运输高度30m以上", "X-14-25-2"},
};

WLXModel loadTemplate(const IKPFJobService& job)
{
    return KPFShareWLXUtils::loadWLXModel(KPFInstallPathUtils::getRegionWLXPath(job.context()) +
                                          (KPFDorvaUtils::isBQEsti(job.model())
                                               ? "Job/Common/VerticalTrans/KPF_VerticalTrans_Common_Template.WLX"
                                               : "Job/Common/VerticalTrans/HJX_VerticalTrans_Common_Template.WLX"));
}

void copyRows(const WLXTable& from, const WLXTable& to, const QString& filter = {})
{
    // Either model may lack a table, depending on the kind of pricing; nothing is copied then.
    if (from && to)
        to.appendFrom(from.createRecordList(filter));
}

/// Leaves a row a value of its own only where it differs from its master's.
void synchronizeItemOverHighStatTypeAndFilterType(const WLXTable& table, const QString& masterField)
{
    if (!table.hasField(masterField))
        return;
    for (const WLXRecord& row : table.records()) {
        // A top title is compared with the all-project row, any other row with the one its master
        // field names.
        const WLXRecord master = row.masterRecord(isTitle(row) && row.isNull(pfnPID) ? pfnAllProjectID : masterField);
        // With a title at 2, an item at 2 is cleared and goes on reading 2 by inheritance, while
        // an item at 3 keeps its own value. A row without a master is cleared as well. Clearing
        // does not change what a matching row reads, so the order of the rows does not matter.
        if (!master || row.asInteger(pfnCZYSStatType) == master.asInteger(pfnCZYSStatType))
            row.setIsNull(pfnCZYSStatType);
        if (!master ||
            (!master.isNull(pfnCZYSFilterType) && row.value(pfnCZYSFilterType) == master.value(pfnCZYSFilterType)))
            row.setIsNull(pfnCZYSFilterType);
    }
}

/// Makes the row and all rows below it inherit the field. The all-project row has nothing to inherit from.
void verticalTransLinkage(const WLXRecord& row, const QString& field)
{
    const auto descend = [&](const WLXTable& table, const QString& link) {
        for (const WLXRecord& child : row.detailRecords(table, link))
            verticalTransLinkage(child, field);
    };
    // The all-project row keeps its value; only the titles linked to it, and what is below them,
    // are cleared.
    if (row.isSelfName(ptnAllProject)) {
        descend(directTitleTable(row.model()), pfnAllProjectID);
        return;
    }
    row.setIsNull(field);
    // Goes from a title to its child titles and to the items directly under it, and from a BQ item
    // to its norm items. A norm item ends the recursion.
    if (isTitle(row)) {
        descend(row.table(), pfnPID);
        descend(directItemTable(row.model()), primaryKeyName(row.table()));
    } else if (row.isSelfName(ptnBQItem)) {
        descend(row.table().sibling(ptnNormItem), pfnBQItemID);
    }
}

} // namespace

// The dictionaries must be copied before the items, because copyItems gives the all-project row
// the first statistic type.
KPFDorvaVerticalTransController::KPFDorvaVerticalTransController(IKPFJobService* job, IZKRMessageBoxIntf* messages)
    : m_job(job), m_messages(messages ? messages : &m_hostMessages), m_project(job->model()), m_temp(loadTemplate(*job))
{
    copyDictionaries();
    copyItems();

    const WLXValue storedLocation = WLXPropTable(m_project.findTable(ptnCZYSOption)).value(pfnCZYSLocationDictID);
    // Has to follow copyDictionaries, which overwrites the option row with the job's. The 2021
    // series gets its fixed BQ code here; elsewhere the location stored in the job under another
    // field name replaces the one in the option row.
    if (KPFDorvaUtils::is2021SeriesID(m_project))
        setXS21CZYSOption(m_temp.findTable(ptnCZYSOption));
    else if (!storedLocation.isNull() && tempOption().record())
        tempOption().setValue(pfnNormItemLocation, storedLocation);
}

void KPFDorvaVerticalTransController::setXS21CZYSStatTypeDict(const WLXTable& table)
{
    if (!table)
        return;
    // Whatever the table held is replaced by keys 0 to 18 in the order of the list; X-14-20-2, for
    // example, gets 13.
    table.clear();
    int key = 0;
    for (const auto& type : kStatTypes2021)
        table.appendNew({{pfnCZYSStatType, key++}, {pfnDescription, type.name}, {pfnNormItemCode, type.normCode}});
}

void KPFDorvaVerticalTransController::setXS21CZYSOption(const WLXTable& table)
{
    // Only an existing option row is changed; an empty table stays empty.
    if (const WLXRecord option = table.first()) {
        option.setAsString(pfnCheckBQCode, kBQCode2021);
        option.setAsString(pfnDefaultBQCode, kBQCode2021);
    }
}

void KPFDorvaVerticalTransController::copyDictionaries()
{
    // The 2021 series takes its types from the list above, even if the job has a dictionary of its
    // own.
    if (KPFDorvaUtils::is2021SeriesID(m_project))
        setXS21CZYSStatTypeDict(m_temp.findTable(ptnCZYSStatTypeDict));
    else
        copyRows(m_project.findTable(ptnCZYSStatTypeDict), m_temp.findTable(ptnCZYSStatTypeDict));
    for (const char* name : {ptnCZYSFilterTypeDict, ptnBillEstiStyleDict})
        copyRows(m_project.findTable(name), m_temp.findTable(name));
    // Option tables are used through their first row, so that row is overwritten and none is
    // added. If either side has no row, the template's values stand.
    for (const char* name : {ptnCZYSOption, ptnOption}) {
        const WLXRecord from = m_project.findTable(name).first();
        if (const WLXRecord to = m_temp.findTable(name).first(); from && to)
            to.assign(from);
    }
}

void KPFDorvaVerticalTransController::copyItems()
{
    // Both guards hold until the end of the function, so they also cover the clearing of matching
    // values at its end.
    const WLXModeGuard bulk(m_temp, WLXModelMode::BulkWrite);
    const WLXObserverLock lock(m_temp);
    const WLXRecord allProject = m_temp.findTable(ptnAllProject).first();
    // Gives the top of the inheritance chain a value; the top titles are compared with it below.
    if (const WLXRecord firstType = m_temp.findTable(ptnCZYSStatTypeDict).first(); allProject && firstType)
        allProject.setAsInteger(pfnCZYSStatType, firstType.id());

    const WLXTable titles = directTitleTable(m_temp);
    const WLXTable bqItems = m_temp.findTable(ptnFBFXBQItem);
    const WLXTable normItems = m_temp.findTable(ptnFBFXNormItem);
    copyRows(directTitleTable(m_project), titles);
    copyRows(m_project.findTable(ptnFBFXBQItem), bqItems);
    // Norm items that belong to another item stay out of the temporary model, so saveTypes does
    // not touch them.
    copyRows(m_project.findTable(ptnFBFXNormItem), normItems, "PID = null");

    if (titles.hasField(pfnAllProjectID)) {
        for (const WLXRecord& top : titles.createRecordList("PID = null"))
            top.setAsInteger(pfnAllProjectID, 0);
    }
    for (const WLXRecord& item : normItems.createRecordList("ResID != null")) {
        // The grid names the cost type from these two fields without going back to the job's
        // resources.
        if (const WLXRecord resource = m_project.findTable(ptnResource).findByID(item.asInteger(pfnResID)))
            KPFDorvaUtils::copyInfos({pfnCostTypeID, pfnMixResTypeID}, resource, item);
    }

    // Titles are compared with their parents, then the items directly under titles with those
    // titles. Where there are BQ items, the norm items are compared with them last.
    synchronizeItemOverHighStatTypeAndFilterType(titles, pfnPID);
    synchronizeItemOverHighStatTypeAndFilterType(directItemTable(m_temp), primaryKeyName(directTitleTable(m_project)));
    if (bqItems)
        synchronizeItemOverHighStatTypeAndFilterType(normItems, pfnBQItemID);
}

WLXRecord KPFDorvaVerticalTransController::findStatType(int key) const
{
    constexpr char kOtherKey[] = "CZYSStatTypeID";
    const WLXTable types = m_temp.findTable(ptnCZYSStatTypeDict);
    // A dictionary that has the other key column is searched by that one, and pfnCZYSStatType is
    // not tried.
    return types.locate(types.hasField(kOtherKey) ? kOtherKey : pfnCZYSStatType, key);
}

// Relies on both models using the same table names and ids. The result is empty for a row the job
// does not have, which saveTypes tests for.
WLXRecord KPFDorvaVerticalTransController::projectRowOf(const WLXRecord& row) const
{
    return m_project.findTable(row.table().fullName()).findByID(row.id());
}

void KPFDorvaVerticalTransController::setStatType(const WLXRecord& row, const QString& value)
{
    if (!row)
        m_messages->tip(tr("not allow change the value"));
    else
        editCell(row, pfnCZYSStatType, value, isInt(value) && findStatType(value.toInt()));
}

void KPFDorvaVerticalTransController::setFilterType(const WLXRecord& row, const QString& value)
{
    editCell(row, pfnCZYSFilterType, value,
             isInt(value) && m_temp.findTable(ptnCZYSFilterTypeDict).locate(pfnCZYSFilterType, value.toInt()));
}

void KPFDorvaVerticalTransController::editCell(const WLXRecord& row, const QString& field, const QString& value,
                                               bool isKey)
{
    // Text that is neither a known key nor bracketed ends here without a message, and so does an
    // empty row.
    if (!row || !(isKey || value.contains('[')))
        return;
    WLXUpdateGuard update(m_temp);
    // Clears the row itself too, so the new value must be set afterwards. If a title has 2 and an
    // item below it 3, entering 5 on the title clears both and then sets the title, and the item
    // shows 5 in brackets. A bracketed text stops after the clearing.
    verticalTransLinkage(row, field);
    if (isKey)
        row.setAsString(field, value);
    update.commit();
}

void KPFDorvaVerticalTransController::batchSetStatType(const WLXRecordList& rows, int value)
{
    batchSet(rows, pfnCZYSStatType, value, isClassifiableNormItem);
}

void KPFDorvaVerticalTransController::batchSetFilterType(const WLXRecordList& rows, int value)
{
    batchSet(rows, pfnCZYSFilterType, value, [this](const WLXRecord& row) {
        // The tests look at the job's row, not the temporary one. Items with over-high resources
        // keep their filter type.
        const WLXRecord original = projectRowOf(row);
        return isClassifiableNormItem(original) && !hasOverHighRes(original);
    });
}

void KPFDorvaVerticalTransController::batchSet(const WLXRecordList& rows, const QString& field, int value,
                                               const WLXFilterRecordEvent& applies)
{
    const WLXObserverLock lock(m_temp);
    for (const WLXRecord& row : rows) {
        // Unlike editCell, this sets the row alone and clears nothing below it.
        if (applies(row))
            row.setAsInteger(field, value);
    }
}

void KPFDorvaVerticalTransController::applyToAll(const WLXRecord& source, const WLXRecordList& rows)
{
    // The rows take what the source shows now, before the top title or any row changes what it inherits.
    const std::pair<const char*, WLXValue> shown[] = {{pfnCZYSStatType, source.value(pfnCZYSStatType)},
                                                      {pfnCZYSFilterType, source.value(pfnCZYSFilterType)}};
    const WLXRecord firstTitle = directTitleTable(m_temp).first();
    // The top title decides for everything below it, so it takes a value of its own, not the all-project row's.
    if (m_temp.findTable(ptnCZYSFilterTypeDict).first() && firstTitle &&
        firstTitle.field(pfnCZYSFilterType).dataIsNull())
        firstTitle.setAsInteger(pfnCZYSFilterType, 0);
    for (const WLXRecord& row : rows) {
        for (const auto& [field, value] : shown) {
            // The fields are judged separately: a row with its own statistic type but an inherited
            // filter type takes only the statistic type.
            if (!row.field(field).dataIsNull())
                row.setValue(field, value);
        }
    }
}

void KPFDorvaVerticalTransController::saveVerticalTransInfo()
{
    // The dictionary goes first, so that the types the rows refer to are in the job before the
    // rows are written.
    saveStatTypeDict();
    for (const char* name : {ptnFBFXBQItemTitle, ptnFBFXBQItem, ptnFBFXNormItemTitle, ptnFBFXNormItem})
        saveTypes(m_temp.findTable(name));
}

void KPFDorvaVerticalTransController::saveStatTypeDict()
{
    const WLXTable stored = m_project.findTable(ptnCZYSStatTypeDict);
    if (!stored)
        return;
    // Emptied so that the loop below rebuilds the dictionary wholly from the temporary model.
    if (KPFDorvaUtils::is2021SeriesID(m_project))
        stored.clear();
    for (const WLXRecord& type : m_temp.findTable(ptnCZYSStatTypeDict).records()) {
        // A type already stored under this id is kept as it is. The tag takes the position in the
        // temporary dictionary, and the sort after the loop puts the stored rows in that order.
        if (!stored.findByID(type.id()))
            stored.appendFrom({type});
        stored.findByID(type.id()).setTag(type.recNo());
    }
    stored.sort("@Tag");
}

void KPFDorvaVerticalTransController::saveTypes(const WLXTable& table)
{
    WLXUpdateGuard update(m_project);
    for (const WLXRecord& row : table.records()) {
        const WLXRecord target = projectRowOf(row);
        const bool isNormItem = row.isSelfName(ptnNormItem);
        // Rows that the job lacks are passed over, and generated norm items keep the types they
        // have.
        if (!target || (isNormItem && isAutoGenNormItem(target)))
            continue;
        // Reading a row that inherits gives its master's value, so the job receives resolved
        // types: with a title at 2 and an inheriting item, both read 2 there. The next controller
        // clears the item's copy again when it compares the rows.
        if (target.asInteger(pfnCZYSStatType) != row.asInteger(pfnCZYSStatType))
            target.setAsInteger(pfnCZYSStatType, row.asInteger(pfnCZYSStatType));
        if (!target.hasField(pfnCZYSFilterType) || !row.hasField(pfnCZYSFilterType))
            continue;
        // Norm items are written even if both sides read alike, other rows only on a difference.
        if (isNormItem || target.asString(pfnCZYSFilterType) != row.asString(pfnCZYSFilterType))
            target.setValue(pfnCZYSFilterType, row.value(pfnCZYSFilterType));
    }
    update.commit();
}
