/*
 * Equips jobs, bids and wizards with their feature plug-ins when they start. Each startup adds the
 * built-in plug-ins through add(), then lets the region's facade register itself; jobs and bids
 * finally fill in what a new project lacks. For a job, serviceOpened() relies on a plug-in added
 * by startService(), so it has to come later.
 */
#include "Host/Features/Application/KPFApplication.h"

#include "Host/Features/Conversion/KPFConcreteLinkService.h"
#include "Host/Features/Conversion/KPFNormConvService.h"
#include "Host/Features/Conversion/KPFNormStdConvService.h"
#include "Host/Features/Conversion/KPFResBatchConvService.h"
#include "Host/Features/EBid/KPFAccordanceCheck.h"
#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Features/EBid/KPFUpdateEBidding.h"
#include "Host/Features/Excel/KPFImportExcelService.h"
#include "Host/Features/Fees/KPFCostRatioCatalog.h"
#include "Host/Features/Fees/KPFRatioFilesService.h"
#include "Host/Features/Fees/KPFTemplateService.h"
#include "Host/Features/Items/KPFBQItemService.h"
#include "Host/Features/Items/KPFReuseHooks.h"
#include "Host/Features/Items/KPFStandardBQService.h"
#include "Host/Features/Items/KPFTitleService.h"
#include "Host/Features/Job/KPFBidProjectService.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Features/Materials/KPFMaterialListService.h"
#include "Host/Features/NormLibrary/KPFNormHooks.h"
#include "Host/Features/NormLibrary/KPFNormItemService.h"
#include "Host/Features/Options/KPFOptionService.h"
#include "Host/Features/ProjectFile/KPFProjectFileImport.h"
#include "Host/Features/Resources/KPFAdjustCostService.h"
#include "Host/Features/Resources/KPFBidResourceService.h"
#include "Host/Features/Resources/KPFMarketPriceService.h"
#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Host/Features/Surcharges/KPFAddiCostService.h"
#include "Host/Features/Surcharges/KPFOverHighService.h"
#include "Host/Features/Wizard/KPFNewWizard.h"
#include "Host/Project/KPFService.h"

namespace {

/// A feature plug-in that has work of its own, such as attaching triggers, is made from its project.
template<class Plugin, class Service>
void add(Service& service)
{
    // The test uses the static type of the argument. IKPFRatioFilesServicePlugin, added to both
    // jobs and bids, is therefore checked against each service type separately, and a wizard's
    // plug-in is checked against IZKRService&, not against the wizard's concrete class. The branch
    // not taken is not instantiated, so a plug-in needs just one of the two constructors. The
    // unique_ptr hands ownership to the service.
    if constexpr (std::is_constructible_v<Plugin, Service&>)
        service.addPlugin(std::make_unique<Plugin>(service));
    else
        service.addPlugin(std::make_unique<Plugin>());
}

} // namespace

// The two bases get different forms of the path: the region library takes it with a trailing
// slash, the context service without one.
KPFApplication::KPFApplication(const QString& libraryPath, const QString& installationPath)
    : KPFRegionLibrary(libraryPath, installationPath + '/'), IKPFContextService(installationPath)
{
}

