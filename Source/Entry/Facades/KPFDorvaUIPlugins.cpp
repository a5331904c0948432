/*
 * Chooses a UI plug-in for a host window and lets it hang the edition's extensions on the host's
 * frames. createUIPlugin asks pluginFor for the plug-in that fits the window's service, calls its
 * registerExtensions and hands it to the caller. Each registerExtensions works as a list that
 * pairs an extension class with the address of a host frame. Several extension classes are
 * registered by more than one window, so a change to such a class reaches further than one screen.
 * Building the facade also installs the translation file, before it can make a plug-in.
 */
#include "Source/Entry/Facades/KPFDorvaUIPlugins.h"

#include "Host/Base/KPFFiles.h"
#include "Host/Screens/Job/KPFConfirmNormItemForm.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Source/Bid/Screens/KPFDorvaAccordanceCheckFrameExtension.h"
#include "Source/Bid/Screens/KPFDorvaBidProjectInfoGrid.h"
#include "Source/Bid/Screens/KPFDorvaBidSumExtensions.h"
#include "Source/Bid/Screens/KPFDorvaUnifiedNavWorkSpaceFrameExtension.h"
#include "Source/Bid/TenderUpdate/KPFDorvaEBiddingMatchJobWorkSpaceFrameExtension.h"
#include "Source/Conversion/Batch/KPFDorvaResBatchConv.h"
#include "Source/CostIndex/Building/KPFDorvaBuildingFrames.h"
#include "Source/CostRatio/Catalog/KPFDorvaRateDetailGrids.h"
#include "Source/CostRatio/Conditions/KPFDorvaBidCostConditionGrid.h"
#include "Source/CostRatio/Conditions/KPFDorvaCostConditionGrid.h"
#include "Source/CostRatio/Conditions/KPFDorvaCostRatioGrid.h"
#include "Source/CostRatio/Summary/KPFDorvaSummaryGrid.h"
#include "Source/Entry/Options/KPFDorvaOptionPages.h"
#include "Source/Job/Features/KPFDorvaTitleSpecFrame.h"
#include "Source/Job/KPFDorvaFBFXGridFrameExtension.h"
#include "Source/Job/KPFDorvaJobScreenExtensions.h"
#include "Source/Job/Measures/KPFDorvaCSXMGridFrameExtension.h"
#include "Source/Job/Others/KPFDorvaOtherItemsExtensions.h"
#include "Source/Resource/Grids/KPFDorvaBidResSumGrids.h"
#include "Source/Resource/Grids/KPFDorvaResourceGrids.h"
#include "Source/Resource/Grids/KPFDorvaResourceKindGrids.h"
#include "Source/Resource/Materials/KPFDorvaBidAdjustableMaterials.h"
#include "Source/Resource/Materials/KPFDorvaMaterialPages.h"
#include "Source/VerticalTransport/KPFDorvaSurchargePlugins.h"

#include <QCoreApplication>

namespace {

using JobURL = KPFJobFrameURLUtils;

// The first interface that the service implements decides, and later ones are not asked. A service
// with none of the five, or a null pointer, ends in an empty result.
std::unique_ptr<KPFUIPlugin> pluginFor(IZKRUIService* uiService)
{
    // The merged editor is a bid window too, so it is asked for first.
    if (dynamic_cast<IKPFMergedBidEditorUIService*>(uiService))
        return std::make_unique<KPFDorvaMergedBidEditorUIPlugin>(uiService);
    if (dynamic_cast<IKPFJobUIService*>(uiService))
        return std::make_unique<KPFDorvaJobUIPlugin>(uiService);
    if (dynamic_cast<IKPFBidUIService*>(uiService))
        return std::make_unique<KPFDorvaBidUIPlugin>(uiService);
    if (dynamic_cast<IKPFBidSumUIService*>(uiService))
        return std::make_unique<KPFDorvaBidSumUIPlugin>(uiService);
    if (dynamic_cast<IKPFBuildingSumUIService*>(uiService))
        return std::make_unique<KPFDorvaBuildingUIPlugin>(uiService);
    return nullptr;
}

} // namespace

KPFDorvaUIPluginFacade::KPFDorvaUIPluginFacade(const QString& path)
{
    // The path is joined as plain text, so it must end with a separator: "app/" leads to
    // "app/Languages/Chinese", while "app" would lead to "appLanguages/Chinese".
    m_translator.load(resolvePath(path + "Languages/Chinese/JOVlanguage.qm"));
    // Qt keeps just a pointer to the translator, and a translator takes itself out of the
    // application when destroyed, so these texts last as long as the facade. Qt asks the
    // translator installed last first, so this one takes precedence over those installed earlier.
    QCoreApplication::installTranslator(&m_translator);
}

