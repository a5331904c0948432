#include "Host/Features/Job/KPFJobProjectService.h"

QStringList KPFStatusBarUtils::jobInfo(IKPFJobService& job)
{
    QStringList texts;
    job.plugin<IKPFJobProjectServicePlugin>().call(&IKPFCustomizeStatusBarInfoPlugin::doCustomizeStatusBarInfo, texts);
    return texts;
}
