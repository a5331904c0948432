#pragma once

#include "Host/Features/Surcharges/KPFSurcharges.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

#include <QObject>

inline constexpr char ptnCZYSFilterTypeDict[] = "CZYSFilterTypeDict";
inline constexpr char ptnCZYSOption[] = "CZYSOption";
inline constexpr char ptnCZYSStatTypeDict[] = "CZYSStatTypeDict";
inline constexpr char pfnCheckBQCode[] = "CheckBQCode";
inline constexpr char pfnCZYSLocationDictID[] = "CZYSLocationDictID";
inline constexpr char pfnHasVerticalTrans[] = "HasVerticalTrans";

inline constexpr char kCircularReferenceTip[] = "循环引用";

/// Vertical transport (垂直运输) for one user action. Each row of the sub-item works has a statistic type, its height
/// band and means of transport, and a filter type, whether it counts; a row without a value inherits its master's.
/// They are edited in a temporary model whose rows share their ids with the job's, and reach the job only in a run,
/// which makes one transport item for each parent and statistic type.
class KPF_DORVA_EXPORT KPFDorvaVerticalTransController : public QObject
{
    Q_OBJECT
public:
    /// Without a message interface, the host's own boxes are used.
    KPFDorvaVerticalTransController(IKPFJobService* job, IZKRMessageBoxIntf* messages);

    WLXModel getTempModel() const { return m_temp; }

    /// A dictionary key is set and inherited by all rows below. A text in brackets, the way inherited values are shown,
    /// makes the row inherit too. Any other text changes nothing.
    void setStatType(const WLXRecord& row, const QString& value);
    void setFilterType(const WLXRecord& row, const QString& value);
    void batchSetStatType(const WLXRecordList& rows, int value);
    void batchSetFilterType(const WLXRecordList& rows, int value);
    /// Rows that inherit are left alone.
    void applyToAll(const WLXRecord& source, const WLXRecordList& rows);

    static void setXS21CZYSStatTypeDict(const WLXTable& table);
    static void setXS21CZYSOption(const WLXTable& table);

    virtual void saveVerticalTransInfo();
    /// False only when the BQ item that the run needs may not be added.
    bool executeVerticalTrans();
    bool needAddBQ() const;
    static void cancelVerticalTrans(IKPFJobService* job);

private:
    bool isBQPriced() const { return m_job->pricingMode() == PricingMode::BQ; }
    WLXPropTable tempOption() const { return m_temp.findTable(ptnCZYSOption); }
    NormItemLocation location() const { return tempOption().as<NormItemLocation>(pfnNormItemLocation); }
    WLXRecord findStatType(int key) const;
    WLXRecord projectRowOf(const WLXRecord& row) const;

    void copyDictionaries();
    void copyItems();
    void editCell(const WLXRecord& row, const QString& field, const QString& value, bool isKey);
    void batchSet(const WLXRecordList& rows, const QString& field, int value, const WLXFilterRecordEvent& applies);

    void saveStatTypeDict();
    void saveTypes(const WLXTable& table);

    bool canInsertBQ();
    void saveCZYSOptions();
    void doExecuteVerticalTrans();
    void produceOverHighNorms();
    bool isSource(const WLXRecord& normItem) const;
    WLXRecord collectingParent(const WLXRecord& source);
    void builVerticalTransNormItem(const WLXRecord& source, const WLXValue& parentID, const QString& parentField);

    IKPFJobService* const m_job;
    IZKRMessageBoxIntf m_hostMessages;
    IZKRMessageBoxIntf* const m_messages;
    const WLXModel m_project;
    const WLXModel m_temp;
};
