/*
 * Holds the names of the program's frames and builds from them the addresses by which a frame is
 * found or extended. An address starts with a workspace name such as fnJob, fnBid or
 * fnMergedBidEditor and goes down through groups and modules to a grid or page. The three classes
 * keep no state: their static functions hand names to KPFURLUtils::connectURL in order from the
 * outside in, and many start from the address another function returns. A change to a shared base
 * such as bqModuleFrameURL() therefore moves the addresses built on it.
 */
#pragma once

#include "Host/UI/ZKRFrame.h"

// An fn constant is one step of an address, not a whole one. As inline constexpr variables they
// can sit in a header that many sources include without causing duplicate definitions.
inline constexpr char fnJob[] = "Job";
inline constexpr char fnCostRatioModuleFrame[] = "CostRatioModuleFrame";
inline constexpr char fnCostConditionGridFrame[] = "CostConditionGridFrame";
inline constexpr char fnCostRatioGridFrame[] = "CostRatioGridFrame";
inline constexpr char fnSummaryGroupFrame[] = "SummaryGroupFrame";
inline constexpr char fnSummaryModuleFrame[] = "SummaryModuleFrame";
inline constexpr char fnDustControlModuleFrame[] = "DustControlModuleFrame";
inline constexpr char fnDustControlGridFrame[] = "DustControlGridFrame";
inline constexpr char fnBQGroupFrame[] = "BQGroupFrame";
inline constexpr char fnBQModuleFrame[] = "BQModuleFrame";
inline constexpr char fnMeasureGroupFrame[] = "MeasureGroupFrame";
inline constexpr char fnMeasureModuleFrame[] = "MeasureModuleFrame";
inline constexpr char fnOtherGroupFrame[] = "OtherGroupFrame";
inline constexpr char fnOtherModuleFrame[] = "OtherModuleFrame";
inline constexpr char fnProvisionalAmountModuleFrame[] = "ProvisionalAmountModuleFrame";
inline constexpr char fnProjectProvisionalResModuleFrame[] = "ProjectProvisionalResModuleFrame";
inline constexpr char fnOverallServiceCostModuleFrame[] = "OverallServiceCostModuleFrame";
inline constexpr char fnDayWorkModuleFrame[] = "DayWorkModuleFrame";
inline constexpr char fnVisaAndCompensationSummaryModuleFrame[] = "VisaAndCompensationSummaryModuleFrame";
inline constexpr char fnLMMDetailGridFrame[] = "LMMDetailGridFrame";
// This grid of components is addressed right under the module of mixes, beside its fnMaster grid;
// see mixResComponentGridFrameURL().
inline constexpr char fnMixResLMMDetailGridFrame[] = "MixResLMMDetailGridFrame";
/// The page below the items that holds the grid of a norm item's details and the one of a mix's components.
inline constexpr char fnLMMDetailPage[] = "LMMDetailPage";
inline constexpr char fnMixResModuleFrame[] = "MixResModuleFrame";
inline constexpr char fnUnitPriceAnalysisFrame[] = "UnitPriceAnalysisFrame";
// The analysis frame gives this name and the next to its two grids when it creates them, and the
// address functions below end in the same constants. Using the constants in both places keeps the
// two in step.
inline constexpr char fnUnitPriceAnalysisNormFrame[] = "UnitPriceAnalysisNormFrame";
inline constexpr char fnUnitPriceAnalysisMaterialFrame[] = "UnitPriceAnalysisMaterialFrame";
inline constexpr char fnMergedLMMDetailGridFrame[] = "MergedLMMDetailGridFrame";
inline constexpr char fnResSumGroupFrame[] = "ResSumGroupFrame";
inline constexpr char fnResSumGridFrame[] = "ResSumGridFrame";
inline constexpr char fnJobAdjustResSumGridFrame[] = "JobAdjustResSumGridFrame";
inline constexpr char fnMainMaterialGridFrame[] = "MainMaterialGridFrame";
inline constexpr char fnProvisionalMaterialModuleFrame[] = "ProvisionalMaterialModuleFrame";
inline constexpr char fnOSMModuleFrame[] = "OSMModuleFrame";
inline constexpr char fnMaterialForEvaluationModuleFrame[] = "MaterialForEvaluationModuleFrame";
inline constexpr char fnUnPriceableResGroupFrame[] = "UnPriceableResGroupFrame";
inline constexpr char fnFBFXUnPriceableResModuleFrame[] = "FBFXUnPriceableResModuleFrame";
inline constexpr char fnCSXMUnPriceableResModuleFrame[] = "CSXMUnPriceableResModuleFrame";
inline constexpr char fnUnPriceableResModuleFrame[] = "UnPriceableResModuleFrame";
inline constexpr char fnSWCGridFrame[] = "SWCGridFrame";
inline constexpr char fnAmalgamateSimilarResFrame[] = "AmalgamateSimilarResFrame";
// Three names here are easily confused: NewResourceTempResourceFrame, TempResourceFrame and
// NewResTempResourceFrame are different steps and lead to different addresses.
inline constexpr char fnNewResourceTempResourceFrame[] = "NewResourceTempResourceFrame";
// The new-norm-item dialog gives its resource grid this name under the owner address it receives,
// so the owner alone tells the grids of different dialogs apart.
inline constexpr char fnTempResourceFrame[] = "TempResourceFrame";
inline constexpr char fnNewResTempResourceFrame[] = "NewResTempResourceFrame";
// A step of its own beside fnSlave: the address of the OSM relation grid goes through this one,
// while the pages below items use fnSlave.
inline constexpr char fnSlaveGroup[] = "SlaveGroup";
inline constexpr char fnJobOSMRelationResSlaveFrame[] = "JobOSMRelationResSlaveFrame";
inline constexpr char fnMFEDetailResourceSlaveFrame[] = "MFEDetailResourceSlaveFrame";
inline constexpr char fnMFERelationResGridFrame[] = "MFERelationResGridFrame";
inline constexpr char fnResBatchConvGridFrame[] = "ResBatchConvGridFrame";
// The height surcharge dialog passes fnJob and this name when it sets up its grid, which are the
// two parts that jobOverHighGridFrameExtensionURL() joins.
inline constexpr char fnOverHighGridFrame[] = "OverHighGridFrame";
inline constexpr char fnSpecAndWorkScopeSlaveFrame[] = "SpecAndWorkScopeSlaveFrame";
inline constexpr char fnSpecGridFrame[] = "SpecGridFrame";
inline constexpr char fnQuantityDetailFrame[] = "QuantityDetailFrame";
inline constexpr char fnRateDetailGridFrame[] = "RateDetailGridFrame";
inline constexpr char fnQueryCostRatioFrame[] = "QueryCostRatioFrame";
inline constexpr char fnAdjustViewRateDetailFrame[] = "AdjustViewRateDetailFrame";
inline constexpr char fnAdjustViewRateDetailGridFrame[] = "AdjustViewRateDetailGridFrame";
// The first step of the addresses in KPFMergeBidEditorFrameURLUtils, as fnJob is for those of a
// unit project.
inline constexpr char fnMergedBidEditor[] = "MergedBidEditor";
// Used below both fnJob and fnBid, so the name alone does not say which option frame is meant; the
// same holds for fnDisplayOption under it.
inline constexpr char fnOptionFrame[] = "OptionFrame";
inline constexpr char fnCostAnalysisModuleFrame[] = "CostAnalysisModuleFrame";
inline constexpr char fnProjectInfoGroupFrame[] = "ProjectInfoGroupFrame";
inline constexpr char fnProjectInfoModuleFrame[] = "ProjectInfoModuleFrame";
inline constexpr char fnProjectCharacterGridFrame[] = "ProjectCharacterGridFrame";
inline constexpr char fnEditPrefaceGridFrame[] = "EditPrefaceGridFrame";
inline constexpr char fnCalOption[] = "CalOption";
inline constexpr char fnDisplayOption[] = "DisplayOption";

