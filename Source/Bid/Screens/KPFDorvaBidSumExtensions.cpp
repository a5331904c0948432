#include "Source/Bid/Screens/KPFDorvaBidSumExtensions.h"

#include "Host/Screens/Bid/KPFBidSummaryWindow.h"
#include "Source/Import/ControlPrice/KPFDorvaImportKZJEBidingForm.h"

namespace {

using Utils = KPFDorvaUtils;

constexpr char acImportKZJEbiding[] = "ImportKZJEbiding";

} // namespace

void KPFDorvaBidCostAnalysisGridFrameExtension::customizeAction(IZKRActionContainer* actions)
{
    // The bid's navigation workspace is the control-price import's own place; until it is there the bid's summary
    // offers it on its ribbon; a building's analysis does not.
    if (dynamic_cast<IKPFBidSumUIService*>(uiService()) && Utils::is2018SeriesIDOr2019BQEsti(m_bid)) {
        m_importControlPrice = actions->add(acImportKZJEbiding, "导入控制价", ":/Icons/DorvaImportXMLKZJ.png");
        m_importControlPrice->setWork(this, [this] { KPFDorvaImportKZJEBidingForm::execute(getFrame(), uiService()); });
    }
}

void KPFDorvaBidCostAnalysisGridFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    if (toolBar && m_importControlPrice)
        toolBar->addAction("VDQ_Tool", acImportKZJEbiding);
}

void KPFDorvaBidSumWorkSpaceFrameExtension::customizeToolBar(IZKRToolBar* toolBar)
{
    if (toolBar && (Utils::is2000SeriesID(m_bid) || Utils::is2021SeriesID(m_bid) || Utils::is2009SeriesID(m_bid)))
        toolBar->removeAction(acAdjustTaxRatio);
}

std::unique_ptr<ZKRGridEventHandler> KPFDorvaBidCostAnalysisGridFrameExtension::createHandler()
{
    return std::make_unique<KPFDorvaBidCostAnalysisGridFrameEventHandler>(m_bid);
}

void KPFDorvaBidCostAnalysisGridFrameEventHandler::onQueryCellValue(const WLXGridCell& /*cell*/, QVariant& /*value*/,
                                                                    bool& /*handled*/)
{
}
