#include "Host/Screens/Job/KPFLMMDetailGridFrame.h"

#include "Host/Features/Resources/KPFResourceHooks.h"
#include "Host/Screens/Resources/KPFResourcePage.h"

std::vector<WLXView> KPFBaseLMMDetailGridFrame::createViews()
{
    const WLXRecord item = masterRecord();
    if (!item.isSelfName(ptnNormItem))
        return {getJobService()->model().table(ptnFBFXLMMDetail).createView("false")};
    QString filter = "(NormItemID = %1)";
    getJobService()->plugin<IKPFResourceServicePlugin>().call(
        &IKPFLMMDetailGridViewFilterPlugin::doLMMDetailGridViewFilter, filter);
    return {item.table().sibling(ptnLMMDetail).createView(wlxFilter(filter + " and (not IsPreDeleted)", item.id()))};
}

std::unique_ptr<ZKRGridEventHandler> KPFBaseLMMDetailGridFrame::createGridEventHandler()
{
    return std::make_unique<KPFResourceGridHandler>(*getJobService());
}
