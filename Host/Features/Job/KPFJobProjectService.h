#pragma once

#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Project/KPFProject.h"

#include <QSet>

class IZKRUIService;
class QWidget;
class TVNExcelModel;

/// The message shown when resources chosen together have different market prices without tax.
inline constexpr char c_sYNRatLblDesVATWithoutTaxRate[] = "YNRatLblDesVATWithoutTaxRate";
/// A resource classification that the user confirms.
inline constexpr char c_sCommercialConcrete[] = "商品混凝土";

/// One entry of a grid's column menu: the caption that it shows and the column that it switches.
struct KPFColMenuEntry
{
    QString caption;
    QString fieldName;
    bool visible = true;
};
/// The menu owns its entries.
using KPFColMenuEntries = QList<KPFColMenuEntry*>;

/// The list of a report's pages beside the preview.
class KPFReportPreviewNavigator
{
public:
    virtual ~KPFReportPreviewNavigator() = default;
    /// The unit project or building whose reports are listed.
    virtual int getNodeID() const = 0;
    /// Whether the user is working in the list.
    virtual bool viewHasFocus() const = 0;
};

/// Shows one report page.
class KPFReportPreviewFrame
{
public:
    virtual ~KPFReportPreviewFrame() = default;
    virtual QWidget* widget() = 0;
    /// Drops what the page has read, so that the next refresh reads the project again.
    virtual void clearCache() = 0;
    virtual void refreshReport(const WLXRecord& report) = 0;
};

/// Two flags that a template load passes around.
struct KPFLoadTemplateFlags
{
    bool keepRatios = false;
    bool keepTradeNames = false;
};

// The decision points of everyday work on a unit project: opening it, its status bar, its grids and menus.

KPF_HOOK(IKPFJobAfterGetCurrRecordPlugin,
         doAfterGetCurrRecord(const WLXRecord& report, IZKRUIService* ui, KPFReportPreviewFrame* frame,
                              KPFReportPreviewNavigator* navigator));
KPF_HOOK(IKPFCustomExtraTempletPathPlugin, doCustomExtraTempletPath(QString& path));
/// Whether a range fill may write the field of the target, as the source holds it.
KPF_HOOK(IKPFFieldRangeFillPlugin,
         doFieldRangeFill(const WLXRecord& source, const WLXRecord& target, const QString& fieldName, bool& allowed));
KPF_HOOK(IKPFBeforeinitTradeCostRatiosTblPlugin, doBeforeInitTradeCostRatiosTbl(const WLXModel& model));
KPF_HOOK(IKPFCustomTaxMethodPlugin, doCustomTaxMethod(int& taxMethod));
/// The first model describes the copied data, the second holds the resources to be imported.
KPF_HOOK(IKPFCustomModelAfterClipBrdImportResourcePlugin,
         doAfterClipBrdImportResource(const WLXModel& copied, const WLXModel& resources));
KPF_HOOK(IKPFQueryNormDBMethodPlugin, doQueryNormDBMethod(int& method));
KPF_HOOK(IKPFCustomMarketExcelMatchColPlugin,
         doCustomMarketExcelMatchCol(TVNExcelModel& sheet, int col, int rowCount, bool& matched, int sheetKind));
/// After an Excel import has matched a sheet's columns, and again after its rows; the kind is the import's catalogue.
KPF_HOOK(IKPFAfterMatchExcelColPlugin, afterMatchExcelCol(TVNExcelModel* sheet, int kind));
KPF_HOOK(IKPFAfterMatchExcelRowPlugin, afterMatchExcelRow(TVNExcelModel* sheet, int kind));
KPF_HOOK(IKPFCustomModelBeforeClipBrdImportResourcePlugin, doBeforeClipBrdImportResource(const WLXModel& clipboard));
KPF_HOOK(IKPFIsZHDJFXNormMainMaterailByCodePlugin, doIsMainMaterialByCode(const QString& code, bool& isMain));
KPF_HOOK(IKPFQueryRegionSyncFieldsPlugin, doQueryRegionSyncFields(QStringList& fields));

/// Around saving only the BQ items of a project, without their norm items. The first model is the copy that is
/// saved, the second the open project; doCleanUp answers whether it has taken the norm items out itself.
class IKPFSaveOnlyBQItemPlugin
{
public:
    virtual ~IKPFSaveOnlyBQItemPlugin() = default;
    virtual void doBeforeSave(const WLXModel& saved, const WLXModel& project) = 0;
    virtual bool doCleanUp(const WLXModel& saved, const WLXModel& project, int kind) = 0;
    virtual void doAfterSave(const WLXModel& saved, const WLXModel& project, int kind) = 0;
};

