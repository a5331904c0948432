/*
 * Finds norms by a typed code, writes them into a project's norm items, and edits the resource
 * details below those items. A typed code runs from enterCode through fillByCode and find to
 * queryNorms; the first hit goes to fill, which clears the item, copies the norm's fields, adds a
 * detail per line through the resource service and then calls the region's hooks. Replacing a
 * detail and moving an item both make the new record before deleting the old one, so a hook can be
 * given both. Changes of several steps stand under an update guard that is committed last.
 */
#include "Host/Features/NormLibrary/KPFNormItemService.h"

#include "Host/Features/Items/KPFClipboard.h"
#include "Host/Features/Items/KPFItemTables.h"
#include "Host/Features/NormLibrary/KPFNormHooks.h"
#include "Host/Features/NormLibrary/KPFResourceService.h"

namespace {

// Puts the main database first, then the others that share its series, which is compared by
// address. The throw on a missing main database means that the list is never empty.
std::vector<const INormDB*> searchOrder(const IKPFJobService& job)
{
    const INormDB* main = job.mainNormDB();
    if (!main)
        throw KPFException(QString("没有安装编号为 %1 的定额库。").arg(job.mainNormDBID()));
    std::vector<const INormDB*> normDBs{main};
    for (const INormDB& other : job.context().normDBList().normDBs()) {
        if (&other != main && &other.series() == &main->series())
            normDBs.push_back(&other);
    }
    return normDBs;
}

// Tries the code as typed, then behind the region's prefix, then behind prefix, chapter and a
// hyphen, and stops at the first spelling with hits. With prefix "A" and chapter "3", "12" is
// tried as "12", "A12" and "A3-12".
std::vector<WLXRecord> queryNorms(IKPFNormItemSmartInputPlugin& plugin, const INormDB& normDB, const QString& typed)
{
    QString prefix;
    QString chapter;
    plugin.call(&IKPFdoCustomDirTypeNormCodePlugin::doCustomDirTypeNormCode, normDB.id(), prefix, chapter);
    for (const QString& code : QStringList{typed, prefix + typed, prefix + chapter + '-' + typed}) {
        const WLXRecordList found = normDB.findNorms(code);
        std::vector<WLXRecord> hits(found.begin(), found.end());
        // The hook runs before the test for hits, so a region that empties the list sends the
        // search on to the next spelling.
        plugin.call(&IKPFCustomizeQueriedNormItemsPlugin::doCustomizeQueriedNormItems, hits);
        if (!hits.empty())
            return hits;
    }
    return {};
}

/// The details' link to the norm item, asked for each norm item of a large import: named once.
const QString& normItemLink()
{
    static const QString name(pfnNormItemID);
    return name;
}

} // namespace

WLXRecordList IKPFNormItemService::details(const WLXRecord& normItem)
{
    return normItem.detailRecords(normItem.table().sibling(ptnLMMDetail), normItemLink());
}

void IKPFNormItemService::clear(const WLXRecord& normItem)
{
    WLXUpdateGuard update(m_job.model());
    m_job.model().batchRemoveRecord(details(normItem));
    m_job.model().batchRemoveRecord(normItem.detailRecords(normItem.table().sibling(ptnConvInfo), pfnNormItemID));
    for (const char* field :
         {pfnCode, pfnDescription, pfnOriginalDescription, pfnUnit, pfnDBID, pfnDBItemID, pfnTradeID, pfnResID})
        normItem.setIsNull(field);
    update.commit();
}

WLXRecord IKPFNormItemService::addResource(const WLXRecord& normItem, const WLXRecord& resource, double usage)
{
    // Written by the names as spelled out, which the table finds without making a text of each; the values stand
    // before the row joins the table, as with any other new row.
    const WLXTable details = normItem.table().sibling(ptnLMMDetail);
    const WLXRecord detail = details.newRecord();
    detail.setValue(pfnNormItemID, normItem.id());
    detail.setValue(pfnResID, resource.id());
    // The original link starts equal to the current one. replaceResource later changes only ResID,
    // so this one still names the resource that the detail began with.
    detail.setValue(pfnOriginalResID, resource.id());
    detail.setValue(pfnOriginalUsage, usage);
    details.append(detail);
    return detail;
}

WLXRecord IKPFNormItemService::replaceResource(const WLXRecord& detail, const WLXRecord& resource)
{
    // A negative record number marks a row that is no longer in its table. Both checks stand
    // before the update guard, so a throw leaves the project as it was.
    if (!detail || detail.recNo() < 0)
        throw KPFException("要替换的人材机明细已被删除。");
    if (!resource || resource.recNo() < 0 || resource.model() != m_job.model() || !resource.isSelfName(ptnResource))
        throw KPFException("要替换的人材机已被删除或不属于本工程。");
    const WLXRecord oldResource = detail.masterRecord(pfnResID);
    if (oldResource == resource)
        return detail;
    WLXUpdateGuard update(m_job.model());
    const WLXTable details = detail.table();
    const WLXRecord fresh = details.newRecord();
    // assign brings the old detail's key along, so the new row's id is saved first and put back
    // afterwards.
    const int id = fresh.id();
    fresh.assign(detail);
    fresh.setAsInteger(primaryKeyName(details), id);
    fresh.setAsInteger(pfnResID, resource.id());
    // The new row goes in just behind the old one and moves up when that is deleted: for a detail
    // at 4 it is inserted at 5 and ends up at 4.
    details.insert(detail.recNo() + 1, fresh);
    const WLXRecord normItem = detail.masterRecord(pfnNormItemID);
    detail.Delete();
    m_job.plugin<IKPFNormServicePlugin>().call(&IKPFAfterReplaceLMMPlugin::doAfterReplaceLMM, detail, fresh, normItem,
                                               oldResource, resource);
    update.commit();
    return fresh;
}

