#pragma once

#include "Host/Engine/WLXFilter.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

/// The bid's project information (工程信息): one row per item, its text in the content column. Rows meant for the
/// bidder alone are hidden from the other roles; the rows of the codes left out are shown elsewhere.
class KPFBidProjectInfoGridFrame : public KPFGridFrame
{
public:
    explicit KPFBidProjectInfoGridFrame(QStringList leftOut = {}) : m_leftOut(std::move(leftOut)) {}

protected:
    std::vector<WLXView> createViews() override
    {
        const WLXTable info = getBidService()->model().table(ptnProjectInfo);
        if (m_leftOut.isEmpty())
            return {info.createView(pfnVisible)};
        return {
            info.createView(wlxFilter("%1 and not (%2 in [%3])", WLXName{pfnVisible}, WLXName{pfnCode}, m_leftOut))};
    }
    QString getGridSettingFileName() override { return hostSettingFile("BidProjectInfo.WLF"); }

private:
    QStringList m_leftOut;
};
