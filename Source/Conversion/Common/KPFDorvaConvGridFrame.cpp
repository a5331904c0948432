/*
 * Builds the grid of a mortar or concrete conversion from the project's norm items and holds the
 * choices until they are applied. initData copies each item that has mixes to convert, with its
 * mix rows and parents, into a work model loaded from a region file, and links the copies to their
 * originals by project ids. While it runs, m_answers remembers lookups that cannot change
 * meanwhile. execConv hands over to executeHS, which changes the project inside transactions. The
 * event handler limits filling to the target column and resolves entered values in the dictionary.
 */
#include "Source/Conversion/Common/KPFDorvaConvGridFrame.h"

#include "Host/Features/Conversion/KPFNormConvService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"

#include <map>
#include <string>
#include <string_view>

namespace {

constexpr char kTargetColumn[] = "预拌砂浆";
// A target with this id is shown as an empty cell by onQueryCellValue.
constexpr int kPlaceholderID = 1;
constexpr std::array kWorkTables{ptnNormItem, ptnLMMDetail, ptnBQItem, ptnBQItemTitle, ptnNormItemTitle};

// For these codes isMixerWaived answers no even under the revised selection.
constexpr std::array kCodesWithMixer{"S4-2-44", "S4-2-45", "S4-2-46", "S4-2-47", "S4-2-48", "S4-2-49",
                                     "S4-2-50", "S4-2-51", "S4-7-8",  "S6-1-6",  "S6-1-8",  "S5-5-91",
                                     "S5-5-92", "S5-5-93", "S5-5-94", "S5-5-95", "S5-5-96"};

/// The ready-mixed mortar that is proposed for a site-mixed one.
QString counterpartOf(const QString& rootCode)
{
    static const QHash<QString, QString> counterparts{
        {"8005A03B51BV", "8001A19B77BT"}, {"8005A03B61BV", "8001A19B69BT"}, {"8001A09B63BV", "8001A19B77BT"},
        {"8001A09B65BV", "8005A11B63BV"}, {"8001A09B61BV", "8001A19B61BT"}, {"8001A09B69BV", "8001A19B69BT"},
        {"8001A09B71BV", "8001A19B71BT"}, {"8001A09B73BV", "8001A23B73BT"}, {"8005A09B51BV", "8001A19B77BT"},
        {"8005A09B65BV", "8001A19B61BT"}, {"8005A09B61BV", "8001A19B69BT"}, {"8001A09B51BV", "8001A23B71BT"},
        {"8001A09B55BV", "8001A23B71BT"}, {"8001A09B53BV", "8001A23B71BT"}, {"8001A09B57BV", "8001A23B71BT"},
        {"8001A09B59BV", "8001A21B69BT"}, {"8013A07B57BV", "8001A21B69BT"}, {"8013A01B51BV", "8001A21B77BT"},
        {"8005A03B67BV", "8001A21B77BT"}, {"8005A03B55BV", "8001A19B77BT"}};
    return counterparts.value(rootCode);
}

/// The field by which a copy names its parent's copy in a table, and the one by which that copy names its original:
/// "BQItemID" and "_BQItemID". Kept spelled out, as the tables find such names without making a text.
struct ParentLink
{
    std::string link;
    std::string original;
};

const ParentLink& parentLinkOf(const char* table)
{
    // Each thread has a map of its own, so no lock is needed. A map does not move its entries as
    // it grows, so the returned reference stays valid, and std::less<> lets a string_view be
    // looked up without a std::string.
    thread_local std::map<std::string, ParentLink, std::less<>> known;
    auto found = known.find(std::string_view(table));
    if (found == known.end()) {
        const std::string link = std::string(table) + "ID";
        found = known.emplace(table, ParentLink{link, '_' + link}).first;
    }
    return found->second;
}

WLXRecord newCopy(const WLXTable& table, const WLXRecord& original)
{
    // The record is not in its table yet; the caller sets what differs from the original and
    // appends it.
    const WLXRecord copy = table.newRecord();
    KPFShareWLXUtils::assignRecordOnlyValue(original, copy);
    return copy;
}

/// The items as the project's tree shows them, each sub-item after its parent. Without sub-items, which is the common
/// case, that is the table's own order, and no tree needs building.
WLXRecordList itemsInTreeOrder(const WLXTable& items)
{
    const WLXRecordList all = items.createRecordList({});
    if (std::all_of(all.begin(), all.end(), [](const WLXRecord& item) { return item.isNull(pfnPID); }))
        return all;
    return WLXDataSource::recordsInTreeOrder(items);
}

} // namespace

