#include "Host/Features/ProjectFile/KPFNormPricedWorks.h"

#include "Host/Base/KPFNumbers.h"
#include "Host/Engine/WLXException.h"
#include "Host/Features/Items/KPFItemTables.h"

#include <QRegularExpression>

namespace {

/// "QDL" as a name of its own in an expression, whatever its case, not a part of a longer name.
const QRegularExpression kBQItemQuantity("(?<![\\w.~])QDL(?!\\w)", QRegularExpression::CaseInsensitiveOption |
                                                                       QRegularExpression::UseUnicodePropertiesOption);

bool atTop(const WLXRecord& title)
{
    return title.isNull(pfnPID) || title.asInteger(pfnPID) == 0;
}

WLXRecordList topsOf(const WLXTable& titles)
{
    WLXRecordList tops;
    for (const WLXRecord& title : titles.records()) {
        if (atTop(title))
            tops.add(title);
    }
    return tops;
}

} // namespace

void KPFNormPricedWorks::settleBQItemQuantities(const WLXModel& source)
{
    for (const WLXRecord& norm : source.table(ptnFBFXNormItem).records()) {
        const QString expression = norm.expression(pfnQuantityExpr);
        if (!expression.contains(kBQItemQuantity))
            continue;
        const WLXRecord item = norm.masterRecord(pfnBQItemID);
        const double quantity = item ? item.asFloat(pfnQuantity) : 0;
        QString settled = expression;
        settled.replace(kBQItemQuantity, floatToStr(quantity));
        norm.setExpression(pfnQuantityExpr, settled);
    }
}

WLXRecordList KPFNormPricedWorks::placeUnderTitles(const WLXModel& source, const WLXModel& target,
                                                   const KPFUnitProjectRows& rows,
                                                   const KPFUnitProjectRows::Inserted& inserted)
{
    const WLXTable theirs = source.findTable(ptnFBFXBQItemTitle);
    const WLXTable own = target.table(ptnFBFXNormItemTitle);
    const WLXRecordList ownTops = topsOf(own);
    const WLXRecord root = ownTops.count() == 1 ? ownTops.first() : WLXRecord();

    // The file's one title for the whole project is the open project's; every other title takes its id first, since
    // a title may stand below one that comes after it.
    QHash<int, int> titleOf;
    QList<QPair<WLXRecord, WLXRecord>> pairs;
    if (theirs) {
        const WLXRecordList theirTops = topsOf(theirs);
        for (const WLXRecord& title : theirs.records()) {
            if (root && theirTops.count() == 1 && title.id() == theirTops.first().id()) {
                titleOf.insert(title.id(), root.id());
                continue;
            }
            const WLXRecord copy = own.newRecord();
            titleOf.insert(title.id(), copy.id());
            pairs << qMakePair(title, copy);
        }
    }
    WLXRecordList added;
    for (const auto& [title, copy] : pairs) {
        const int id = copy.id();
        copy.assign(title);
        copy.setAsInteger(pfnNormItemTitleID, id);
        if (atTop(title))
            copy.setValue(pfnPID, root ? WLXValue(root.id()) : WLXValue());
        else
            copy.setAsInteger(pfnPID, titleOf.value(title.asInteger(pfnPID)));
        own.append(copy);
        added.add(copy);
    }

    // A norm item goes under its BQ item's title; one outside any BQ item, or under an untitled one, below the top.
    const WLXTable copied = target.table(ptnFBFXNormItem);
    for (const WLXRecord& norm : source.table(ptnFBFXNormItem).records()) {
        const WLXRecord copy = copied.findByID(rows.copyOf(ptnFBFXNormItem, norm.id()));
        if (!copy)
            continue;
        const WLXRecord item = norm.masterRecord(pfnBQItemID);
        const int title = item && !item.isNull(pfnBQItemTitleID) ? item.asInteger(pfnBQItemTitleID) : -1;
        if (titleOf.contains(title))
            copy.setAsInteger(pfnNormItemTitleID, titleOf.value(title));
        else
            copy.setValue(pfnNormItemTitleID, root ? WLXValue(root.id()) : WLXValue());
    }
    if (inserted) {
        for (const auto& [title, copy] : pairs)
            inserted(title, copy);
    }
    return added;
}

void KPFNormPricedWorks::settleUnworkableQuantities(const WLXModel& source, const WLXModel& target,
                                                    const QHash<int, int>& copies)
{
    const WLXTable copied = target.table(ptnFBFXNormItem);
    for (const WLXRecord& norm : source.table(ptnFBFXNormItem).records()) {
        const WLXRecord copy = copies.contains(norm.id()) ? copied.findByID(copies.value(norm.id())) : WLXRecord();
        if (!copy)
            continue;
        try {
            copy.asFloat(pfnQuantityExpr);
        } catch (const WLXException&) {
            copy.setExpression(pfnQuantityExpr, floatToStr(norm.asFloat(pfnQuantityExpr)));
        }
    }
}
