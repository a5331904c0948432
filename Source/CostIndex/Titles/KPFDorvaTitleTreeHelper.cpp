/*
 * Brings a project's title tree into line with the ticks in a template. init binds the tables, and
 * run then sorts the template's leaves into insertions and deletions, creates missing parents on
 * the way, copies the specs and finally removes divisions left with nothing in them. Titles are
 * matched by code, as ids differ between template and project. A project title that gains its
 * first new child hands its items to that child. The caller's code list is read at the start of
 * run and refilled at the end, so it must describe the project as it was before.
 */
#include "Source/CostIndex/Titles/KPFDorvaTitleTreeHelper.h"

#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Engine/WLXFilter.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Engine/WLXSchema.h"
#include "Host/Project/KPFFieldNames.h"
#include "Host/Project/KPFTableNames.h"

#include <QSet>
#include <QUuid>

namespace {

constexpr char fnLevel[] = "Level";
constexpr char fnIsDetail[] = "IsDetail";
constexpr char fnGUID[] = "GUID";
constexpr char tnTitleSpec[] = "TitleSpec";
/// The title that heads every division of the sub-item works, and the one that heads the priced measures.
constexpr char kSubItemRoot[] = "整个项目";
constexpr char kMeasureRoot[] = "单价措施费";
constexpr int kPricedMeasureTitle = 1;
constexpr int kNoTitle = -1;

QString newGUID()
{
    // The text form has 38 characters; without its two braces and four hyphens, 32 hexadecimal
    // digits remain.
    return QUuid::createUuid().toString().remove('-').remove('{').remove('}');
}

int idOf(const WLXRecord& record)
{
    return record ? record.id() : kNoTitle;
}

} // namespace

void KPFDorvaTitleTreeHelper::init(const WLXTable& templateTitles, const WLXTable& projectTitles)
{
    m_templateTitles = templateTitles;
    const QString specTable = templateTitles.nameSpace() + ':' + tnTitleSpec;
    m_templateSpecs = templateTitles.database().findTable(specTable);
    m_projectTitles = projectTitles;
    m_subItems = QString(pnsFBFX).contains(projectTitles.nameSpace());
    m_projectSpecs = projectTitles.database().findTable(specTable);
    // Without a spec table on both sides the project table is dropped, which makes run return
    // before it changes anything.
    if (!m_templateSpecs || !m_projectSpecs)
        m_projectTitles = {};
    m_root = {};
    m_rootKnown = false;
}

void KPFDorvaTitleTreeHelper::run(QStringList& codes)
{
    if (!m_projectTitles)
        return;
    m_pendingSpecs = {};
    m_parentIDs.clear();
    m_tradeSummaries.clear();
    // Reads the old codes, so it has to come before codes is cleared below.
    collectSelection(codes);
    insertTitles();
    restoreTradeSummary();
    codes.clear();
    // Comes after the insertions, so a division that has just received a title is seen as
    // occupied, and before the codes are collected, so removed titles are not listed.
    removeParents();
    for (const WLXRecord& title : m_projectTitles.records())
        codes << title.asString(pfnCode);
    // Sub-item titles were appended at the end and get their order here; measure titles were
    // already inserted at their place.
    if (m_subItems)
        m_projectTitles.sort(pfnCode);
}

void KPFDorvaTitleTreeHelper::collectSelection(const QStringList& codes)
{
    m_selected = {};
    WLXRecordList checked;
    WLXRecordList existing;
    for (const WLXRecord& title : m_templateTitles.records()) {
        // Divisions are passed over: they are created when a leaf needs them and removed when
        // nothing is left in them.
        if (!title.asBoolean(fnIsDetail))
            continue;
        const QString code = title.asString(pfnCode);
        if (title.asBoolean(pfnChecked)) {
            checked.add(title);
            m_selected.add(title);
        } else if (!code.isEmpty() && codes.contains(code)) {
            // A leaf without a code is no key: it cannot name a project title to remove.
            existing.add(title);
            // One list carries both jobs, and insertTitles tells them apart by the mark. A leaf
            // that is neither ticked nor in the project is not listed.
            m_selected.add(title);
        }
    }
    markSelectionAncestors(checked, existing);
}

