#pragma once

#include "Host/Features/Job/KPFBidProjectService.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"
#include "Source/Entry/Common/KPFDorvaNormDBs.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

// The hooks of the bid project plug-in. Those of the bid's structure are defined in KPFDorvaBidStructureHooks.cpp,
// those of its settings in KPFDorvaBidSettingsHooks.cpp.

#define DORVA_BID_HOOK(Name, Interface, Operation)                                                                     \
    class KPF_DORVA_EXPORT Name : public KPFDorvaBidHook<Interface>                                                    \
    {                                                                                                                  \
    public:                                                                                                            \
        using KPFDorvaBidHook::KPFDorvaBidHook;                                                                        \
        void Operation override;                                                                                       \
    }

// The bid's structure
DORVA_BID_HOOK(KPFDorvaBeforeNewBidStruRulePlugin, IKPFBeforeNewBidStruRulePlugin,
               doBeforeNewBidStruRule(int kind, const WLXRecord& node, bool& allowed));
DORVA_BID_HOOK(KPFDorvaBidFieldRangeFillPlugin, IKPFFieldRangeFillPlugin,
               doFieldRangeFill(const WLXRecord& source, const WLXRecord& target, const QString& fieldName,
                                bool& allowed));
DORVA_BID_HOOK(KPFDorvaQueryCanImportPlugin, IKPFQueryCanImport,
               doQueryCanImport(IKPFBidService* bid, const WLXRecord& node, bool& allowed));
DORVA_BID_HOOK(KPFDorvaBidQuerySameTradePlugin, IKPFQuerySameTradePlugin,
               doQuerySameTrade(QString& filter, const WLXRecord& unitProject));
DORVA_BID_HOOK(KPFDorvaBidIsSameJobNode, IKPFBidIsSameJobNode,
               doBidIsSameJobNode(const IKPFNewJobWizardInfo& first, const IKPFNewJobWizardInfo& second, bool& same));
DORVA_BID_HOOK(KPFDorvaCustomCheckNodeCodeDataPligin, IKPFCustomCheckNodeCodeDataPlugin,
               doCustomCheckNodeCodeData(bool& valid));
DORVA_BID_HOOK(KPFDorvaSyncBidOptionsToJobPlugin, IKPFSyncBidOptionsToJobPlugin,
               doSyncBidOptionsToJob(IKPFBidService* bid, IKPFJobService* job));
DORVA_BID_HOOK(KPFDorvaBidCustomIgnoreCompareCostPlugin, IKPFBidCustomIgnoreCompareCostPlugin,
               doBidCustomIgnoreCompareCost(const WLXField& field, const WLXRecord& record, bool& ignore));
DORVA_BID_HOOK(KPFDorvaAfterSyncKPFtoBidPlugin, IKPFAfterSyncKPFtoBidPlugin,
               doAfterSyncKPFtoBid(const WLXRecord& unitProjectRow, const WLXModel& job));
DORVA_BID_HOOK(KPFDorvaQueryCanAddQuickJobActionPlugin, IKPFQueryCanAddQuickJobActionPlugin,
               doQueryCanAddQuickJobAction(const WLXRecord& templateJob, const QString& seriesID, bool& allowed,
                                           bool& answered));
DORVA_BID_HOOK(KPFDorvaQueryNeedQuickJobMenuPlugin, IKPFQueryNeedQuickJobMenuPlugin,
               doQueryNeedQuickJobMenu(bool& need));
DORVA_BID_HOOK(KPFDorvaQueryCanAddBidToBidPlugin, IKPFQueryCanAddBidToBidPlugin,
               doQueryCanAddBidToBid(const WLXModel& added, bool& allowed));
DORVA_BID_HOOK(KPFDorvaQueryCanAddJobToBidExPlugin, IKPFQueryCanAddJobToBidPluginEx,
               doQueryCanAddJobToBidEx(const WLXModel& added, bool& allowed));

// The bid's settings
DORVA_BID_HOOK(KPFDorvaStandardBQExtractWLFPlugin, IKPFStandardBQExtractWLFPlugin,
               doStandardBQExtractWLF(QString& file));
