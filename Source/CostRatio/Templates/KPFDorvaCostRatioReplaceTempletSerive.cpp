/*
 * Switches a project to the templates of the cost-ratio way that its conditions name.
 * doChangeCostRatioWay compares that way with the project's option and, if they differ, updates
 * the option and calls replaceTemplet inside one transaction. replaceTemplet loads the measure,
 * gross-rate and summary templates in turn, finding each file through a dictionary that the
 * constructor loads. A template without a file is skipped, and the project keeps what it has.
 */
#include "Source/CostRatio/Templates/KPFDorvaCostRatioReplaceTempletSerive.h"

#include "Host/Features/Fees/KPFRatioFilesService.h"

KPFDorvaCostRatioReplaceTempletSerive::KPFDorvaCostRatioReplaceTempletSerive(IKPFJobService* job)
    : m_job(job), m_templates(job->service<IKPFTemplateService>())
{
    // Without this file m_dictionary stays empty, which replaceTemplet checks before any lookup.
    if (const QString path = m_templates.templatePath("模板字典_增值税(一般计税方法)", ".WLX"); fileExists(path))
        m_dictionary = KPFShareWLXUtils::loadWLXModel(path);
}

void KPFDorvaCostRatioReplaceTempletSerive::doChangeCostRatioWay()
{
    const WLXField current = m_job->option().findField(pfnRateTypeID);
    const RateType chosen = chosenWay();
    if (!current || current.asInteger() == int(chosen))
        return;

    WLXTransactionGuard transaction(m_job->model());
    // Only these two ways are stored in the option. The templates do not depend on that, because
    // getTplFileName asks chosenWay again.
    if (isOneOf(chosen, {RateType::Standard, RateType::FullCost}))
        current.setValue(chosen);
    replaceTemplet();
    transaction.commit();
    m_job->logOperation("replaceTemplet");
}

void KPFDorvaCostRatioReplaceTempletSerive::replaceTemplet()
{
    if (!m_dictionary)
        return;
    // The state tells the hook that runs after a summary template is loaded not to carry the
    // template's ratios to the trade. It is declared before the guard and so outlasts it, and also
    // covers the notification.
    const KPFOperationScope switching(*m_job, OperationState::SwitchTemplates);
    WLXUpdateGuard update(m_job->model());
    replaceMeasureTemp();
    replaceGrossRateTemp();
    replaceSummaryTemp();
    update.commit();
    m_templates.notifyTemplatesSwitched();
}

RateType KPFDorvaCostRatioReplaceTempletSerive::chosenWay() const
{
    const WLXRecord condition = m_job->service<IKPFRatioFilesService>().condition(ptnCostRatioWayDict);
    // A project without this condition counts as Standard.
    return condition ? condition.as<RateType>(pfnContent) : RateType::Standard;
}

QString KPFDorvaCostRatioReplaceTempletSerive::getTplFileName(const QString& dictionary, int tradeSummaryID) const
{
    const WLXRecord entry = m_dictionary.findTable(dictionary)
                                .locate({{pfnTradeSummaryID, tradeSummaryID}, {"CostRatiosWayID", chosenWay()}});
    return entry ? entry.asString(pfnFileName) : QString();
}

QString KPFDorvaCostRatioReplaceTempletSerive::templateFile(const QString& dictionary, int tradeSummaryID,
                                                            const char* extension) const
{
    const QString path = m_templates.templatePath(getTplFileName(dictionary, tradeSummaryID), extension);
    return fileExists(path) ? path : QString();
}

void KPFDorvaCostRatioReplaceTempletSerive::replaceMeasureTemp()
{
    if (const QString path = templateFile("MeasureTplDict", m_job->option().asInteger(pfnTradeSummaryID), CSX);
        !path.isEmpty())
        m_templates.loadMeasureTemplate(path);
}

void KPFDorvaCostRatioReplaceTempletSerive::replaceGrossRateTemp()
{
    // Gross rates belong to trades, so every trade is looked up under its own ID, whereas the
    // measure and summary templates follow the one trade in the project's options.
    for (const WLXRecord& trade : m_job->model().findTable(ptnTradeSummary).records()) {
        const WLXRecord grossRate = trade.masterRecord(pfnGrossRateTempletID);
        const QString path = templateFile(ptnGrossRateTplDict, trade.id(), DJ);
        if (!grossRate || path.isEmpty())
            continue;
        m_templates.loadGrossRateTemplate(path, grossRate);
        // Records the resolved path, not the bare name from the dictionary.
        grossRate.setAsString(pfnTplFileName, path);
    }
}

void KPFDorvaCostRatioReplaceTempletSerive::replaceSummaryTemp()
{
    if (const QString path = templateFile(ptnSummaryTplDict, m_job->option().asInteger(pfnTradeSummaryID), FY);
        !path.isEmpty())
        m_templates.loadSummaryTemplate(path);
}
