#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/UI/ZKRDialog.h"

class QLineEdit;

/// The bid's e-bid information (标书信息): its interface, and one line for each row of project information or bidder's
/// terms that the file must have. Nothing is written until every line holds what the file needs.
class KPFBidInfoForm : public ZKRDialog
{
public:
    KPFBidInfoForm(IKPFBidService& bid, const WLXRecordList& rows, IZKRUIService* uiService, QWidget* parent = nullptr);

    void accept() override;

private:
    IKPFBidService& m_bid;
    std::vector<std::pair<WLXRecord, QLineEdit*>> m_lines;
};