inline constexpr char fnBid[] = "Bid";
inline constexpr char fnUnifiedNavWorkSpaceFrame[] = "UnifiedNavWorkSpaceFrame";
// Options that the bid's navigation workspace asks of its extension.
inline constexpr char joIsBuildingOnlyCopyToBid[] = "IsBuildingOnlyCopyToBid";
// The act strings are not steps of an address. Their values keep the prefix, whereas the values of
// the fn constants drop it.
inline constexpr char actOwnerControl[] = "actOwnerControl";
inline constexpr char actUpdateZBS[] = "actUpdateZBS";
inline constexpr char actExportTBS[] = "actExportTBS";
inline constexpr char actExportZBS[] = "actExportZBS";
inline constexpr char c_sCustomEbiddingQueryCheck[] = "CustomEbiddingQueryCheck";
// fnBidSum, fnBidResSum and fnBuildingSum each begin addresses of their own; they do not stand
// below fnBid.
inline constexpr char fnBidSum[] = "BidSum";
inline constexpr char fnBidResSum[] = "BidResSum";
// This group and the module after it appear under two roots, fnBidResSum and fnMergedBidEditor, so
// renaming either constant changes the addresses of both.
inline constexpr char fnBidResSumGroupFrame[] = "BidResSumGroupFrame";
inline constexpr char fnBidResSumModuleFrame[] = "BidResSumModuleFrame";
inline constexpr char fnBidAdjustResSumGridFrame[] = "BidAdjustResSumGridFrame";
inline constexpr char fnBidCostConditionGridFrame[] = "BidCostConditionGridFrame";
inline constexpr char fnBidCostAnalysisGridFrame[] = "BidCostAnalysisGridFrame";
inline constexpr char fnBidProjectInfoGridFrame[] = "BidProjectInfoGridFrame";
inline constexpr char fnBidEditPrefaceFrame[] = "BidEditPrefaceFrame";
inline constexpr char fnBuildingSum[] = "BuildingSum";
inline constexpr char fnBuildingCostAnalysisGridFrame[] = "BuildingCostAnalysisGridFrame";
/// The page of a building's own information, which a region may add to the building summary.
inline constexpr char fnBuildingSumGroupFrame[] = "BuildingSumGroupFrame";
inline constexpr char fnEBidding[] = "EBidding";