IZKRUIPlugin* KPFDorvaUIPluginFacade::createUIPlugin(IZKRUIService* uiService)
{
    // The smart pointer owns the plug-in during registration, so an exception thrown there does
    // not leak it.
    std::unique_ptr<KPFUIPlugin> plugin = pluginFor(uiService);
    // Registration waits until the object is fully built, because a virtual call from a base
    // constructor would not reach the derived class's list.
    if (plugin)
        plugin->registerExtensions();
    // Ownership passes to the caller. For a window without a plug-in, release gives null.
    return plugin.release();
}

// Covers the unit project's window. Where one extension serves several frames, a loop goes over
// their addresses, so a further frame of the same kind needs just one more address.
void KPFDorvaJobUIPlugin::registerExtensions()
{
    add<KPFDorvaOptionFrameExtension>(JobURL::jobOptionFrameURL());
    add<KPFDorvaFBFXGridFrameExtension>(JobURL::bqGridFrameURL());
    add<KPFDorvaBQSlaveGroupFrameExtension>(JobURL::bqSlaveGroupFrameURL());
    add<KPFDorvaOtherGroupFrameExtension>(JobURL::otherModuleGroupFrameURL());
    add<KPFDorvaOtherGridFrameExtension>(JobURL::otherGridFrameURL());
    add<KPFDorvaProvisionalAmountGridFrameExtension>(JobURL::provisionalAmountGridFrameURL());
    add<KPFDorvaProjectProvisionalResGridFrameExtension>(JobURL::projectProvisionalResGridFrameURL());
    add<KPFDorvaDayWorkGridFrameExtension>(JobURL::dayWorkGridFrameFrameURL());
    // This puts the extension on the measure grid itself. The same address returns in the loop
    // below as the parent of the query frame, which is a different frame.
    add<KPFDorvaCSXMGridFrameExtension>(JobURL::measureGridFrameURL());
    add<KPFDorvaMeasureSlaveGroupFrameExtension>(JobURL::measureSlaveGroupFrameURL());
    add<KPFDorvaJobWorkSpaceFrameExtension>(JobURL::jobWorkSpaceFrameURL());
    // The query frame exists once under each of these five grids. Connecting the grid's address
    // with the frame's name tells them apart, and a grid left out of the list would keep the
    // host's query frame unextended.
    for (const QString& url :
         {JobURL::bqQuantityDetailFrameURL(), JobURL::measureRateDetailGridFrameURL(), JobURL::measureGridFrameURL(),
          JobURL::summaryGridFrameURL(), JobURL::bqRateDetailGridFrameURL()})
        add<KPFDorvaQueryCostRatioFrameExtension>(KPFURLUtils::connectURL({url, fnQueryCostRatioFrame}));
    // The bill and the measures each have a rate detail grid, and both take the same extension.
    add<KPFDorvaRateDetailGridFrameExtension>(JobURL::bqRateDetailGridFrameURL());
    add<KPFDorvaRateDetailGridFrameExtension>(JobURL::measureRateDetailGridFrameURL());
    // The adjusting views show the rate detail too, but two levels further down: group, then
    // detail frame, then grid. The address needs all three parts to reach the grid.
    for (const QString& adjust : {JobURL::bqAdjustSlaveGroupURL(), JobURL::measureAdjustSlaveGroupURL()})
        add<KPFDorvaRateDetailGridFrameExtension>(
            KPFURLUtils::connectURL({adjust, fnAdjustViewRateDetailFrame, fnAdjustViewRateDetailGridFrame}));
    add<KPFDorvaOverHighGridFrameExtension>(JobURL::jobOverHighGridFrameExtensionURL());
    add<KPFDorvaResBatchConvGridFrameExtension>(JobURL::resBatchConvGridFrameURL());
    // The bid window registers this class as well, for its own budget option frame.
    add<KPFDorvaBudgetBookOptionDisplayFrameExtension>(JobURL::jobBudgetBookOptionFrameURL());
    add<KPFDorvaResSumGridFrameExtension>(JobURL::resSumGridFrameURL());
    add<KPFDorvaResSumGroupFrameExtension>(JobURL::resSumModuleGroupFrameURL());
    add<KPFDorvaJobAdjustResSumGridFrameExtension>(JobURL::jobAdjustResSumGridFrame());
    add<KPFDorvaProvisionalMaterialGridFrameExtension>(JobURL::provisionalMaterialGridFrameURL());
    add<KPFDorvaOSMGridFrameExtension>(JobURL::OSMModuleGridFrameURL());
    add<KPFDorvaMaterialForEvaluationGridFrameExtension>(JobURL::materialForEvaluationGridFrameURL());
    add<KPFDorvaMainMaterialGridFrameExtension>(JobURL::mainMaterialGridFrameURL());
    // The frame for a new resource can be reached by three addresses, and each needs its own
    // registration.
    for (const QString& url : {JobURL::newResourceTempResourceFrameURL(),
                               JobURL::jobFileNewResourceTempResourceFrameURL(), JobURL::newResTempResourceFrameURL()})
        add<KPFDorvaNewResourceTempResourceFrameExtension>(url);
    // Three of these addresses come ready made from the helper; the fourth is put together from
    // the names of the job and the frame.
    for (const QString& url :
         {JobURL::jobBQNewNormItemKPFTempResourceFrameURL(), JobURL::measureNewNormItemKPFTempResourceFrameURL(),
          JobURL::newNormTempResourceFrameURL(), KPFURLUtils::connectURL({fnJob, fnTempResourceFrame})})
        add<KPFDorvaTempResourceGridFrameExtension>(url);
    // The master grids for resources without a price take one extension, their slave grids below
    // another, so the two halves have to be registered separately.
    for (const QString& url : {JobURL::unPriceableResGridFrame_FBFX_URL(), JobURL::unPriceableResGridFrame_CSXM_URL(),
                               JobURL::unPriceableResGridFrame_URL()})
        add<KPFDorvaUnPriceableMasterGridFrameExtension>(url);
    // The helper supplies the whole list here, so the number of registrations follows from what it
    // returns.
    for (const QString& url : JobURL::unPriceableResSlaveGridFrameURLs())
        add<KPFDorvaUnPriceableSlaveGridFrameExtension>(url);
    add<KPFDorvaSWCGridFrameExtension>(JobURL::SWCGridFrameURL());
    add<KPFDorvaAmalgamateSimilarResFrameExtension>(JobURL::amalgamateSimilarResFrameURL());
    add<KPFDorvaOSMRelationResGridFrameExtension>(
        KPFURLUtils::connectURL({JobURL::OSMRelationResSlaveFrameURL(), fnMFERelationResGridFrame}));
    // The two lists are joined into one, because the plain and the mixed-resource detail grids
    // behave alike here. The merged detail grid has an extension class of its own and so gets a
    // separate loop.
    for (const QString& url : JobURL::lmmDetailGridFrameURLs(fnLMMDetailGridFrame) +
                                  JobURL::lmmDetailGridFrameURLs(fnMixResLMMDetailGridFrame))
        add<KPFDorvaLMMDetailGridFrameExtension>(url);
    for (const QString& url : JobURL::lmmDetailGridFrameURLs(fnMergedLMMDetailGridFrame))
        add<KPFDorvaMergedLMMDetailGridFrameExtension>(url);
    // The summary grid's own extension. The query frame beneath it was registered in the loop over
    // the five grids.
    add<KPFDorvaSummaryGridFrameExtension>(JobURL::summaryGridFrameURL());
    add<KPFDorvaCostRatioGridFrameExtension>(JobURL::jobCostRatioGridFrameURL());
    add<KPFDorvaCostConditionGridFrameExtension>(JobURL::jobCostConditionGridFrameURL());
    add<KPFDorvaBaseMeasureGroupFrameExtension>(JobURL::measureModuleGroupFrameURL());
    add<KPFDorvaCostAnalysisGridFrameExtension>(JobURL::jobCostAnalysisGridFrameMasterURL());
    // One extension serves three project information frames. For the module it goes on the master
    // part, not on the module frame around it, hence the connected address.
    add<KPFDorvaProjectInfoGroupFrameExtension>(
        KPFURLUtils::connectURL({JobURL::jobProjectInfoModuleFrameURL(), fnMaster}));
    add<KPFDorvaProjectInfoGroupFrameExtension>(JobURL::jobProjectCharacterGridFrameURL());
    add<KPFDorvaProjectInfoGroupFrameExtension>(JobURL::jobEditPrefaceGridFrameURL());
    add<KPFDorvaOverallServiceCostGridFrameExtension>(JobURL::overallServiceCostGridFrameURL());
    // Built from the job's name and the frame's name, so it applies to the confirmation frame
    // under the job.
    add<KPFDorvaConfirmNormItemFrameExtension>(KPFURLUtils::connectURL({fnJob, fnConfirmNormItemFrame}));
}

