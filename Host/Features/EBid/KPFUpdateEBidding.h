// The update of a bid from a changed tender file: the owner issues a new tender, and the bidder's bid takes it in.
//
// The tender file is read as interface data. For the bid and for each of its unit projects a match-result model is
// made: one table for each table that is matched, whose rows pair a record of the bid with a row of the tender. A
// row holds the bid's values in the fields of their own names and the tender's in the same names behind
// pfnTenderFieldPrefix, so that a grid can show both side by side. The user sees the pairs, chooses the changes, and
// the update writes them into the bid as one step of undo.
#pragma once

#include "Host/Features/EBid/KPFBDSData.h"
#include "Host/Plugin/KPFHooks.h"

#include <QHash>

#include <memory>
#include <set>
#include <vector>

template<class T>
using ZKRVector = std::vector<T>;

class IZKRUIService;
class KPFEBiddingService;
class KPFUpdateOwnerEBiddingFileService;

inline constexpr char sUpdateBidMatchID[] = "UpdateBidMatch";
inline constexpr char sUpdateJobMatchID[] = "UpdateJobMatch";

// The ids of the host's match handlers, under which an edition may take them out of the list.
inline constexpr char sBQMatchHandlerID[] = "BQMatchHandler";
inline constexpr char sDayWorkMatchHandler[] = "DayWorkMatchHandler";
inline constexpr char sProvisionalResourceMatchHandler[] = "ProvisionalResourceMatchHandler";
inline constexpr char sOverallServiceCostMatchHandler[] = "OverallServiceCostMatchHandler";
inline constexpr char sOSMResMatchHandler[] = "OSMResMatchHandler";
inline constexpr char sMaterialForEvaluationMatchHandler[] = "MaterialForEvaluationMatchHandler";
inline constexpr char sSummaryMatchHandler[] = "SummaryMatchHandler";
inline constexpr char sOtherItemMatchHandler[] = "OtherItemMatchHandler";
inline constexpr char sProjectInfoMatchHandler[] = "ProjectInfoMatchHandler";

/// The tender's value of a field Y stands in the field of this prefix and Y.
inline constexpr char pfnTenderFieldPrefix[] = "Tender_";
// Fields of the match-result tables.
inline constexpr char pfnSourceID[] = "SourceID";
inline constexpr char pfnTenderID[] = "TenderID";
inline constexpr char pfnIsSelected[] = "IsSelected";
inline constexpr char pfnChangedFields[] = "ChangedFields";

/// The place of a report row's record, as a frame's parameter: the unit project's number and the record's id.
inline constexpr char c_sTraceItemParam[] = "Unit=%1;ID=%2";

/// The table that the fee summary's rows of the tender stand in, before they are matched.
inline constexpr char ptnLawfeeAndTaxItemDV[] = "LawfeeAndTaxItemDV";

/// What the update does with a row of a match result.
enum class ModifyType {
    Unchanged = 0,
    /// Matched, and the tender's values differ in a compared field.
    Changed = 1,
    /// Only in the tender: the bid gains it.
    Added = 2,
    /// Only in the bid: the tender no longer has it, so the bid loses it.
    Unmatched = 3,
};

/// The rule under which every handler keys its records; the others are a handler's own.
inline constexpr int kMatchRuleByKey = 1;

/// The key of a record under a match rule; records of equal, non-empty keys are paired.
class IKPFQueryMatchKeyPlugin
{
public:
    virtual ~IKPFQueryMatchKeyPlugin() = default;
    virtual void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) = 0;
};

/// What a match handler works on: the project, its match result and the tender's data for it.
struct KPFUpdateMatchContext
{
    KPFUpdateOwnerEBiddingFileService* service = nullptr;
    WLXModel project;
    WLXModel tender;
    int bidNodeID = -1;
};

/// Compares the bid's and the tender's values of one matched row, and marks and explains what changed.
class KPFUpdateEBiddiingDataCompareHandler
{
public:
    virtual ~KPFUpdateEBiddiingDataCompareHandler() = default;

