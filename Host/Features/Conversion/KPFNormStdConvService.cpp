#include "Host/Features/Conversion/KPFNormStdConvService.h"

#include "Host/Features/Conversion/KPFNormConvService.h"
#include "Host/Features/NormLibrary/KPFNormHooks.h"

WLXRecordList IKPFNormStdConvService::conditions(const WLXRecord& normItem) const
{
    const int normDBID = normItem.asInteger(pfnDBID);
    const INormDB* normDB = m_job.context().normDBList().findNormDB(normDBID);
    QString path = normDB ? normDB->location() + "\\StdConvCondition.WLX" : QString();
    m_job.plugin<IKPFNormStdConvServicePlugin>().call(&IKPFStdConvConditionFilePlugin::getStdConvConditionFile, path,
                                                      normDBID);
    if (!fileExists(path))
        return {};
    return KPFShareWLXUtils::loadWLXModel(path).table("StdConvCondition").locateAll(pfnCode, normItem.value(pfnCode));
}

void IKPFNormStdConvService::execute(const WLXRecord& normItem, const WLXRecord& condition)
{
    WLXUpdateGuard update(m_job.model());
    const QString quantityBefore =
        normItem.isNull(pfnQuantityExpr) ? QString("") : normItem.expression(pfnQuantityExpr);
    auto& conversions = m_job.service<IKPFNormConvService>();
    conversions.recordManualChanges(normItem);
    conversions.execute(normItem, {condition.asString(pfnConvString),
                                   condition.asString(pfnRemark),
                                   condition.asString(pfnDescription),
                                   true,
                                   {},
                                   KPFConvReason::Standard,
                                   quantityBefore});
    m_job.plugin<IKPFNormStdConvServicePlugin>().call(&IKPFAfterExecuteStdConvPlugin::doAfterExecuteStdConv, normItem);
    m_job.plugin<IKPFNormServicePlugin>().call(&IKPFCustomNormStandardDepthConvPlugin::doCustomNormStandardDepthConv,
                                               condition, condition.asString(pfnConvString), normItem, false);
    update.commit();
}

void IKPFNormStdConvService::undoLast(const WLXRecord& normItem)
{
    std::vector<KPFNormConvInfo> infos = IKPFNormConvService::getConvInfos(normItem);
    int last = int(infos.size()) - 1;
    while (last >= 0 && infos[size_t(last)].source != KPFConvReason::Standard)
        --last;
    if (last < 0)
        throw KPFException("该子目没有可撤销的标准换算。");
    const QString quantityBefore = infos[size_t(last)].quantityBefore;
    infos.erase(infos.begin() + last);
    WLXUpdateGuard update(m_job.model());
    m_job.service<IKPFNormConvService>().reExecute(normItem, infos);
    if (!quantityBefore.isNull()) {
        if (quantityBefore.isEmpty())
            normItem.setIsNull(pfnQuantityExpr);
        else
            normItem.setExpression(pfnQuantityExpr, quantityBefore);
    }
    update.commit();
}
