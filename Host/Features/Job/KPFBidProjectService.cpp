#include "Host/Features/Job/KPFBidProjectService.h"

QStringList KPFStatusBarUtils::bidInfo(IKPFBidService& bid)
{
    QStringList texts;
    bid.plugin<IKPFBidProjectServicePlugin>().call(&IKPFCustomizeStatusBarInfoPlugin::doCustomizeStatusBarInfo, texts);
    return texts;
}