void KPFDorvaConvGridFrame::execConv()
{
    KPFProgressScope progress(getProgressFormName());
    const WLXObserverLock lock(job().model());
    // Every item ends the update and begins a new one, so only a transaction reaches back to the first item. The work
    // model has one too: after a failure the dialog stays open, and must still match the project.
    WLXTransactionGuard workTransaction(m_workModel);
    WLXTransactionGuard transaction(job().model());
    WLXUpdateGuard update(job().model());
    executeHS(progress);
    // The update ends inside the transaction around it. The work model commits last, so a failing
    // commit of the project still takes the work model back with it.
    update.commit();
    transaction.commit();
    workTransaction.commit();
}

void KPFDorvaConvGridFrame::initialize()
{
    // Both calls below fill tables of this model, so it is loaded first. The base class sets up
    // the grid only when the data is there.
    m_workModel =
        KPFShareWLXUtils::loadWLXModel(KPFInstallPathUtils::getRegionWLXPath(job().context()) + getConvFileName());
    initTmpResource();
    initData();
    KPFGridFrame::initialize();
    setFrameShape(StyledPanel);
    setMinimumWidth(780);
}

std::vector<WLXView> KPFDorvaConvGridFrame::createViews()
{
    // The range choice of the dialog works through this filter: it changes pfnVisible and leaves
    // the records in place.
    const auto view = [this](const char* table) { return workTable(table).createView(pfnVisible); };
    if (isBQPriced())
        return {view(ptnBQItemTitle), view(ptnBQItem), view(ptnNormItem), view(ptnLMMDetail)};
    return {view(ptnNormItemTitle), view(ptnNormItem), view(ptnLMMDetail)};
}

bool KPFDorvaConvGridFrame::isListed(const char* dictionary, const QString& code) const
{
    const auto locate = [&] { return bool(workTable(dictionary).locate(pfnCode, code)); };
    // Answers are remembered only while initData runs; at other times the tables are asked
    // directly.
    if (!m_answers.isOn)
        return locate();
    auto& listings = m_answers.listings;
    auto listing = std::find_if(listings.begin(), listings.end(), [dictionary](const Answers::Listing& known) {
        return qstrcmp(known.dictionary, dictionary) == 0;
    });
    if (listing == listings.end()) {
        // The work items' own tables grow while they are made.
        const bool isGrowing = std::any_of(kWorkTables.begin(), kWorkTables.end(), [dictionary](const char* table) {
            return qstricmp(dictionary, table) == 0;
        });
        listing = listings.insert(listings.end(), {dictionary, isGrowing, {}});
    }
    // A remembered "not listed" could be wrong as soon as the next copy is appended, so these
    // tables are searched each time.
    if (listing->isGrowing)
        return locate();
    // A code that is not listed is remembered as well, so it is searched for once only.
    const auto known = listing->listed.constFind(code);
    return known != listing->listed.cend() ? *known : *listing->listed.insert(code, locate());
}

bool KPFDorvaConvGridFrame::projectFact(ProjectFact fact, const std::function<bool()>& ask) const
{
    if (!m_answers.isOn)
        return ask();
    // The question is asked at most once per fact during initData. It therefore has to concern the
    // whole project and not a single item.
    const auto known = m_answers.facts.find(fact);
    return known != m_answers.facts.end() ? known->second : m_answers.facts.emplace(fact, ask()).first->second;
}

