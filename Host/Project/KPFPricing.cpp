#include "Host/Project/KPFProject.h"

namespace {

QString feeFormula(const WLXRecord& line)
{
    const QString base = line.asString(pfnBaseAmount);
    if (base.trimmed().isEmpty())
        return "0";
    const QString bracketed = '(' + base + ')';
    return line.isNull(pfnCostRatio) ? bracketed : bracketed + wlxFilter(" * %1 / 100", line.asFloat(pfnCostRatio));
}

/// FeeFormula(filter), on a gross-rate template: the sum of its matching lines, as an expression for a norm item.
WLXValue templateFormula(const WLXRecord& grossRateTemplate, const std::vector<WLXValue>& arguments)
{
    if (arguments.size() != 1)
        throw WLXException("函数“FeeFormula”的参数个数不对。");
    QStringList fees;
    for (const WLXRecord& line : grossRateTemplate.asTable(pfnTempletDetail).createRecordList(arguments[0].asString()))
        fees << feeFormula(line);
    return fees.join(" + ");
}

} // namespace

void registerPricingFunctions(const WLXModel& jobModel)
{
    jobModel.registerFunction("FeeFormula", templateFormula);
}

int KPFSharePrecisionUtils::getPrecision(const WLXModel& model, const QString& key)
{
    const WLXValue digits = WLXPropTable(model.findTable(ptnPrecisionOption)).value(key);
    return digits.isNull() ? -1 : digits.asInteger();
}

bool KPFResourceUtils::isTaxRatioReadOnly(const WLXRecord& resource)
{
    if (resource.hasField(pfnRateBySum) && resource.asBoolean(pfnRateBySum))
        return true;
    return isOneOf(resource.asString(pfnUnit), {CGRDesc, CMoneyUnit, CMoneyUnitPercent});
}
