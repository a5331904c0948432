#pragma once

#include "Host/Features/Conversion/KPFNormConvService.h"
#include "Source/Conversion/Common/KPFDorvaConvHistory.h"

class IKPFNormItemService;

/// What converting the mortar and converting the concrete of a norm item have in common: an earlier conversion is
/// undone, then each work row's mix is replaced by its target, and labour and machines follow the norm book's rule.
class KPFDorvaConvHandler
{
public:
    explicit KPFDorvaConvHandler(IKPFJobService& job) : m_job(job), m_conversions(job.service<IKPFNormConvService>()) {}
    virtual ~KPFDorvaConvHandler() = default;
    Q_DISABLE_COPY_MOVE(KPFDorvaConvHandler)

    /// Converts the project's item that the work item was copied from, inside the run's update of the project.
    void executeNormConv(const WLXRecord& workItem);
    /// The same, where the caller has found the project's item already.
    void executeNormConv(const WLXRecord& workItem, const WLXRecord& item);

protected:
    /// An amount to take off the details of one resource, one after the other. A negative amount is an addition.
    struct Deduction
    {
        double amount = 0;
        bool isPending = true;
    };

    virtual void convertItem(WLXRecordList rows) = 0;
    virtual QString convShortRemark(const WLXRecord& destRes) const = 0;
    virtual QString replacementMark() const = 0;
    virtual QString deductionMark() const = 0;
    /// Runs unless the replaced mix was a ready-mixed one already.
    virtual void dealDeductionCLConv(double /*usage*/, const QString& /*destCode*/) {}
    virtual void dealwithOtherConv(const WLXRecord& /*row*/, const QString& /*destCode*/) {}
    /// The database from which a target is brought into the project.
    virtual int getReplaceItemNormDBID() const { return normDBID(); }

    int normDBID() const { return m_item.asInteger(pfnDBID); }
    WLXTable workTable(const char* name) const { return m_workItem.model().findTable(name); }
    KPFDorvaConvHistory history() const { return {m_item, workTable(kConvResDict)}; }
    WLXRecordList details() const { return m_heldDetails ? *m_heldDetails : IKPFNormConvService::liveDetails(m_item); }
    /// A step that adds or deletes a detail while the list is held lets it go first.
    void releaseDetails() const { m_heldDetails.reset(); }
    /// The item's first detail whose resource code begins so.
    WLXRecord findDetail(const QString& codePrefix) const;
    static QString targetCode(const WLXRecord& row);

    void cancelConv(const WLXRecordList& earlier);
    void removeSuffixes(const QStringList& suffixes) const;
    /// Closes the undo, so that the host has dealt with it before the new conversion is written.
    void restartUpdate() const;
    /// The codes that the row's mix has replaced.
    static QStringList sourcesOf(const WLXRecord& row, const KPFDorvaReplacements& origin);
    /// Points the row at the mix that the undo restored; where it restored several, `rows` gains one for each other.
    void dealTempLMMDetailList(const WLXRecord& row, const QStringList& sources, WLXRecordList& rows) const;
    void convertRow(const WLXRecord& row);

    void dealDeductionOneLMM(const WLXRecord& detail, Deduction& deduction);
    void deduct(const WLXRecord& detail, double amount);
    /// Takes the two amounts off the details that pass their tests.
    void deductLaborAndMachine(const WLXFilterRecordEvent& isLabor, Deduction labor,
                               const WLXFilterRecordEvent& isMachine, Deduction machine);
    static WLXFilterRecordEvent uses(const QString& rootCode);
    void addMachine(const QString& code, double usage);
    void setUsage(const WLXRecord& detail, double usage) const;
    double getPrecisionUsage(double usage) const;

    IKPFJobService& m_job;
    IKPFNormConvService& m_conversions;
    WLXRecord m_workItem;
    WLXRecord m_item;

private:
    /// The item's live details when it has looked at them now, for the first time in the item's run.
    std::optional<WLXRecordList> keepManualChanges();
    /// The project's resource that a row's target names, brought in from the database where needed.
    WLXRecord targetResource(const QString& code) const;
    WLXRecordList detailsUsing(const WLXRecord& resource) const;
    void dealDestResRate(const WLXRecord& srcRes, const WLXRecord& destRes) const;
    void dealReplaceResConv(const WLXRecord& srcRes, const WLXRecord& destRes);

    bool m_hasKeptManualChanges = false;
    /// The item's live details, listed once while the steps that run change none of them into another or away.
    mutable std::optional<WLXRecordList> m_heldDetails;
    // Neither the tax method nor the precision of usages changes during a run.
    mutable std::optional<bool> m_isAVTTaxMethod;
    mutable std::optional<int> m_usagePrecision;
    /// By database and code. Items share their targets, and no step of a run changes a resource's code.
    mutable QHash<std::pair<int, QString>, WLXRecord> m_targets;
    // The project's tables and services stay the same during a run; each is asked for once, when first needed.
    std::optional<WLXTable> m_projectDetails;
    mutable IKPFNormItemService* m_normItems = nullptr;
};
