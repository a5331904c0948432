#pragma once

#include "Host/Features/NormLibrary/KPFNormLibrary.h"
#include "Source/Entry/Common/KPFDorvaExport.h"
#include "Source/Import/Composition/KPFDorvaImportOrigin.h"

/// Makes a file's norm items real norms of the library again, so that they can be converted and repriced.
class KPF_DORVA_EXPORT KPFDorvaNormItemImporter
{
public:
    /// Looks all norm items of the source up: in the main database, then in its series, then in the whole region.
    KPFDorvaNormItemImporter(IKPFJobService& job, const WLXModel& source, KPFDorvaImportOrigin origin);

    /// Appends the item under the BQ item, with the library's details. One that no database knows has none.
    WLXRecord importNormItem(const WLXRecord& source, const WLXRecord& bqItem);
    /// The code without the marks that conversions have left on it.
    static QString normalizeNormCode(QString code, bool fromEBidTransfer);

private:
    struct Entry
    {
        const INormDB* normDB = nullptr;
        WLXRecord record;

        bool isNorm() const { return record.isSelfName(ptnNormItem); }
    };

    /// A norm item of the source that no database has given a fitting entry yet, with its code as the databases
    /// know it.
    struct Unresolved
    {
        WLXRecord source;
        QString code;
    };

    void collectNormItems(const INormDB& normDB);
    bool resolve(const WLXRecord& source, const QString& code, const INormDB& normDB);
    void fillPlainNormItem(const WLXRecord& norm, const WLXRecord& source);
    WLXRecord findAdditionalCostRule(const QString& code);
    void loadAdditionalCostTemplates();

    IKPFJobService& m_job;
    KPFNormLibrary& m_library;
    KPFDorvaImportOrigin m_origin;
    /// By the source's norm items. One that is still unresolved may have an entry of its code to fall back on.
    QHash<WLXRecord, Entry> m_entries;
    std::vector<Unresolved> m_unresolved;
    /// The codes of the source's norm items as the databases know them.
    QHash<WLXRecord, QString> m_normalized;
    bool m_templatesLoaded = false;
};