// Addresses inside a unit project's workspace. Each starts at fnJob, directly or through another
// function of the class.
class KPFJobFrameURLUtils
{
public:
    static QString jobWorkSpaceFrameURL() { return fnJob; }
    static QString jobOptionFrameURL() { return KPFURLUtils::connectURL({fnJob, fnOptionFrame}); }
    static QString jobBudgetBookOptionFrameURL()
    {
        // Goes one step below the option frame: Job, OptionFrame, DisplayOption.
        return KPFURLUtils::connectURL({jobOptionFrameURL(), fnDisplayOption});
    }
    static QString measureModuleGroupFrameURL() { return KPFURLUtils::connectURL({fnJob, fnMeasureGroupFrame}); }
    static QString measureModuleFrameURL()
    {
        // The common base of the measures' main grid and of the pages below it, which add fnMaster
        // and fnSlave to it.
        return KPFURLUtils::connectURL({measureModuleGroupFrameURL(), fnMeasureModuleFrame});
    }
    static QString measureGridFrameURL() { return KPFURLUtils::connectURL({measureModuleFrameURL(), fnMaster}); }
    static QString measureSlaveGroupFrameURL() { return KPFURLUtils::connectURL({measureModuleFrameURL(), fnSlave}); }
    static QString otherModuleGroupFrameURL() { return KPFURLUtils::connectURL({fnJob, fnOtherGroupFrame}); }
    // The address ends at the module itself, with no fnMaster after it, unlike that of the measure
    // grid.
    static QString otherGridFrameURL() { return otherPageURL(fnOtherModuleFrame); }
    static QString provisionalAmountGridFrameURL() { return otherPageURL(fnProvisionalAmountModuleFrame); }
    static QString projectProvisionalResGridFrameURL() { return otherPageURL(fnProjectProvisionalResModuleFrame); }
    static QString overallServiceCostGridFrameURL() { return otherPageURL(fnOverallServiceCostModuleFrame); }
    static QString dayWorkGridFrameFrameURL() { return otherPageURL(fnDayWorkModuleFrame); }
    // Puts a page directly under the group of other items: DayWorkModuleFrame gives Job,
    // OtherGroupFrame, DayWorkModuleFrame. The name is not checked, so a misspelt one still gives
    // an address.
    static QString otherPageURL(const QString& page)
    {
        return KPFURLUtils::connectURL({otherModuleGroupFrameURL(), page});
    }
    // This grid and the height surcharge grid stand directly under the workspace, with no group or
    // module between.
    static QString resBatchConvGridFrameURL() { return KPFURLUtils::connectURL({fnJob, fnResBatchConvGridFrame}); }
    static QString jobOverHighGridFrameExtensionURL() { return KPFURLUtils::connectURL({fnJob, fnOverHighGridFrame}); }
    static QString jobProjectInfoModuleFrameURL()
    {
        // The project information, the characteristics and the preface are sisters under
        // ProjectInfoGroupFrame; they differ in the last step alone.
        return KPFURLUtils::connectURL({fnJob, fnProjectInfoGroupFrame, fnProjectInfoModuleFrame});
    }
    static QString jobProjectCharacterGridFrameURL()
    {
        return KPFURLUtils::connectURL({fnJob, fnProjectInfoGroupFrame, fnProjectCharacterGridFrame});
    }
    static QString jobEditPrefaceGridFrameURL()
    {
        return KPFURLUtils::connectURL({fnJob, fnProjectInfoGroupFrame, fnEditPrefaceGridFrame});
    }
    static QString jobCostAnalysisGridFrameMasterURL()
    {
        return KPFURLUtils::connectURL({fnJob, fnCostAnalysisModuleFrame, fnMaster});
    }

