#include "Host/Features/Conversion/KPFNormStdConvService.h"

#include "Host/Features/Conversion/KPFNormConvService.h"
#include "Host/Features/NormLibrary/KPFNormHooks.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"

#include <cmath>
#include <map>

namespace {

/// A detail's own usage and factor, from which its usage is worked out unless one is typed.
struct KPFDetailBase
{
    WLXValue usage;
    WLXValue factor;
};

std::map<int, KPFDetailBase> detailBases(const WLXRecord& normItem)
{
    std::map<int, KPFDetailBase> bases;
    for (const WLXRecord& detail : IKPFNormItemService::details(normItem))
        bases[detail.id()] = {detail.value(pfnOriginalUsage), detail.value(pfnFactor1)};
    return bases;
}

QString numberText(const WLXValue& value)
{
    return value.isNull() ? QString() : QString::number(value.asFloat(), 'g', 17);
}

/// "id:usage:factor" for each detail whose own usage or factor differs from what it was, as it was; null for none.
QString changedBases(const WLXRecord& normItem, const std::map<int, KPFDetailBase>& before)
{
    QStringList changed;
    for (const auto& [id, now] : detailBases(normItem)) {
        const auto was = before.find(id);
        if (was != before.end() && (was->second.usage != now.usage || was->second.factor != now.factor))
            changed << QString("%1:%2:%3").arg(id).arg(numberText(was->second.usage), numberText(was->second.factor));
    }
    return changed.isEmpty() ? QString() : changed.join(';');
}

/// A number as `numberText` wrote it; false for a text that is no finite number.
bool readNumber(const QString& text, WLXValue& value)
{
    bool isNumber = true;
    const double number = text.isEmpty() ? 0 : text.toDouble(&isNumber);
    value = text.isEmpty() ? WLXValue() : WLXValue(number);
    return isNumber && std::isfinite(number);
}

/// Gives the item's details the own usages and factors that a conversion found. An entry that names no detail of the
/// item (the user has deleted it since) or that cannot be read is passed over.
void restoreBases(const WLXRecord& normItem, const QString& bases)
{
    if (bases.isEmpty())
        return;
    std::map<int, WLXRecord> details;
    for (const WLXRecord& detail : IKPFNormItemService::details(normItem))
        details[detail.id()] = detail;
    for (const QString& entry : bases.split(';')) {
        const QStringList parts = entry.split(':');
        bool isID = false;
        const auto found = parts.size() == 3 ? details.find(parts[0].toInt(&isID)) : details.end();
        WLXValue usage;
        WLXValue factor;
        if (!isID || found == details.end() || !readNumber(parts[1], usage) || !readNumber(parts[2], factor))
            continue;
        found->second.setValue(pfnOriginalUsage, usage);
        found->second.setValue(pfnFactor1, factor);
    }
}

} // namespace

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
    const std::map<int, KPFDetailBase> basesBefore = detailBases(normItem);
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
    // A region may carry the conversion by other figures than the usages, the quantity among them; taking the
    // conversion back gives them back too.
    if (const QString changed = changedBases(normItem, basesBefore); !changed.isNull()) {
        // This conversion's record comes after those of the hand changes that it noted.
        const WLXRecordList records = IKPFNormConvService::records(normItem);
        const WLXRecord record = records.isEmpty() ? WLXRecord() : records[records.count() - 1];
        if (record && record.hasField(pfnDetailsBefore))
            record.setAsString(pfnDetailsBefore, changed);
    }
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
    const QString basesBefore = infos[size_t(last)].detailsBefore;
    infos.erase(infos.begin() + last);
    WLXUpdateGuard update(m_job.model());
    // Before the replay, which works the usages out from them.
    restoreBases(normItem, basesBefore);
    m_job.service<IKPFNormConvService>().reExecute(normItem, infos);
    if (!quantityBefore.isNull()) {
        if (quantityBefore.isEmpty())
            normItem.setIsNull(pfnQuantityExpr);
        else
            normItem.setExpression(pfnQuantityExpr, quantityBefore);
    }
    update.commit();
}