QString KPFDorvaConvGridFrame::regionSettingFile(const QString& name) const
{
    return KPFInstallPathUtils::getRegionWLFPath(job().context()) + name;
}

void KPFDorvaConvGridFrame::copyResources(const WLXFilterRecordEvent& isWanted) const
{
    const WLXTable copies = workTable(ptnResource);
    if (!copies)
        return;
    for (const WLXRecord& resource : job().model().table(ptnResource).createRecordList({}, isWanted)) {
        const WLXRecord copy = newCopy(copies, resource);
        // The copy gets an id of its own in the work model, so the project's id is kept beside it.
        copy.setAsInteger(pfnResID, resource.id());
        copies.append(copy);
    }
}

KPFDorvaConvGridFrame::ResourceRole
KPFDorvaConvGridFrame::roleOf(const WLXRecord& resource, const DictionaryTest& isInDictionary, bool takesTargets) const
{
    const QString code = rootCodeOf(resource);
    // The flags are independent of each other. Where takesTargets is set, a resource that is
    // itself listed as a conversion target also counts as a mix and can be converted again.
    return {isInDictionary(kConvResDict, code) || (takesTargets && isInDictionary(kMortarDict, code)),
            sameText(resource.asString(pfnUnit), "m3"), isInDictionary(kConvMachineDict, code)};
}

// Returns the details to convert, or none when a mixer is needed and the item has none.
// answersByCode promises that isInDictionary depends on nothing but its arguments. Roles are
// remembered by resource across all items, so a test that also looks at the item has to pass
// false.
WLXRecordList KPFDorvaConvGridFrame::findMixes(const WLXRecord& normItem, const DictionaryTest& isInDictionary,
                                               bool needsMixer, bool answersByCode) const
{
    // A work file without these dictionaries offers nothing to convert.
    if (!workTable(kConvMachineDict) || !workTable(kConvResDict))
        return {};
    const bool takesTargets =
        projectFact(ProjectFact::Only2018Series, [this] { return KPFDorvaUtils::isOnly2018SeriesID(&job()); });
    // Nothing changes a project's resource while the work items are made, and most items share their resources.
    const bool remembers = answersByCode && m_answers.isOn;
    const auto roleOfDetail = [&](const WLXRecord& detail) {
        if (!remembers)
            return roleOf(detail.masterRecord(pfnResID), isInDictionary, takesTargets);
        const int resID = detail.asInteger(pfnResID);
        const auto known = m_answers.roles.constFind(resID);
        return known != m_answers.roles.cend() ? *known
                                               : *m_answers.roles.insert(resID, roleOf(detail.masterRecord(pfnResID),
                                                                                       isInDictionary, takesTargets));
    };
    // Items of these libraries count as having a mixer from the start, so the missing machine does
    // not rule them out.
    bool hasMixer = !needsMixer || isOneOf(normItem.asInteger(pfnDBID), mortarDeduction2018DBIDs);
    WLXRecordList mixes;
    const auto take = [&](const WLXRecord& detail, const ResourceRole& role) {
        if (role.isListedMix) {
            // A listed mix in another unit, such as "t", is passed over completely: it is not
            // converted and does not count as a mixer either.
            if (!role.isInM3)
                return;
            mixes.add(detail);
        }
        hasMixer = hasMixer || role.isMixer;
    };
    if (!remembers) {
        for (const WLXRecord& detail : IKPFNormConvService::liveDetails(normItem))
            take(detail, roleOfDetail(detail));
        return hasMixer ? mixes : WLXRecordList();
    }
    // Most details hold a resource whose role is known and is none; whether such a detail is in use does not matter.
    for (const WLXRecord& detail : IKPFNormItemService::details(normItem)) {
        // A resource met for the first time has no known role. It goes on to roleOfDetail, which
        // works the role out and remembers it for later items.
        const auto known = m_answers.roles.constFind(detail.asInteger(pfnResID));
        const bool playsNone = known != m_answers.roles.cend() && !known->isListedMix && !known->isMixer;
        if (!playsNone && !detail.asBoolean(pfnIsPreDeleted) && KPFShareWLXUtils::hasMasterRecord(detail, pfnResID))
            take(detail, roleOfDetail(detail));
    }
    return hasMixer ? mixes : WLXRecordList();
}

