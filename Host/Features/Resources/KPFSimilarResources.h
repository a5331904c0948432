#pragma once

#include "Host/Project/KPFProject.h"

#include <vector>

/// Resources that are one material to the estimator: the same name, specification, unit and kind under different
/// codes, as when a price file or another project brought a second code for the same cement.
class KPFSimilarResources
{
public:
    /// The groups of two or more such resources that the unit project uses, each in the summary's order. Mixes, whose
    /// price comes from their components, are not merged.
    static std::vector<WLXRecordList> groups(const WLXModel& job);
    /// Points every use of the others at the kept resource and deletes them, in one update: the norm items, mixes and
    /// lists that used them price with the kept one's price from then on.
    static void merge(const WLXModel& job, const WLXRecord& kept, const WLXRecordList& others);
};
