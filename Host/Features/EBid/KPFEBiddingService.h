#pragma once

#include "Host/Features/EBid/KPFBDSData.h"

#include <optional>

class IZKRUIService;
class KPFUpdateOwnerEBiddingFileService;

// Codes of the project information.
inline constexpr char CBidNameID[] = "BidName";
inline constexpr char CBidCodeID[] = "BidCode";
inline constexpr char CFloorAreaID[] = "FloorArea";

inline constexpr char kControlPriceFileEntry[] = "招标文件-招标控制价";
inline constexpr char kTenderFolder[] = "电子招标书";
inline constexpr char kControlPriceFolder[] = "电子招标控制价";
inline constexpr char kBidderFolder[] = "电子投标书";

/// For KPF4BidCostByID: the amount of the BQ items that come from other BQ rules than the project's.
inline constexpr int kBorrowedBQCostID = 4000012;

/// A file that an export can write.
struct KPFExportFile
{
    QString name;
    bool isFixed = false;
    bool isChecked = true;
    KPFBidType type = KPFBidType::Bidder;
};
using KPFExportFileList = std::vector<KPFExportFile>;

KPF_HOOK(IKPFCustomEBiddingExportFormPlugin,
         doCustomEBiddingExportForm(QString& folder, KPFExportFileList& files, bool& accepted, bool& handled,
                                    QWidget* parent, IZKRUIService* uiService, KPFBidType bidType));
// The two filters select the rows that must be filled, of the project information and of the bidder's terms.
KPF_HOOK(IKPFQueryCustomEBiddingBidCheckSqlPlugin, queryBidCheckSql(QString& infoFilter, QString& termsFilter));
KPF_HOOK(IKPFEBiddingQueryBidderCheckSqlPlugin,
         queryBidderCheckSql(QString& infoFilter, QString& termsFilter, bool& handled));
KPF_HOOK(IKPFEBiddingQueryNeedCheckFramePlugin,
         queryNeedCheckFrame(bool& checksBQ, bool& checksPrices, bool& checksNorms));
KPF_HOOK(IKPFReSetRegionTransCfgFilePlugin, reSetRegionTransCfgFile(QString& path));
KPF_HOOK(IKPFReSetImoprtEBdiddingRegionTransCfgFilePlugin, reSetImportCfgFile(QString& path));
KPF_HOOK(IKPFQueryCanGenerateEBiddingFilePlugin, queryCanGenerate(bool& mayGenerate));
KPF_HOOK(IKPFQueryCanGenerateBDSPlugin, queryCanGenerateBDS(bool& mayGenerate));
KPF_HOOK(IKPFQueryCustomCheckData, queryCustomCheckData(const WLXRecord& row, bool& stop));
KPF_HOOK(IKPFEBiddingBeforeModifyDirePlugin, beforeModifyDir(QString& subFolder));
KPF_HOOK(IKPFAfterGenerateEBiddingFilePlugin, afterGenerate(KPFBidType bidType, const QString& path, bool& ok));
KPF_HOOK(IKPFAfterExportEBiddingFilePlugin, afterExportEBiddingFile(const QString& folder));

class IKPFEBiddingFileGenerateServicePlugin
    : public KPFHookLists<IKPFCustomEBiddingExportFormPlugin, IKPFQueryCustomEBiddingBidCheckSqlPlugin,
                          IKPFEBiddingQueryBidderCheckSqlPlugin, IKPFEBiddingQueryNeedCheckFramePlugin,
                          IKPFReSetRegionTransCfgFilePlugin, IKPFReSetImoprtEBdiddingRegionTransCfgFilePlugin,
                          IKPFQueryCanGenerateEBiddingFilePlugin, IKPFQueryCanGenerateBDSPlugin,
                          IKPFQueryCustomCheckData, IKPFEBiddingBeforeModifyDirePlugin,
                          IKPFAfterGenerateEBiddingFilePlugin, IKPFAfterExportEBiddingFilePlugin>
{};

// `unit` and `bid` are interface models; `project` is the unit project's own.
KPF_HOOK(IKPFBeforeKPF2BDSTransferPlugin,
         beforeKPF2BDSTransfer(const WLXModel& unit, const WLXModel& project, const WLXModel& bid, int nodeID));
KPF_HOOK(IKPFAfterKPF2BDSTransferPlugin,
         afterKPF2BDSTransfer(const WLXModel& unit, const WLXModel& project, const WLXModel& bid, int nodeID));
KPF_HOOK(IKPF2BDSAfterBuildBidPlugin, afterBuildBid(const WLXModel& bid));
/// The model file that holds a unit's empty interface tables.
KPF_HOOK(IKPFQueryCustomBDSCacheFilePlugin, queryBDSCacheFile(QString& path));

class IKPFBDSTransferServicePlugin
    : public KPFHookLists<IKPFBeforeKPF2BDSTransferPlugin, IKPFAfterKPF2BDSTransferPlugin, IKPF2BDSAfterBuildBidPlugin,
                          IKPFQueryCustomBDSCacheFilePlugin>
{};

KPF_HOOK(IKPFQueryExportBidProjectInfoFilterPlugin, queryExportBidProjectInfoFilter(QString& filter));
KPF_HOOK(IKPFQueryEBiddingFileFilterPlugin, queryFileFilter(QString& filter));
KPF_HOOK(IKPFCustomizeReportWLFFileNamePlugin, reportLayoutFile(const QString& reportName, QString& path));