bool KPFDorvaConvGridFrame::isRevisedSelection() const
{
    return projectFact(ProjectFact::RevisedSelection, [this] {
        return job().option().as<NormDBSelection>(pfnNormDBSelectID) == NormDBSelection::Revised;
    });
}

bool KPFDorvaConvGridFrame::isMixerWaived(const WLXRecord& normItem) const
{
    // The library is tested first, so other items do not touch the selection. Within the two
    // libraries an item such as "S4-2-44" still needs its mixer.
    return isOneOf(normItem.asInteger(pfnDBID), {NormDB::Municipal2018, NormDB::Antique2018}) && isRevisedSelection() &&
           !isOneOf(normItem.asString(pfnCode), kCodesWithMixer);
}

void KPFDorvaConvGridFrame::initData()
{
    // The pricing mode decides which parent table the work file must have; without the needed
    // tables the grid stays empty.
    if (!workTable(ptnNormItem) || !workTable(ptnLMMDetail) || !workTable(isBQPriced() ? ptnBQItem : ptnNormItemTitle))
        return;
    const WLXRecordList items = itemsInTreeOrder(job().model().table(ptnFBFXNormItem));

    m_answers.isOn = true;
    // The answers are dropped on every way out, an exception included, because the project and the
    // work tables may change afterwards.
    const auto forget = qScopeGuard([this] { m_answers = {}; });
    for (const WLXRecord& normItem : items) {
        // The cheap tests come first, and getConvLMMRecord runs only for items that pass them all.
        if (!normItem.asBoolean(pfnIsPreDeleted) && isSameSeries(normItem) && !notNeedConv(normItem))
            addTempData(normItem, getConvLMMRecord(normItem));
    }
    for (const char* parents : {ptnBQItem, ptnBQItemTitle, ptnNormItemTitle}) {
        // Parents were copied when their first item came up. Sorting by the record number that
        // addTempParent stored brings back the project's order.
        if (const WLXTable table = workTable(parents))
            table.sort(pfnBQItemOrder);
    }
}

void KPFDorvaConvGridFrame::addTempData(const WLXRecord& normItem, const WLXRecordList& details)
{
    if (details.isEmpty())
        return;
    // The work item is added before its rows because they need its id. When no detail has a
    // resource it is removed again, and the parent is linked only afterwards, so no parent is
    // copied for an item that goes away.
    const WLXRecord workItem = addTempNormTblData(normItem);
    if (addTempLMMTblData(workItem, normItem, details) > 0)
        addTempParent(normItem, workItem, isBQPriced() ? ptnBQItem : ptnNormItemTitle);
    else
        workItem.table().remove(workItem);
}

WLXRecord KPFDorvaConvGridFrame::addTempNormTblData(const WLXRecord& normItem)
{
    const WLXRecord workItem = newCopy(workTable(ptnNormItem), normItem);
    workItem.setAsInteger(kProjectNormItemID, normItem.id());
    // The copied pfnCode is replaced by the value of the project's other code field, pfn_Code.
    workItem.setValue(pfnCode, normItem.value(pfn_Code));
    const bool showsConversions =
        projectFact(ProjectFact::ShowsConversions, [this] { return job().option().asBoolean(pfnShowStdConv); });
    // The description follows the project's option, either with the conversions already made or as
    // it was originally.
    workItem.setValue(pfnDescription, normItem.value(showsConversions ? pfnDescription : pfnOriginalDescription));
    workItem.table().append(workItem);
    return workItem;
}

