// The run of vertical transport: asking for the BQ item, removing the old transport items and making the new ones.
#include "Host/Features/Items/KPFBQItemService.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Source/VerticalTransport/KPFDorvaVerticalTransController.h"

// The result is false only where canInsertBQ stops the run, and that is asked for just two
// estimate styles. A circular reference is caught here and shown as a tip, and the result is then
// still true, so true does not tell the caller that transport items were made.
bool KPFDorvaVerticalTransController::executeVerticalTrans()
{
    const auto style = m_job->option().as<BQEstiStyle>(pfnBQEstiStyle);
    if (isOneOf(style, {BQEstiStyle::Standard, BQEstiStyle::Estimate2019}) && !canInsertBQ())
        return false;
    // Saved after canInsertBQ, which may still change the location, and before
    // doExecuteVerticalTrans opens its transaction, so the choice does not hang on that
    // transaction being committed.
    saveCZYSOptions();
    try {
        doExecuteVerticalTrans();
    } catch (const WLXGraphCircularRefException&) {
        m_messages->tip(kCircularReferenceTip);
    }
    return true;
}

// The user is asked only when needAddBQ finds that a BQ item would have to be made. Cancel falls
// through to the last line and stops the run, as does a lock.
bool KPFDorvaVerticalTransController::canInsertBQ()
{
    if (!needAddBQ())
        return true;
    if (KPFDorvaUtils::isBQLocked(m_project)) {
        m_messages->tip(SIsBQLocked);
        return false;
    }
    const KPFAnswer answer = m_messages->confirm(SQueryNeedAutoProductBQItems_VerticalTransport, kYesNoCancel);
    if (answer == kAnswerNo) {
        // Declining the BQ item does not stop the run. The location changes to the sources' own
        // parents, and saveCZYSOptions then stores that choice.
        tempOption().setValue(pfnNormItemLocation, NormItemLocation::OwnParent);
        return true;
    }
    // Tested after the No branch, so a bidder's standard project can still go on without a new BQ
    // item.
    if (answer == kAnswerYes && m_job->projectType() == ProjectType::BidderStandard) {
        m_messages->tip(SBidderStandardIsBQLocked);
        return false;
    }
    return answer == kAnswerYes;
}

bool KPFDorvaVerticalTransController::needAddBQ() const
{
    const WLXTable bqItems = m_project.findTable(ptnFBFXBQItem);
    if (!bqItems || !m_project.findTable(ptnCZYSOption) || KPFDorvaUtils::isOwner(m_job) ||
        location() != NormItemLocation::CollectingParent)
        return false;
    const QString code = tempOption().asString(pfnCheckBQCode);
    // Without a code there is no BQ item to collect under: every code would start with an empty one.
    if (code.isEmpty())
        return false;
    // A code with the added prefix is looked up through KPFBQCode as prefix and rest; mid(2)
    // relies on that prefix being two characters long.
    if (code.startsWith(kAddedBQPrefix))
        return !KPFBQCode{kAddedBQPrefix, code.mid(2)}.findIn(bqItems);
    // Any other code matches by its beginning: 010401003 counts as present when an item
    // 010401003001 exists.
    return !bqItems.locateEx(wlxFilter("Pos('%1', Code) = 1", code));
}

void KPFDorvaVerticalTransController::saveCZYSOptions()
{
    const WLXRecord stored = m_project.findTable(ptnCZYSOption).first();
    if (!stored || !tempOption().record())
        return;
    stored.assign(tempOption().record());
    // The location is kept under another field name in the stored record, so it is set by itself,
    // after assign has copied the rest.
    stored.setValue(pfnCZYSLocationDictID, tempOption().value(pfnNormItemLocation));
}

void KPFDorvaVerticalTransController::doExecuteVerticalTrans()
{
    const WLXObserverLock lock(m_project);
    WLXTransactionGuard transaction(m_project);
    saveVerticalTransInfo();
    {
        const KPFOperationScope operation(*m_job, OperationState::Surcharges);
        WLXUpdateGuard update(m_project);
        // The old items must go first. Otherwise builVerticalTransNormItem would find them by
        // parent and statistics type and make no new ones.
        cancelVerticalTrans(m_job);
        produceOverHighNorms();
        // A circular reference shows only when prices are read, and must do so while the run can still be undone.
        m_job->total();
        update.commit();
    }
    transaction.commit();
    // Marked only after the commit, so a run that ends in an exception does not set the flag.
    if (m_job->option().hasField(pfnHasVerticalTrans))
        m_job->option().setAsBoolean(pfnHasVerticalTrans, true);
}

