#include "Host/Features/Items/KPFHistoryReuse.h"

#include "Host/Features/Items/KPFJobClipboard.h"
#include "Host/Features/Items/KPFReuseHooks.h"

QString IKPFReuseHistoryService::prompt() const
{
    QString text = "同编码的清单将改用历史工程的子目组价，调整系数（%）与含税市场价取自历史工程。是否继续？";
    m_job.plugin<IKPFReuseHistoryDataServicePlugin>().call(&IKPFAddPromptInfoPlugin::doAddPromptInfo, text);
    return text;
}

int IKPFReuseHistoryService::reuse(const QString& historyPath)
{
    if (!IKPFBidService::isBidFile(historyPath))
        throw KPFException(QString("文件“%1”不是工程文件。").arg(historyPath));
    const std::unique_ptr<IKPFBidService> history = IKPFBidService::open(m_job.context(), historyPath);
    const WLXTable items = m_job.model().table(ptnFBFXBQItem);
    WLXUpdateGuard update(m_job.model());
    int count = 0;
    for (IKPFJobService* source : history->jobs()) {
        const WLXTable sourceItems = source->model().table(ptnFBFXBQItem);
        for (const WLXRecord& item : items.records()) {
            const WLXRecord old = sourceItems.locate(pfnCode, item.value(pfnCode));
            const WLXRecordList normItems =
                old ? source->model().table(ptnFBFXNormItem).locateAll(pfnBQItemID, old.id()) : WLXRecordList();
            if (normItems.isEmpty())
                continue;
            KPFJobClipboard carrier;
            carrier.copy(*source, normItems);
            m_job.model().batchRemoveRecord(m_job.model().table(ptnFBFXNormItem).locateAll(pfnBQItemID, item.id()));
            carrier.paste(m_job, item);
            m_job.plugin<IKPFReuseHistoryDataServicePlugin>().call(
                &IKPFAfterReplaceBQHistoricalDataPlugin::doAfterReplaceBQHistoricalData, item, old);
            ++count;
        }
    }
    update.commit();
    return count;
}
