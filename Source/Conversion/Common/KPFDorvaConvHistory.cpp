/*
 * Reads a norm item's conversion records and picks the ones that must be undone together. The
 * constructor copies the records and puts children behind their parents, so that a conversion can
 * then be taken as a run of neighbours. One search finds that run by its mark, the other by a test
 * on its first record, and both end in span(), which also adds earlier hand-made copies of a mix.
 * Only the copied list is reordered, and an empty result means that there is nothing to undo.
 */
#include "Source/Conversion/Common/KPFDorvaConvHistory.h"

#include "Host/Features/Conversion/KPFNormConvService.h"

namespace {

std::optional<KPFDorvaReplacement> replacementOf(const WLXRecord& record)
{
    return KPFDorvaReplacement::parse(record.asString(pfnConvString));
}

bool isManual(const WLXRecord& record)
{
    return record.as<KPFConvReason>(pfnSource) == KPFConvReason::Manual;
}

bool hasMark(const WLXRecord& record, const QString& mark)
{
    // A plain substring search is enough because none of the three marks in ConvMark contains
    // another: 18NewConcreteConv does not hold 18ConcreteConv.
    return record.asString(pfnExtData).contains(mark);
}

} // namespace

std::optional<KPFDorvaReplacement> KPFDorvaReplacement::parse(const QString& convString)
{
    // "H001 002" gives the old code 001 and the new code 002. With no space, or with a second one,
    // the count is not 2 and the string is no replacement.
    const QStringList codes = convString.mid(1).split(' ');
    if (!convString.startsWith('H') || codes.size() != 2)
        return std::nullopt;
    return KPFDorvaReplacement{codes[0], codes[1]};
}

KPFDorvaConvHistory::KPFDorvaConvHistory(const WLXRecord& normItem, WLXTable convResDict)
    : m_convResDict(std::move(convResDict))
{
    for (const WLXRecord& record : IKPFNormConvService::records(normItem))
        m_records << record;
    setCorrectNumber();
}

WLXRecordList KPFDorvaConvHistory::marked(const QString& mark, const CodeTest& isDictionaryMix) const
{
    int first = -1;
    int last = -1;
    for (int i = 0; i < m_records.size(); ++i) {
        if (hasMark(m_records[i], mark)) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first < 0)
        return {};

    // Records between the first and the last mark belong to the run even if they carry no mark
    // themselves.
    WLXRecordList records = span(first, last);
    const QStringList materials = getExecutedMortarConvMaterials(mark, isDictionaryMix);
    // A later replacement by hand may have started from a mix that this conversion put in. Undoing
    // the conversion takes that mix away, so the replacement has to go with it.
    for (const WLXRecord& later : m_records.mid(last + 1)) {
        const auto replacement = replacementOf(later);
        const auto isReplaced = [&](const QString& material) {
            return KPFResourceUtils::getRootCode(replacement->oldCode).contains(material);
        };
        // The check of the optional must stay in front, since isReplaced dereferences it.
        if (replacement && isManual(later) && std::any_of(materials.begin(), materials.end(), isReplaced))
            records.add(later);
    }
    return records;
}

WLXRecordList KPFDorvaConvHistory::from(const WLXFilterRecordEvent& isFirst) const
{
    const auto first = std::find_if(m_records.begin(), m_records.end(), isFirst);
    return first == m_records.end() ? WLXRecordList() : span(int(first - m_records.begin()), m_records.size() - 1);
}

KPFDorvaReplacements KPFDorvaConvHistory::getOriginMortarCode(const WLXRecord& normItem,
                                                              const WLXFilterRecordEvent& isOurs)
{
    KPFDorvaReplacements replacements;
    for (const WLXRecord& record : IKPFNormConvService::records(normItem)) {
        const auto replacement = replacementOf(record);
        if (replacement && (!record.asString(pfnConvString).contains('@') || isOurs(record)))
            replacements.push_back({KPFResourceUtils::getRootCode(replacement->oldCode),
                                    KPFResourceUtils::getRootCode(replacement->newCode)});
    }
    return replacements;
}

/// A conversion is undone as a run of neighbouring records, so each record that has a parent is put behind it.
void KPFDorvaConvHistory::setCorrectNumber()
{
    for (int i = 0; i < m_records.size(); ++i) {
        const WLXValue parentID = m_records[i].value(pfnPID);
        if (parentID.isNull())
            continue;
        for (int parent = std::max(i - 2, 0); parent < m_records.size(); ++parent) {
            if (m_records[parent].id() != parentID.asInteger() || parent + 1 == i)
                continue;
            // A parent that stands further down slides up one place when its child is taken out.
            // With the child at 0, another record at 1 and the parent at 2, the search starts at
            // min(3, 2) = 2 and the list becomes other, parent, child.
            for (int to = std::min(parent + 1, m_records.size() - 1); to >= std::max(i - 1, 0); --to) {
                if (m_records[to].isNull(pfnPID) || m_records[to].value(pfnPID) == parentID) {
                    m_records.move(i, to);
                    break;
                }
            }
        }
    }
}

WLXRecordList KPFDorvaConvHistory::span(int first, int last) const
{
    WLXRecordList records;
    for (int i = first; i <= last; ++i)
        records.add(m_records[i]);
    addReplicateMortar(first, records);
    return records;
}

/// Editing a mix makes a copy of it. That replacement, made before the conversion, is undone with it.
void KPFDorvaConvHistory::addReplicateMortar(int last, WLXRecordList& records) const
{
    // The record at `last` starts the run and is in the list already, so contains() keeps it from
    // being added twice.
    for (const WLXRecord& record : m_records.mid(0, last + 1)) {
        const auto replacement = replacementOf(record);
        if (replacement && isManual(record) && record.asString(pfnConvString).contains('@') &&
            !records.contains(record) &&
            m_convResDict.locate(pfnCode, KPFResourceUtils::getRootCode(replacement->newCode)))
            records.add(record);
    }
}

QStringList KPFDorvaConvHistory::getExecutedMortarConvMaterials(const QString& mark,
                                                                const CodeTest& isDictionaryMix) const
{
    QStringList materials;
    for (const WLXRecord& record : m_records) {
        if (const auto replacement = replacementOf(record);
            replacement && hasMark(record, mark) && isDictionaryMix(replacement->newCode))
            materials << replacement->newCode;
    }
    return materials;
}
