/*
 * Implements the library's exported functions, through which the host starts the engine and
 * fetches the plug-in facades. The service facade looks at the interface a service implements and
 * makes the matching plug-in for a project, a wizard or an update. The getters create their facade
 * and do nothing else; the work starts when the host calls the facade.
 */
#include "Source/Entry/Facades/KPFDorvaEntry.h"

#include "Host/Engine/WLXEngine.h"
#include "Source/Entry/Facades/KPFDorvaServicePlugins.h"
#include "Source/Entry/Facades/KPFDorvaUIPlugins.h"
#include "Source/ProjectHooks/Wizard/KPFDorvaNewBidWizardPlugin.h"
#include "Source/ProjectHooks/Wizard/KPFDorvaNewJobWizardPlugin.h"
#include "Source/ProjectHooks/Wizard/KPFDorvaNewWizardUIPlugin.h"
#include "Source/Upgrade/KPFDorvaUpdatePlugin.h"

namespace {

// Stateless: what it creates depends on the service alone, and the host plug-in is just passed on.
class KPFDorvaServicePluginFacade : public IZKRServicePluginFacade
{
public:
    IZKRRegionServicePlugin* createServicePlugin(IZKRService* service, IZKRServicePlugin* hostPlugin) override
    {
        // The interfaces are tried in turn and the first match wins. Note that the plug-ins take
        // the host plug-in first and the service second, the reverse of this method's order.
        if (dynamic_cast<IKPFJobService*>(service))
            return new KPFDorvaJobServicePlugin(hostPlugin, service);
        if (dynamic_cast<IKPFNewJobWizardService*>(service))
            return new KPFDorvaNewJobWizardPlugin(hostPlugin, service);
        if (dynamic_cast<IKPFBidService*>(service))
            return new KPFDorvaBidServicePlugin(hostPlugin, service);
        if (dynamic_cast<IKPFNewBidWizardService*>(service))
            return new KPFDorvaNewBidWizardPlugin(hostPlugin, service);
        if (dynamic_cast<IKPFUpdateService*>(service))
            return new KPFDorvaUpdatePlugin(hostPlugin, service);
        // A service of another kind gets no plug-in.
        return nullptr;
    }
};

} // namespace

IKPFNewWizardUIPlugin* KPFDorvaNewWizardUIPluginFacade::createNewWizardUIPlugin()
{
    return new KPFDorvaNewWizardUIPlugin;
}

void KPFDorvaPluginWLXEngineLoader::initEngine(const QString& path)
{
    // The base class's loader runs first, then the engine is started with the same path.
    KPFServiceWLXEngineLoader::initEngine(path);
    wlx::initEngine(path);
}

void initEngine(const QString& path)
{
    // The loader is needed just for this call, so a temporary is enough.
    KPFDorvaPluginWLXEngineLoader().initEngine(path);
}

IZKRServicePluginFacade* getKPFServicePluginFacade(const QString& /*path*/)
{
    return new KPFDorvaServicePluginFacade;
}

IZKRUIPluginFacade* getKPFUIPluginFacade(const QString& path)
{
    // The path is needed here, since the facade loads its translation file from it.
    return new KPFDorvaUIPluginFacade(path);
}

IKPFNewWizardUIPluginFacade* getNewWizardUIPluginFacade()
{
    return new KPFDorvaNewWizardUIPluginFacade;
}