void KPFDorvaBidUIPlugin::registerExtensions()
{
    add<KPFDorvaBidOptionFrameExtension>(KPFBidFrameURLUtils::bidOptionFrameURL());
    add<KPFDorvaBudgetBookOptionDisplayFrameExtension>(KPFBidFrameURLUtils::bidBudgetOptionFrameURL());
    add<KPFDorvaUnifiedNavWorkSpaceFrameExtension>(KPFBidFrameURLUtils::unifiedNavWorkSpaceFrameURL());
    // This address is written out as text, unlike its neighbours, so nothing ties it to a helper:
    // if the host's frame names change, the compiler will not point here.
    add<KPFDorvaAccordanceCheckFrameExtension>("AccordanceCheckSlaveGroup|AccordanceCheckResult");
    // This address comes from the helper for updating the owner's bidding file, not from the bid
    // window's own helper.
    add<KPFDorvaEBiddingMatchJobWorkSpaceFrameExtension>(KPFUpdateOwnerEbiddingURLUtils::eBiddingMatchJobFrameURL());
}

void KPFDorvaBidSumUIPlugin::registerExtensions()
{
    add<KPFDorvaBidSumWorkSpaceFrameExtension>(KPFBidFrameURLUtils::bidSumWorkSpaceFrameURL());
    add<KPFDorvaBidCostConditionGridFrameExtension>(KPFBidFrameURLUtils::bidCostConditionGridFrameURL());
    add<KPFDorvaBidCostAnalysisGridFrameExtension>(KPFBidFrameURLUtils::bidCostAnalysisGridFrameURL());
    // The project information grid appears at an ordinary and an e-bidding address, and both must
    // be registered for it to look the same in either place.
    add<KPFDorvaBidProjectInfoGridFrameExtension>(KPFBidFrameURLUtils::bidProjectInfoGridFrameURL());
    add<KPFDorvaBidProjectInfoGridFrameExtension>(KPFBidFrameURLUtils::ebiddingBidProjectInfoGridFrameURL());
    // The merged editor registers this class too, as it does the resource detail and adjusting
    // extensions below.
    add<KPFDorvaBidResSumGridFrameExtension>(KPFBidFrameURLUtils::bidResSumGridFrameURL());
    add<KPFDorvaBidResourceDetailGridFrameExtension>(KPFBidFrameURLUtils::bidResSumSlaveGridFrameURL());
    add<KPFDorvaBidAdjustResSumGridFrameExtension>(KPFBidFrameURLUtils::bqAdjustBidResSumURL());
    add<KPFDorvaBidResSumGroupFrameExtension>(KPFBidFrameURLUtils::bidResSumGroupFramURL());
}

