#include "Host/Base/KPFUserActionLog.h"
#include "Host/Project/KPFNewWizardLog.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

namespace {

/// Empty for a way that has no name.
QString costRatioWayName(const WLXField& rateType)
{
    switch (RateType(rateType ? rateType.asInteger() : 0)) {
    case RateType::Standard:
        return "标准取费模式";
    case RateType::FullCost:
        return "全费用模式";
    }
    return {};
}

} // namespace

void KPFDorvaUtils::dealNewKPFUserLog(const IKPFService* service)
{
    const WLXField rateType = KPFDorvaProject(service).option().findField(pfnRateTypeID);
    if (!rateType)
        return;
    QJsonObject content = KPFGetUserActionLog::getNewWizardtLog(*service, "NewKPFProject");
    if (const QString way = costRatioWayName(rateType); !way.isEmpty())
        content.insert(pfnRateTypeID, way);
    const QTime now = QTime::currentTime();
    KPFUserActionLogUtils::dologAction(now, now, "DorvaNewKPFProject", content);
}

void KPFDorvaUtils::dealRateTypeIDChangeUserLog(const WLXField& rateType, const QString& newWay)
{
    const QString change = QString("从[%1]修改为[%2]").arg(costRatioWayName(rateType), newWay);
    const QDateTime now = QDateTime::currentDateTime();
    KPFUserActionLogUtils::dologAction(now, now, "DorvaCostConditionGridFrame-RateTypeID",
                                       {{pfnRateTypeID, "取费方式|" + change}});
}

void KPFDorvaUtils::doCustomizeStatusBarInfo(QStringList& texts, const WLXModel& model)
{
    const WLXField selection = KPFDorvaProject(model).option().findField(pfnNormDBSelectID);
    if (!selection)
        return;
    switch (NormDBSelection(selection.asInteger())) {
    case NormDBSelection::BeforeRevision:
        texts << "修编前定额";
        break;
    case NormDBSelection::Revised:
        texts << "修编定额";
        break;
    }
}