class IKPFSameAccordCheckAndUpdateOwner
{
public:
    virtual ~IKPFSameAccordCheckAndUpdateOwner() = default;
    virtual bool checkSameAccord(bool flag) = 0;
};

class IKPFQueryCanExportEbiddingFilePlugin
{
public:
    virtual ~IKPFQueryCanExportEbiddingFilePlugin() = default;
    /// A refusal comes with its message.
    virtual bool queryCanExport(QString& message) = 0;
};

class IKPFEBiddingServicePlugin
    : public KPFHookLists<IKPFQueryExportBidProjectInfoFilterPlugin, IKPFQueryEBiddingFileFilterPlugin,
                          IKPFCustomizeReportWLFFileNamePlugin, IKPFSameAccordCheckAndUpdateOwner,
                          IKPFQueryCanExportEbiddingFilePlugin>
{
public:
    /// Gives the bid's model the function KPF4BidCostByID.
    explicit IKPFEBiddingServicePlugin(IKPFBidService& bid);
};

/// Asked when required rows are empty or not as the file needs them, with all required rows; false gives up.
using KPFEBidCompletion = std::function<bool(const WLXRecordList& rows)>;

/// Takes a bid through the region's checks to its e-bid files.
class KPFEBiddingGenerateExecutor
{
public:
    explicit KPFEBiddingGenerateExecutor(IKPFBidService& bid) : m_bid(bid) {}

    using Completion = KPFEBidCompletion;

    /// Gives the folder that was written into, or an empty text when the export was refused or given up. No file
    /// appears before all have passed their checks, and only then does the bid keep the choices of the export form.
    QString exportEBiddingFile(IZKRUIService* uiService, QWidget* parent, const Completion& complete);

    KPFBDSData convert() const;
    /// The rows of project information and of the bidder's terms that the file of this bid must have.
    WLXRecordList requiredRows() const;
    /// The checked content of one file; nothing when the region rejects it.
    std::optional<QByteArray> generate(const KPFBDSData& data, KPFBidType bidType) const;

private:
    IKPFEBiddingFileGenerateServicePlugin& hooks() const
    {
        return m_bid.plugin<IKPFEBiddingFileGenerateServicePlugin>();
    }
    KPFInterfaceStandard standard() const
    {
        return KPFInterfaceStandard::of(m_bid.context(), m_bid.interfaceStandard());
    }
    KPFBidType bidType() const;
    bool mayExport() const;
    bool hasRequiredInformation(const Completion& complete) const;
    /// Runs the compliance check over the bid and the data of its file; what it found, the user may export anyway.
    bool passesAccordanceCheck(const KPFBDSData& data) const;
    /// Writes the files below the chosen folder and gives their folder. Files of an earlier export are replaced only
    /// when the user agrees; otherwise nothing is written and the text is empty.
    QString publish(const QString& chosenFolder, const std::map<KPFBidType, QByteArray>& contents) const;

    IKPFBidService& m_bid;
};

/// Writes the e-bid files of a project. An edition may put a generator of its own in place for one export, for
/// example one that writes the files from a prepared copy of the bid.
class KPFEBiddingFileGenerateService
{
public:
    explicit KPFEBiddingFileGenerateService(IKPFBidService& bid) : m_owner(&bid), m_project(&bid) {}
    virtual ~KPFEBiddingFileGenerateService() = default;
    Q_DISABLE_COPY_MOVE(KPFEBiddingFileGenerateService)

    /// Gives the folder that was written into, or an empty text when the export was refused or given up.
    /// A file written from another project leaves what the compliance check found there with the bid it was made for,
    /// so that its result screen shows the checks that ran.
    virtual QString execute(IZKRUIService* uiService, QWidget* parent, const KPFEBidCompletion& complete);

    /// The project that the files are written from.
    IKPFBidService& projectService() const { return *m_project; }

protected:
    void setProjectService(IKPFBidService& project) { m_project = &project; }

private:
    IKPFBidService* m_owner;
    IKPFBidService* m_project;
};

/// The e-bid service of a bid: its exports run through the host's generator, or through the one that an edition put
/// in place for the next export.
class KPFEBiddingService
{
public:
    explicit KPFEBiddingService(IKPFBidService& bid) : m_bid(bid) {}

    /// Serves the next export only; the host's own generator is back after it, however it ended.
    void setFileGenerator(std::unique_ptr<KPFEBiddingFileGenerateService> generator)
    {
        m_generator = std::move(generator);
    }
    /// Null while the host's own generator serves.
    KPFEBiddingFileGenerateService* fileGenerator() const { return m_generator.get(); }

    QString exportEBiddingFile(IZKRUIService* uiService, QWidget* parent, const KPFEBidCompletion& complete);
    /// The update of the bid from a changed tender file.
    KPFUpdateOwnerEBiddingFileService& updateOwnerEBiddingFileService();

private:
    IKPFBidService& m_bid;
    std::unique_ptr<KPFEBiddingFileGenerateService> m_generator;
};

class KPFSysUtils
{
public:
    static QString getGUIDString();
    /// Of the first network adapter; empty when there is none.
    static QString getMACAddress();
    /// There is no hardware key to ask, so its serial number is a setting.
    static QString getDogSerial(IKPFContextService& context)
    {
        return context.settings().value("HardwareKey", "Serial").toString();
    }
};
