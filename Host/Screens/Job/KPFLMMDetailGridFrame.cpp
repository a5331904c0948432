#include "Host/Screens/Job/KPFLMMDetailGridFrame.h"

#include "Host/Project/KPFProject.h"

std::vector<WLXView> KPFBaseLMMDetailGridFrame::createViews()
{
    const WLXRecord item = masterRecord();
    if (!item.isSelfName(ptnNormItem))
        return {getJobService()->model().table(ptnFBFXLMMDetail).createView("false")};
    return {item.table()
                .sibling(ptnLMMDetail)
                .createView(wlxFilter("(NormItemID = %1) and (not IsPreDeleted)", item.id()))};
}
