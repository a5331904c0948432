#include "Host/Features/ProjectFile/KPFUnitProjectRows.h"

#include "Host/Base/KPFNumbers.h"
#include "Host/Base/KPFText.h"
#include "Host/Features/Fees/KPFFeeNames.h"
#include "Host/Features/Fees/KPFTemplateService.h"
#include "Host/Features/Items/KPFItemTables.h"

#include <QSet>

namespace {

/// The namespaces of the sub-item works and the measures, whose tables travel whole.
const QStringList kItemNameSpaces{"FBFX", "CSXM"};
/// The fees that the unit project prices for itself, beside its items.
const QStringList kPlainTables{ptnOtherItem, ptnDayWork, ptnDustControl};

QString keyOf(const WLXTable& table)
{
    return table.fullName().toLower();
}

/// A parent link of 0 marks a row at the top of its tree.
bool pointsNowhere(const WLXField& link)
{
    return link.dataIsNull() || (link.isSelfName(pfnPID) && link.asInteger() == 0);
}

/// The rows of a title tree that stand at its top.
WLXRecordList topsOf(const WLXTable& titles)
{
    WLXRecordList tops;
    for (const WLXRecord& title : titles.records()) {
        if (pointsNowhere(title.field(pfnPID)))
            tops.add(title);
    }
    return tops;
}

/// How a dust-control line is worked out: a ratio of a base, or a count at a price.
constexpr char kCalculationType[] = "CalculationType";
constexpr int kByRatioOfBase = 1;

/// A base written as a plain figure is a sum of its own, not the unit project's works.
bool onFixedBase(const WLXRecord& row)
{
    return isNumeric(row.expression(row.hasField(pfnBaseAmount) ? pfnBaseAmount : pfnBaseQuantity).trimmed());
}

bool sameMeasure(const WLXRecord& theirs, const WLXRecord& own)
{
    if (KPFMeasureItemUtils::isQuantifiableBill(own))
        return false;
    if (!theirs.isNull(pfnMeasureItemTypeID))
        return !own.isNull(pfnMeasureItemTypeID) &&
               own.asInteger(pfnMeasureItemTypeID) == theirs.asInteger(pfnMeasureItemTypeID);
    return sameText(own.asString(pfnCode), theirs.asString(pfnCode)) &&
           sameText(own.asString(pfnDescription), theirs.asString(pfnDescription));
}

/// A general measure or a dust-control line by ratio is charged once on the whole unit project's works. Where the
/// open unit project charges it already, its own line now prices the works that come in as well, and the file's
/// would charge the same base a second time.
bool chargedThereAlready(const WLXRecord& row, const WLXModel& target)
{
    const WLXTable own = target.table(row.table().fullName());
    if (row.table().isSelfName(ptnCSXMMeasureItem)) {
        const WLXTable formulas = row.model().findTable(ptnCSXMFormulaEstiItem);
        const WLXRecordList rated = formulas ? row.detailRecords(formulas, pfnMeasureItemID) : WLXRecordList();
        if (KPFMeasureItemUtils::isQuantifiableBill(row) || !row.detailRecords(row.table(), pfnPID).isEmpty() ||
            std::all_of(rated.begin(), rated.end(), onFixedBase))
            return false;
        const WLXRecordList owns = own.records();
        return std::any_of(owns.begin(), owns.end(), [&](const WLXRecord& mine) { return sameMeasure(row, mine); });
    }
    if (row.table().isSelfName(ptnDustControl)) {
        if (!row.hasField(kCalculationType) || row.asInteger(kCalculationType) != kByRatioOfBase || onFixedBase(row))
            return false;
        const WLXRecordList owns = own.records();
        return std::any_of(owns.begin(), owns.end(), [&](const WLXRecord& mine) {
            return mine.asInteger(kCalculationType) == kByRatioOfBase &&
                   sameText(mine.asString(pfnDescription), row.asString(pfnDescription));
        });
    }
    return false;
}

} // namespace

QList<WLXTable> KPFUnitProjectRows::tablesOf(const WLXModel& source, const WLXModel& target)
{
    QList<WLXTable> tables;
    for (const WLXTable& table : source.tables()) {
        const bool travels = kItemNameSpaces.contains(table.nameSpace(), Qt::CaseInsensitive) ||
                             std::any_of(kPlainTables.begin(), kPlainTables.end(),
                                         [&](const QString& name) { return table.isSelfName(name); });
        if (travels && target.findTable(table.fullName()))
            tables << table;
    }
    return tables;
}