void KPFApplication::startService(IKPFJobService& job)
{
    // A plug-in's constructor may already work on the job, for instance by attaching triggers, so
    // moving a line in this list can change the order in which such work is done.
    add<IKPFJobOptionPlugin>(job);
    add<IKPFAddiCostServicePlugin>(job);
    add<IKPFOverHighServicePlugin>(job);
    add<IKPFNormItemSmartInputPlugin>(job);
    add<IKPFBQItemServicePlugin>(job);
    add<IKPFTitleServicePlugin>(job);
    add<IKPFResBatchConvServicePlugin>(job);
    add<IKPFBaseNormLinkServicePlugin>(job);
    add<IKPFNormConvServicePlugin>(job);
    add<IKPFNormStdConvServicePlugin>(job);
    add<IKPFMeasureServicePlugin>(job);
    add<IKPFSummaryServicePlugin>(job);
    add<IKPFGrossRateServicePlugin>(job);
    add<IKPFRatioFilesServicePlugin>(job);
    add<IKPFCostCodeServicePlugin>(job);
    add<IKPFCostRatioServicePlugin>(job);
    add<IKPFCostRatioSettingServicePlugin>(job);
    add<IKPFJobMarketPriceServicePlugin>(job);
    add<IKPFResourceServicePlugin>(job);
    add<IKPFAdjustCostServicePlugin>(job);
    add<IKPFMaterialForEvaluationServicePlugin>(job);
    add<IKPFJobProjectServicePlugin>(job);
    add<IKPFOtherFunctionServicePlugin>(job);
    add<IKPFJobAbandonServicePlugin>(job);
    add<IKPFJobContextProxyPlugin>(job);
    add<IKPFNormServicePlugin>(job);
    add<IKPFItemsFillerServicePlugin>(job);
    add<IKPFBatchReplaceServicePlugin>(job);
    add<IKPFQueryFormServicePlugin>(job);
    add<IKPFReuseClipboardServicePlugin>(job);
    add<IKPFReuseHistoryDataServicePlugin>(job);
    add<IKPFImportExcelServicePlugin>(job);
    add<IKPFCalculationImportServicePlugin>(job);
    add<IKPFImportFileServicePlugin>(job);
    add<IKPFTransKPFFileToHJXFileServicePlugin>(job);
    // The region comes after the whole list above, so it can find the built-in plug-ins in place
    // when it registers.
    job.registerRegion(*serviceFacade());
    // The look-up needs the resource plug-in added above. Reporting is switched on before the
    // template setup below, so edits made by that setup fall after the switch.
    job.plugin<IKPFResourceServicePlugin>().startReportingEdits();
    // Must be read before setUpNewJob(), which could add the very record whose absence marks a new
    // job. An empty table gives an empty handle and so true; a job that already has a trade
    // summary record gives false.
    const bool isNew = !job.model().table(ptnTradeSummary).first();
    job.service<IKPFTemplateService>().setUpNewJob();
    // The setup above runs for every job, but this event is raised for a new one only, and after
    // the setup, so its handlers meet a model that is already set up.
    if (isNew)
        job.plugin<IKPFJobProjectServicePlugin>().call(&IKPFAfterCreateJobProjectEvent::doAfterCreateJobProject,
                                                       job.model());
}

void KPFApplication::serviceOpened(IKPFJobService& job)
{
    // The hooks are called on the project plug-in that startService() added, so that method must
    // have run for this job first.
    auto& hooks = job.plugin<IKPFJobProjectServicePlugin>();
    // The order of the two calls is part of the contract: handlers that must act before the norm
    // database is opened run ahead of those for the opened model.
    hooks.call(&IKPFBeforeOpenNormDBForOpenFilePlugin::doBeforeOpenNormDBForOpenFile, job.model());
    hooks.call(&IKPFAfterServiceOpenModelPlugin::doAfterServiceOpenModel, job.model());
}

void KPFApplication::startService(IKPFBidService& bid)
{
    add<IKPFBidOptionPlugin>(bid);
    add<IKPFStandardBQServicePlugin>(bid);
    add<IKPFBidMarketPriceServicePlugin>(bid);
    add<IKPFBidResourceServicePlugin>(bid);
    add<IKPFSysOptionServicePlugin>(bid);
    add<IKPFBidBDSBuildServicePlugin>(bid);
    // The same plug-in type also serves jobs; here add() chooses its constructor for a bid.
    add<IKPFRatioFilesServicePlugin>(bid);
    add<IKPFBidCostRatioServicePlugin>(bid);
    add<IKPFBidCostServicePlugin>(bid);
    add<IKPFUpdateOwnerEBiddingFileServicePlugin>(bid);
    add<IKPFEBiddingServicePlugin>(bid);
    add<IKPFBDSTransferServicePlugin>(bid);
    add<IKPFEBiddingFileGenerateServicePlugin>(bid);
    add<IKPFBidAccordanceCheckServicePlugin>(bid);
    add<IKPFBidProjectServicePlugin>(bid);
    add<IKPFOtherFunctionServicePlugin>(bid);
    add<IKPFBidAbandonServicePlugin>(bid);
    add<IKPFProjectInfoServicePlugin>(bid);
    // As with a job, the region registers once the built-in plug-ins are in place and before
    // default data is filled in.
    bid.registerRegion(*serviceFacade());
    // Defaults are created only while the table has no record. A single existing condition is
    // enough to leave the bid's own conditions as they are when it is opened again.
    if (!bid.model().table(ptnCostConditions).first())
        bid.service<IKPFRatioFilesService>().initDefaultConditions();
}

void KPFApplication::startWizard(IZKRService& wizard)
{
    // The wizard's kind is known only at run time, hence the cast. Any wizard that is not a
    // new-job wizard takes the bid branch, so a third kind would need a test of its own before the
    // else.
    if (dynamic_cast<IKPFNewJobWizardService*>(&wizard)) {
        add<IKPFNewJobWizardServicePlugin>(wizard);
    } else {
        add<IKPFNewBidWizardServicePlugin>(wizard);
        add<IKPFNewBidWizardImportServicePlugin>(wizard);
    }
    // Shared by both branches, and placed after them so that the wizard's own plug-ins are added
    // first.
    wizard.registerRegion(*serviceFacade());
}
