/*
 * Lets a form edit the trade cost ratios of a unit project on a clone of its model. populate makes
 * the clone and hands it to the region's hook; save compares the clone with the project trade by
 * trade, writes back the differing ratio lists and has the ratio service apply the changed names.
 */
#include "Host/Features/Job/KPFJobCostRatioSettings.h"

#include "Host/Base/ZKRStringObjectList.h"
#include "Host/Engine/WLXGuards.h"
#include "Host/Engine/WLXPersistent.h"
#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Project/KPFPricing.h"

WLXModel KPFJobCostRatioSettings::populate() const
{
    const WLXModel settings = WLXModelPersistent::clone(m_job.model());
    // The copy shows each ratio as the project does.
    registerPricingFunctions(settings);
    m_job.plugin<IKPFJobProjectServicePlugin>().call(
        &IKPFAfterPopulateCostRatiosSettingTempModelPlugin::doAfterPopulateCostRatiosSettingTempModel, settings);
    return settings;
}

QStringList KPFJobCostRatioSettings::save(const WLXModel& settings) const
{
    const WLXTable trades = m_job.model().table(ptnTradeCostRatios);
    QStringList changed;
    WLXTransactionGuard transaction(m_job.model());
    for (const WLXRecord& edited : settings.table(ptnTradeCostRatios).records()) {
        // Trades are paired by record id, so a row that exists only in the copy is passed over.
        const WLXRecord trade = trades.findByID(edited.id());
        if (!trade || trade.asString(pfnCostRatios) == edited.asString(pfnCostRatios))
            continue;
        const ZKRStringObjectList before(trade.asString(pfnCostRatios));
        const ZKRStringObjectList after(edited.asString(pfnCostRatios));
        for (int i = 0; i < after.count(); ++i) {
            // A name is listed once even if several trades change it: from "A=1, B=2" to "A=1,
            // B=3" adds just B.
            if (before.value(after.name(i)) != after.valueFromIndex(i) && !changed.contains(after.name(i)))
                changed << after.name(i);
        }
        trade.setAsString(pfnCostRatios, edited.asString(pfnCostRatios));
    }
    // This runs after the trades hold their new ratios and before the commit, so the repricing
    // belongs to the same transaction.
    if (!changed.isEmpty())
        m_job.service<IKPFRatioFilesService>().applyTradeRatios(changed);
    transaction.commit();
    return changed;
}
