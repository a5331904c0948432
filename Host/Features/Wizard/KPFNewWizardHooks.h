#pragma once

// The questions that the new-project wizards ask a region, and the lists in which its answers stand.

#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Project/KPFProject.h"

#include <QVariantHash>

// The tables of the wizard's own data: the BQ specifications, the template types (取费地区) and the tax-reform files.
inline constexpr char ptnBQSpec[] = "BQSpec";
inline constexpr char pfnStandard[] = "Standard";
inline constexpr char pfnSeries[] = "Series";
inline constexpr char pfnDefaultNormDBID[] = "DefaultNormDBID";

class IKPFNewJobWizardInfo;
class IKPFNewBidWizardInfo;

/// A tax method as the wizard offers it: its code and its caption.
using KPFTaxMethodChoice = QPair<int, QString>;
using KPFTaxMethodChoices = QList<KPFTaxMethodChoice>;
/// A template type (取费地区): its id and its name.
using KPFTplTypeChoice = QPair<int, QString>;
using KPFTplTypeChoices = QList<KPFTplTypeChoice>;

/// What a new full-cost unit project starts from. A member stays as it is where nothing better is offered.
struct KPFDefaultGrossRates
{
    int bqTemplateID = -1;
    int measureTemplateID = -1;
    QString measureFile;
};

// The new-job wizard.

/// The unit project has been made from the wizard's choices.
class IKPFExecuteNewJobEvent
{
public:
    virtual ~IKPFExecuteNewJobEvent() = default;
    virtual void doExecuteNewJob(IKPFJobService* job) = 0;
    virtual void doAfterExecuteNewJob(IKPFJobService* job) = 0;
};

class IKPFQueryCustomNormTradeNamePlugin
{
public:
    virtual ~IKPFQueryCustomNormTradeNamePlugin() = default;
    /// Whether it set the caption of the trade choice.
    virtual bool queryCustomNormTradeName(int normDBID, int tradeID, QString& caption) = 0;
};

KPF_HOOK(IKPFQueryCustomNormTypePlugin, queryCustomNormType(int typeCode, bool& value, bool& handled));

class IKPFWizardCustomExtraTempletPathPlugin
{
public:
    virtual ~IKPFWizardCustomExtraTempletPathPlugin() = default;
    /// A sub-folder of the templates, or the empty text.
    virtual QString queryExtraTempletPath() = 0;
};

KPF_HOOK(IKPFAfterFillJobServicePlugin, doAfterFillJobService(IKPFJobService* job, bool isNewJob));
KPF_HOOK(IKPFQueryProjectCharaterTplFileNamePlugin,
         queryProjectCharaterTplFileName(const INormDBInfo* normDB, int tradeID, QString& fileName, bool isBid));
KPF_HOOK(IKPFJobWizardTaxAdjustIndexNamePlugin, queryTaxAdjustIndexName(QString& caption));
KPF_HOOK(IKPFQueryIsNeedCostWayStylePlugin, queryIsNeedCostWayStyle(bool& need));
KPF_HOOK(IKPFCustomFillGrossRateTemplatePlugin,
         customFillGrossRateTemplate(const QString& pathPattern, const QString& folder, const WLXRecord& guideRow,
                                     QStringList& allowedIDs, KPFDefaultGrossRates& defaults));
KPF_HOOK(IKPFQuerySummaryTemplateFilePathPlugin,
         querySummaryTemplateFilePath(const QString& pathPattern, const QString& folder, const WLXRecord& guideRow,
                                      QString& path));
KPF_HOOK(IKPFAfterfillSummary, doAfterfillSummary(const WLXModel& model));
KPF_HOOK(IKPFQueryMeasureItemFilePathEvent, queryMeasureItemFilePath(const QString& pathPattern, const QString& folder,
                                                                     QString& path, const QString& templateName));
KPF_HOOK(IKPFAfterLoadCostIndexFilePlugin, doAfterLoadCostIndexFile(const QString& dataRoot, const QString& region,
                                                                    int pricingMode, int normDBID, QString& path));
KPF_HOOK(IKPFNewJobTaxAdjustIDFilterPlugin, queryTaxAdjustIDFilter(QString& filter));
KPF_HOOK(IKPFCustomGetJobTplTypeRecordsPlugin,
         customGetJobTplTypeRecords(int bqDBID, int normDBID, WLXRecordList& records));
