/*
 * Adapts the bid's summary and its cost analysis: the tax ratio action leaves the toolbar for the
 * three series tested, while the analysis grid gets a handler that touches neither value nor
 * handled.
 */
#include "Source/Bid/Screens/KPFDorvaBidSumExtensions.h"

#include "Host/Screens/Bid/KPFBidSummaryWindow.h"

namespace {

using Utils = KPFDorvaUtils;

} // namespace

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
