/*
 * Registers the insert, initialize and finalize hooks of the project-file import for the transfer
 * as well, so a change to one of them takes effect in both, and adds a check of its own on the
 * file's norm-database choice.
 */
#include "Source/Import/ProjectFile/KPFDorvaTransKPFFileToHJXFileServicePlugin.h"

#include "Host/Features/Upgrade/KPFUpdateService.h"

void KPFDorvaTransKPFFileToHJXFileServicePlugin::doRegister()
{
    IKPFImporterServicePlugin& importer = m_host->importer();
    m_hooks.add<KPFDorvaImportAfterInsertPlugin>(importer, m_job);
    m_hooks.add<KPFDorvaImporterInitializePlugin>(importer, m_job);
    m_hooks.add<KPFDorvaImporterFinalizePlugin>(importer, m_job);
    m_hooks.add<KPFDorvaQueryCanImportProjectPlugin>(m_host->own(), m_job);
}

void KPFDorvaQueryCanImportProjectPlugin::doQueryCanImportProject(IKPFJobService* /*target*/, bool& canImport,
                                                                  QString importFile)
{
    // A file that cannot be read is no project to compare with: the import itself refuses it.
    if (const WLXModel imported = KPFFileUtils::getJobModel(importFile))
        KPFDorvaUtils::isSameNormDBSelectID(imported, m_job->model(), canImport);
    // Also reached when canImport was already false on entry, so an earlier refusal shows this
    // message too.
    if (!canImport)
        TXRBMessageBox::tip("当前工程与导入工程数据库不一致");
}
