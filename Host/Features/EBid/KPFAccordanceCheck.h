// The compliance check of a bid: whether its unit projects keep the rules that an e-bid file must keep.
#pragma once

#include "Host/Features/EBid/KPFBDSData.h"

#include <QVariantMap>

inline constexpr char pfnCommand[] = "Command";
inline constexpr char pfnFoundCount[] = "FoundCount";
inline constexpr char pfnCheckOptionID[] = "CheckOptionID";
inline constexpr char pfnFoundID[] = "FoundID";
/// Of a finding in the interface data: the interface table it stands in.
inline constexpr char pfnInterfaceTable[] = "InterfaceTable";

// The host's own check items, named in the region's list of check items.
inline constexpr char kEmptyTitleCodeCheck[] = "EmptyTitleCode";
inline constexpr char kBQCodeFormCheck[] = "BQCodeForm";
inline constexpr char kBQUnitCheck[] = "BQUnit";
/// Runs only inside an export, over the interface data that the file is written from.
inline constexpr char kInterfaceRowsCheck[] = "InterfaceRows";

/// How the user knows an interface table: its page's name; a table without one by its own name.
QString interfaceTableCaption(const QString& table);

class IKPFAccordanceCheckService;

/// Finds what breaks one rule in one unit project, and lists it in the results.
class IKPFAccordanceCheckCommand
{
public:
    virtual ~IKPFAccordanceCheckCommand() = default;
    /// True when the check ran to its end; false when it failed and its findings cannot be trusted.
    virtual bool check(IKPFJobService* job, const QVariantMap& parameters, int optionNo) = 0;
};
using KPFAccordanceCheckCommands = std::map<QString, IKPFAccordanceCheckCommand*>;

/// The base of a check command: it lists what it found under its check item.
class KPFAccordanceCheckCommand : public IKPFAccordanceCheckCommand
{
protected:
    /// The rows under the check item, one for each record, each opening the grid of the frame URL.
    static void populateVisualItem(IKPFAccordanceCheckService* service, IKPFJobService* job, const WLXRecordList& found,
                                   int optionNo, const QString& frameURL);
};

/// The check items to run; a filter on the check-item table, which a region may narrow.
KPF_HOOK(IKPFCustomizeFilterCheckItemsPlugin, customizeFilterCheckItems(QString& filter));
/// Lets a region change the codes of the copies of BQ items that the code check looks at.
KPF_HOOK(IKPFCustomBQCodeAdjustListPlugin, adjustBQCodes(const WLXTable& table, const WLXRecordList& records));
/// Whether BQ items of one code key must share their unit; the key is the code without its last three digits.
KPF_HOOK(IKPFQueryBQCodeNeedCheckUnitPlugin, queryNeedCheckUnit(const QString& key, bool& needCheck));

class IKPFCustomAccordanceCheckCommandsPlugin
{
public:
    virtual ~IKPFCustomAccordanceCheckCommandsPlugin() = default;
    virtual void addCommands(KPFAccordanceCheckCommands& commands) = 0;
    virtual void removeCommands(KPFAccordanceCheckCommands& commands) = 0;
};

/// Asked around the listing of the findings; `result` is a record of the result model.
class IKPFAccordanceCheckPopulateDetailPlugin
{
public:
    virtual ~IKPFAccordanceCheckPopulateDetailPlugin() = default;
    virtual void beforePopulateDetail(IKPFService* /*service*/) {}
    virtual void afterPopulateDetail(IKPFService* service, const QVariantMap& parameters, int optionNo,
                                     const WLXRecord& result) = 0;
    virtual void finishPopulateDetail(IKPFService* /*service*/) {}
};

/// One field that a check copies from a record, and where it goes.
struct KPFAssignValueField
{
    QString sourceField;
    QString destinationField;
    int destinationIndex = -1;
};
using KPFAssignValueFields = std::vector<KPFAssignValueField>;

/// The unit projects that are checked together with an unselected one; an empty filter checks it alone.
class IKPFBidAccordanceCheckRange
{
public:
    virtual ~IKPFBidAccordanceCheckRange() = default;
    virtual QString checkRange(const WLXRecord& node) = 0;
};
KPF_HOOK(IKPFQueryBQCodeUnitRepeatedHintPlugin, queryBQCodeUnitRepeatedHint(const WLXModel& model));
/// Whether the records of a table are converted to interface data before they are checked.
KPF_HOOK(IKPFJudgeTransKPFToBDSForAccordCheckPlugin, judgeTrans(const WLXTable& table, bool& convert));
KPF_HOOK(IKPFBidBQCodeCheckResultDisplayPlugin,
         displayBQCodeCheckResult(const WLXModel& model, const WLXRecord& result, QString& text, bool& handled));
