#pragma once

#include "Host/UI/ZKRFrameExtension.h"
#include "Source/Entry/Common/KPFDorvaUtils.h"

/// The result screen of the compliance check: the remark of the check of empty section codes is a link that gives
/// every section of the bid its code.
class KPF_DORVA_EXPORT KPFDorvaAccordanceCheckFrameExtension : public KPFGridFrameExtension
{
    Q_OBJECT

public:
    using KPFGridFrameExtension::KPFGridFrameExtension;

protected:
    std::unique_ptr<ZKRGridEventHandler> createHandler() override;
};

class KPF_DORVA_EXPORT KPFDorvaAccordanceCheckFrameEventHandler : public KPFGridEventHandler
{
public:
    KPFDorvaAccordanceCheckFrameEventHandler(IKPFBidService* bid, IKPFJobService* job) : m_bid(bid), m_job(job) {}

    void onMouseMove(const WLXGridCell& cell, bool& handled) override;
    void onMousePress(const WLXGridCell& cell, bool& handled) override;
    void onQueryCellAttribute(const WLXGridCell& cell, int role, QVariant& value, bool& handled) override;

    static bool isFixLinkCell(const WLXGridCell& cell);

private:
    IKPFBidService* m_bid;
    IKPFJobService* m_job;
};
