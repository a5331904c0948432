#pragma once

#include "Source/Entry/Common/KPFDorvaExport.h"
#include "Source/Upgrade/KPFDorvaUpgradeHooks.h"

class KPFDorvaBefore50UpdatePlugin;
class KPFDorvaAfter50UpdatePlugin;

/// Tells the host which cost-ratio file a 2006 or 2009 project has while it is upgraded.
class KPF_DORVA_EXPORT KPFDorvaQueryCustomRatioFileArrayPlugin
    : public KPFDorvaUpdateHook<IKPFQueryCustomRatioFileArrayPlugin>
{
public:
    using KPFDorvaUpdateHook::KPFDorvaUpdateHook;
    void doQueryCustomRatioFileArray(WLXModel model, WLXModel otherModel, std::vector<KPFRatioFile>& ratioFiles,
                                     const int& kind) override;
};

/// The edition's part in opening an old file: the step set of the file's generation, and its ratio files.
class KPF_DORVA_EXPORT KPFDorvaUpdatePlugin : public KPFUpdateServicePlugin
{
public:
    KPFDorvaUpdatePlugin(IZKRServicePlugin* hostPlugin, IZKRService* service);
    ~KPFDorvaUpdatePlugin() override;

    void doRegister() override;
    void unRegister() override;

private:
    KPFDorvaBefore50UpdatePlugin* m_before50 = nullptr;
    KPFDorvaAfter50UpdatePlugin* m_after50 = nullptr;
    KPFDorvaQueryCustomRatioFileArrayPlugin* m_ratioFiles = nullptr;
};