    virtual void doCompareContent(const WLXRecord& record, KPFUpdateOwnerEBiddingFileService* service);
    /// The fields that the update takes from the tender when they differ.
    virtual QStringList getCompareFieldNames() { return {}; }
    /// The fields whose difference makes the row a change; the compared ones unless a table says otherwise.
    virtual QStringList getCheckCompareFieldNames() { return getCompareFieldNames(); }
    /// Writes the explanation of the differences into the row.
    virtual void dealUpdateRemark(const WLXRecord& record, const QStringList& changedFields);
};

class KPFUpdateEBiddingBQCompareHandler : public KPFUpdateEBiddiingDataCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};
class KPFUpdateEBiddingDayWorkCompareHandler : public KPFUpdateEBiddiingDataCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};
class KPFUpdateEBiddingProvisionalResourceCompareHandler : public KPFUpdateEBiddiingDataCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};
class KPFUpdateEBiddingOverallServiceCostCompareHandler : public KPFUpdateEBiddiingDataCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};
class KPFUpdateEBiddingMaterialForEvaluationCompareHandler : public KPFUpdateEBiddiingDataCompareHandler
{
public:
    QStringList getCompareFieldNames() override;
};

/// Pairs the records of one table of a project with the tender's rows, into a table of the match result.
class KPFUpdateEBiddingDataMatchHandler : public IKPFQueryMatchKeyPlugin
{
public:
    KPFUpdateEBiddingDataMatchHandler(QString id = {}, QString table = {});
    ~KPFUpdateEBiddingDataMatchHandler() override = default;
    Q_DISABLE_COPY_MOVE(KPFUpdateEBiddingDataMatchHandler)

    /// Runs innerMatch() on the models that the host has set.
    virtual void match();
    virtual QString getID() const { return m_id; }
    virtual void setMatchResultModel(const WLXModel& model) { m_result = model; }
    virtual void setCurBidNodeID(int nodeID) { m_context.bidNodeID = nodeID; }
    /// Gives an unmatched result row what it shows; the default leaves it as filled.
    virtual void fillUnMatchItem(const WLXRecord& /*result*/) {}
    virtual void innerMatch();
    virtual void compareContent(const WLXRecord& record);
    /// Adds a result row of type Unmatched for each record that no tender row took. Nothing when the tender has no
    /// table of that name: a file that says nothing of a table leaves it alone.
    virtual void addUnMatchItems(const WLXTable& resultTable, const WLXRecordList& records);
    /// Gives the result row the tender's values, and for an added or unmatched row its own values as well.
    virtual void fillToMatchResult(const WLXRecord& source, const WLXRecord& result, int modifyType);
    /// Rule 1 keys by code.
    virtual void queryMatchKey(int rule, QString& key, const WLXRecord& record);

    void doQueryMatchKey(int rule, QString& key, const WLXRecord& record) override { queryMatchKey(rule, key, record); }

    void setContext(const KPFUpdateMatchContext& context) { m_context = context; }
    /// Whether the handler fills the result table of this name.
    bool handles(const QString& table) const { return !m_table.isEmpty() && m_table == table; }
    WLXModel projectModel() const { return m_context.project; }
    WLXModel matchResultModel() const { return m_result; }
    WLXModel tenderModel() const { return m_context.tender; }
    KPFUpdateOwnerEBiddingFileService* getUpdateEBiddingService() const { return m_context.service; }

    /// Pairs the tender's rows of the result table's name with the records whose keys under the rule agree, each
    /// record at most once, and writes a result row for each tender row: Unchanged or Changed when paired, Added
    /// otherwise.
    void matchItems(const WLXTable& resultTable, const WLXRecordList& records, int rule, IKPFQueryMatchKeyPlugin* keys);
    /// Numbers the result rows by the place of their record in the bid's table, or of their row in the tender's
    /// table for added ones. Null tables are passed over.
    void setRowNum(const WLXTable& tenderTable, const WLXTable& resultTable, const WLXTable& bidTable,
                   const WLXTable& projectTable);

protected:
    QString table() const { return m_table; }

private:
    QString m_id;
    QString m_table;
    KPFUpdateMatchContext m_context;
    WLXModel m_result;
    std::set<int> m_paired;
};

