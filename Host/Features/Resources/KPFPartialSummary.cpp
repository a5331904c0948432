/*
 * Sums the resources that chosen items use, by cutting a clone of the project down to those items
 * and reading the quantities left in it. The constructor does all the work in a fixed order:
 * collect the chosen ids, clone, remove the other material details, let the hooks settle the copy,
 * then build the rows. Afterwards the rows no longer change, and the total is added up from them.
 */
#include "Host/Features/Resources/KPFPartialSummary.h"

#include "Host/Engine/WLXGuards.h"
#include "Host/Engine/WLXPersistent.h"
#include "Host/Features/Job/KPFJobProjectService.h"

#include <QSet>

namespace {

/// The ids of the sub-item works' norm items that the chosen rows stand for.
QSet<int> chosenNormItems(const WLXModel& model, const WLXRecordList& items)
{
    // A set, so a norm item chosen both by itself and through its BQ item counts once.
    QSet<int> chosen;
    const WLXTable normItems = model.table(ptnFBFXNormItem);
    for (const WLXRecord& item : items) {
        if (item.isSelfName(ptnNormItem)) {
            chosen << item.id();
        } else if (item.isSelfName(ptnBQItem)) {
            for (const WLXRecord& normItem : normItems.locateAll(pfnBQItemID, item.id()))
                chosen << normItem.id();
        }
    }
    return chosen;
}

} // namespace

KPFPartialSummary::KPFPartialSummary(IKPFJobService& job, const WLXRecordList& items)
{
    // The ids come from the project itself but are looked up in the clone's details below, which
    // relies on the clone keeping ids.
    const QSet<int> chosen = chosenNormItems(job.model(), items);
    m_model = WLXModelPersistent::clone(job.model());
    {
        // What the chosen items do not use goes from the copy: the other norm items of the works, and the measures.
        WLXUpdateGuard update(m_model);
        // Gathered first and removed in one go, so that the table does not change while its
        // records are walked.
        WLXRecordList others;
        for (const WLXRecord& detail : m_model.table(ptnFBFXLMMDetail).records()) {
            if (!chosen.contains(detail.asInteger(pfnNormItemID)))
                others.add(detail);
        }
        m_model.batchRemoveRecord(others);
        if (const WLXTable measures = m_model.findTable(ptnCSXMLMMDetail))
            measures.clear();
        // Must come before the hooks and the reading of quantities, which are to see the reduced
        // copy.
        update.commit();
    }
    auto& hooks = job.plugin<IKPFOtherFunctionServicePlugin>();
    for (IKPFBeforeBuildPartialSummedPlugin* hook : hooks.hooks<IKPFBeforeBuildPartialSummedPlugin>()) {
        hook->doBeforeBuildPartialSummed(m_model);
        hook->doBeforeBuildPartialSummedModel(m_model);
    }
    for (const WLXRecord& resource : m_model.table(ptnResource).records()) {
        const double quantity = resource.asFloat(pfnQuantity);
        if (quantity == 0)
            continue;
        const double rate = resource.asFloat(pfnMarketRate);
        m_rows.push_back({resource.asString(pfnCode), resource.asString(pfnDescription), resource.asString(pfnSpec),
                          resource.asString(pfnUnit), quantity, rate, fRound(quantity * rate, 2)});
    }
}

double KPFPartialSummary::total() const
{
    double total = 0;
    // Adds the rounded amounts, so the total agrees with the rows as listed: three amounts of
    // 0.333 count as 0.33 each and give 0.99, not 1.00.
    for (const KPFPartialSummaryRow& row : m_rows)
        total += row.amount;
    return fRound(total, 2);
}
