#pragma once

#include "Host/Project/KPFProject.h"

#include <deque>

class WLXGridSetting;

// The norm feature: what the host does to one norm item, and tells the region afterwards.

KPF_HOOK(IKPFAfterImportSingleNormItemPlugin, doAfterImportSingleNormItem(const WLXRecord& normItem));
/// After a standard conversion, given by its text, was applied to the norm item.
KPF_HOOK(IKPFCustomNormStandardDepthConvPlugin,
         doCustomNormStandardDepthConv(const WLXRecord& condition, const QString& convString, const WLXRecord& normItem,
                                       bool undo));
KPF_HOOK(IKPFQueryTransKPFToHJXQuantityExprPlugin,
         doQueryTransKPFToHJXQuantityExpr(const WLXRecord& source, const WLXRecord& target, bool& handled));
/// The details before and after one of them took another resource.
KPF_HOOK(IKPFAfterReplaceLMMPlugin,
         doAfterReplaceLMM(const WLXRecord& oldDetail, const WLXRecord& newDetail, const WLXRecord& normItem,
                           const WLXRecord& oldResource, const WLXRecord& newResource));
KPF_HOOK(IKPFDealDefVATResFactorPlugin, doDealDefVATResFactor(WLXRecord& resource));
/// Kind 0 is a BQ item as the new parent, 1 a measure item.
KPF_HOOK(IKPFAfterMoveNormPlugin, doAfterMoveNorm(int parentKind, const WLXRecord& moved, const WLXRecord& rewritten,
                                                  const WLXRecord& oldParent));
KPF_HOOK(IKPFAfterModifyLMMResInfoPlugin,
         doAfterModifyLMMResInfo(const WLXRecord& detail, const QString& fieldName, const WLXRecord& normItem));

class IKPFNormServicePlugin
    : public KPFHookLists<IKPFAfterImportSingleNormItemPlugin, IKPFCustomNormStandardDepthConvPlugin,
                          IKPFQueryTransKPFToHJXQuantityExprPlugin, IKPFAfterReplaceLMMPlugin,
                          IKPFDealDefVATResFactorPlugin, IKPFAfterMoveNormPlugin, IKPFAfterModifyLMMResInfoPlugin>
{};

/// The prefix names the namespace of the items, such as "FBFX:".
KPF_HOOK(IKPFAfterFillNormItemsPlugin,
         doAfterFillNormItems(const WLXRecordList& normItems, const QString& prefix, bool fromIndex));

class IKPFItemsFillerServicePlugin : public KPFHookLists<IKPFAfterFillNormItemsPlugin>
{};

KPF_HOOK(IKPFAfterBatchReplaceNormItemsPlugin, doAfterBatchReplaceNormItems(const WLXRecordList& replaced));

/// Before one norm or resource takes another's place across a range of the project.
class IKPFBeforeBatchReplaceNormItemPlugin
{
public:
    virtual ~IKPFBeforeBatchReplaceNormItemPlugin() = default;
    /// The model holds the incoming resources; the record is the project's row that is replaced.
    virtual void doBeforeBatchReplaceNormItem(const WLXModel& incoming, int kind, const WLXRecord& replaced) = 0;
    virtual void doBeforeBatchReplaceNormItems(const WLXRecordList& replaced) = 0;
};

class IKPFBatchReplaceServicePlugin
    : public KPFHookLists<IKPFAfterBatchReplaceNormItemsPlugin, IKPFBeforeBatchReplaceNormItemPlugin>
{};

// The query forms, in which the user looks up norms and resources and picks them into the project.

/// A BQ index database as the index combo box offers it.
struct KPFIndexDBEntry
{
    int id = 0;
    QString name;
    /// The norm series whose projects it serves.
    QString series;
};

/// The index databases that the combo box offers, and the one chosen.
struct KPFIndexDBSelection
{
    int selectedID = 0;
    QList<KPFIndexDBEntry*> offered;
};

/// The host locates the section itself first; -1 where it found nothing.
KPF_HOOK(IKPFLocateNormSectionForBQPlugin,
         doLocateNormSectionForBQ(const WLXRecord& bqItem, const QString& code, int& section, int locatedChapter,
                                  int locatedSection));
KPF_HOOK(IKPFChangeResourceQueryFrameWLFPlugin, doChangeResourceQueryFrameWLF(WLXGridSetting* setting));
KPF_HOOK(IKPFBQIndexDBComboBoxPlugin, doBQIndexDBComboBox(const QString& name, bool& offered));
KPF_HOOK(IKPFResourceQueryFrameRegionWLFFilePathPlugin, doResourceQueryFrameRegionWLFFilePath(QString& path));
KPF_HOOK(IKPFNormDBQueryFrameRegionWLFFilePathPlugin, doNormDBQueryFrameRegionWLFFilePath(QString& path));
KPF_HOOK(IKPFBQIndexDBComboBoxGetIndexDBsPlugin,
         doGetIndexDBs(KPFIndexDBSelection& selection, QList<KPFIndexDBEntry*>*& offered));

class IKPFQueryFormServicePlugin
    : public KPFHookLists<IKPFLocateNormSectionForBQPlugin, IKPFChangeResourceQueryFrameWLFPlugin,
                          IKPFBQIndexDBComboBoxPlugin, IKPFResourceQueryFrameRegionWLFFilePathPlugin,
                          IKPFNormDBQueryFrameRegionWLFFilePathPlugin, IKPFBQIndexDBComboBoxGetIndexDBsPlugin>
{};

/// The BQ index databases that the installation knows, by id; each offers its combo-box entry. A job's instance is
/// `job.service<KPFIndexDBDirectory>()`.
class KPFIndexDBDirectory
{
public:
    explicit KPFIndexDBDirectory(IKPFJobService& job);

    /// Null when unknown.
    KPFIndexDBEntry* find(int id);
    /// The index databases of a norm series, in the installation's order.
    QList<KPFIndexDBEntry*> ofSeries(const QString& series);

private:
    std::deque<KPFIndexDBEntry> m_entries;
};

/// Parts of a norm database copied into a model of their own, to be read like a project's tables: a Resource table
/// (ResID, Code, TaxRatio) and an LMMDetail table (NormItemID, ResID, Usage).
class KPFNormDBExtracts
{
public:
    /// The norm's resources and details; empty when the database has no such norm.
    static WLXModel composition(const INormDBInfo& normDB, int normID);
    /// The resources of these ids; empty when none is found.
    static WLXModel resources(const INormDBInfo& normDB, const QList<int>& ids);
};
