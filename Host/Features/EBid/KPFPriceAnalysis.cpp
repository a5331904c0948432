/*
 * Walks the norm items of the interface unit, finds for each the project record of the same id,
 * and fills an empty rate from that record and an empty ratio from the fee template the record
 * names. dealPriceAnalysis() picks the tables and analyse() completes one of them, with
 * kAnalysedKinds telling which two fields belong to a kind of fee. Without kinds, or with either
 * model null, nothing is written.
 */
#include "Host/Features/EBid/KPFPriceAnalysis.h"

namespace {

struct KPFAnalysedKind
{
    int kind;
    const char* rateField;
    const char* ratioField;
};

constexpr KPFAnalysedKind kAnalysedKinds[] = {
    {GrossRateType::Overhead, pfnOverheadRate, pfnOverheadRatio},
    {GrossRateType::Profit, pfnProfitRate, pfnProfitRatio},
};

// A field that the table does not have is not lacking, so nothing is written to it; a stated 0 is
// not null and is kept.
bool lacks(const WLXRecord& row, const char* field)
{
    return row.hasField(field) && row.isNull(field);
}

} // namespace

KPFPriceAnalysis::KPFPriceAnalysis(WLXModel project, WLXModel unit, QList<int> kinds)
    : m_project(std::move(project)), m_unit(std::move(unit)), m_kinds(std::move(kinds))
{
}

void KPFPriceAnalysis::dealPriceAnalysis(bool subItemWorks, bool measures)
{
    if (m_kinds.isEmpty() || !m_project || !m_unit)
        return;
    if (subItemWorks)
        analyse(ptnFBFXNormItem);
    if (measures)
        analyse(ptnCSXMNormItem);
}

void KPFPriceAnalysis::analyse(const char* normItems)
{
    const WLXTable rows = m_unit.findTable(normItems);
    const WLXTable sources = m_project.findTable(normItems);
    const WLXTable templates = m_project.findTable(ptnGrossRateTempletDict);
    if (!rows || !sources)
        return;
    for (const WLXRecord& row : rows.records()) {
        const WLXRecord source = sources.findByID(row.id());
        if (!source)
            continue;
        // Without a template only the ratio stays empty; the rate comes from the source record and
        // is filled all the same.
        const WLXRecord feeTemplate =
            templates && source.hasField(pfnGrossRateTempletID) && !source.isNull(pfnGrossRateTempletID)
                ? templates.findByID(source.asInteger(pfnGrossRateTempletID))
                : WLXRecord();
        for (const KPFAnalysedKind& analysed : kAnalysedKinds) {
            if (!m_kinds.contains(analysed.kind))
                continue;
            if (lacks(row, analysed.rateField) && source.hasField(analysed.rateField))
                row.setAsFloat(analysed.rateField, source.asFloat(analysed.rateField));
            if (!lacks(row, analysed.ratioField) || !feeTemplate)
                continue;
            // A template without a line for this kind leaves the ratio null.
            if (const WLXRecord line = feeTemplate.asTable(pfnTempletDetail).locate(pfnGrossRateTypeID, analysed.kind))
                row.setAsFloat(analysed.ratioField, line.asFloat(pfnCostRatio));
        }
    }
}
