#pragma once

#include "Host/Features/ProjectFile/KPFUnitProjectRows.h"

/// The sub-item works of a BQ-priced unit project, brought into the way a norm-priced one holds them: there the norm
/// items stand directly under titles, and no BQ item is left whose quantity ("QDL") a norm item could refer to.
namespace KPFNormPricedWorks {

/// Writes every reference of a sub-item norm item's quantity to its BQ item's quantity as that figure, in the file's
/// own copy, so that the quantity arrives as it was priced.
void settleBQItemQuantities(const WLXModel& source);

/// Copies the file's BQ titles into the open project's titles (below its one title for the whole project, where both
/// have one) and puts each norm item that came in under the title of its BQ item. Tells of each title that came in,
/// and answers them.
WLXRecordList placeUnderTitles(const WLXModel& source, const WLXModel& target, const KPFUnitProjectRows& rows,
                               const KPFUnitProjectRows::Inserted& inserted);

/// Writes as the figure it was priced at every quantity of a sub-item norm item that came in (by its id in the file,
/// `copies`) and that the open project cannot work out, such as one reckoned from what was extracted into the file's
/// BQ items: a quantity that cannot be read would leave the whole project without a price.
void settleUnworkableQuantities(const WLXModel& source, const WLXModel& target, const QHash<int, int>& copies);

} // namespace KPFNormPricedWorks