// An item goes if it carries the generated mark or if its code is a listed one, so a listed code
// is removed even without the mark. Both tables are cleared, though new items are made only in the
// table of the sources.
void KPFDorvaVerticalTransController::cancelVerticalTrans(IKPFJobService* job)
{
    const QString generated = wlxFilter("(IsCZYSNormItem = 1) or (Code in [%1])", kVerticalTransCodes);
    for (const char* table : {ptnFBFXNormItem, ptnCSXMNormItem})
        job->model().batchRemoveRecord(job->model().findTable(table).createRecordList(generated));
}

void KPFDorvaVerticalTransController::produceOverHighNorms()
{
    // The sources are gathered into a list before anything is added, because the new items go into
    // the same table.
    const WLXRecordList sources =
        m_project.table(ptnFBFXNormItem).createRecordList({}, [this](const WLXRecord& item) { return isSource(item); });
    // Leaving here keeps sources.first() valid and avoids making a BQ item that would collect
    // nothing.
    if (sources.isEmpty())
        return;
    const QString parentField = isBQPriced() ? pfnBQItemID : pfnNormItemTitleID;
    // One collector, found from the first source, serves all sources. When it is empty, each
    // source's own parent is used instead.
    const WLXRecord collector =
        location() == NormItemLocation::OwnParent ? WLXRecord() : collectingParent(sources.first());
    for (const WLXRecord& source : sources)
        builVerticalTransNormItem(source, collector ? WLXValue(collector.id()) : source.value(parentField),
                                  parentField);
}

// A source needs a code, the counted filter type, which the dictionary must also list, and a known
// statistics type other than 0. Surcharges and transport items are left out, so the run does not
// charge transport on transport.
bool KPFDorvaVerticalTransController::isSource(const WLXRecord& normItem) const
{
    const int statType = normItem.asInteger(pfnCZYSStatType);
    return !normItem.asString(pfnCode).isEmpty() && normItem.asInteger(pfnCZYSFilterType) == kCountedFilterType &&
           m_project.findTable(ptnCZYSFilterTypeDict).locate("CZYSFilterTypeID", kCountedFilterType) && statType != 0 &&
           findStatType(statType) && normItem.as<NormItemType>(pfnNormItemType) != NormItemType::Surcharge &&
           !isVerticalTransItem(normItem);
}

/// A missing BQ item is made beside the source's own. A missing title is not, and the result is then empty. Without a
/// code no BQ item is made, for an empty code is the beginning of every code: the source's own collects.
WLXRecord KPFDorvaVerticalTransController::collectingParent(const WLXRecord& source)
{
    const QString code = tempOption().asString(pfnCheckBQCode);
    if (!isBQPriced())
        return m_project.table(ptnFBFXNormItemTitle).locateEx(wlxFilter("(Pos('%1', Code) = 1)", code));

    const WLXTable bqItems = m_project.table(ptnFBFXBQItem);
    if (code.isEmpty())
        return source.masterRecord(pfnBQItemID);
    if (const WLXRecord found = KPFBQCode::split(code).findIn(bqItems))
        return found;
    // The new BQ item takes the title of the source's BQ item, which places it beside that one.
    const WLXRecord created =
        bqItems.appendNew({{pfnBQItemTitleID, source.evaluate("~BQItemID.BQItemTitleID")}, {pfnCode, code}});
    m_job->service<IKPFBQItemService>().fillAsLumpSum(created, code);
    created.setAsString(pfnDescription, KPFDorvaUtils::is2021SeriesID(m_job) ? "垂直运输" : "装饰垂直运输");
    return created;
}

// Makes at most one item for each parent and statistics type. Three sources of one type under a
// shared collector give one item; under three different parents they give three.
void KPFDorvaVerticalTransController::builVerticalTransNormItem(const WLXRecord& source, const WLXValue& parentID,
                                                                const QString& parentField)
{
    const WLXTable normItems = source.table();
    const int statType = source.asInteger(pfnCZYSStatType);
    const QString code = findStatType(statType).asString(pfnNormItemCode);
    if (code.isEmpty() ||
        normItems.locate({{parentField, parentID}, {pfnIsCZYSNormItem, 1}, {pfnCZYSStatType, statType}}))
        return;
    const WLXRecord item = normItems.appendNew({{parentField, parentID},
                                                {pfnNormItemType, NormItemType::Surcharge},
                                                {pfnIsCZYSNormItem, 1},
                                                {pfnCZYSFilterType, 0},
                                                {pfnQuantityExpr, "1"}});
    m_job->service<IKPFNormItemSmartInput>().fillByCode(item, code);
    // Set again from the source once the fill is done, since the search above relies on this value
    // when the next source of the same type arrives.
    item.setAsInteger(pfnCZYSStatType, statType);
}