int KPFDorvaConvGridFrame::addTempLMMTblData(const WLXRecord& workItem, const WLXRecord& normItem,
                                             const WLXRecordList& details)
{
    const WLXTable rows = workTable(ptnLMMDetail);
    int added = 0;
    for (const WLXRecord& detail : details) {
        const WLXRecord resource = detail.masterRecord(pfnResID);
        if (!resource)
            continue;
        // Details of one mix share a row; the work item is new, so before its first row there is none to share.
        const QString code = resource.asString(pfnCode);
        if (const WLXRecord same =
                added > 0 ? rows.locate({{pfnNormItemID, workItem.id()}, {pfnCode, code}}) : WLXRecord()) {
            // Two details with the same code and usages of 0.25 and 0.5 become one row with 0.75,
            // and the method returns 1. The row's kProjectDetailID keeps naming the first detail
            // only.
            for (const char* field : {pfnUsage, pfnQuantity})
                same.setAsFloat(field, same.asFloat(field) + detail.asFloat(field));
            continue;
        }

        // The row is a copy of the resource and not of the detail, so the links and amounts have
        // to be set from the detail here.
        const WLXRecord row = newCopy(rows, resource);
        row.setAsInteger(pfnNormItemID, workItem.id());
        row.setAsInteger(kProjectNormItemID, normItem.id());
        row.setAsInteger(kProjectDetailID, detail.id());
        for (const char* field : {pfnUsage, pfnQuantity})
            row.setValue(field, detail.value(field));
        // Without a proposal the row is still listed, and the user can choose a target.
        if (const WLXRecord target = firstTarget(workItem, normItem, code))
            row.setAsInteger(kMortarDictID, target.id());
        rows.append(row);
        ++added;
    }
    return added;
}

// Proposes the first dictionary row that fits the code. Where the work item does not record its
// trade, the derived class gives the condition. Otherwise a building item takes only rows of its
// trade, and another item tries the other rows and then the fixed counterpart. The result may be
// null.
WLXRecord KPFDorvaConvGridFrame::firstTarget(const WLXRecord& workItem, const WLXRecord& normItem,
                                             const QString& code) const
{
    static const QString isBuildingTrade(MortarKind::BuildingTrade);
    static const QString isOtherTrade = "not " + isBuildingTrade;
    const WLXTable dictionary = workTable(kMortarDict);
    const auto find = [&](const QString& condition) {
        const auto search = [&] {
            return dictionary
                .createRecordList(wlxFilter("Code = %1", code),
                                  [&](const WLXRecord& row) { return row.evaluate(condition).asBoolean(); })
                .first();
        };
        if (!m_answers.isOn)
            return search();
        // The condition belongs to the key because the same code can have a different target in
        // each trade. A search without a result is remembered too.
        const std::pair key{condition, code};
        const auto known = m_answers.firstTargets.constFind(key);
        return known != m_answers.firstTargets.cend() ? *known : *m_answers.firstTargets.insert(key, search());
    };
    if (!workItem.hasField(MortarKind::BuildingTrade))
        return find(firstTargetCondition(normItem));
    if (workItem.asBoolean(MortarKind::BuildingTrade))
        return find(isBuildingTrade);
    if (const WLXRecord own = find(isOtherTrade))
        return own;
    // The root code is looked up here, not the full one: "8005A03B51BV" leads to "8001A19B77BT".
    // When the dictionary lacks that code, there is no proposal.
    const QString counterpart = counterpartOf(KPFResourceUtils::getRootCode(code));
    return counterpart.isEmpty() ? WLXRecord() : dictionary.locate(pfnCode, counterpart);
}