DORVA_BID_HOOK(KPFBidDorvaCustomTaxMethodPlugin, IKPFCustomTaxMethodPlugin, doCustomTaxMethod(int& taxMethod));
DORVA_BID_HOOK(KPFDorvaQueryExtraTempletPathPlugin, IKPFQueryExtraTempletPathPlugin,
               doQueryExtraTempletPath(QString& folder));
DORVA_BID_HOOK(KPFDorvaBidGetWLFFilePlugin, IKPFGetWLFFilePlugin, doGetWLFFile(QString& file));
DORVA_BID_HOOK(KPFDorvaBidCustomizeBuildingTradeColumnsPlugin, IKPFBidCustomizeBuildingTradeColumnsPlugin,
               doBidCustomizeBuildingTradeColumns(int& columns));
DORVA_BID_HOOK(KPFDorvaInitBidOptionPlugn, IKPFInitBidOptionsPlugin, doInitBidOptions(const WLXModel& bid));
DORVA_BID_HOOK(KPFDorvaBidDealAfterInitColMenuByRegionPlugin, IKPFDealAfterInitColMenuByRegionPlugin,
               doDealAfterInitColMenu(int gridKind, KPFColMenuEntries& entries, QSet<QString>& hiddenCaptions));
DORVA_BID_HOOK(KPFDorvaBidCustomMarketExcelMatchColPlugin, IKPFCustomMarketExcelMatchColPlugin,
               doCustomMarketExcelMatchCol(TVNExcelModel& sheet, int col, int rowCount, bool& matched, int sheetKind));
DORVA_BID_HOOK(KPFDorvaBidCustomSaveMarketExcelColInfoPlugin, IKPFCustomSaveMarketExcelColInfoPlugin,
               doCustomSaveMarketExcelColInfo(QString& path));
DORVA_BID_HOOK(KPFDorvaBidCustomTaxAdjustStatusBarPlugin, IKPFCustomTaxAdjustStatusBarPlugin,
               doCustomTaxAdjustStatusBar(QString& fields, QList<int>& values));
DORVA_BID_HOOK(KPFDorvaBidCustomizeUserActivityLogPlugin, IKPFCustomizeUserActivityLogPlugin,
               doCustomizeUserActivityLog(const QString& activity));
DORVA_BID_HOOK(KPFDorvaBidCustomizeStatusBarInfoPlugin, IKPFCustomizeStatusBarInfoPlugin,
               doCustomizeStatusBarInfo(QStringList& texts));

// The bid's cost-index data, defined in KPFDorvaBidCostIndexHooks.cpp
DORVA_BID_HOOK(KPFDorvaAfterCopyBuildingPlugin, IKPFAfterCopyBuildingPlugin,
               doAfterCopyBuilding(int fromNodeID, int toNodeID));
DORVA_BID_HOOK(KPFDorvaAfterAddBuildingPlugin, IKPFAfterAddBuildingPlugin,
               doAfterAddBuilding(const WLXModel& source, const WLXModel& target, const WLXRecord& sourceRecord,
                                  const WLXRecord& newNode));
DORVA_BID_HOOK(KPFDorvaAfterCreateBidProjectPlugin, IKPFAfterCreateBidProjectEvent,
               doAfterCreateBidProject(IKPFBidService* bid));

#undef DORVA_BID_HOOK

/// Opens the dialog in which a report's data are entered when the user moves onto it in the preview, once for each
/// report, folder and node in a row, and shows the report again when the dialog is accepted.
class KPF_DORVA_EXPORT KPFDorvaBidDoAfterGetCurrRecordPlugin : public KPFDorvaBidHook<IKPFBidDoAfterGetCurrRecordPlugin>
{
public:
    using KPFDorvaBidHook::KPFDorvaBidHook;
    void doAfterGetCurrRecord(const WLXRecord& report, IZKRUIService* uiService, KPFReportPreviewFrame* preview,
                              KPFReportPreviewNavigator* navigator) override;

    /// The trade kind of the dust-control dialog that the report asks for; negative when the unit projects disagree.
    int dustControlKind(const QString& report) const;
    /// The ids of the node's children, in order.
    QList<int> childNodeIds(const WLXRecord& node) const;

private:
    QString m_lastKey;
};