void KPFDorvaBuildingUIPlugin::registerExtensions()
{
    // The same class as in the bid summary window, placed on the building window's cost analysis
    // grid.
    add<KPFDorvaBidCostAnalysisGridFrameExtension>(KPFBidFrameURLUtils::buildingCostAnalysisGridFrameURL());
    // This registration depends on the window: the extension itself is asked whether it applies to
    // this service. If not, the group frame gets no extension from here.
    if (KPFDorvaBuildingSumGroupFrameExtension::appliesTo(uiService()))
        add<KPFDorvaBuildingSumGroupFrameExtension>(KPFBidFrameURLUtils::buildingSumWorkSpaceFrameURL());
}

void KPFDorvaMergedBidEditorUIPlugin::registerExtensions()
{
    using MergedURL = KPFMergeBidEditorFrameURLUtils;
    // The merged editor's measure grid has its own extension class, not the one that the unit
    // project's window uses.
    add<KPFDorva19BQCSXMGridFrameExtension>(MergedURL::mergedBidEditorMeasureGridFrameURL());
    // The provisional amounts take the lookup on their grid itself.
    add<KPFDorvaQueryCostRatioFrameExtension>(MergedURL::mergedBidEditorProvisionalAmountGridFrameURL());
    // Here the lookup sits in a frame below each grid, so the frame's name is connected to the
    // grid's address. The measure grid thus has its own extension and a query frame beneath it.
    for (const QString& url :
         {MergedURL::mergedBidEditorMeasureRateDetailGridFrameURL(), MergedURL::mergedBidEditorMeasureGridFrameURL()})
        add<KPFDorvaQueryCostRatioFrameExtension>(KPFURLUtils::connectURL({url, fnQueryCostRatioFrame}));
    add<KPFDorvaBidResSumGridFrameExtension>(MergedURL::mergedBidResSumGridFrameURL());
    add<KPFDorvaBidAdjustResSumGridFrameExtension>(MergedURL::mergedBidEditorAdjustBidResSumGridFrame());
    // This class comes from the unit project's window, so it has to work under both kinds of
    // window service.
    add<KPFDorvaOtherGridFrameExtension>(MergedURL::mergedBidEditorOtherGridFrameURL());
    add<KPFDorvaBidMFEGridFrameExtension>(MergedURL::mergedBidMaterialForEvaluationGridFrameURL());
    add<KPFDorvaBidProvisionalMaterialGridFrameExtension>(MergedURL::mergedBidProvisionalMaterialGridFrameMasterURL());
    add<KPFDorvaBidResourceDetailGridFrameExtension>(MergedURL::bidResourceDetailGridFrameURL());
}