void IKPFNormItemService::setUsage(const WLXRecord& detail, double usage)
{
    // The precision is asked by a text; made once, it is not made again for every usage a conversion writes.
    static const QString usageName = QString::fromLatin1(pfnUsage);
    detail.setAsFloat(pfnUsage, fRound(usage, KPFSharePrecisionUtils::getPrecision(m_job.model(), usageName)));
}

std::vector<KPFNormCandidate> IKPFNormItemSmartInput::candidates(const QString& code)
{
    return find(code, false);
}

// Goes through the databases in turn; firstOnly ends the search at the first hit. The code is
// trimmed and upper-cased here, so " a1-2 " is looked up as "A1-2".
std::vector<KPFNormCandidate> IKPFNormItemSmartInput::find(const QString& code, bool firstOnly)
{
    std::vector<KPFNormCandidate> found;
    for (const INormDB* normDB : searchOrder(m_job)) {
        for (const WLXRecord& norm :
             queryNorms(m_job.plugin<IKPFNormItemSmartInputPlugin>(), *normDB, code.trimmed().toUpper())) {
            found.push_back({normDB, norm});
            if (firstOnly)
                return found;
        }
    }
    return found;
}

void IKPFNormItemSmartInput::fillByCode(const WLXRecord& normItem, const QString& code)
{
    // The books after the first that has the code are not searched.
    const std::vector<KPFNormCandidate> found = find(code, true);
    if (found.empty())
        throw KPFException(QString("定额库中没有子目“%1”。").arg(code));
    fill(normItem, *found.front().normDB, found.front().norm);
}

void IKPFNormItemSmartInput::enterCode(const WLXRecord& normItem, const QString& typed)
{
    if (typed != normItem.asString(pfnCode))
        fillByCode(normItem, typed);
}

void IKPFNormItemSmartInput::fill(const WLXRecord& normItem, const INormDB& normDB, const WLXRecord& norm)
{
    WLXUpdateGuard update(m_job.model());
    auto& normItems = m_job.service<IKPFNormItemService>();
    // This has to precede the copying, since it blanks some of the same fields and removes the
    // item's details and conversions.
    normItems.clear(normItem);
    for (const char* field : {pfnCode, pfnDescription, pfnUnit, pfnTradeID})
        normItem.setValue(field, norm.value(field));
    normItem.setValue(pfnOriginalDescription, norm.value(pfnDescription));
    // clear leaves the section alone, so a norm without this field must write an empty value here,
    // or the item would keep the section of its former norm.
    normItem.setValue(pfnSectionID, norm.hasField(pfnSectionID) ? norm.value(pfnSectionID) : WLXValue());
    normItem.setAsInteger(pfnDBItemID, norm.id());
    normItem.setAsInteger(pfnDBID, normDB.id());

    for (const WLXRecord& line : norm.asTable(ptnLMMDetail).records()) {
        // The norm's lines name their resources by code, not by an id of the project. A code found
        // nowhere throws here, before the commit.
        const WLXRecord resource = m_job.service<IKPFResourceService>().requireResource(normDB, line.asString(pfnCode));
        normItems.addResource(normItem, resource, line.asFloat(pfnUsage));
    }
    // The region corrects what the library filled, then what one imported item needs.
    const QString prefix = normItem.table().nameSpace() + ":";
    m_job.plugin<IKPFItemsFillerServicePlugin>().call(&IKPFAfterFillNormItemsPlugin::doAfterFillNormItems,
                                                      WLXRecordList{normItem}, prefix, false);
    m_job.plugin<IKPFNormServicePlugin>().call(&IKPFAfterImportSingleNormItemPlugin::doAfterImportSingleNormItem,
                                               normItem);
    m_job.plugin<IKPFNormItemSmartInputPlugin>().call(&IKPFAfterNormItemInputPlugin::doAfterNormItemInput, normItem);
    update.commit();
}

WLXRecord IKPFNormItemService::moveToBQItem(const WLXRecord& normItem, const WLXRecord& bqItem)
{
    if (!normItem || !bqItem || !normItem.isSelfName(ptnFBFXNormItem) || !bqItem.isSelfName(ptnFBFXBQItem))
        throw KPFException("子目只能移到分部分项的清单下。");
    if (normItem.asInteger(pfnBQItemID) == bqItem.id())
        return normItem;
    WLXUpdateGuard update(normItem.model());
    IKPFClipboard carrier;
    carrier.copy({normItem});
    const WLXRecord moved = carrier.paste(bqItem);
    constexpr int kToBQItem = 0;
    m_job.plugin<IKPFNormServicePlugin>().call(&IKPFAfterMoveNormPlugin::doAfterMoveNorm, kToBQItem, normItem, moved,
                                               normItem.masterRecord(pfnBQItemID));
    // The original goes last, because the hook is handed it and the old parent is read through its
    // BQItemID.
    normItem.Delete();
    update.commit();
    return moved;
}
