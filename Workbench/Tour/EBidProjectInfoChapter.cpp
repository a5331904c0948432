// The e-bid's information of a cost-index bid: the lines the file needs, above the rest of the project information
// in the grid that the region extends for the e-bid.
#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/Bid/KPFBidInfoForm.h"
#include "Workbench/Tour/KPFTour.h"

namespace {

// Switches the sample to a cost-index standard, fills in the e-bid's information and checks how
// the floor area is stored. The standard is set in the bid's options before the form opens. The
// last check reads the project information table after the confirmation, not the grid.
void walk(KPFTour& tour)
{
    tour.openSample("2018");
    tour.bid().bidOption().setAsString(pfnBidClassificationID, "Dorva18清单计价规范-指标接口");
    tour.step("Fill in the e-bid's information of a cost-index bid: the unit t keeps the floor area to three decimals",
              [&] {
                  tour.prompt().willRun([&](QDialog& dialog) {
                      // The dialog may be the form itself or may contain it. The cast covers the
                      // first case, because findChild looks only at descendants.
                      auto* form = dynamic_cast<KPFBidInfoForm*>(&dialog);
                      if (!form)
                          form = dialog.findChild<KPFBidInfoForm*>();
                      KPFTour::require(form && form->projectInfoWindow(), "the form shows the project information");
                      KPFGridDriver grid = KPFGridDriver::at(*form->projectInfoWindow(),
                                                             KPFBidFrameURLUtils::ebiddingBidProjectInfoGridFrameURL());
                      grid.choose(grid.row("计算单位"), "内容", "t");
                      // Typed after the unit is chosen, since the unit sets the decimals:
                      // 2468.13579 is stored as 2468.136.
                      grid.type(grid.row("建筑面积"), "内容", "2468.13579");
                      // Runs after the two entries above, which have to survive it, as the check
                      // at the end reads the floor area.
                      KPFTour::fillRequiredBidInformation(dialog);
                      grid.select(grid.row("项目所在地"), "内容");
                      tour.photograph(dialog);
                      press(dialog, "确定");
                  });
                  tour.press("标书信息");
                  const WLXTable info = tour.bid().model().table(ptnProjectInfo);
                  KPFTour::require(info.locate(pfnCode, CFloorAreaID).asString(pfnContent) == "2468.136",
                                   "the floor area is kept to three decimals");
              });
}

const KPFTour::Chapter chapter(113, walk);

} // namespace
