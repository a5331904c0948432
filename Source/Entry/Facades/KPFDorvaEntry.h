#pragma once

#include "Host/Plugin/KPFRegionPlugin.h"
#include "Source/Entry/Common/KPFDorvaExport.h"

// The library's only doors. None depends on another having been called, and each getter makes a new facade, which the
// host owns.
extern "C" {
KPF_DORVA_EXPORT void initEngine(const QString& path);
KPF_DORVA_EXPORT IZKRServicePluginFacade* getKPFServicePluginFacade(const QString& path);
KPF_DORVA_EXPORT IZKRUIPluginFacade* getKPFUIPluginFacade(const QString& path);
KPF_DORVA_EXPORT IKPFNewWizardUIPluginFacade* getNewWizardUIPluginFacade();
}

class KPF_DORVA_EXPORT KPFDorvaPluginWLXEngineLoader : public KPFServiceWLXEngineLoader
{
public:
    void initEngine(const QString& path) override;
};

/// Hands out the province's layout of the new-project wizard's pages.
class KPF_DORVA_EXPORT KPFDorvaNewWizardUIPluginFacade : public IKPFNewWizardUIPluginFacade
{
public:
    explicit KPFDorvaNewWizardUIPluginFacade(const QString& /*path*/ = {}) {}

    IKPFNewWizardUIPlugin* createNewWizardUIPlugin() override;
    void beforeWizard() override {}
    void afterWizard() override {}
    int extraPageCount() const override { return 0; }
    bool replacesJobWizard() const override { return false; }
    bool replacesBidWizard() const override { return false; }
};
