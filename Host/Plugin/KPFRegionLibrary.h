#pragma once

#include "Host/Plugin/KPFRegionPlugin.h"

#include <memory>

/// A regional edition, reached through its four entry functions alone. The library stays loaded until the process ends.
class KPFRegionLibrary
{
public:
    /// Throws a KPFException that names the missing folder, library or entry function.
    KPFRegionLibrary(const QString& libraryPath, const QString& installationPath);

    IZKRServicePluginFacade* serviceFacade() const { return m_serviceFacade.get(); }
    IZKRUIPluginFacade* uiFacade() const { return m_uiFacade.get(); }
    IKPFNewWizardUIPluginFacade* newWizardFacade() const { return m_newWizardFacade.get(); }

private:
    std::unique_ptr<IZKRServicePluginFacade> m_serviceFacade;
    std::unique_ptr<IZKRUIPluginFacade> m_uiFacade;
    std::unique_ptr<IKPFNewWizardUIPluginFacade> m_newWizardFacade;
};
