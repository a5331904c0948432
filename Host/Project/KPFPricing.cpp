#include "Host/Base/ZKRStringObjectList.h"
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

/// ListValue(list, name): the number that a text of name=value entries holds under the name, else null.
WLXValue listValue(const WLXRecord&, const std::vector<WLXValue>& arguments)
{
    if (arguments.size() != 2)
        throw WLXException("函数“ListValue”的参数个数不对。");
    const QString value = ZKRStringObjectList(arguments[0].asString()).value(arguments[1].asString());
    return isNumeric(value) ? WLXValue(strToFloat(value)) : WLXValue();
}

} // namespace

void registerPricingFunctions(const WLXModel& jobModel)
{
    jobModel.registerFunction("FeeFormula", templateFormula);
    jobModel.registerFunction("ListValue", listValue);
}

int KPFSharePrecisionUtils::getPrecision(const WLXModel& model, const QString& key)
{
    const WLXValue digits = WLXPropTable(model.findTable(ptnPrecisionOption)).value(key);
    return digits.isNull() ? -1 : digits.asInteger();
}

double KPFResourceUtils::effectiveTaxRatio(const WLXRecord& resource)
{
    const double ratio = resource.asFloat(pfnTaxRatio);
    return sameValue(ratio, 0) ? 1 : ratio;
}

void KPFResourceUtils::setPriceSource(const WLXRecord& resource, const QString& source)
{
    resource.setAsString(pfnPriceSource, source);
}

void KPFResourceUtils::setPriceSource(double budgetPrice, double marketPrice, const WLXRecord& resource)
{
    setPriceSource(resource, sameValue(budgetPrice, marketPrice, 1e-12) ? QString() : QString(c_sOwnEnquiry));
}

bool KPFResourceUtils::isTaxRatioReadOnly(const WLXRecord& resource)
{
    if (resource.hasField(pfnRateBySum) && resource.asBoolean(pfnRateBySum))
        return true;
    return isOneOf(resource.asString(pfnUnit), {CGRDesc, CMoneyUnit, CMoneyUnitPercent});
}

void KPFResourceUtils::forgetAdjustment(const WLXRecord& resource)
{
    for (const char* field : {pfnOriginalMarketRate, pfnOriginalTaxMarketRate, pfn_Factor}) {
        if (resource.hasField(field))
            resource.setIsNull(field);
    }
}