KPF_HOOK(IKPFAfterServiceOpenModelPlugin, doAfterServiceOpenModel(const WLXModel& model));
KPF_HOOK(IKPFMakeUpFrameRegionWLXFilePathPlugin, doMakeUpFrameRegionWLXFilePath(QString& path));
KPF_HOOK(IKPFQueryLoadTemplatePlugin, doQueryLoadTemplate(KPFLoadTemplateFlags& flags));
/// The grid kinds are the host's: 6 the resource summary, 14 the market prices, 15 the owner-supplied materials.
KPF_HOOK(IKPFDealAfterInitColMenuByRegionPlugin,
         doDealAfterInitColMenu(int gridKind, KPFColMenuEntries& entries, QSet<QString>& hiddenCaptions));
KPF_HOOK(IKPFAfterPopulateCostRatiosSettingTempModelPlugin,
         doAfterPopulateCostRatiosSettingTempModel(const WLXModel& model));
KPF_HOOK(IKPFCustomSaveMarketExcelColInfoPlugin, doCustomSaveMarketExcelColInfo(QString& path));
KPF_HOOK(IKPFCustomizeUserActivityLogPlugin, doCustomizeUserActivityLog(const QString& activity));
KPF_HOOK(IKPFCustomTaxAdjustStatusBarPlugin, doCustomTaxAdjustStatusBar(QString& fields, QList<int>& values));
KPF_HOOK(IKPFMainMatDisplayChangedPlugin, doMainMatDisplayChanged(const QString& key, QString& message));
KPF_HOOK(IKPFDealAdjustCostFactorPlugin,
         doDealAdjustCostFactor(const WLXRecord& resource, double factor, bool& handled));
KPF_HOOK(IKPFCustomRepairExtraExpenseDictPlugin,
         doCustomRepairExtraExpenseDict(const WLXTable& dict, const WLXTable& items, bool& repaired));
KPF_HOOK(IKPFBQItemRegExprPlugin, doBQItemRegExpr(QString& pattern));
KPF_HOOK(IKPFJobConfirmationPlugin, doCustomResClassifyInfo(const QString& classification, bool& confirmed));
KPF_HOOK(IKPFAfterCreateJobProjectEvent, doAfterCreateJobProject(const WLXModel& model));
KPF_HOOK(IKPFBeforeOpenNormDBForOpenFilePlugin, doBeforeOpenNormDBForOpenFile(const WLXModel& model));
KPF_HOOK(IKPFCustomizeStatusBarInfoPlugin, doCustomizeStatusBarInfo(QStringList& texts));

/// A table of one of the installation's models, read once for each installation; empty when the file or the table is
/// missing. The file is named relative to the installation.
WLXTable installationTable(const IKPFContextService& context, const QString& file, const QString& table);

/// The tax adjustment files of the installation, which the wizard and the tax-reform switch offer.
class KPFTaxAdjustments
{
public:
    /// Read once for each installation; empty when the installation has none.
    static WLXTable of(const IKPFContextService& context);
    /// The description of the file whose keys, named in `fields` and parted by ";", hold the values; empty when no
    /// file does or a key is not one of the files' fields. A tax method alone names no file.
    static QString matching(const IKPFContextService& context, const QString& fields, const QList<int>& values);
};

class KPFStatusBarUtils
{
public:
    /// What the status bar says of a unit project besides its price, such as the revision of its norm databases.
    static QStringList jobInfo(IKPFJobService& job);
    /// The same for the bid as a whole, when no unit project is selected.
    static QStringList bidInfo(IKPFBidService& bid);
};

class IKPFJobProjectServicePlugin
    : public KPFHookLists<
          IKPFJobAfterGetCurrRecordPlugin, IKPFCustomExtraTempletPathPlugin, IKPFFieldRangeFillPlugin,
          IKPFBeforeinitTradeCostRatiosTblPlugin, IKPFCustomTaxMethodPlugin,
          IKPFCustomModelAfterClipBrdImportResourcePlugin, IKPFQueryNormDBMethodPlugin,
          IKPFCustomMarketExcelMatchColPlugin, IKPFCustomModelBeforeClipBrdImportResourcePlugin, IKPFGetWLFFilePlugin,
          IKPFIsZHDJFXNormMainMaterailByCodePlugin, IKPFQueryRegionSyncFieldsPlugin, IKPFSaveOnlyBQItemPlugin,
          IKPFAfterServiceOpenModelPlugin, IKPFMakeUpFrameRegionWLXFilePathPlugin, IKPFQueryLoadTemplatePlugin,
          IKPFDealAfterInitColMenuByRegionPlugin, IKPFAfterPopulateCostRatiosSettingTempModelPlugin,
          IKPFCustomSaveMarketExcelColInfoPlugin, IKPFCustomizeUserActivityLogPlugin,
          IKPFCustomTaxAdjustStatusBarPlugin, IKPFMainMatDisplayChangedPlugin, IKPFDealAdjustCostFactorPlugin,
          IKPFCustomRepairExtraExpenseDictPlugin, IKPFBQItemRegExprPlugin, IKPFJobConfirmationPlugin,
          IKPFAfterCreateJobProjectEvent, IKPFBeforeOpenNormDBForOpenFilePlugin, IKPFCustomizeStatusBarInfoPlugin,
          IKPFAfterMatchExcelColPlugin, IKPFAfterMatchExcelRowPlugin>
{};