/// A handler of a table whose records are keyed by code and all take part.
class KPFUpdateEBiddingTableMatchHandler : public KPFUpdateEBiddingDataMatchHandler
{
public:
    using KPFUpdateEBiddingDataMatchHandler::KPFUpdateEBiddingDataMatchHandler;

    void innerMatch() override;

protected:
    virtual WLXRecordList buildKPFRecordList();
    virtual std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler> compareHandler() const;
    void compareContent(const WLXRecord& record) override;
};

class KPFUpdateEBiddingBQMatchHandler : public KPFUpdateEBiddingTableMatchHandler
{
public:
    KPFUpdateEBiddingBQMatchHandler();
    /// Rule 1: the full code, with its prefix, and the unit.
    void queryMatchKey(int rule, QString& key, const WLXRecord& record) override;
    /// A matched row shows the bid's full code, as the tender writes it.
    void fillToMatchResult(const WLXRecord& source, const WLXRecord& result, int modifyType) override;

protected:
    WLXRecordList buildKPFRecordList() override;
    std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler> compareHandler() const override;
};

class KPFUpdateEBiddingDayWorkMatchHandler : public KPFUpdateEBiddingTableMatchHandler
{
public:
    KPFUpdateEBiddingDayWorkMatchHandler();

protected:
    std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler> compareHandler() const override;
};

class KPFUpdateEBiddingProvisionalResourceMatchHandler : public KPFUpdateEBiddingTableMatchHandler
{
public:
    KPFUpdateEBiddingProvisionalResourceMatchHandler();

protected:
    std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler> compareHandler() const override;
};

class KPFUpdateEBiddingOverallServiceCostMatchHandler : public KPFUpdateEBiddingTableMatchHandler
{
public:
    KPFUpdateEBiddingOverallServiceCostMatchHandler();

protected:
    std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler> compareHandler() const override;
};

class KPFUpdateEbiddingMaterialForEvaluationMatchHandler : public KPFUpdateEBiddingTableMatchHandler
{
public:
    KPFUpdateEbiddingMaterialForEvaluationMatchHandler();

protected:
    std::unique_ptr<KPFUpdateEBiddiingDataCompareHandler> compareHandler() const override;
};

/// The handlers of one match, in order. The list owns them.
class KPFUpdateEBiddingMatchHandlerList
{
public:
    /// Deletes the handler of the id; nothing when there is none.
    void remove(const QString& id);
    void add(KPFUpdateEBiddingDataMatchHandler* handler);
    const std::vector<std::unique_ptr<KPFUpdateEBiddingDataMatchHandler>>& handlers() const { return m_handlers; }
    /// Null when absent.
    KPFUpdateEBiddingDataMatchHandler* find(const QString& id) const;

private:
    std::vector<std::unique_ptr<KPFUpdateEBiddingDataMatchHandler>> m_handlers;
};

/// Writes the chosen rows of one table of a match result into the project.
class KPFUpdateEBiddingDataHandler
{
public:
    virtual ~KPFUpdateEBiddingDataHandler() = default;