/// Links the copy to the copy of its original's parent in this table, which is made on first use.
void KPFDorvaConvGridFrame::addTempParent(const WLXRecord& original, const WLXRecord& copy, const char* table)
{
    const WLXTable copies = workTable(table);
    const ParentLink& names = parentLinkOf(table);
    const char* link = names.link.c_str();
    const WLXRecord parent = original.masterRecord(link);
    if (!parent || !copies) {
        // The copy may have taken over the project's parent id with its other values, which would
        // point to a wrong record or none in the work model.
        copy.setIsNull(link);
        return;
    }

    // Searching by the project's id lets all items of one parent share a single copy.
    WLXRecord parentCopy = copies.locate(names.original.c_str(), parent.id());
    if (!parentCopy) {
        parentCopy = newCopy(copies, parent);
        parentCopy.setAsInteger(names.original.c_str(), parent.id());
        parentCopy.setAsInteger(pfnBQItemOrder, parent.recNo());
        copies.append(parentCopy);
        if (parent.isSelfName(ptnBQItem)) {
            // An added part "A" and a code "01" are shown as "A01".
            parentCopy.setAsString(pfnCode, parent.asString(pfnAddiCode) + parent.asString(pfnCode));
            // The call goes one level further, from the BQ item to its title. A title is no BQ
            // item, so it ends there.
            addTempParent(parent, parentCopy, ptnBQItemTitle);
        }
    }
    // The link uses the id of the copy, not of the project's parent, so that the work model's
    // tables join among themselves.
    copy.setAsInteger(link, parentCopy.id());
}

void KPFDorvaConvGridEventHandler::onQueryCanFill(const WLXGridRect& range, bool& canFill, bool& handled)
{
    // Only the left column of the range is checked. The answer is final for each column, so a fill
    // that starts elsewhere is refused.
    canFill = sameText(getDataSource()->columnIdentity(range.left), kTargetColumn);
    handled = true;
}

void KPFDorvaConvGridEventHandler::onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled)
{
    // The stored id stays; only the displayed text is empty.
    if (cell.isColumn(kTargetColumn) && cell.field && cell.field.asInteger() == kPlaceholderID) {
        value = QString();
        handled = true;
    }
}

bool KPFDorvaConvGridEventHandler::hasCaption(const WLXGridCell& cell, const QString& caption) const
{
    // Compares the caption that the user sees, whereas isColumn goes by the column's identity.
    return sameText(getDataSource()->headerData(cell.col, Qt::Horizontal, Qt::DisplayRole).toString(), caption);
}

// Gives the dictionary row whose field equals the entered value. The result is null for another
// column or table, for blank text and for a value the dictionary does not have, so the caller has
// to test it.
WLXRecord KPFDorvaConvGridEventHandler::enteredDictionaryRow(const WLXGridCell& cell, const QVariant& value,
                                                             const char* field) const
{
    // Asked for every row that a fill reaches.
    static const QString column(kTargetColumn);
    static const QString table(ptnLMMDetail);
    if (!cell.field || !cell.isColumn(column) || !cell.isTable(table))
        return {};
    // A fill enters one value in many rows, and the dictionary stays as its file gave it. Only values that compare
    // as exactly as their texts are remembered.
    const bool isExact = isOneOf(value.userType(), {int(QMetaType::QString), int(QMetaType::Int)});
    // The types are compared as well as the values, because QVariant's own comparison can convert
    // between types. The field counts too, since the same text may be looked up as a code or as
    // something else.
    if (const auto& last = m_lastEntered;
        isExact && last && last->field == field && last->value.userType() == value.userType() && last->value == value)
        return last->row;
    const QString text = value.toString();
    const WLXRecord row = text.trimmed().isEmpty() ? WLXRecord() : m_dictionary.locate(field, text);
    // A null row is remembered too, so filling many rows with a blank or unknown value searches
    // just once.
    if (isExact)
        m_lastEntered = Entered{value, field, row};
    return row;
}
