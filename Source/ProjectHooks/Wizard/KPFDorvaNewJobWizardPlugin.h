#pragma once

#include "Host/Features/Wizard/KPFNewWizard.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// The province's answers to the new-job wizard: which choices it offers, which templates a unit project starts from,
/// and the settings that a new unit project takes from its series.
class KPF_DORVA_EXPORT KPFDorvaNewJobWizardPlugin : public KPFRegionServicePlugin
{
public:
    KPFDorvaNewJobWizardPlugin(IZKRServicePlugin* host, IZKRService* service);

    void doRegister() override;
    void unRegister() override { m_hooks.clear(); }

private:
    IKPFNewJobWizardService* const m_wizard;
    KPFDorvaHookSet m_hooks;
};

/// The base of a hook that answers from the wizard's current choices.
template<class Interface>
class KPFDorvaWizardHook : public Interface
{
public:
    explicit KPFDorvaWizardHook(IKPFNewJobWizardService* wizard) : m_wizard(wizard) {}
    ~KPFDorvaWizardHook() override { m_wizard = nullptr; }

protected:
    const IKPFNewJobWizardInfo& info() const { return *m_wizard->getNewJobWizardInfo(); }

    IKPFNewJobWizardService* m_wizard;
};

// The steps that give a new unit project the province's defaults.

class KPF_DORVA_EXPORT KPFDorvaExecuteNewJobEvent : public IKPFExecuteNewJobEvent
{
public:
    void doExecuteNewJob(IKPFJobService* job) override;
    void doAfterExecuteNewJob(IKPFJobService* /*job*/) override {}
};

class KPF_DORVA_EXPORT KPFDorvaAfterFillJobServicePlugin : public IKPFAfterFillJobServicePlugin
{
public:
    void doAfterFillJobService(IKPFJobService* job, bool isNewJob) override;
};

class KPF_DORVA_EXPORT KPFDorvaAfterfillSummaryPlugin : public KPFDorvaWizardHook<IKPFAfterfillSummary>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    void doAfterfillSummary(const WLXModel& model) override;
};

class KPF_DORVA_EXPORT KPFDorvaBeforeOpenNormDBPlugin : public KPFDorvaWizardHook<IKPFBeforeOpenNormDBPlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    void doBeforeOpenNormDB(int normDBID) override;
};

class KPF_DORVA_EXPORT KPFDorvaAfterFillJobOptionPlugin : public KPFDorvaWizardHook<IKPFFillJobOptionPlugin>
{
public:
    using KPFDorvaWizardHook::KPFDorvaWizardHook;
    void doFillJobOption(const WLXRecord& option) override;
};