    /// `matchModel` is the match result; `project` the unit project's model or the bid's.
    virtual void update(const WLXModel& matchModel, const WLXModel& project, IKPFBidService* bid,
                        KPFEBiddingService* ebidding, const WLXModel& bidModel, int bidNodeID);
    virtual QString getItemTableName() const = 0;
    void setTenderModel(const WLXModel& tender) { m_tender = tender; }

protected:
    // The record operations of an update; a table with a tree overrides the placing of new records.
    virtual WLXRecord findRecord(const WLXTable& table, const WLXRecord& result) const;
    virtual void updateRecord(const WLXRecord& record, const WLXRecord& result) const;
    virtual WLXRecord newRecord(const WLXTable& table, const WLXRecord& result) const;
    virtual void placeRecord(const WLXTable& table, const WLXRecord& record, const WLXRecord& result) const;
    virtual void deleteRecord(const WLXTable& table, const WLXRecord& record) const;
    virtual bool isTitle(const WLXRecord& /*result*/) const { return false; }
    virtual QString getTitleTableName() const { return {}; }
    virtual WLXRecord findTitle(const WLXTable& /*titles*/, const WLXRecord& /*result*/) const { return {}; }
    virtual bool keepsRecord(const WLXRecord& /*record*/) const { return false; }

    /// The tender's row that the result row was made from; empty when the tender has none.
    WLXRecord tenderRow(const WLXRecord& result) const;

    WLXModel m_tender;
};

/// The update of a table whose rows are all alike.
class KPFUpdateEBiddingTableDataHandler : public KPFUpdateEBiddingDataHandler
{
public:
    explicit KPFUpdateEBiddingTableDataHandler(QString table) : m_table(std::move(table)) {}
    QString getItemTableName() const override { return m_table; }

private:
    QString m_table;
};

/// BQ items gained from the tender go under the title of the tender's code, or under the first title.
class KPFUpdateEBiddingBQDataHandler : public KPFUpdateEBiddingDataHandler
{
public:
    QString getItemTableName() const override { return ptnFBFXBQItem; }
    void update(const WLXModel& matchModel, const WLXModel& project, IKPFBidService* bid, KPFEBiddingService* ebidding,
                const WLXModel& bidModel, int bidNodeID) override;

protected:
    QString getTitleTableName() const override { return ptnFBFXBQItemTitle; }
    WLXRecord findTitle(const WLXTable& titles, const WLXRecord& result) const override;
    void placeRecord(const WLXTable& table, const WLXRecord& record, const WLXRecord& result) const override;

private:
    /// The item that the update placed last under each title, by the title's id, so that the next one follows it
    /// without a search of the whole table: an update stays linear in the items that the tender adds.
    mutable QHash<int, WLXRecord> m_lastPlaced;
};

/// The columns of a report page: field and caption.
using KPFReportColumns = std::vector<std::pair<QString, QString>>;

/// The update report: one page for each table of each unit project that changed.
struct KPFUpdateReportPage
{
    QString caption;
    /// The unit project, as its node path reads.
    QString unit;
    KPFReportColumns columns;
    /// Rows of the report model's table of the page.
    WLXTable rows;
};

/// Fills a page of the update report from one table of a match result.
class KPFUpdateEBiddingReportFiller
{
public:
    virtual ~KPFUpdateEBiddingReportFiller() = default;

    void init(const WLXModel& matchModel, const WLXModel& project, IKPFBidService* bid, KPFEBiddingService* ebidding);
    /// Adds the page that the user is shown; `count` numbers the unit projects of the update from 0.
    virtual void doFill(int count);
    /// Writes the page's rows into the report model, for printing.
    virtual void doFillModel(int count);
    virtual bool needShowUnMatchItem() const { return true; }
    virtual QString pageName() const = 0;
    virtual WLXTable sourceTable() const = 0;
    virtual KPFReportColumns fieldList() const = 0;
    /// The columns of a row that only the tender has.
    virtual KPFReportColumns tenderOnlyFieldList() const = 0;
    virtual bool needAddTitleToTbl() const { return false; }
    /// Makes the report row lead to the record in the project: `row` is the report's, `source` the match result's.
    virtual void rowLink(const WLXRecord& /*row*/, const WLXRecord& /*source*/, const QString& /*text*/) {}

protected:
    WLXModel matchModel() const { return m_match; }
    WLXModel projectModel() const { return m_project; }
    IKPFBidService* bid() const { return m_bid; }
    KPFUpdateOwnerEBiddingFileService* service() const;

private:
    WLXTable fillRows(int count, const KPFReportColumns& columns);

