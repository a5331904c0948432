/*
 * Corrects a quantity calculation while it is brought into a unit project. One hook works on each
 * BQ item handed to it, the other on the loaded model as a whole, and both take the project from
 * doRegister.
 */
#include "Source/Import/Calculation/KPFDorvaCalculationImportServicePlugin.h"

#include "Host/Base/KPFText.h"

void KPFDorvaCalculationImportServicePlugin::doRegister()
{
    m_hooks.add<KPFDorvaAfterTransBQItemToKPFPlugin>(*m_host, m_job);
    m_hooks.add<KPFAfterLoadQEMOModelPlugin>(*m_host, m_job);
}

bool KPFDorvaAfterTransBQItemToKPFPlugin::afterTransBQItemToKPF(WLXRecord bqItem)
{
    KPFDorvaUtils::changeRecordTradeSummaryID(bqItem, m_job->model());
    stripWBPrefix(bqItem);
    return true;
}

void KPFDorvaAfterTransBQItemToKPFPlugin::stripWBPrefix(const WLXRecord& bqItem)
{
    // The prefix goes without a trace: the additional code is left as the calculation had it.
    const QString code = bqItem.asString(pfnCode);
    // "WB0101" becomes "0101". A bare "WB" is kept, since the length must exceed 2, so no code
    // ends up empty.
    if (code.size() > 2 && code.startsWith("WB"))
        bqItem.setAsString(pfnCode, code.mid(2));
}

void KPFAfterLoadQEMOModelPlugin::afterLoadQEMOModel(WLXModel model)
{
    if (!model || !KPFDorvaUtils::is2018SeriesIDOr2019BQEsti(m_job))
        return;
    // The estimate type decides which database is searched: a BQ estimate has its BQ and norm
    // items cleared in one, any other only its norm items in the other.
    if (m_job->estiType() == KPFEstiType::BQ) {
        clearMeasureItemFlags(model, c_sdbnKPF, "BQItem");
        clearMeasureItemFlags(model, c_sdbnKPF, "NormItem");
    } else {
        clearMeasureItemFlags(model, c_sdbnHJX, "NormItem");
    }
}

void KPFAfterLoadQEMOModelPlugin::clearMeasureItemFlags(const WLXModel& model, const QString& database,
                                                        const QString& table)
{
    const WLXTable found = model.findTable(database + ':' + table);
    // A model without this table or field has no flags to clear and is passed over.
    if (!found || !found.hasField(c_spfnIsMeasureItem))
        return;
    // The loop clears the very field its filter tests, so the list is made once, before the first
    // change.
    for (const WLXRecord& record : found.createRecordList(wlxFilter("%1=%2", WLXName{c_spfnIsMeasureItem}, true)))
        record.setAsBoolean(c_spfnIsMeasureItem, false);
}
