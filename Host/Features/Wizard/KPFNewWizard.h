#pragma once

#include "Host/Features/Wizard/KPFNewWizardHooks.h"
#include "Host/Project/KPFProjectFactory.h"

/// The wizard's choices for one unit project.
class IKPFNewJobWizardInfo
{
public:
    int getBQDBID() const { return bqDBID; }
    void setBQDBID(int id) { bqDBID = id; }
    int getNormDBID() const { return normDBID; }
    /// 1 for a BQ estimate, 2 for a norm estimate.
    int getEstiType() const { return estiType; }
    int getRateTypeID() const { return rateTypeID; }
    int getTaxMethodID() const { return taxMethodID; }
    /// The city or province whose templates the project takes.
    QString getJobTplTypeName() const { return jobTplTypeName; }
    /// The norm series, such as "DV2018".
    QString getClassificationID() const { return classificationID; }
    const QVariantHash& getNewWizardInfoHash() const { return hash; }
    QString getName() const { return name; }
    int getBQTradeID() const { return bqTradeID; }
    int getNormTradeID() const { return normTradeID; }
    int getJobTplTypeID() const { return jobTplTypeID; }
    int getSumWayID() const { return sumWayID; }

    QString name;
    int bqDBID = 0;
    int bqTradeID = 0;
    int normTradeID = 0;
    int sumWayID = 0;
    int normDBID = 0;
    int estiType = int(KPFEstiType::BQ);
    int rateTypeID = int(RateType::Standard);
    int taxMethodID = int(TaxMethod::GeneralVat);
    QString jobTplTypeName;
    int jobTplTypeID = 0;
    int taxAdjustID = -1;
    QString classificationID;
    QVariantHash hash;
};

/// The wizard's choices for a bid; its unit projects are nodes of their own.
class IKPFNewBidWizardInfo
{
public:
    /// The BQ specification, which is also the bid's interface standard.
    QString getBQName() const { return bqName; }
    QString getSeriesCode() const { return seriesCode; }
    /// 1 for a BQ estimate, 2 for a norm estimate.
    double getKindCodeA() const { return kindA; }
    /// 1 for a bid that the wizard makes from nothing.
    int getKindCodeB() const { return kindB; }
    int getRateTypeID() const { return rateTypeID; }
    int getTaxMethodID() const { return taxMethodID; }
    const QVariantHash& getNewWizardInfoHash() const { return hash; }
    QString getImportFileName() const { return importFileName; }
    /// Where the wizard keeps the bid that it makes; empty when the user saves it later.
    QString getProjectPath() const { return projectPath; }

    QString name;
    QString bqName;
    int bqDBID = 0;
    QString seriesCode;
    double kindA = 1;
    int kindB = 1;
    int rateTypeID = int(RateType::Standard);
    int taxMethodID = int(TaxMethod::GeneralVat);
    QString city;
    QString jobTplTypeName;
    int jobTplTypeID = 0;
    int taxAdjustID = -1;
    QVariantHash hash;
    QString importFileName;
    QString projectPath;
};

/// A BQ database: the standard items of one BQ specification, with its trades.
class IKPFBQDBInfo
{
public:
    int id = 0;
    QString name;
    /// Empty when the installation lacks the file.
    WLXModel model;

    /// A model whose BQ items are those of the database with the code's system code; empty without a file.
    WLXModel modelForCode(const QString& code) const;
};

/// The BQ databases of the installation, in the order of the wizard's list.
class KPFBQDBList
{
public:
    explicit KPFBQDBList(const IKPFContextService& context);
    /// A unit project's registry, read on first use.
    explicit KPFBQDBList(IKPFJobService& job) : KPFBQDBList(job.context()) {}

    /// Null when the installation lacks it.
    const IKPFBQDBInfo* findBQDB(int id) const;
    const std::vector<IKPFBQDBInfo>& bqDBs() const { return m_bqDBs; }

private:
    std::vector<IKPFBQDBInfo> m_bqDBs;
};

/// Copies tables of a template into a new project.
class KPFFillTemplateHelper
{
public:
    KPFFillTemplateHelper(const WLXRecord& templateRecord, IKPFJobService* job, const QString& folder)
        : m_templateRecord(templateRecord), m_job(job), m_folder(folder)
    {
    }

    /// Appends the trades that the destination lacks, by their ids.
    void fillTradeSummaryTable(const WLXTable& source, const WLXTable& destination) const;

private:
    WLXRecord m_templateRecord;
    IKPFJobService* m_job;
    QString m_folder;
};

/// The choices of a unit project that is not being made by the wizard's pages, as an upgrade gives them.
class KPFNewJobWizardInfo : public IKPFNewJobWizardInfo
{
public:
    explicit KPFNewJobWizardInfo(IKPFContextService& context) : m_context(context) {}

    IKPFContextService& context() const { return m_context; }
    void setEstiType(int type) { estiType = type; }
    void setNormDBID(int id) { normDBID = id; }
    /// The trade of the new-project guide, by its trade summary.
    int getTradeID() const { return tradeID; }
    void setTradeID(int id) { tradeID = id; }

    int tradeID = 0;

private:
    IKPFContextService& m_context;
};

/// What the new-job wizard reads of a series' guide for the choices of one unit project, without its pages.
class KPFNewJobWizardDataProvider
{
public:
    /// The folder is the guide's, of a way of pricing; the model receives what the wizard fills, and may be empty.
    KPFNewJobWizardDataProvider(IKPFContextService& context, const QString& folder, const WLXModel& model);