    WLXModel m_match;
    WLXModel m_project;
    IKPFBidService* m_bid = nullptr;
    KPFEBiddingService* m_ebidding = nullptr;
};

/// The host's page of a table, with its columns as the region leaves them.
class KPFUpdateEBiddingTableReportFiller : public KPFUpdateEBiddingReportFiller
{
public:
    KPFUpdateEBiddingTableReportFiller(QString table, QString caption) : m_table(table), m_caption(caption) {}

    QString pageName() const override { return m_caption; }
    WLXTable sourceTable() const override { return matchModel().findTable(m_table); }
    KPFReportColumns fieldList() const override;
    KPFReportColumns tenderOnlyFieldList() const override;

private:
    QString m_table;
    QString m_caption;
};

/// What a match workspace's grids show of a match result, and how a row is compared again after an edit.
class KPFEBiddingMatchController
{
public:
    virtual ~KPFEBiddingMatchController() = default;

    virtual ZKRVector<WLXView> getMatchWLXViews(const WLXModel& model) = 0;
    virtual ZKRVector<WLXView> getUnMatchWLXViews(const WLXModel& model) = 0;
    virtual void compareContent(const WLXRecord& record) = 0;
    /// Whether the user may choose the row for the update.
    virtual bool queryCanMatch(const WLXRecord& record) const;
    /// The rows of the unmatched grid.
    virtual QString getViewFilter() const;
};

// Hooks of the update, on IKPFUpdateOwnerEBiddingFileServicePlugin.
KPF_HOOK(IKPFCustomizeMatchListPlugin,
         doCustomizeMatchList(const QString& matchID, KPFUpdateEBiddingMatchHandlerList& handlers));
/// `fixesRates`: the owner sets the rates of the record's table, so they are the tender's to change.
class IKPFCustomizeCompareFieldsPlugin
{
public:
    virtual ~IKPFCustomizeCompareFieldsPlugin() = default;
    virtual void doCustomizeCompareFields(QStringList& fields, const WLXRecord& record, bool fixesRates) = 0;
    virtual void doCustomizeCheckCompareFields(QStringList& fields, const WLXRecord& record) = 0;
};
/// After the chosen changes went into one unit project, still inside the update.
KPF_HOOK(IKPFAfterUpdateSingleEBiddingPlugin,
         doAfterUpdateSingleEBidding(const QString& matchID, IKPFJobService* job, KPFEBiddingService* ebidding,
                                     const WLXModel& matchModel));
/// After all updates of a project, still inside the update.
KPF_HOOK(IKPFAfterUpdateProjectPlugin, doAfterUpdateProject(const WLXModel& project, const WLXModel& matchModel,
                                                            IKPFService* service, int bidNodeID));
/// `a` is the match result, `b` the project's model; `page` is the last page that the host added, or null.
class IKPFAfterFillReportPlugin
{
public:
    virtual ~IKPFAfterFillReportPlugin() = default;
    virtual void doAfterFillReport(const QString& matchID, const WLXModel& a, const WLXModel& b,
                                   KPFUpdateReportPage* page, int count) = 0;
    virtual void doAfterFillReportModel(const QString& matchID, const WLXModel& a, const WLXModel& b,
                                        KPFUpdateReportPage* page, int count) = 0;
};
KPF_HOOK(IKPFBiddingUpDateFinishTipsPlugin, doBiddingUpDateFinishTips(QString& tip, IKPFBidService* bid));
/// When the match data of a level was made: `source` is the project, `target` the data that is matched.
KPF_HOOK(IKPFAfterInitMatchDataPlugin,
         doAfterInitMatchData(const QString& matchID, const WLXModel& source, const WLXModel& target, int bidNodeID));
/// `isPrinted`: the columns of the printed report model, not those of the page on the screen.
KPF_HOOK(IKPFCustomizeReportFieldsPlugin, doCustomizeReportFields(KPFReportColumns& columns, const QString& table,
                                                                  bool isPrinted, const WLXTable& source));