    static QString jobCostConditionGridFrameURL()
    {
        // The cost conditions and the cost ratios share one module, which stands under the
        // workspace without a group of its own.
        return KPFURLUtils::connectURL({fnJob, fnCostRatioModuleFrame, fnCostConditionGridFrame});
    }
    static QString jobCostRatioGridFrameURL()
    {
        return KPFURLUtils::connectURL({fnJob, fnCostRatioModuleFrame, fnCostRatioGridFrame});
    }
    static QString summaryGridFrameURL()
    {
        return KPFURLUtils::connectURL({fnJob, fnSummaryGroupFrame, fnSummaryModuleFrame, fnMaster});
    }
    static QString dustControlGridFrameURL()
    {
        // Dust control is a module within the summary's group, beside SummaryModuleFrame, and its
        // grid is that module's fnMaster.
        return KPFURLUtils::connectURL({fnJob, fnSummaryGroupFrame, fnDustControlModuleFrame, fnMaster});
    }
    // Built like the measure addresses: group, module, then fnMaster for the items and fnSlave for
    // what is below them. Functions that serve both sides, such as lmmDetailGridFrameURLs(), count
    // on this likeness.
    static QString bqModuleFrameURL() { return KPFURLUtils::connectURL({fnJob, fnBQGroupFrame, fnBQModuleFrame}); }
    static QString bqGridFrameURL() { return KPFURLUtils::connectURL({bqModuleFrameURL(), fnMaster}); }
    static QString bqSlaveGroupFrameURL() { return KPFURLUtils::connectURL({bqModuleFrameURL(), fnSlave}); }
    static QString resSumGridFrameURL()
    {
        return KPFURLUtils::connectURL({fnJob, fnResSumGroupFrame, fnResSumGridFrame});
    }
    static QString resSumModuleGroupFrameURL() { return KPFURLUtils::connectURL({fnJob, fnResSumGroupFrame}); }
    // The base for pages of the resource summary: MainMaterialGridFrame gives Job,
    // ResSumGroupFrame, MainMaterialGridFrame. Callers add fnMaster themselves when the page is a
    // module that holds a grid.
    static QString resSumPageURL(const QString& page)
    {
        return KPFURLUtils::connectURL({resSumModuleGroupFrameURL(), page});
    }
    static QString newResourceTempResourceFrameURL()
    {
        // Stands directly under fnJob. The dialog of the unit project's file uses the same last
        // name below JobFile, so the two grids can be extended separately.
        return KPFURLUtils::connectURL({fnJob, fnNewResourceTempResourceFrame});
    }
    /// The new-norm-item dialog of the sub-item works, and the grid of its resources.
    static QString jobBQNewNormItemFrameURL() { return KPFURLUtils::connectURL({fnJob, "BQNewNormItem"}); }
    static QString jobBQNewNormItemKPFTempResourceFrameURL()
    {
        // The dialog's address plus fnTempResourceFrame. It matches the grid that
        // KPFNewNormItemForm creates when jobBQNewNormItemFrameURL() is passed as its owner.
        return KPFURLUtils::connectURL({jobBQNewNormItemFrameURL(), fnTempResourceFrame});
    }
    /// The new-norm-item dialog of the measures, and the one of a unit project priced by norm items alone.
    static QString measureNewNormItemFrameURL() { return KPFURLUtils::connectURL({fnJob, "MeasureNewNormItem"}); }
    static QString measureNewNormItemKPFTempResourceFrameURL()
    {
        // Same last step as for the sub-item works; MeasureNewNormItem in the middle keeps an
        // extension for one from reaching the other.
        return KPFURLUtils::connectURL({measureNewNormItemFrameURL(), fnTempResourceFrame});
    }
    static QString newNormFrameURL() { return KPFURLUtils::connectURL({fnJob, "NewNorm"}); }
    static QString newNormTempResourceFrameURL()
    {
        return KPFURLUtils::connectURL({newNormFrameURL(), fnTempResourceFrame});
    }
    /// The new-resource dialogs of a norm item's resources and of the unit project's file.
    static QString newResTempResourceFrameURL() { return KPFURLUtils::connectURL({fnJob, fnNewResTempResourceFrame}); }
    static QString jobFileFrameURL() { return KPFURLUtils::connectURL({fnJob, "JobFile"}); }
    static QString jobFileNewResourceTempResourceFrameURL()
    {
        return KPFURLUtils::connectURL({jobFileFrameURL(), fnNewResourceTempResourceFrame});
    }
    // Returns a full address although its name lacks the URL ending. Here, as for the main
    // materials, the page is itself the grid and no fnMaster follows.
    static QString jobAdjustResSumGridFrame() { return resSumPageURL(fnJobAdjustResSumGridFrame); }
    static QString mainMaterialGridFrameURL() { return resSumPageURL(fnMainMaterialGridFrame); }
    static QString provisionalMaterialGridFrameURL()
    {
        // The provisional materials are a module with a grid inside, hence the extra fnMaster that
        // the main materials do without.
        return KPFURLUtils::connectURL({resSumPageURL(fnProvisionalMaterialModuleFrame), fnMaster});
    }
    static QString OSMModuleGridFrameURL()
    {
        return KPFURLUtils::connectURL({resSumPageURL(fnOSMModuleFrame), fnMaster});
    }
    static QString OSMRelationResSlaveFrameURL()
    {
        // The related resources are two steps below the module, through fnSlaveGroup, while the
        // module's own grid is its fnMaster.
        return KPFURLUtils::connectURL({resSumPageURL(fnOSMModuleFrame), fnSlaveGroup, fnJobOSMRelationResSlaveFrame});
    }
    static QString materialForEvaluationGridFrameURL()
    {
        return KPFURLUtils::connectURL({resSumPageURL(fnMaterialForEvaluationModuleFrame), fnMaster});
    }
    /// The materials under the evaluation of both parties.
    static QString PartyEvaluationResourceGridFrameURL()
    {
        return KPFURLUtils::connectURL({resSumPageURL("PartyEvaluationModuleFrame"), fnMaster});
    }
    /// One kind of detail grid under the sub-item works and the measures, each also in its adjustment view.
    static QStringList lmmDetailGridFrameURLs(const QString& name)
    {
        QStringList urls;
        // Gives four addresses in a fixed order. For LMMDetailGridFrame these are that name and
        // AdjustLMMDetailGridFrame under the BQ items, then the same two under the measures. The
        // adjusted ones keep the ordinary slave group as their base and differ in the prefix; they
        // are not below bqAdjustSlaveGroupURL().
        for (const QString& page : {bqSlaveGroupFrameURL(), measureSlaveGroupFrameURL()})
            urls << KPFURLUtils::connectURL({page, name}) << KPFURLUtils::connectURL({page, "Adjust" + name});
        return urls;
    }
    static QString bqRateDetailGridFrameURL()
    {
        // The rate details use one frame name under both kinds of item, so the slave group before
        // it decides which grid is meant.
        return KPFURLUtils::connectURL({bqSlaveGroupFrameURL(), fnRateDetailGridFrame});
    }
    static QString measureRateDetailGridFrameURL()
    {
        return KPFURLUtils::connectURL({measureSlaveGroupFrameURL(), fnRateDetailGridFrame});
    }
    static QString bqQuantityDetailFrameURL()
    {
        return KPFURLUtils::connectURL({bqSlaveGroupFrameURL(), fnQuantityDetailFrame});
    }
    /// The unit-price analysis below the BQ items or the measures: the page, its norms and its main materials.
    static QString unitPriceAnalysisFrameURL(bool ofMeasures = false)
    {
        // The flag changes the slave group and nothing after it. Callers that leave it out get the
        // page below the BQ items.
        return KPFURLUtils::connectURL(
            {ofMeasures ? measureSlaveGroupFrameURL() : bqSlaveGroupFrameURL(), fnUnitPriceAnalysisFrame});
    }
    static QString unitPriceAnalysisNormFrameURL(bool ofMeasures = false)
    {
        // The flag must be passed on: without it the norms of the measures would get the address
        // of those of the BQ items.
        return KPFURLUtils::connectURL({unitPriceAnalysisFrameURL(ofMeasures), fnUnitPriceAnalysisNormFrame});
    }
    static QString unitPriceAnalysisMaterialFrameURL(bool ofMeasures = false)
    {
        return KPFURLUtils::connectURL({unitPriceAnalysisFrameURL(ofMeasures), fnUnitPriceAnalysisMaterialFrame});
    }
    /// The pages below the items in the view that adjusts their rates.
    static QString bqAdjustSlaveGroupURL()
    {
        // The adjustment view is another module in the same group: BQAdjustModuleFrame takes the
        // place of BQModuleFrame, and the steps around it stay the same.
        return KPFURLUtils::connectURL({fnJob, fnBQGroupFrame, "BQAdjustModuleFrame", fnSlave});
    }
    static QString measureAdjustSlaveGroupURL()
    {
        // The group is written out here with the same text as fnMeasureGroupFrame, so a change to
        // that constant must be repeated in this line.
        return KPFURLUtils::connectURL({fnJob, "MeasureGroupFrame", "MeasureAdjustModuleFrame", fnSlave});
    }
    static QString bqLMMDetailGridFrameURL()
    {
        // The same parts as the first address that lmmDetailGridFrameURLs() gives for this name.
        return KPFURLUtils::connectURL({bqSlaveGroupFrameURL(), fnLMMDetailGridFrame});
    }
    /// The resources whose price the norm leaves to the user, in the sub-item works, the measures and the whole unit
    /// project, each above the user's own main materials of the norm items that use the chosen one.
    static QString unPriceableResGridFrame_FBFX_URL()
    {
        // fnMaster picks the upper grid with the resources; the grid below it has the same address
        // but for fnSlave at the end.
        return unPriceableResPageURL(fnFBFXUnPriceableResModuleFrame, fnMaster);
    }
    static QString unPriceableResGridFrame_CSXM_URL()
    {
        return unPriceableResPageURL(fnCSXMUnPriceableResModuleFrame, fnMaster);
    }
    static QString unPriceableResGridFrame_URL()
    {
        return unPriceableResPageURL(fnUnPriceableResModuleFrame, fnMaster);
    }
    static QStringList unPriceableResSlaveGridFrameURLs()
    {
        QStringList urls;
        // The order is sub-item works, measures, whole unit project. A new page of this kind has
        // to be added to this list to have its lower grid included.
        for (const char* page :
             {fnFBFXUnPriceableResModuleFrame, fnCSXMUnPriceableResModuleFrame, fnUnPriceableResModuleFrame})
            urls << unPriceableResPageURL(page, fnSlave);
        return urls;
    }
    static QString unPriceableResPageURL(const QString& page, const QString& frame)
    {
        // Five steps in the end: Job, ResSumGroupFrame, UnPriceableResGroupFrame, then the page
        // and the frame. The extra group sets these pages one level deeper than the other pages of
        // the summary.
        return KPFURLUtils::connectURL({resSumPageURL(fnUnPriceableResGroupFrame), page, frame});
    }
    /// Steel, timber and cement.
    static QString SWCGridFrameURL() { return resSumPageURL(fnSWCGridFrame); }
    /// The resource summary's page of mixes, and the grid of the current mix's components below them.
    static QString mixResGridFrameURL()
    {
        return KPFURLUtils::connectURL({resSumPageURL(fnMixResModuleFrame), fnMaster});
    }
    static QString mixResComponentGridFrameURL()
    {
        // The components are named directly under the module, not through fnSlave as in other
        // pages with a lower grid.
        return KPFURLUtils::connectURL({resSumPageURL(fnMixResModuleFrame), fnMixResLMMDetailGridFrame});
    }
    /// Groups of resources alike in name, specification and unit, of which one is kept.
    static QString amalgamateSimilarResFrameURL()
    {
        return KPFURLUtils::connectURL({fnJob, fnAmalgamateSimilarResFrame});
    }
};

