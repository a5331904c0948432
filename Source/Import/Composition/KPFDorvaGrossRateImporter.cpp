/*
 * Gives each imported norm item a template that has its overhead and profit, reusing one where the
 * name stem and both ratios agree. The existing unprotected templates are collected first, then
 * each norm item is assigned, and finally the trades receive the resulting ratios. The steps share
 * the key table and the set of claimed templates; without the first step an existing template
 * would look free, and its ratios would be overwritten.
 */
#include "Source/Import/Composition/KPFDorvaGrossRateImporter.h"

#include "Host/Features/Fees/KPFRatioFilesService.h"

#include <QScopeGuard>

namespace {

WLXRecord lineOf(const WLXRecord& grossRate, int type)
{
    return grossRate.asTable(pfnTempletDetail).locate(pfnGrossRateTypeID, type);
}

// "A_3" gives "A"; a name without an underscore is its own stem.
QString stemOf(const WLXRecord& grossRate)
{
    return grossRate.asString(pfnDescription).section('_', 0, 0);
}

// With "A_2" and "A_5" in the table the next number is 6; with no numbered name it is 1. Names
// with more than one underscore are not counted.
int nextTemplateNumber(const WLXRecord& grossRate)
{
    int highest = 0;
    for (const WLXRecord& other : grossRate.table().records()) {
        const QStringList parts = other.asString(pfnDescription).split('_');
        if (parts.size() == 2 && parts[0].startsWith(stemOf(grossRate)))
            highest = std::max(highest, strToInt(parts[1]));
    }
    return highest + 1;
}

WLXRecord numberedCopy(const WLXRecord& grossRate)
{
    const WLXRecord copy = grossRate.table().newRecord();
    copy.assign(grossRate);
    copy.setAsString(pfnDescription,
                     grossRate.asString(pfnDescription) + '_' + intToStr(nextTemplateNumber(grossRate)));
    copy.setIsNull(pfnTplFileName);
    // A copy left protected would be passed over by collectUnprotectedTemplates in a later import.
    copy.setAsBoolean(pfnIsProtected, false);
    grossRate.table().append(copy);
    return copy;
}

} // namespace

void KPFDorvaGrossRateImporter::prepareGrossRateTemplates(const WLXModel& source, const QHash<int, WLXRecord>& imported)
{
    collectUnprotectedTemplates();
    {
        // What was done before a failure stays.
        m_project.beginUpdate();
        // Closes the update on an exception too. The trades are then not synchronised, because the
        // exception leaves the method.
        const auto end = qScopeGuard([&] { m_project.endUpdate(); });
        for (const WLXRecord& norm : source.findTable(ptnFBFXNormItem).records())
            importGrossRateTemplate(norm, imported.value(norm.id()));
    }
    // Must follow the loop, which may still write the ratios that are copied to the trades here.
    syncTradeCostRatios();
}

void KPFDorvaGrossRateImporter::collectUnprotectedTemplates()
{
    for (const WLXRecord& grossRate :
         m_project.findTable(ptnGrossRateTempletDict).createRecordList("IsProtected=false")) {
        const WLXRecord overhead = lineOf(grossRate, GrossRateType::Overhead);
        const WLXRecord profit = lineOf(grossRate, GrossRateType::Profit);
        // A template lacking either line has no pair of ratios to be found by.
        if (!overhead || !profit)
            continue;
        // The first template with a given key wins. A later one with the same key is not claimed,
        // so it remains free to take another pair.
        if (WLXRecord& first =
                m_templateByKey[templateKey(grossRate, overhead.asFloat(pfnCostRatio), profit.asFloat(pfnCostRatio))];
            !first)
            m_claimed.insert(first = grossRate);
    }
}

void KPFDorvaGrossRateImporter::importGrossRateTemplate(const WLXRecord& source, const WLXRecord& norm)
{
    const WLXRecord current = norm.masterRecord(pfnGrossRateTempletID);
    if (!current)
        return;
    // The source holds fractions and the templates percentages: 0.05 becomes 5 before the two are
    // compared.
    const double overhead = source.asFloat(pfnOverheadRatio) * 100;
    const double profit = source.asFloat(pfnProfitRatio) * 100;
    const QString key = templateKey(current, overhead, profit);

    // A reference into the hash, through which the new template is stored. Nothing may be inserted
    // into m_templateByKey while it is in use, as that could move the entry.
    WLXRecord& grossRate = m_templateByKey[key];
    if (!grossRate) {
        // The first pair to reach an unclaimed template takes it over, and later pairs get copies.
        // If "A" is claimed with 5 and 3, a norm item with 6 and 3 gets a new "A_1". Protected
        // templates are not collected at the start, so they begin unclaimed.
        grossRate = m_claimed.contains(current) ? numberedCopy(current) : current;
        m_claimed.insert(grossRate);
        m_unwritten.insert(key);
    }
    // A filing file derives the ratios from the fees, so they say nothing where their base is 0.
    const bool areRatiosKnown =
        m_origin.fromEBidTransfer || !sameValue(source.asFloat(pfnMachineRate) + source.asFloat(pfnLaborRate), 0, 1e-6);
    // The order matters: while the ratios are unknown the key stays in m_unwritten, so a later
    // norm item with the same key and a base can still write them. Once removed, the key is not
    // written again.
    if (areRatiosKnown && m_unwritten.remove(key)) {
        for (const auto& [type, ratio] :
             {std::pair{GrossRateType::Overhead, overhead}, {GrossRateType::Profit, profit}}) {
            if (const WLXRecord line = lineOf(grossRate, type))
                line.setAsFloat(pfnCostRatio, strToFloat(floatToStr(ratio)));
        }
    }
    // The norm item gets its template even when the ratios could not be written.
    norm.setAsInteger(pfn_GrossRateTempletID, grossRate.id());
}

QString KPFDorvaGrossRateImporter::templateKey(const WLXRecord& grossRate, double overhead, double profit)
{
    auto stem = m_stems.constFind(grossRate);
    if (stem == m_stems.cend())
        stem = m_stems.insert(grossRate, stemOf(grossRate));
    // For the stem "A", 0.07 and 0.03 give "A;7;3", although 0.07 times 100 is slightly more than
    // 7 in floating point.
    return QString("%1;%2;%3").arg(*stem, QString::number(overhead), QString::number(profit));
}

void KPFDorvaGrossRateImporter::syncTradeCostRatios()
{
    for (const WLXRecord& trade : m_project.findTable(ptnTradeSummary).records()) {
        const WLXRecord grossRate = trade.masterRecord(pfnGrossRateTempletID);
        // Only trades with a protected template are refreshed; those without a template or with an
        // unprotected one keep their ratios.
        if (!grossRate || !grossRate.asBoolean(pfnIsProtected))
            continue;
        for (int type : {GrossRateType::Overhead, GrossRateType::Profit}) {
            if (const WLXRecord line = lineOf(grossRate, type))
                KPFCostRatiosSettingUtils::doRefreshJobTradeRatios(m_project.findTable(ptnTradeCostRatios), trade.id(),
                                                                   KPFCostRatiosSettingUtils::ratioEntry(line));
        }
    }
}
