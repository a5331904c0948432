#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// The bid's summary: the 2000, 2009 and 2021 rules offer no adjustment of the tax ratio there.
class KPF_DORVA_EXPORT KPFDorvaBidSumWorkSpaceFrameExtension : public KPFGridFrameExtension
{
    Q_OBJECT

public:
    explicit KPFDorvaBidSumWorkSpaceFrameExtension(IZKRUIService* uiService)
        : KPFGridFrameExtension(uiService), m_bid(getBidService())
    {
    }

    void customizeToolBar(IZKRToolBar* toolBar) override;

private:
    IKPFBidService* const m_bid;
};

/// The cost analysis of a bid or of one building, which shows the figures as the unit projects have them.
class KPF_DORVA_EXPORT KPFDorvaBidCostAnalysisGridFrameExtension : public KPFGridFrameExtension
{
    Q_OBJECT

public:
    explicit KPFDorvaBidCostAnalysisGridFrameExtension(IZKRUIService* uiService)
        : KPFGridFrameExtension(uiService), m_bid(getBidService())
    {
    }

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;

private:
    IKPFBidService* const m_bid;
};

/// Answers no cell value, so that the analysis shows what the host worked out.
class KPF_DORVA_EXPORT KPFDorvaBidCostAnalysisGridFrameEventHandler : public KPFBaseCommonGridEventHandler
{
public:
    explicit KPFDorvaBidCostAnalysisGridFrameEventHandler(IKPFBidService* bid) : m_bid(bid) {}

    void onQueryCellValue(const WLXGridCell& cell, QVariant& value, bool& handled) override;

private:
    IKPFBidService* const m_bid;
};
