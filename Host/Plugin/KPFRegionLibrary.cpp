#include "Host/Plugin/KPFRegionLibrary.h"

#include "Host/Base/KPFException.h"
#include "Host/Base/KPFFiles.h"
#include "Host/Engine/WLXEngine.h"

#include <QLibrary>

namespace {

template<class Signature>
Signature* entryFunction(QLibrary& library, const char* name)
{
    const QFunctionPointer function = library.resolve(name);
    if (!function)
        throw KPFException(QString("插件库“%1”缺少入口函数 %2。").arg(library.fileName(), name));
    return reinterpret_cast<Signature*>(function);
}

} // namespace

KPFRegionLibrary::KPFRegionLibrary(const QString& libraryPath, const QString& installationPath)
{
    if (const QString complaint = wlx::initEngine(installationPath); !complaint.isEmpty())
        throw KPFException(complaint);

    QLibrary library(resolvePath(libraryPath));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        throw KPFException(QString("无法加载插件库“%1”：%2").arg(libraryPath, library.errorString()));

    entryFunction<void(const QString&)>(library, "initEngine")(installationPath);
    m_serviceFacade.reset(entryFunction<IZKRServicePluginFacade*(const QString&)>(library, "getKPFServicePluginFacade")(
        installationPath));
    m_uiFacade.reset(
        entryFunction<IZKRUIPluginFacade*(const QString&)>(library, "getKPFUIPluginFacade")(installationPath));
    m_newWizardFacade.reset(entryFunction<IKPFNewWizardUIPluginFacade*()>(library, "getNewWizardUIPluginFacade")());
}