KPF_HOOK(IKPFQueryTplNameCmbEnableInBidProjPlugin, queryTplNameCmbEnable(bool& enabled));
KPF_HOOK(IKPFQueryJobCostWayVisiblePlugin,
         queryJobCostWayVisible(int taxMethod, int estiType, const QString& templateName, bool& visible));
KPF_HOOK(IKPFJobDoQueryTaxAdjustSupport,
         doQueryTaxAdjustSupport(bool& supported, int bqDBID, int normDBID, int taxMethod, bool& handled));
KPF_HOOK(IKPFJobRefreshTaxMethodPlugin,
         refreshTaxMethod(KPFTaxMethodChoices& choices, const QString& city, bool& handled));

/// The BQ specification and norm database that the wizard starts on.
class IKPFJobReadWriteDefaultDBNamePlugin
{
public:
    virtual ~IKPFJobReadWriteDefaultDBNamePlugin() = default;
    virtual void readDefaultDBName(QString& name) = 0;
    virtual void writeDefaultDBName(const QString& name) = 0;
    virtual void readDefaultNormDBName(QString& name) = 0;
    virtual void writeDefaultNormDBName(const QString& name) = 0;
    virtual void clearDefaultDBNames() = 0;
};

KPF_HOOK(IKPFQueryCanAddJobTplTypeEvent, queryCanAddJobTplType(int bqDBID, int normDBID, bool& canAdd));
KPF_HOOK(IKPFBeforeOpenNormDBPlugin, doBeforeOpenNormDB(int normDBID));
KPF_HOOK(IKPFFillJobOptionPlugin, doFillJobOption(const WLXRecord& option));

class IKPFNewJobWizardServicePlugin
    : public KPFHookLists<
          IKPFExecuteNewJobEvent, IKPFQueryCustomNormTradeNamePlugin, IKPFQueryCustomNormTypePlugin,
          IKPFWizardCustomExtraTempletPathPlugin, IKPFAfterFillJobServicePlugin,
          IKPFQueryProjectCharaterTplFileNamePlugin, IKPFJobWizardTaxAdjustIndexNamePlugin,
          IKPFQueryIsNeedCostWayStylePlugin, IKPFCustomFillGrossRateTemplatePlugin,
          IKPFQuerySummaryTemplateFilePathPlugin, IKPFAfterfillSummary, IKPFQueryMeasureItemFilePathEvent,
          IKPFAfterLoadCostIndexFilePlugin, IKPFNewJobTaxAdjustIDFilterPlugin, IKPFCustomGetJobTplTypeRecordsPlugin,
          IKPFQueryTplNameCmbEnableInBidProjPlugin, IKPFQueryJobCostWayVisiblePlugin, IKPFJobDoQueryTaxAdjustSupport,
          IKPFJobRefreshTaxMethodPlugin, IKPFJobReadWriteDefaultDBNamePlugin, IKPFQueryCanAddJobTplTypeEvent,
          IKPFBeforeOpenNormDBPlugin, IKPFFillJobOptionPlugin>
{};

// The new-bid wizard.

KPF_HOOK(IKPFQueryBDSFileFilterEvent, queryBDSFileFilter(QString& filter));
KPF_HOOK(IKPFBeforeImportBDSDataEvent,
         doBeforeImportBDSData(const QString& fileName, bool isOwner, const WLXModel& bidModel, int kind));

class IKPFTaxWayByBidDocumentPlugin
{
public:
    virtual ~IKPFTaxWayByBidDocumentPlugin() = default;
    /// Whether it took the tax method from the document.
    virtual bool taxWayByBidDocument(const WLXModel& bidModel, int kind, int& taxMethod) = 0;
};

KPF_HOOK(IKPFBidWizardTaxAdjustIndexNamePlugin, queryTaxAdjustIndexName(QString& caption));
KPF_HOOK(IKPFQueryBidNeedTplTypeEvent, queryBidNeedTplType(bool& need, bool& handled));
KPF_HOOK(IKPFQueryBidNeedTplTypeByBQNameEvent,
         queryBidNeedTplTypeByBQName(const QString& standard, bool& need, bool& handled));
KPF_HOOK(IKPFGetTplTypesEvent, getTplTypes(KPFTplTypeChoices& choices, bool& handled, int kind, const QString& region));