void KPFUnitProjectRows::copy(const WLXModel& source, const WLXModel& target, const QHash<int, int>& resourceOf,
                              const QHash<int, QVariant>& templateOf, const Inserted& inserted)
{
    const QList<WLXTable> tables = tablesOf(source, target);
    QSet<QString> travelling;
    for (const WLXTable& table : tables)
        travelling << keyOf(table);

    // Vertical transport is worked out anew where it lands, so those norm items stay behind, and so does whatever
    // hangs below them; likewise a fee on the whole works that the target charges already.
    QHash<QString, QSet<int>> kept;
    for (const WLXTable& table : tables) {
        for (const WLXRecord& row : table.records()) {
            if ((!row.hasField(pfnNormItemType) || !isVerticalTransItem(row)) && !chargedThereAlready(row, target))
                kept[keyOf(table)].insert(row.id());
        }
    }
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (const WLXTable& table : tables) {
            QSet<int>& rows = kept[keyOf(table)];
            for (const WLXRecord& row : table.records()) {
                if (!rows.contains(row.id()))
                    continue;
                for (int i = 0; i < row.fieldCount(); ++i) {
                    const WLXField link = row.field(i);
                    const WLXTable masters = link.masterTable();
                    if (!masters || link.fieldKind() == WLXFieldKind::Calculated || pointsNowhere(link) ||
                        !travelling.contains(keyOf(masters)) || kept[keyOf(masters)].contains(link.asInteger()))
                        continue;
                    rows.remove(row.id());
                    dropped = true;
                    break;
                }
            }
        }
    }

    // Where both hold their works below one title for the whole project, the file's works come below the open
    // project's, which stays the one title at the top.
    for (const WLXTable& table : tables) {
        if (!(table.isSelfName(ptnFBFXBQItemTitle) || table.isSelfName(ptnCSXMMeasureItemTitle)) ||
            !table.hasField(pfnPID))
            continue;
        const WLXRecordList theirs = topsOf(table), own = topsOf(target.table(table.fullName()));
        if (theirs.count() == 1 && own.count() == 1)
            m_ids[keyOf(table)].insert(theirs.first().id(), own.first().id());
    }

    // Every copy takes its id first, since a row may point at one that comes after it.
    QList<QPair<WLXRecord, WLXRecord>> pairs;
    for (const WLXTable& table : tables) {
        const WLXTable to = target.table(table.fullName());
        for (const WLXRecord& row : table.records()) {
            if (!kept[keyOf(table)].contains(row.id()) || m_ids.value(keyOf(table)).contains(row.id()))
                continue;
            const WLXRecord copy = to.newRecord();
            m_ids[keyOf(table)].insert(row.id(), copy.id());
            pairs << qMakePair(row, copy);
        }
    }
    for (const auto& [row, copy] : pairs) {
        const int id = copy.id();
        copy.assign(row);
        copy.setAsInteger(primaryKeyName(copy.table()), id);
        for (int i = 0; i < copy.fieldCount(); ++i) {
            const WLXField link = copy.field(i);
            const WLXTable masters = link.masterTable();
            if (!masters || link.fieldKind() == WLXFieldKind::Calculated || pointsNowhere(link))
                continue;
            const int was = link.asInteger();
            if (travelling.contains(keyOf(masters)))
                link.setAsInteger(m_ids.value(keyOf(masters)).value(was));
            else if (masters.isSelfName(ptnResource))
                link.setValue(resourceOf.contains(was) ? WLXValue(resourceOf.value(was)) : WLXValue());
        }
        if (copy.hasField(pfn_GrossRateTempletID) && !copy.isNull(pfn_GrossRateTempletID))
            copy.setValue(pfn_GrossRateTempletID,
                          WLXValue::fromVariant(templateOf.value(row.asInteger(pfn_GrossRateTempletID))));
        copy.table().append(copy);
        m_copies[keyOf(row.table())].add(copy);
    }
    if (inserted) {
        for (const auto& [row, copy] : pairs)
            inserted(row, copy);
    }
}
