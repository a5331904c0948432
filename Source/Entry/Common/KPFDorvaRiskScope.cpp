#include "Source/Entry/Common/KPFDorvaUtils.h"

double KPFDorvaUtils::getRiskScope(IKPFJobService* job, const QString& fieldName)
{
    if (!job || !isTBFileService(job))
        return 0;
    return (job->bid() ? job->bid()->option() : job->option()).asFloat(fieldName);
}

void KPFDorvaUtils::setRiskScope(IKPFJobService* job, const QString& fieldName, double value)
{
    if (!job || !isTBFileService(job))
        return;
    if (job->bid())
        setModelValue(job->bid()->model(), fieldName, value);
    setModelValue(job->model(), fieldName, value);
}

void KPFDorvaUtils::setAllRiskScope(IKPFJobService* job, double high, double low)
{
    setRiskScope(job, kRiskScopeHigh, high);
    setRiskScope(job, kRiskScopeLow, low);
}

void KPFDorvaUtils::syncAllRiskScope(IKPFJobService* job)
{
    if (!job || !job->bid() || !isTBFileService(job))
        return;
    const WLXPropTable option = job->option();
    if (option.hasField(kRiskScopeHigh) && option.hasField(kRiskScopeLow)) {
        option.setAsFloat(kRiskScopeHigh, getRiskScope(job, kRiskScopeHigh));
        option.setAsFloat(kRiskScopeLow, getRiskScope(job, kRiskScopeLow));
    }
}

void KPFDorvaUtils::setModelValue(const WLXModel& model, const QString& fieldName, double value)
{
    if (const WLXField field = KPFDorvaProject(model).option().findField(fieldName)) {
        const WLXCommandPause pause(model);
        field.setAsFloat(value);
    }
}
