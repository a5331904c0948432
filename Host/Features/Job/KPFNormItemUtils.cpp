/*
 * Stamps norm items that have no hash yet with a hexadecimal hash of their code and their norm
 * database's token. The table overload passes its records to the list overload, which does the
 * work.
 */
#include "Host/Features/Job/KPFNormItemUtils.h"

#include "Host/Features/Job/KPFJobProjectService.h"

void KPFNormItemUtils::fillNormItemHashCode(const WLXTable& normItems, KPFNormDBList& normDBs,
                                            IKPFQueryDefTokenPlugin* tokens)
{
    fillNormItemHashCode(normItems.records(), normDBs, tokens);
}

void KPFNormItemUtils::fillNormItemHashCode(const WLXRecordList& normItems, KPFNormDBList& normDBs,
                                            IKPFQueryDefTokenPlugin* tokens)
{
    // The first record answers for the whole list, so the records should come from tables alike in
    // this field.
    if (normItems.isEmpty() || !normItems.first().hasField(pfnHashCodeInNormDB))
        return;
    QHash<int, QString> tokenOf;
    for (const WLXRecord& item : normItems) {
        const WLXValue dbID = item.hasField(pfnDBID) ? item.value(pfnDBID) : WLXValue();
        // An item that already has a hash keeps it.
        if (dbID.isNull() || !item.isNull(pfnHashCodeInNormDB) || !normDBs.findNormDB(dbID.asInteger()))
            continue;
        if (!tokenOf.contains(dbID.asInteger())) {
            QString token;
            if (tokens)
                tokens->doQueryDefToken(intToStr(dbID.asInteger()), token);
            // An empty token is stored too, so each database is asked for at most once per call.
            tokenOf.insert(dbID.asInteger(), token);
        }
        // Code "A-1" with token "T7" is hashed as "A-1|T7".
        const QByteArray key = (item.asString(pfnCode) + '|' + tokenOf.value(dbID.asInteger())).toUtf8();
        item.setAsString(pfnHashCodeInNormDB, QString::number(qHash(key), 16));
    }
}