void KPFDorvaTitleTreeHelper::markSelectionAncestors(WLXRecordList& checked, const WLXRecordList& existing)
{
    m_removalCodes.clear();
    // With no leaf to remove, no division can become empty, so the climb is not needed.
    if (existing.isEmpty())
        return;
    // The list grows while it is walked, so the ancestors added are visited in turn.
    for (int i = 0; i < checked.count(); ++i)
        addAncestors(checked, checked[i]);
    for (const WLXRecord& title : existing)
        collectRemovalCodes(checked, title);
}

void KPFDorvaTitleTreeHelper::addAncestors(WLXRecordList& checked, const WLXRecord& title)
{
    for (WLXRecord parent = title.masterRecord(pfnPID); parent && !checked.contains(parent);
         parent = parent.masterRecord(pfnPID))
        checked.add(parent);
}

void KPFDorvaTitleTreeHelper::collectRemovalCodes(const WLXRecordList& checked, const WLXRecord& title)
{
    // Climbs from a leaf that is going and stops at the first ancestor a ticked leaf still needs.
    // If 010101 is cleared while 0102 stays ticked, 0101 is noted and the climb ends at 01. A code
    // may be noted twice, which does no harm to a membership test.
    for (WLXRecord parent = title.masterRecord(pfnPID); parent; parent = parent.masterRecord(pfnPID)) {
        if (checked.contains(parent) || parent.asString(pfnCode).isEmpty())
            return;
        m_removalCodes << parent.asString(pfnCode);
        if (parent.asInteger(fnLevel) <= 0)
            return;
    }
}

void KPFDorvaTitleTreeHelper::insertTitles()
{
    const WLXModel model = m_projectTitles.model();
    WLXUpdateGuard update(model);
    for (const WLXRecord& selected : m_selected) {
        const WLXRecord existing = locateByCode(selected.asString(pfnCode));
        if (selected.asBoolean(pfnChecked) && !existing) {
            m_insertionParents.clear();
            // insertWithParents runs first and fills m_insertionParents for this one title; the
            // items found on those parents then move to it.
            relinkItems(insertWithParents(selected));
        } else if (!selected.asBoolean(pfnChecked) && existing) {
            existing.Delete();
        }
    }
    if (!m_pendingSpecs.isEmpty()) {
        // Specs are added in one go once all the titles are in the table, so none refers to a
        // title that is not there yet.
        m_projectSpecs.appendFrom(m_pendingSpecs);
        m_pendingSpecs = {};
    }
    update.commit();
}

WLXRecord KPFDorvaTitleTreeHelper::insertWithParents(const WLXRecord& templateTitle)
{
    // The parent comes first, because its project id goes into the copy. This method and
    // ensureParent call each other up the template until a parent is found or level 1 is reached.
    const int pid = ensureParent(templateTitle);
    return copyTitle(templateTitle, pid);
}

int KPFDorvaTitleTreeHelper::ensureParent(const WLXRecord& templateTitle)
{
    // Top-level titles hang under the project's root, whatever parent the template gives them. The
    // root is looked up once per init and added to the list at that time alone, so the first title
    // to use it takes over its items.
    if (templateTitle.asInteger(fnLevel) <= 1) {
        if (!m_rootKnown) {
            m_root = findRoot();
            m_rootKnown = true;
            m_insertionParents.prepend(idOf(m_root));
        }
        return idOf(m_root);
    }
    const WLXRecord templateParent = templateTitle.masterRecord(pfnPID);
    if (!templateParent)
        return idOf(m_root);
    const int known = m_parentIDs.value(templateParent.id(), kNoTitle);
    // A parent met earlier in this run is not listed again, since its items have already moved to
    // the first title inserted below it.
    if (known != kNoTitle)
        return known;
    // Looked up by code before it is created, so leaves that share a division do not produce it
    // twice.
    WLXRecord parent = locateByCode(templateParent.asString(pfnCode));
    if (!parent)
        parent = insertWithParents(templateParent);
    m_insertionParents << parent.id();
    m_parentIDs.insert(templateParent.id(), parent.id());
    return parent.id();
}

