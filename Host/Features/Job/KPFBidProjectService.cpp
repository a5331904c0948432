/*
 * Collects the status bar's texts for a bid: the region's own first, then the adjustment file that
 * matches the tax method and whatever fields the region adds, if there is one.
 */
#include "Host/Features/Job/KPFBidProjectService.h"

QStringList KPFStatusBarUtils::bidInfo(IKPFBidService& bid)
{
    QStringList texts;
    auto& hooks = bid.plugin<IKPFBidProjectServicePlugin>();
    hooks.call(&IKPFCustomizeStatusBarInfoPlugin::doCustomizeStatusBarInfo, texts);
    QString fields = pfnTaxMethod;
    QList<int> values{int(bid.taxMethod())};
    hooks.call(&IKPFCustomTaxAdjustStatusBarPlugin::doCustomTaxAdjustStatusBar, fields, values);
    if (const QString adjustment = KPFTaxAdjustments::matching(bid.context(), fields, values); !adjustment.isEmpty())
        texts << "调价文件：" + adjustment;
    return texts;
}