class IKPFUpdateOwnerEBiddingFileServicePlugin
    : public KPFHookLists<IKPFCustomizeMatchListPlugin, IKPFCustomizeCompareFieldsPlugin,
                          IKPFAfterUpdateSingleEBiddingPlugin, IKPFAfterUpdateProjectPlugin, IKPFAfterFillReportPlugin,
                          IKPFBiddingUpDateFinishTipsPlugin, IKPFAfterInitMatchDataPlugin,
                          IKPFCustomizeReportFieldsPlugin>
{};

/// The match of one level: the bid (job null) or a unit project.
struct KPFUpdateMatch
{
    IKPFJobService* job = nullptr;
    WLXModel matchModel;
    WLXModel tender;
    /// As the region left them; they compare a row again after the user edited it.
    std::shared_ptr<KPFUpdateEBiddingMatchHandlerList> handlers;
};

/// The update of the bid from a tender file, step by step; execute() runs them all with the user.
class KPFUpdateOwnerEBiddingFileService
{
public:
    explicit KPFUpdateOwnerEBiddingFileService(IKPFBidService& bid) : m_bid(bid) {}

    IKPFBidService& bid() const { return m_bid; }
    IKPFUpdateOwnerEBiddingFileServicePlugin& hooks() const;

    /// Reads the file and matches the bid and each unit project; a file that is not a tender of this bid throws a
    /// KPFException that says why, and changes nothing.
    void prepare(const QString& path);
    /// Bid first, then the unit projects in the order of their nodes.
    const std::vector<KPFUpdateMatch>& matches() const { return m_matches; }
    /// Tender units that the bid lacks, by their names; they are not taken in.
    const QStringList& unmatchedUnits() const { return m_unmatchedUnits; }

    /// Writes the chosen rows of every match into the bid, as one step of undo; a failure leaves the bid as it was.
    void apply();
    /// The update report, filled by apply().
    const std::vector<KPFUpdateReportPage>& report() const { return m_report; }
    WLXModel reportModel() const { return m_reportModel; }
    QString finishTip() const;

    /// Compares a result row again, by the handler of its table; for a grid after an edit.
    void compareContent(const WLXRecord& record);
    /// Whether the tender's table of a result row has the field. What the interface does not carry, such as the
    /// delivery of an owner-supplied material, is the bid's own and never a difference from the tender. True for a
    /// row of no match.
    bool tenderCarries(const WLXRecord& result, const QString& field) const;
    /// The tables of a unit project's pages, with their captions, in order.
    static std::vector<std::pair<QString, QString>> pages();
    /// Whether the owner fixes the rates of the table, as told to the compare-fields hooks.
    static bool fixesRates(const QString& table);
    /// The field's caption in remarks and report columns; a material's specification is its 规格型号.
    static QString fieldCaption(const QString& field, const QString& table = {});

    void addReportPage(KPFUpdateReportPage page) { m_report.push_back(std::move(page)); }

private:
    KPFUpdateMatch matchBid(const KPFBDSData& data);
    KPFUpdateMatch matchUnit(IKPFJobService& job, const WLXModel& tender);
    void runHandlers(const QString& matchID, KPFUpdateMatch& match, const KPFUpdateMatchContext& context);
    void applyUnit(const KPFUpdateMatch& match, int count);
    void countUpdates(const WLXModel& matchModel) const;

    IKPFBidService& m_bid;
    std::vector<KPFUpdateMatch> m_matches;
    /// The match whose handlers run, before it joins the others.
    const KPFUpdateMatch* m_matching = nullptr;
    QStringList m_unmatchedUnits;
    std::vector<KPFUpdateReportPage> m_report;
    WLXModel m_reportModel;
    QString m_path;
};

/// Makes an empty match-result table for a project table: its stored fields, each again behind the tender prefix, and
/// the fields of the match.
WLXTable addMatchResultTable(const WLXModel& matchModel, const WLXTable& projectTable, const QString& name = {});