WLXRecord KPFDorvaTitleTreeHelper::findRoot() const
{
    if (m_subItems)
        return m_projectTitles.locate(pfnDescription, QString(kSubItemRoot));
    return m_projectTitles.locateEx(wlxFilter("(%1 = %2) and (%3 = %4)", WLXName{pfnMeasureItemTitleTypeID},
                                              kPricedMeasureTitle, WLXName{pfnDescription}, QString(kMeasureRoot)));
}

WLXRecord KPFDorvaTitleTreeHelper::copyTitle(const WLXRecord& templateTitle, int pid)
{
    const WLXRecord title = m_projectTitles.newRecord();
    // Copies the template's values first; the new GUID and parent id must follow, or this call
    // would overwrite them.
    KPFShareWLXUtils::assignRecordOnlyValue(templateTitle, title);
    // Every title has an identity of its own, whatever the template carries.
    title.setAsString(fnGUID, newGUID());
    // The template's parent id means nothing here.
    title.setValue(pfnPID, pid == kNoTitle ? WLXValue() : WLXValue(pid));
    if (m_subItems)
        m_projectTitles.append(title);
    else
        m_projectTitles.insert(insertPosition(title, pid), title);
    // Remembered under the project's title id, so restoreTradeSummary can write the template's
    // value once the insertion is committed.
    if (templateTitle.hasField(pfnTradeSummaryID))
        m_tradeSummaries.insert(title.id(), templateTitle.value(pfnTradeSummaryID));
    inheritGrossRateTemplet(title);
    copyTitleSpecs(templateTitle, title);
    return title;
}

int KPFDorvaTitleTreeHelper::insertPosition(const WLXRecord& title, int pid) const
{
    const WLXRecord parent = pid == kNoTitle ? WLXRecord() : m_projectTitles.findByID(pid);
    int position = parent ? parent.recNo() + 1 : 0;
    const QString code = title.asString(pfnCode);
    // Relies on the siblings being in code order and stops at the first whose code is not smaller.
    // With the parent at record 4 and siblings 01 at 5 and 03 at 6, a new 02 starts at 5, moves to
    // 6 after 01 and stays there.
    for (const WLXRecord& sibling : m_projectTitles.createRecordList(wlxFilter("%1=%2", WLXName{pfnPID}, pid))) {
        if (code.compare(sibling.asString(pfnCode), Qt::CaseInsensitive) <= 0)
            break;
        position = sibling.recNo() + 1;
    }
    return position;
}

void KPFDorvaTitleTreeHelper::copyTitleSpecs(const WLXRecord& templateTitle, const WLXRecord& title)
{
    // The spec rows name their title in a field called like the titles' primary key. If template
    // title 12 has three rows and its copy is title 85, three new rows with 85 are queued.
    const QString key = m_projectTitles.tableSchema().primaryKey().fieldName();
    for (const WLXRecord& row : m_templateSpecs.locateAll(key, templateTitle.id())) {
        const WLXRecord spec = m_projectSpecs.newRecord();
        KPFShareWLXUtils::assignRecordOnlyValue(row, spec);
        spec.setAsInteger(key, title.id());
        m_pendingSpecs.add(spec);
    }
}

void KPFDorvaTitleTreeHelper::inheritGrossRateTemplet(const WLXRecord& title) const
{
    if (!title.hasField(pfnTradeSummaryID) || title.isNull(pfnTradeSummaryID))
        return;
    // A trade record without a template id leaves the title's own value as it was.
    const WLXRecord trade = title.masterRecord(pfnTradeSummaryID);
    if (trade && trade.hasField(pfnGrossRateTempletID) && !trade.isNull(pfnGrossRateTempletID))
        title.setValue(pfnGrossRateTempletID, trade.value(pfnGrossRateTempletID));
}