// Further functions of a unit project: partial resource summaries, the tax-adjustment list, the fee-watch file.

KPF_HOOK(IKPFQueryLMMMarketPriceSyncToProjPlugin, doQueryLMMMarketPriceSyncToProj(bool& sync));
KPF_HOOK(IKPFJobQueryAndSaveFeeWatchXMLPathPlugin, doQueryAndSaveFeeWatchXMLPath(QString& path, bool save));

class IKPFNeedReplaceMaterialAfterRelatePlugin
{
public:
    virtual ~IKPFNeedReplaceMaterialAfterRelatePlugin() = default;
    virtual bool doNeedReplaceMaterialAfterRelate() = 0;
};

KPF_HOOK(IKPFJobCustomTaxAdjustFilterPlugin, doCustomTaxAdjustFilter(QString& filter, int taxMethod));

/// Before and after the host sums the resources of a part of the project.
class IKPFBeforeBuildPartialSummedPlugin
{
public:
    virtual ~IKPFBeforeBuildPartialSummedPlugin() = default;
    virtual void doBeforeBuildPartialSummed(const WLXModel& model) = 0;
    virtual void doBeforeBuildPartialSummedModel(const WLXModel& model) = 0;
};

// The same functions of a bid: the fee-watch files of the bid and of a building, and the tax-reform switch of its unit
// projects, which a region may narrow with a filter or stop.
KPF_HOOK(IKPFBidQueryAndSaveFeeWatchXMLPathPlugin,
         doBidQueryAndSaveFeeWatchXMLPath(QString& path, const WLXRecord& node, bool save));
KPF_HOOK(IKPFBuildingQueryAndSaveFeeWatchXMLPathPlugin,
         doBuildingQueryAndSaveFeeWatchXMLPath(QString& path, const WLXRecord& building));
KPF_HOOK(IKPFBidCustomTaxAdjustFilterPlugin, doBidCustomTaxAdjustFilter(QString& filter, int taxMethod));
KPF_HOOK(IKPFDoBeforeExcutePlugin, doBeforeExcute(bool& stop));

/// Serves unit projects and bids alike; each uses the lists of its own functions.
class IKPFOtherFunctionServicePlugin
    : public KPFHookLists<IKPFQueryLMMMarketPriceSyncToProjPlugin, IKPFJobQueryAndSaveFeeWatchXMLPathPlugin,
                          IKPFNeedReplaceMaterialAfterRelatePlugin, IKPFJobCustomTaxAdjustFilterPlugin,
                          IKPFBeforeBuildPartialSummedPlugin, IKPFBidQueryAndSaveFeeWatchXMLPathPlugin,
                          IKPFBuildingQueryAndSaveFeeWatchXMLPathPlugin, IKPFBidCustomTaxAdjustFilterPlugin,
                          IKPFDoBeforeExcutePlugin>
{};

// A bid's durations, and the macros offered in the preface of a bid.
KPF_HOOK(IKPFCheckDurationPlugin, doCheckDuration(const QString& text, bool& ok));
KPF_HOOK(IKPFBidEditPrefaceMacrosFilterPlugin, doBidEditPrefaceMacrosFilter(QString& filter));

class IKPFBidAbandonServicePlugin : public KPFHookLists<IKPFCheckDurationPlugin>
{};

class IKPFProjectInfoServicePlugin : public KPFHookLists<IKPFBidEditPrefaceMacrosFilterPlugin>
{};

// The project-information view and the evaluation-material price input.

KPF_HOOK(IKPFChangeProjectInfoViewFilterPlugin, doChangeProjectInfoViewFilter(QString& filter));
KPF_HOOK(IKPFQueryInputMFEResLblRateNamePlugin, doQueryInputMFEResLblRateName(QString& label));

/// The lists belong to the job's project-information view, which the job reaches through this plug-in.
class IKPFJobAbandonServicePlugin
    : public KPFHookLists<IKPFChangeProjectInfoViewFilterPlugin, IKPFQueryInputMFEResLblRateNamePlugin>
{};

// The job's context as other features ask it.

KPF_HOOK(IKPFQueryDefaultTemplateInfoPlugin, doQueryDefaultTemplateInfo(int& fileKind, const QString& templateKind,
                                                                        const QString& name, int normDBID, bool isVat));
KPF_HOOK(IKPFQueryDefTokenPlugin, doQueryDefToken(const QString& queryName, QString& tokens));

class IKPFJobContextProxyPlugin : public KPFHookLists<IKPFQueryDefaultTemplateInfoPlugin, IKPFQueryDefTokenPlugin>
{};