// Addresses for a whole bid and for a building. They have several roots, so a function's first
// step has to be read from its body: fnBid, fnBidSum, fnBidResSum, fnBuildingSum or fnEBidding.
class KPFBidFrameURLUtils
{
public:
    static QString bidOptionFrameURL() { return KPFURLUtils::connectURL({fnBid, fnOptionFrame}); }
    static QString bidSumWorkSpaceFrameURL() { return fnBidSum; }
    // The base of three addresses: the grid of the bid's resource summary, the grid below it, and
    // the adjustment grid.
    static QString bidResSumGroupFramURL() { return KPFURLUtils::connectURL({fnBidResSum, fnBidResSumGroupFrame}); }
    static QString bidResSumGridFrameURL()
    {
        return KPFURLUtils::connectURL({bidResSumGroupFramURL(), fnBidResSumModuleFrame, fnMaster});
    }
    static QString bidResSumSlaveGridFrameURL()
    {
        return KPFURLUtils::connectURL({bidResSumGroupFramURL(), fnBidResSumModuleFrame, fnSlave});
    }
    static QString bqAdjustBidResSumURL()
    {
        // The adjustment grid stands in the group beside the module, so neither
        // BidResSumModuleFrame nor fnMaster is part of its address.
        return KPFURLUtils::connectURL({bidResSumGroupFramURL(), fnBidAdjustResSumGridFrame});
    }
    static QString buildingSumWorkSpaceFrameURL() { return fnBuildingSum; }
    static QString buildingCostAnalysisGridFrameURL()
    {
        return KPFURLUtils::connectURL({fnBuildingSum, fnBuildingCostAnalysisGridFrame});
    }
    static QString bidBudgetOptionFrameURL() { return KPFURLUtils::connectURL({bidOptionFrameURL(), fnDisplayOption}); }
    static QString bidCostConditionGridFrameURL()
    {
        return KPFURLUtils::connectURL({fnBidSum, fnBidCostConditionGridFrame});
    }
    // For a bid, dust control is a grid directly under BidSum, named by fnDustControlGridFrame; a
    // unit project reaches its own through a group and a module instead.
    static QString bidDustControlGridFrameURL() { return KPFURLUtils::connectURL({fnBidSum, fnDustControlGridFrame}); }
    static QString bidCostAnalysisGridFrameURL()
    {
        return KPFURLUtils::connectURL({fnBidSum, fnBidCostAnalysisGridFrame});
    }
    static QString bidProjectInfoGridFrameURL()
    {
        // The last step is shared with the e-bid address below; the root, BidSum or EBidding,
        // tells the two places apart, and an extension of one does not cover the other.
        return KPFURLUtils::connectURL({fnBidSum, fnBidProjectInfoGridFrame});
    }
    /// The same information where an e-bid file is written.
    static QString ebiddingBidProjectInfoGridFrameURL()
    {
        return KPFURLUtils::connectURL({fnEBidding, fnBidProjectInfoGridFrame});
    }
    static QString unifiedNavWorkSpaceFrameURL()
    {
        return KPFURLUtils::connectURL({fnBid, fnUnifiedNavWorkSpaceFrame});
    }
};

