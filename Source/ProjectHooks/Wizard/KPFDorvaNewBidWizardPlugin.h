#pragma once

#include "Host/Features/Wizard/KPFNewWizard.h"
#include "Source/Entry/Common/KPFDorvaFeaturePlugin.h"

/// The province's answers to the new-bid wizard: the bid documents it reads, the template types and tax methods that a
/// BQ specification allows, and the bid's options once the wizard has filled them.
class KPF_DORVA_EXPORT KPFDorvaNewBidWizardPlugin : public KPFRegionServicePlugin,
                                                    public IKPFAfterImportJobPlugin,
                                                    public IKPFAfterFillOptionByWizardInfoPlugin,
                                                    public IKPFQueryTaxMethodCanShowPlugin,
                                                    public IKPFQueryShowComboboxSupportPlugin,
                                                    public IKPFIsNeedGetNewWizardTradePlugin
{
public:
    KPFDorvaNewBidWizardPlugin(IZKRServicePlugin* host, IZKRService* service);

    void doRegister() override;
    void unRegister() override;

    /// A unit project read from a bid document keeps a leading "WB" apart from the code.
    void doAfterImportJob(const WLXModel& project) override { dealBQAddiCode(project); }
    void doAfterFillOptionByWizardInfo(const WLXModel& bidModel, const IKPFNewBidWizardInfo* info) override;
    bool doQueryTaxMethodCanShowPlugin(int taxMethod) override;
    bool doShowComboboxByTaxMethodEnums(int taxMethod) override;
    bool isNeedGetNewWizardTradePlugin() override { return true; }

private:
    void dealBQAddiCode(const WLXModel& project);
    QString standard() const;

    WLXTable m_fileExtensions;
    IKPFNewBidWizardService* const m_wizard;
    KPFDorvaHookSet m_hooks;
};