    void initInfos(KPFNewJobWizardInfo* info) { m_info = info; }
    /// The guide's trade that the choices name; empty without choices, a known norm database or such a trade.
    WLXRecord getJobTplRecord() const;

private:
    IKPFContextService& m_context;
    QString m_folder;
    WLXModel m_model;
    KPFNewJobWizardInfo* m_info = nullptr;
};

/// The new-job wizard while it makes one unit project, as regions see it.
class IKPFNewJobWizardService : public IZKRService
{
public:
    IKPFNewJobWizardService(IKPFContextService& context, IKPFNewJobWizardInfo& info,
                            IKPFJobService* existingJob = nullptr);
    ~IKPFNewJobWizardService() override;

    IKPFContextService& context() const { return m_context; }
    IKPFNewJobWizardInfo* getNewJobWizardInfo() const { return &m_info; }
    /// The unit project that the wizard works on, when it changes one rather than making it.
    IKPFJobService* existingJob() const { return m_existingJob; }
    KPFNormDBList& normDBList() const { return m_context.normDBList(); }
    const KPFBQDBList& bqDBList() const { return m_bqDBs; }
    /// The trade of the new-project guide that the unit project starts from.
    WLXRecord templateRecord() const { return m_templateRecord; }
    void setTemplateRecord(const WLXRecord& record) { m_templateRecord = record; }
    /// Whether the user may add template types of their own; not inside an open bid.
    bool canAddJobTplType() const { return m_canAddJobTplType; }
    void setCanAddJobTplType(bool can) { m_canAddJobTplType = can; }

    template<class Hook>
    std::vector<Hook*>& hooks() const
    {
        return plugin<IKPFNewJobWizardServicePlugin>().hooks<Hook>();
    }
    template<class Hook, class... Parameters, class... Arguments>
    void call(void (Hook::*operation)(Parameters...), Arguments&&... arguments) const
    {
        plugin<IKPFNewJobWizardServicePlugin>().call(operation, std::forward<Arguments>(arguments)...);
    }

private:
    IKPFContextService& m_context;
    IKPFNewJobWizardInfo& m_info;
    IKPFJobService* m_existingJob;
    KPFBQDBList m_bqDBs;
    WLXRecord m_templateRecord;
    bool m_canAddJobTplType = true;
};

/// The new-bid wizard while it makes one bid, as regions see it. A bid that it makes from a file asks it for the wizard
/// node of each unit project.
class IKPFNewBidWizardService : public IZKRService, public IKPFTransferWizard
{
public:
    IKPFNewBidWizardService(IKPFContextService& context, IKPFNewBidWizardInfo& info);
    ~IKPFNewBidWizardService() override;

    IKPFContextService& context() const { return m_context; }
    IKPFNewBidWizardInfo* getNewBidWizardInfo() const { return &m_info; }
    /// The classification of the bid under construction: 1 for a new bid, 2 for one read from a file.
    int bidClassificationCode() const { return m_info.getKindCodeB(); }
    /// The region's node for the unit project, completed from the file's option record.
    std::optional<KPFUnitWizardNode> unitWizardNode(const WLXRecord& option, const QString& name) const override;

    template<class Hook>
    std::vector<Hook*>& hooks() const
    {
        return plugin<IKPFNewBidWizardServicePlugin>().hooks<Hook>();
    }
    template<class Hook>
    std::vector<Hook*>& importHooks() const
    {
        return plugin<IKPFNewBidWizardImportServicePlugin>().hooks<Hook>();
    }
    template<class Hook, class... Parameters, class... Arguments>
    void call(void (Hook::*operation)(Parameters...), Arguments&&... arguments) const
    {
        plugin<IKPFNewBidWizardServicePlugin>().call(operation, std::forward<Arguments>(arguments)...);
    }

private:
    IKPFContextService& m_context;
    IKPFNewBidWizardInfo& m_info;
};

/// The norm database that a unit project of a bid under the interface standard starts from when nothing says
/// otherwise; 0 for a standard that the new-project guide does not list.
int defaultNormDBOfStandard(const IKPFContextService& context, const QString& standard);

/// A new bid made from a file of a kind that the region reads (the wizard's option, "BAFile" for a filing file), not
/// yet saved. Null when the region refused the file, which it has said. Throws a KPFException for a file that names no
/// unit project it could be made of, or a kind that no region reads.
std::unique_ptr<IKPFBidService> createBidFromFile(IKPFContextService& context, const QString& option,
                                                  const QString& path);
/// The same, for a wizard that is running: its choices say the region what else to do with the bid.
std::unique_ptr<IKPFBidService> createBidFromFile(IKPFNewBidWizardService& wizard, const QString& option,
                                                  const QString& path);

/// The file-dialog filter of the owner's bid documents that a new bid can be made of, as the region names them.
QString bidDocumentFilter(const IKPFNewBidWizardService& wizard);
/// The tax method that the bid document states, as the region reads it; the given one where no region does.
int taxMethodOfBidDocument(const IKPFNewBidWizardService& wizard, KPFBDSData& document, int taxMethod);
/// A bidder's new bid made of the owner's bid document, not yet saved: the region takes the bid's city from the
/// document's kind and says whether the estimate data come in, then the document's buildings and unit projects are
/// imported. Null when the user declines a document that lacks its composition. Throws a KPFException that names a
/// file that cannot be read.
std::unique_ptr<IKPFBidService> createBidFromBidDocument(IKPFNewBidWizardService& wizard, const QString& path);
