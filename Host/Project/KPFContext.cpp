#include "Host/Project/KPFContext.h"

#include "Host/Base/KPFFiles.h"

IKPFContextService::IKPFContextService(const QString& installationPath)
    : m_installationPath(installationPath.endsWith('/') ? installationPath : installationPath + '/'),
      m_regionName(readJsonFile(m_installationPath + "Installation.json", "Installation").value("region").toString()),
      m_normDBList(m_installationPath + "NormLibrary\\")
{
}

QString KPFInstallPathUtils::getJOVRegionPath(const IKPFContextService& context)
{
    return context.installationPath() + "Regions\\" + context.regionName() + '\\';
}
