/*
 * Narrows the drop-down list of target mortars to those that suit the row, and spreads a mortar
 * entered by code over the norm item. Both handlers share the list building and differ in
 * targetsFor(), which returns a test made from the dictionary row of the current mortar. An empty
 * test means no narrowing.
 */
#include "Source/Conversion/Mortar/KPFDorvaMortarConvGridEvents.h"

namespace {

constexpr char kCancelEntry[] = "取消换算";

// Flags must agree both ways: a mortar without a flag matches only mortars that lack it too.
bool shareFlags(const WLXRecord& a, const WLXRecord& b, std::initializer_list<const char*> flags)
{
    return std::all_of(flags.begin(), flags.end(),
                       [&](const char* flag) { return hasFlag(a, flag) == hasFlag(b, flag); });
}

} // namespace

void KPFDorva18BaseHSConvGridEventHandler::onGetDropDownList(const WLXGridCell& cell, QStringList& items,
                                                             QStringList& values, bool&)
{
    const IKPFService* job = uiService()->getService();
    if (!hasCaption(cell, "换算砂浆") || !cell.isField(kMortarDictID) || !KPFDorvaUtils::isOnly2018SeriesID(job) ||
        KPFDorvaUtils::isOldNormDBSelect(job->model()))
        return;
    const WLXFilterRecordEvent isTarget = targetsFor(cell.record);
    if (!isTarget)
        return;
    // Both lists start afresh with the entry for id 0. They are read in pairs, so whatever is
    // added to one must be added to the other.
    items = QStringList{kCancelEntry};
    values = QStringList{"0"};
    for (const WLXRecord& mortar : m_dictionary.createRecordList({}, isTarget)) {
        // The dictionary's own row of this name is left out, as the entry already stands first.
        if (!sameText(mortar.asString(pfnDescription), kCancelEntry)) {
            items << mortar.asString(pfnDescription);
            values << mortar.asString(kMortarDictID);
        }
    }
}

/// A mortar entered by its code goes to all rows of the norm item. The drop-down list enters ids, which stay in their
/// row.
void KPFDorva18BaseHSConvGridEventHandler::onQueryEditHide(const WLXGridCell& cell, QVariant& value, bool&, bool&)
{
    const WLXRecord chosen = enteredDictionaryRow(cell, value, pfnCode);
    if (!chosen)
        return;
    for (const WLXRecord& row :
         cell.record.masterRecord(pfnNormItemID).detailRecords(cell.record.table(), pfnNormItemID)) {
        // Rows that already have the mortar are not written again. `value` is read as the id here,
        // not as the code.
        if (row.masterRecord(kMortarDictID) != chosen)
            row.setAsInteger(kMortarDictID, value.toInt());
    }
}

WLXFilterRecordEvent KPFDorva18BaseHSConvGridEventHandler::targetsFor(const WLXRecord& row) const
{
    const WLXRecord source = m_dictionary.locate(pfnCode, rootCodeOf(row));
    if (!source)
        return {};
    // Captures the source by value, because the test is used after this call has returned.
    return [source](const WLXRecord& mortar) {
        return shareFlags(mortar, source, {MortarKind::BuildingTrade, MortarKind::DryMixed, MortarKind::WetMixed});
    };
}

WLXFilterRecordEvent KPFDorva18NewConvGridEventHandler::targetsFor(const WLXRecord& row) const
{
    const int normDBID = row.asInteger(pfnDBID);
    // Looks for code and database together, so a row of another book with the same code is not
    // taken.
    const WLXRecord source = m_dictionary.locate({{pfnCode, rootCodeOf(row)}, {pfnDBID, normDBID}});
    // Without a source there is no kind to compare, and dry-mixed mortar of this repair book may
    // become another kind. Both cases still keep to the row's database.
    const bool isAnyKind = !source || (normDBID == NormDB::RepairBuilding2021 && hasFlag(source, MortarKind::DryMixed));
    return [=](const WLXRecord& mortar) {
        return mortar.asInteger(pfnDBID) == normDBID &&
               (isAnyKind || shareFlags(mortar, source,
                                        {MortarKind::BuildingTrade, MortarKind::DryMixed, MortarKind::WetMixed,
                                         MortarKind::SiteMixed}));
    };
}
