#pragma once

#include "Host/Project/KPFProject.h"
#include "Source/Entry/Common/KPFDorvaExport.h"
#include "Source/Entry/Common/KPFDorvaNames.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"

#include <QMap>

class IZKRUIService;
class WLXGridDataSource;
class WLXGridSetting;
struct KPFRatioFile;

/// A project, given by its model or by its service, for the predicates that read nothing but its option table.
class KPFDorvaProject
{
public:
    KPFDorvaProject(WLXModel model) : m_model(std::move(model)) {}
    KPFDorvaProject(const IKPFService* service) : m_model(service ? service->model() : WLXModel()) {}

    const WLXModel& model() const { return m_model; }
    WLXPropTable option() const { return m_model.findTable(ptnOption); }

private:
    WLXModel m_model;
};

/// Tells which of the province's rules apply to a project, and holds the helpers that subsystems share.
/// Unless noted, a null service or a missing model, table or field gives false, 0 or the empty text.
class KPF_DORVA_EXPORT KPFDorvaUtils
{
public:
    KPFDorvaUtils() = delete;

    // Norm series

    static QString getSeriesID(const KPFDorvaProject& project);
    static QString getSeriesLocation(const IKPFJobService* job);
    static bool is2000SeriesID(const KPFDorvaProject& project);
    static bool is2006SeriesID(int normDBID);
    static bool is2006SeriesID(const KPFDorvaProject& project);
    static bool is2006SeriesID(const QString& seriesOrStandard);
    static bool is2009SeriesID(int normDBID);
    static bool is2009SeriesID(const KPFDorvaProject& project);
    static bool is2009SeriesID(const QString& seriesOrStandard);
    /// The 2018 family with its 2020 and 2021 successors. A 2019 BQ estimate is neither this, nor only 2018, nor 2020.
    static bool is2018SeriesID(int normDBID);
    static bool is2018SeriesID(const KPFDorvaProject& project);
    static bool isNew2018SeriesID(int normDBID);
    static bool isOnly2018SeriesID(int normDBID);
    static bool isOnly2018SeriesID(const KPFDorvaProject& project);
    static bool is2020SeriesID(int normDBID);
    static bool is2020SeriesID(const KPFDorvaProject& project);
    static bool is2021SeriesID(int normDBID);
    static bool is2021SeriesID(const KPFDorvaProject& project);
    static bool is2022SeriesID(int normDBID);
    static bool is2022SeriesID(const KPFDorvaProject& project);
    static bool is2019BQEsti(const KPFDorvaProject& project);
    static bool is18BQEstiStyle(const WLXModel& model);
    static bool is2018SeriesIDOr2019BQEsti(const KPFDorvaProject& project);
    static bool isOldNormDBSelect(const WLXModel& model);
    static bool is2009SeriesAndNormEstiJZZS(const IKPFService* service, int normDBID);
    static bool is18Index(const QString& standard);
    static bool is18Index(const WLXModel& bidModel);
    /// A job is asked through its bid.
    static bool is18Index(IZKRService* service);
    static bool isHeFeiJobTplName(const KPFDorvaProject& project);
    static bool isBengbuJobTplName(const IKPFService* service);
    static bool isDorvaJobTplName(const KPFDorvaProject& project);
    static bool is2006NormDBJZGC(const IKPFJobService* job);
    static bool is2006NormDBZSZX(const IKPFJobService* job);
    static bool is2000MortarConvNormID_HF(const IKPFJobService* job);
    static bool canExcuteAddiCost(const IKPFJobService* job);
    static bool canExcuteOverHighAndVerticalTransport(const IKPFJobService* job);

    // Tax method, estimate type and role. Where service and model are told apart, a service reports the estimate type
    // of its context and a model that of its option table.

    static bool isAVTTaxMethod(const KPFDorvaProject& project);
    static bool isBTMethod(const KPFDorvaProject& project);
    static bool isAVTJYMethod(const IKPFService* service);
    static bool isAVTFAKETaxMethod(const WLXModel& model);
    static KPFEstiType getEstiType(const WLXModel& model);
    static bool isBQEsti(const WLXModel& model);
    static bool isBQEsti(const IKPFService* service);
    static bool isFullCostRatioWay(const KPFDorvaProject& project);
    static bool isNeedFullCostRatioWay(const WLXModel& model);
    static bool is06SeriesBQEstiAVTTaxMethod(const WLXModel& model);
    static bool is06SeriesBQEstiAVTTaxMethod(const IKPFService* service);
    static bool is06SeriesBQEstiBTMethod(const WLXModel& model);
    static bool is06SeriesBQEstiBTMethod(const IKPFService* service);
    static bool is06SeriesBQEstiAVTTaxMethodOrBTMethod(const IKPFService* service);
    static bool is09SeriesAVTTaxMethod(const IKPFService* service);
    static bool is2009SeriesIDAVT(const WLXModel& model);
    static bool is2000SeriesIDAVT(const KPFDorvaProject& project);
    static bool is2000SeriesIDBT(const KPFDorvaProject& project);
    static bool is2000SeriesAndNormEsti(const KPFDorvaProject& project);
    static bool isOwner(const IKPFService* service);
    static bool isProBidder(const IKPFJobService* job);
    static bool isBQLocked(const WLXModel& model);
    /// True when the project was saved before the option existed.
    static bool isBeforeVersion(const WLXModel& model, const QString& fieldName);
    /// Only ever clears the flag.
    static void isSameNormDBSelectID(const WLXModel& a, const WLXModel& b, bool& same);

