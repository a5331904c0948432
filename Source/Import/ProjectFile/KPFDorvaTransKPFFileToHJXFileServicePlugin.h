#pragma once

#include "Source/Import/ProjectFile/KPFDorvaJobImportFileServicePlugin.h"

/// The project-file transfer of a unit project: prepared and finished like an import of a project file, and refused
/// for a file of another norm-database choice.
class KPF_DORVA_EXPORT KPFDorvaTransKPFFileToHJXFileServicePlugin
    : public KPFDorvaFeaturePlugin<IKPFTransKPFFileToHJXFileServicePlugin>
{
public:
    using KPFDorvaFeaturePlugin::KPFDorvaFeaturePlugin;
    void doRegister() override;
};

class KPFDorvaQueryCanImportProjectPlugin : public KPFDorvaJobHook<IKPFQueryCanImportProjectPlugin>
{
public:
    using KPFDorvaJobHook::KPFDorvaJobHook;
    void doQueryCanImportProject(IKPFJobService* target, bool& canImport, QString importFile) override;
};
