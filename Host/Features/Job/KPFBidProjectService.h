#pragma once

#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Features/Job/KPFJobProjectService.h"

class IKPFNewJobWizardInfo;

// The structure of a bid: which nodes, unit projects and bids may be added or imported, and whether two are alike
KPF_HOOK(IKPFBeforeNewBidStruRulePlugin, doBeforeNewBidStruRule(int kind, const WLXRecord& node, bool& allowed));
KPF_HOOK(IKPFQueryCanImport, doQueryCanImport(IKPFBidService* bid, const WLXRecord& node, bool& allowed));
KPF_HOOK(IKPFQuerySameTradePlugin, doQuerySameTrade(QString& filter, const WLXRecord& unitProject));
KPF_HOOK(IKPFBidIsSameJobNode,
         doBidIsSameJobNode(const IKPFNewJobWizardInfo& first, const IKPFNewJobWizardInfo& second, bool& same));
/// Before an e-bid of the filing or cost-index kind: whether every unit project has a code of its own.
KPF_HOOK(IKPFCustomCheckNodeCodeDataPlugin, doCustomCheckNodeCodeData(bool& valid));
KPF_HOOK(IKPFQueryCanAddQuickJobActionPlugin,
         doQueryCanAddQuickJobAction(const WLXRecord& templateJob, const QString& seriesID, bool& allowed,
                                     bool& answered));
KPF_HOOK(IKPFQueryNeedQuickJobMenuPlugin, doQueryNeedQuickJobMenu(bool& need));
KPF_HOOK(IKPFQueryCanAddBidToBidPlugin, doQueryCanAddBidToBid(const WLXModel& added, bool& allowed));
KPF_HOOK(IKPFQueryCanAddJobToBidPluginEx, doQueryCanAddJobToBidEx(const WLXModel& added, bool& allowed));

// Keeping a bid and its unit projects in step
KPF_HOOK(IKPFSyncBidOptionsToJobPlugin, doSyncBidOptionsToJob(IKPFBidService* bid, IKPFJobService* job));
KPF_HOOK(IKPFAfterSyncKPFtoBidPlugin, doAfterSyncKPFtoBid(const WLXRecord& unitProjectRow, const WLXModel& job));
KPF_HOOK(IKPFBidCustomIgnoreCompareCostPlugin,
         doBidCustomIgnoreCompareCost(const WLXField& field, const WLXRecord& record, bool& ignore));

// The bid's settings
KPF_HOOK(IKPFStandardBQExtractWLFPlugin, doStandardBQExtractWLF(QString& file));
KPF_HOOK(IKPFQueryExtraTempletPathPlugin, doQueryExtraTempletPath(QString& folder));
KPF_HOOK(IKPFBidCustomizeBuildingTradeColumnsPlugin, doBidCustomizeBuildingTradeColumns(int& columns));
KPF_HOOK(IKPFInitBidOptionsPlugin, doInitBidOptions(const WLXModel& bid));
/// The user has moved onto a report of the bid's preview; the region may first ask for the data it shows.
KPF_HOOK(IKPFBidDoAfterGetCurrRecordPlugin,
         doAfterGetCurrRecord(const WLXRecord& report, IZKRUIService* uiService, KPFReportPreviewFrame* preview,
                              KPFReportPreviewNavigator* navigator));
/// A new bid is made and its options are set; the region may add data of its own.
KPF_HOOK(IKPFAfterCreateBidProjectEvent, doAfterCreateBidProject(IKPFBidService* bid));
/// A building of the bid is copied, with its unit projects, into the new node; the region may carry data of its own.
KPF_HOOK(IKPFAfterCopyBuildingPlugin, doAfterCopyBuilding(int fromNodeID, int toNodeID));
/// A building of another bid has come in, with its unit projects, as the new node. The source record's "SourceID" is
/// the building's node id in the source; the second model is the bid that received it.
KPF_HOOK(IKPFAfterAddBuildingPlugin, doAfterAddBuilding(const WLXModel& source, const WLXModel& target,
                                                        const WLXRecord& sourceRecord, const WLXRecord& newNode));

/// The bid's own decision points; the interfaces that a unit project has too are shared with it.
class IKPFBidProjectServicePlugin
    : public KPFHookLists<
          IKPFBeforeNewBidStruRulePlugin, IKPFFieldRangeFillPlugin, IKPFQueryCanImport, IKPFQuerySameTradePlugin,
          IKPFStandardBQExtractWLFPlugin, IKPFCustomTaxMethodPlugin, IKPFBidIsSameJobNode,
          IKPFCustomCheckNodeCodeDataPlugin, IKPFQueryExtraTempletPathPlugin, IKPFGetWLFFilePlugin,
          IKPFSyncBidOptionsToJobPlugin, IKPFBidCustomizeBuildingTradeColumnsPlugin, IKPFInitBidOptionsPlugin,
          IKPFBidCustomIgnoreCompareCostPlugin, IKPFDealAfterInitColMenuByRegionPlugin,
          IKPFAfterPopulateCostRatiosSettingTempModelPlugin, IKPFCustomMarketExcelMatchColPlugin,
          IKPFCustomSaveMarketExcelColInfoPlugin, IKPFAfterSyncKPFtoBidPlugin, IKPFCustomTaxAdjustStatusBarPlugin,
          IKPFCustomizeUserActivityLogPlugin, IKPFQueryCanAddQuickJobActionPlugin, IKPFQueryNeedQuickJobMenuPlugin,
          IKPFQueryCanAddBidToBidPlugin, IKPFQueryCanAddJobToBidPluginEx, IKPFCustomizeStatusBarInfoPlugin,
          IKPFAfterCreateBidProjectEvent, IKPFBidDoAfterGetCurrRecordPlugin, IKPFAfterCopyBuildingPlugin,
          IKPFAfterAddBuildingPlugin>
{};

/// Tells the region that a bid is made: after its options and before its first building.
inline void announceNewBid(IKPFBidService& bid)
{
    bid.plugin<IKPFBidProjectServicePlugin>().call(&IKPFAfterCreateBidProjectEvent::doAfterCreateBidProject, &bid);
}