/// The editor in which the unit projects of a bid are worked on together.
class KPFMergeBidEditorFrameURLUtils
{
public:
    static QString mergedBidEditorProvisionalAmountGridFrameURL()
    {
        // The last step is written out as ProvisionalAmountGridFrame, which is not the module name
        // that a unit project uses for its provisional amounts.
        return KPFURLUtils::connectURL({fnMergedBidEditor, "ProvisionalAmountGridFrame"});
    }
    static QString mergedBidEditorMeasureGridFrameURL()
    {
        // The grid comes right after the group, with no MeasureModuleFrame between them. Putting
        // fnMergedBidEditor in place of fnJob in a unit project's address therefore does not give
        // this one.
        return KPFURLUtils::connectURL({fnMergedBidEditor, "MeasureGroupFrame", fnMaster});
    }
    static QString mergedBidEditorMeasureRateDetailGridFrameURL()
    {
        // Starts from the same group as the grid above, but goes through fnSlave to the rate
        // details.
        return KPFURLUtils::connectURL({fnMergedBidEditor, "MeasureGroupFrame", fnSlave, fnRateDetailGridFrame});
    }
    static QString mergedBidEditorOtherGridFrameURL()
    {
        // Here the steps after the root are those of otherGridFrameURL(), so the two addresses
        // differ in their first step alone.
        return KPFURLUtils::connectURL({fnMergedBidEditor, fnOtherGroupFrame, fnOtherModuleFrame});
    }
    /// The evaluation materials of every unit project.
    static QString mergedBidMaterialForEvaluationGridFrameURL()
    {
        // The module stands directly under the editor, whereas in a unit project the resource
        // summary's group comes before it.
        return KPFURLUtils::connectURL({fnMergedBidEditor, fnMaterialForEvaluationModuleFrame, fnMaster});
    }
    /// The bid's resource summary, the unit projects below the chosen resource, and the adjustment of market prices.
    static QString mergedBidResSumGridFrameURL()
    {
        // The same steps as bidResSumGridFrameURL() after the root, which is MergedBidEditor here
        // and BidResSum there.
        return KPFURLUtils::connectURL({fnMergedBidEditor, fnBidResSumGroupFrame, fnBidResSumModuleFrame, fnMaster});
    }
    static QString bidResourceDetailGridFrameURL()
    {
        // Shares its module with the summary grid; fnSlave in place of fnMaster selects the lower
        // grid.
        return KPFURLUtils::connectURL({fnMergedBidEditor, fnBidResSumGroupFrame, fnBidResSumModuleFrame, fnSlave});
    }
    static QString mergedBidEditorAdjustBidResSumGridFrame()
    {
        // Ends at the grid itself, in the group and outside the module, as bqAdjustBidResSumURL()
        // does under its own root.
        return KPFURLUtils::connectURL({fnMergedBidEditor, fnBidResSumGroupFrame, fnBidAdjustResSumGridFrame});
    }
    /// The provisional materials of every unit project.
    static QString mergedBidProvisionalMaterialGridFrameMasterURL()
    {
        // Like the evaluation materials, this module needs no group under the editor, and its grid
        // is the module's fnMaster.
        return KPFURLUtils::connectURL({fnMergedBidEditor, fnProvisionalMaterialModuleFrame, fnMaster});
    }
};