class IKPFQueryTaxAdjustSupportPlugin
{
public:
    virtual ~IKPFQueryTaxAdjustSupportPlugin() = default;
    /// Whether the host goes on with its own answer.
    virtual bool queryTaxAdjustSupport(bool& supported, int bqDBID, int taxMethod) = 0;
};

KPF_HOOK(IKPFIsNeedFillComboBoxPlugin, isNeedFillComboBox(bool& fill));
KPF_HOOK(IKPFQueryCostWayVisiblePlugin,
         queryCostWayVisible(int taxMethod, int estiType, const QString& templateName, bool& visible));
KPF_HOOK(IKPFRefreshTaxMethodPlugin,
         refreshTaxMethod(KPFTaxMethodChoices& choices, const QString& city, bool& handled));
KPF_HOOK(IKPFNewBidTaxAdjustIDFilterPlugin, queryTaxAdjustIDFilter(QString& filter, int kind, const QString& standard));
KPF_HOOK(IKPFAfterFillOptionByWizardInfoPlugin,
         doAfterFillOptionByWizardInfo(const WLXModel& bidModel, const IKPFNewBidWizardInfo* info));

class IKPFQueryTaxMethodCanShowPlugin
{
public:
    virtual ~IKPFQueryTaxMethodCanShowPlugin() = default;
    virtual bool doQueryTaxMethodCanShowPlugin(int taxMethod) = 0;
};

class IKPFQueryShowComboboxSupportPlugin
{
public:
    virtual ~IKPFQueryShowComboboxSupportPlugin() = default;
    virtual bool doShowComboboxByTaxMethodEnums(int taxMethod) = 0;
};

class IKPFIsNeedGetNewWizardTradePlugin
{
public:
    virtual ~IKPFIsNeedGetNewWizardTradePlugin() = default;
    virtual bool isNeedGetNewWizardTradePlugin() = 0;
};

class IKPFQueryNewJobWizardNodePlugin
{
public:
    virtual ~IKPFQueryNewJobWizardNodePlugin() = default;
    /// The node of the unit project that the record describes, or null.
    virtual IKPFNewJobWizardInfo* queryNewJobWizardNode(int bqDBID, const WLXRecord& unit,
                                                        const std::vector<IKPFNewJobWizardInfo*>& nodes) = 0;
};

/// Completes the wizard node of a unit project that a file describes, from the file's record of it.
KPF_HOOK(IKPFspecialDealWithNewJobWizardInfoPlugin,
         specialDealWithNewJobWizardInfo(const WLXRecord& unit, IKPFNewJobWizardInfo& info));

KPF_HOOK(IKPFQueryNeedImportEstiDataPlugin, queryNeedImportEstiData(bool& need));
/// Fills a new, empty bid the region's own way, from the file that the wizard's information names under the kind's key
/// ("BAFile" for a filing file). A region that refuses the file says why and leaves created false.
KPF_HOOK(IKPFCustomRegionCreateBidPlugin, customRegionCreateBid(const IKPFNewBidWizardInfo& info, IKPFBidService* bid,
                                                                IKPFProgressForm* progress, bool& created));

class IKPFNewBidWizardServicePlugin
    : public KPFHookLists<
          IKPFQueryBDSFileFilterEvent, IKPFTaxWayByBidDocumentPlugin, IKPFBidWizardTaxAdjustIndexNamePlugin,
          IKPFQueryBidNeedTplTypeEvent, IKPFQueryBidNeedTplTypeByBQNameEvent, IKPFGetTplTypesEvent,
          IKPFQueryTaxAdjustSupportPlugin, IKPFIsNeedFillComboBoxPlugin, IKPFQueryCostWayVisiblePlugin,
          IKPFRefreshTaxMethodPlugin, IKPFNewBidTaxAdjustIDFilterPlugin, IKPFAfterFillOptionByWizardInfoPlugin,
          IKPFQueryTaxMethodCanShowPlugin, IKPFQueryShowComboboxSupportPlugin, IKPFIsNeedGetNewWizardTradePlugin,
          IKPFQueryNewJobWizardNodePlugin, IKPFspecialDealWithNewJobWizardInfoPlugin, IKPFCustomRegionCreateBidPlugin>
{};

/// The import of a bid document into a new bid.
class IKPFNewBidWizardImportServicePlugin
    : public KPFHookLists<IKPFBeforeImportBDSDataEvent, IKPFAfterImportJobPlugin, IKPFQueryNeedImportEstiDataPlugin>
{};