/// The interface tables that the check looks at.
KPF_HOOK(IKPFGetBDSAccordanceCheckTablesPlugin, getBDSAccordanceCheckTables(QStringList& tables));
/// The grid that a found record opens.
KPF_HOOK(IKPFCustomFrameUrlAndParamsPlugin,
         customFrameUrlAndParams(const WLXRecord& result, QString& frameURL, QVariantMap& parameters, bool& handled));
/// The fields that a check copies of a record of the table.
KPF_HOOK(IKPFCustomAssignValueFieldsPlugin,
         customAssignValueFields(const WLXRecord& record, const QString& table, KPFAssignValueFields& fields));

/// Whether the bidding product's result screen opens the findings of a check item; a record of the result model.
KPF_HOOK(IKPFCustomAccordanceResultNeedExpandPlugin, needExpand(const WLXRecord& result, bool& expand));

class IKPFBidAccordanceCheckServicePlugin
    : public KPFHookLists<IKPFCustomizeFilterCheckItemsPlugin, IKPFCustomBQCodeAdjustListPlugin,
                          IKPFQueryBQCodeNeedCheckUnitPlugin, IKPFCustomAccordanceCheckCommandsPlugin,
                          IKPFAccordanceCheckPopulateDetailPlugin, IKPFBidAccordanceCheckRange,
                          IKPFQueryBQCodeUnitRepeatedHintPlugin, IKPFJudgeTransKPFToBDSForAccordCheckPlugin,
                          IKPFBidBQCodeCheckResultDisplayPlugin, IKPFGetBDSAccordanceCheckTablesPlugin,
                          IKPFCustomFrameUrlAndParamsPlugin, IKPFCustomAssignValueFieldsPlugin,
                          IKPFCustomAccordanceResultNeedExpandPlugin>
{};

/// The bid's compliance check and its last results: the check items (CheckOption) with the number of rows that each
/// found and a remark, and the rows themselves (DetailVisualItem).
class IKPFAccordanceCheckService
{
public:
    explicit IKPFAccordanceCheckService(IKPFBidService& bid);
    ~IKPFAccordanceCheckService();

    WLXModel results() const { return m_results; }
    /// Runs every check item over every unit project. A command that fails marks its item as not checked. Inside an
    /// export the interface data is given too, and the interface tables are checked as well.
    void run(const KPFBDSData* interfaceData = nullptr);
    /// The interface data of the export that runs the check; null when the user runs it.
    const KPFBDSData* interfaceData() const { return m_interfaceData; }

    /// Each check item that found something or could not finish, with what it found, for the user to decide on.
    QStringList problems() const;
    /// The same, each found row named below its item by unit project, code and name, at most so many of each item,
    /// with what the user is to correct.
    QStringList problemPlaces(int mostPerItem) const;
    /// Whether the user stopped the last export over the problems of its check.
    bool stoppedExport() const { return m_stoppedExport; }
    void setStoppedExport(bool stopped) { m_stoppedExport = stopped; }
    /// What the check of another project found, such as the copy that an export was written from, as this bid's.
    void takeResultsOf(const IKPFAccordanceCheckService& other)
    {
        m_results = other.m_results;
        m_stoppedExport = other.m_stoppedExport;
    }

    /// Lists a record that a check item found in a unit project; `interfaceTable` names the interface table of a
    /// record of the interface data.
    void addFinding(int optionNo, IKPFJobService& job, const WLXRecord& found, const QString& frameURL,
                    const QString& interfaceTable = {});

private:
    void loadCheckItems();
    /// The unit projects that the user chose, and those that the region checks with them.
    std::vector<IKPFJobService*> checkedJobs() const;

    IKPFBidService& m_bid;
    WLXModel m_results = WLXModel::create();
    std::map<QString, std::unique_ptr<IKPFAccordanceCheckCommand>> m_ownCommands;
    const KPFBDSData* m_interfaceData = nullptr;
    bool m_stoppedExport = false;
};
