#pragma once

#include "Host/Project/KPFProject.h"

class IKPFQueryDefTokenPlugin;

class KPFNormItemUtils
{
public:
    /// A norm item of a database other than the project's main one.
    static bool isBorrowNormItem(const WLXRecord& normItem, int mainNormDBID)
    {
        return !normItem.isNull(pfnDBID) && normItem.asInteger(pfnDBID) != mainNormDBID;
    }
    /// Norm items remember which version of their norm database priced them, as a hash of their code and the
    /// database's token. Fills the unset hashes where the table has the field; the token source is asked for each
    /// norm database by its id.
    static void fillNormItemHashCode(const WLXTable& normItems, KPFNormDBList& normDBs,
                                     IKPFQueryDefTokenPlugin* tokens);
    static void fillNormItemHashCode(const WLXRecordList& normItems, KPFNormDBList& normDBs,
                                     IKPFQueryDefTokenPlugin* tokens);
};
