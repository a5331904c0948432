#include "Source/ProjectHooks/BQCodes/KPFDorvaBidBQTitleCodeAdjuster.h"

#include "Host/Engine/WLXDataSource.h"

#include <QDebug>

bool KPFDorvaBidBQTitleCodeAdjuster::adjustTitleCodes(IKPFBidService* bid, IKPFJobService* job)
{
    KPFDorvaBidBQTitleCodeAdjuster adjuster(bid, job);
    if (bid)
        return adjuster.adjustBid();
    if (!job)
        return true;
    WLXTransactionGuard transaction(job->model());
    adjuster.adjustJob(job);
    transaction.commit();
    return true;
}

bool KPFDorvaBidBQTitleCodeAdjuster::adjustBid()
{
    // The progress display and each unit's batch end on every way out.
    KPFProgressScope progress({});
    progress.update({}, 0);
    bool allAdjusted = true;
    // As the bid's tree shows them, each unit project below its building, whatever order they were made in.
    const WLXRecordList nodes = WLXDataSource::recordsInTreeOrder(m_bid->model().table(ptnBidNode));
    for (int i = 0; i < nodes.count(); ++i) {
        IKPFJobService* job = m_bid->job(int(nodes[i].id()));
        if (!job)
            continue;
        try {
            WLXTransactionGuard transaction(job->model());
            adjustJob(job);
            transaction.commit();
        } catch (const std::exception& failure) {
            qWarning() << "the titles of unit" << nodes[i].id() << "were not renumbered:" << failure.what();
            allAdjusted = false;
        }
        try {
            saveJob(job);
        } catch (const std::exception& failure) {
            qWarning() << "unit" << nodes[i].id() << "was not handed back:" << failure.what();
            allAdjusted = false;
        }
        progress.update({}, i * 100 / nodes.count());
    }
    return allAdjusted;
}

void KPFDorvaBidBQTitleCodeAdjuster::adjustJob(IKPFJobService* job)
{
    m_titles =
        job->model().findTable(job->pricingMode() == PricingMode::BQ ? ptnFBFXBQItemTitle : ptnFBFXNormItemTitle);
    // The title of the whole sub-item works keeps its own code.
    if (const WLXRecord whole = m_titles.locateEx("PID = NULL"))
        renumberChildren(whole, {});
}

void KPFDorvaBidBQTitleCodeAdjuster::renumberChildren(const WLXRecord& title, const QString& parentCode)
{
    const WLXRecordList children = m_titles.locateAll(pfnPID, title.id());
    for (int i = 0; i < children.count(); ++i) {
        const QString code = parentCode.isEmpty() ? QString::number(i + 1) : parentCode + '.' + QString::number(i + 1);
        children[i].setAsString(pfnCode, code);
        renumberChildren(children[i], code);
    }
}

void KPFDorvaBidBQTitleCodeAdjuster::saveJob(IKPFJobService* /*job*/)
{
    // A unit project lives in its bid's file, which the user saves; there is nothing to hand back apart from it.
}