    // E-bid modes

    static bool isBAEbidding(const IKPFBidService* bid);
    static void setIsBAEbidding(IKPFBidService* bid, bool on);
    static bool isIndexEbidding(const IKPFBidService* bid);
    static void setIsIndexEbidding(IKPFBidService* bid, bool on);
    static bool isEbiddingFile(const IKPFBidService* bid);
    /// A bidder's copy. True also for a null service, and for a BQ-priced job outside any bid.
    static bool isTBFileService(IZKRService* service);
    static bool isHasNewInterFaceJob(const IKPFService* bid);
    static bool isImportedBidFileOfKind(const IKPFBidService* bid);
    static IKPFBidService* getBidService(IZKRService* service);
    static QString getCityName(const IKPFBidService* bid);
    /// The bid's city where it is one of the configuration's, and so may name a folder or file; else an empty text.
    static QString getKnownCityName(const IKPFBidService* bid);
    static WLXTable getExportEbiddingFileExtTbl(const IKPFContextService* context, const QString& standard);
    /// File-dialog filters for the owner's bid file.
    static QString getZBPriceFileExt(const IKPFBidService* bid);
    static QString getALLZBPriceFileExt(const IKPFBidService* bid);

    // Which actions a project is offered

    static bool isFormboardLinkVisible(const IKPFJobService* job);
    static bool isLaborAdjustEnable(const IKPFJobService* job);
    static bool isMoveNormOrMeasureVisible(const IKPFJobService* job);
    static bool isSPTKJEnable(const IKPFJobService* job);
    static bool isNeedAdvancePayment(const IKPFService* service);
    static bool isAvgOverHigh(const IKPFJobService* job);
    static bool isJobCostRatiosSettingNeeded(const IKPFJobService* job);
    static bool isBidCostRatiosSettingNeeded(const IKPFBidService* bid);
    static bool isExtraExpenseEnable(const WLXRecord& record);
    static bool isNeedShortenDurationRatioModify(const IKPFJobService* job, const WLXField& field,
                                                 const WLXRecord& measure, WLXRecord& found);

    // Resources

    static bool isCanModifySupplyTypeID(const WLXRecord& resource);
    static bool isSiteMixType(const WLXTable& resources, int resID);
    static bool isSameResCatalog(const WLXTable& resources, int resID1, int resID2);
    static bool judgeDBIDDBItemIDIsReadOnly(const WLXRecord& resource);
    /// With `byArguments`, judges a unit and cost type that are being typed rather than the stored ones.
    static bool isTaxRatioColReadOnly(const WLXRecord& resource, bool byArguments = false, const QString& unit = {},
                                      int costType = -1);
    /// Whether the resource's tax ratio departs from the one that its norm database's ratio becomes under `kind`.
    static bool isModifyTaxRatio06(const WLXRecord& resource, double referenceRatio, int kind, int referenceKind,
                                   bool isFuelPower);
    /// True when the value lies OUTSIDE the band around the reference.
    static bool isRange(const WLXField& reference, double upperPercent, double lowerPercent, const WLXField& value);
    /// True when it cut the text, and also for a column without a limit.
    static bool isValidResourceInput(QString& text, const QString& fieldName, QString& message, const WLXField& field,
                                     int col);
    /// True for valid input. Otherwise it shows a tip and puts the stored text back into the value.
    static bool isValidResourceInput(const WLXField& field, QVariant& value);
    /// Takes over a resource's backup prices and mix usages from another project. Only ever clears the flag.
    static void fillingDiffTaxField(const WLXModel& source, const WLXRecord& target, bool& ok);
    static void setHSMarketRate(const IKPFJobService* job, const WLXRecord& normItem);

    // The band within which a bidder's rates may depart from the control price, in percent

    static double getRiskScope(IKPFJobService* job, const QString& fieldName);
    static void setRiskScope(IKPFJobService* job, const QString& fieldName, double value);
    static void setAllRiskScope(IKPFJobService* job, double high, double low);
    /// From the bid into the job.
    static void syncAllRiskScope(IKPFJobService* job);
    static void setModelValue(const WLXModel& model, const QString& fieldName, double value);

    // Items