void KPFDorvaTitleTreeHelper::relinkItems(const WLXRecord& title) const
{
    if (m_insertionParents.isEmpty())
        return;
    if (m_subItems)
        relinkBQItems(title);
    else
        relinkMeasureItems(title);
}

void KPFDorvaTitleTreeHelper::relinkBQItems(const WLXRecord& title) const
{
    relinkItemsOf(ptnFBFXBQItem, pfnBQItemTitleID, title);
}

void KPFDorvaTitleTreeHelper::relinkMeasureItems(const WLXRecord& title) const
{
    relinkItemsOf(ptnCSXMMeasureItem, pfnMeasureItemTitleID, title);
}

void KPFDorvaTitleTreeHelper::relinkItemsOf(const QString& itemTable, const QString& titleField,
                                            const WLXRecord& title) const
{
    const WLXTable items = m_projectTitles.database().findTable(itemTable);
    if (!items)
        return;
    // Items that hung on a parent before it was divided now belong to the new title: an item that
    // pointed to 7 points to 85.
    for (int parentID : m_insertionParents)
        for (const WLXRecord& item : items.locateAll(titleField, parentID))
            item.setAsInteger(titleField, title.id());
}

void KPFDorvaTitleTreeHelper::restoreTradeSummary() const
{
    if (m_tradeSummaries.isEmpty() || !m_projectTitles.hasField(pfnTradeSummaryID))
        return;
    // Written after insertTitles has committed, so whatever the insertion left in this field is
    // replaced by the template's value.
    WLXUpdateGuard update(m_projectTitles.model());
    for (auto it = m_tradeSummaries.cbegin(); it != m_tradeSummaries.cend(); ++it)
        if (const WLXRecord title = m_projectTitles.findByID(it.key()))
            title.setValue(pfnTradeSummaryID, it.value());
    update.commit();
}

void KPFDorvaTitleTreeHelper::removeParents() const
{
    if (m_removalCodes.isEmpty())
        return;
    // No title may have been inserted in this run, in which case the root is still unknown; it is
    // needed here so that it is never removed.
    const WLXRecord root = m_rootKnown ? m_root : findRoot();
    QSet<int> removing;
    for (const WLXRecord& title : m_projectTitles.records())
        if (title != root && m_removalCodes.contains(title.asString(pfnCode)))
            removing.insert(title.id());
    // A parent stays while it still holds a title that is not going, or items of its own: removing it would take
    // them along. Keeping one can keep its own parent, so this runs until nothing changes.
    const WLXTable items = m_projectTitles.database().findTable(m_subItems ? ptnFBFXBQItem : ptnCSXMMeasureItem);
    const QString itemTitleField = m_subItems ? pfnBQItemTitleID : pfnMeasureItemTitleID;
    for (bool changed = true; changed;) {
        changed = false;
        // Walks a copy, because the set itself shrinks inside the loop. If 01 and 0101 are both
        // candidates and 0101 holds an item, 0101 is kept, and 01 follows at the latest in the
        // next round, as its child is no longer going.
        for (int id : QSet<int>(removing)) {
            bool holds = items && !items.locateAll(itemTitleField, id).isEmpty();
            for (const WLXRecord& child : m_projectTitles.locateAll(pfnPID, id))
                holds = holds || !removing.contains(child.id());
            if (holds) {
                removing.remove(id);
                changed = true;
            }
        }
    }
    // Gathered before anything is removed, so the table is not changed while its records are being
    // walked.
    WLXRecordList doomed;
    for (const WLXRecord& title : m_projectTitles.records())
        if (removing.contains(title.id()))
            doomed.add(title);
    if (!doomed.isEmpty())
        m_projectTitles.model().batchRemoveRecord(doomed);
}

WLXRecord KPFDorvaTitleTreeHelper::locateByCode(const QString& code) const
{
    // An empty code is no key, as the dialog's own marks treat it.
    return code.isEmpty() ? WLXRecord() : m_projectTitles.locate(pfnCode, code);
}