    static void setNormItemOverHighFilterType(const IKPFJobService* job, const WLXRecord& normItem);
    static void setNormItemOverHighFilterType(const WLXRecord& normItem);
    static void setBQItemOverHighFilterType(const IKPFJobService* job, const WLXModel& model);
    static void setBQItemOverHighFilterType(const IKPFJobService* job, const WLXRecord& bqItem);
    static QString getVerticalTransShowType(const WLXPropTable& option, const WLXRecord& normItem,
                                            const QString& otherwise, bool& isVerticalTrans);
    static QString getFormboardLinkCode(const QString& code);
    /// Puts a new item under the project's main trade, unless its series lets it keep its own.
    static void changeRecordTradeSummaryID(const WLXRecord& record, const WLXModel& model);
    /// The item's norm database, or that of the installation cost which generated it.
    static int getDBIDByChangeRecord(const WLXRecord& record);

    // Records and values

    static void copyInfos(const QStringList& fieldNames, const WLXRecord& from, const WLXRecord& to);
    /// Accepts a number or plain arithmetic.
    static bool tryParseExpression(const QString& text, double& value);

    // Cost ratios
    /// Rebuilds the cost conditions and the trades' ratios from the templates, measures and fee summary in use.
    static void refreshCostRatios(const WLXModel& model);
    /// An empty text stands for the one that the option table keeps.
    static void refreshCostCondition(const WLXModel& model, QString conditions);
    static void doUpdateTradeCostRatios(const WLXModel& model, bool useJobTable);
    static void doUpdateGrossRateTypeDict(const WLXModel& model, IKPFContextService* context);
    static QString getGrossRateTypeDictModel(const WLXModel& model, IKPFContextService* context);
    /// Leaves the list alone from the 2018 series on.
    static void getRatioFiles(std::vector<KPFRatioFile>& files, const IKPFService* service);
    static void getRatioFiles(std::vector<KPFRatioFile>& files, const WLXModel& model, const INormDBSeries* series);
    static QString getCostRatioWLFFile(const IKPFService* service);
    static void doInitDefaultCostConditionsJobTplType(const IKPFService* service, QString& conditions);

    // Dust control and advance payment. With a norm database, the location is one inside the norm library.
    static void getDBDustTbl(const QString& seriesLocation, const WLXModel& model, bool isTradeChange, int tradeType,
                             const INormDBInfo* normDB);
    static void addDustControlForNewJob(const WLXTable& items, const WLXTable& ratios, const WLXTable& project,
                                        int tradeType, double factor);
    static void addDustControlForChangeTrade(const WLXTable& items, const WLXTable& ratios, const WLXTable& project,
                                             int tradeType, double factor);
    static void dealAdvancePayment(const QString& seriesLocation, const WLXModel& model, const INormDBInfo* normDB);

    // Putting single settings right
    static void dealBQItemOwnerRate(const WLXModel& model, const QString& tableName);
    static void dealBidderCostView(const WLXModel& model);
    static void dealTaxAdjust(const WLXModel& oldModel, const WLXModel& newModel);
    static void dealTaxMethod(const WLXModel& oldModel, const WLXModel& newModel);
    static void dealVersion(const WLXModel& oldModel, const WLXModel& newModel, const QString& fieldName);
    static void reSetNormDBLocation(INormDBInfo* normDB);
    static void repairV4OptionNormDBSelectID(const WLXModel& model);
    /// Bring the base of the tax line in step with the exemption of provisional sums and of specialist works.
    static void setZLJEFeeExemptFromTax(const IKPFJobService* job);
    static void setZYGCZGJFeeExemptFromTax(const IKPFJobService* job);

    // Grid columns

    static bool isCostRatioCol(const WLXGridDataSource* dataSource, int col);
    static void changeColByCaption(WLXGridSetting* setting, const QString& oldCaption, const QString& newCaption);
    static void changeColByCaption(WLXGridSetting* setting, const QMap<QString, QString>& captions);
    static void deleteColByCaption(WLXGridSetting* setting, const QString& caption);
    static void deleteColByCaption(WLXGridSetting* setting, const QStringList& captions);
    /// Empties a column on the rows of measure items and their titles.
    static void delWLFFieldShow(WLXGridSetting* setting, const QString& colName);
    static void editWLFColExpr(WLXGridSetting* setting, const QString& tableName, const QString& colName,
                               const QString& editField, const QString& displayExpr);
    /// Shows or hides a column of an open grid, and has the desktop remember the choice.
    static void switchColDisplay(WLXGridSetting* setting, const IKPFJobService* job, IZKRUIService* uiService,
                                 const QString& frameName, const QString& colName);

    // Logs and status bar

    static void dealNewKPFUserLog(const IKPFService* service);
    /// To be called while the field still holds the old way.
    static void dealRateTypeIDChangeUserLog(const WLXField& rateType, const QString& newWay);
    static void doCustomizeStatusBarInfo(QStringList& texts, const WLXModel& model);
};
