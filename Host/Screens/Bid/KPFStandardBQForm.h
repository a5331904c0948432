#pragma once

#include "Host/Project/KPFProject.h"
#include "Host/UI/ZKRDialog.h"

class QComboBox;
class QListWidget;

/// The standard BQ (标准清单) of a bid: which unit projects it is built from, and the one it is applied to.
class KPFStandardBQForm : public ZKRDialog
{
public:
    KPFStandardBQForm(IKPFBidService& bid, QWidget* parent);

protected:
    void accept() override;

private:
    IKPFBidService& m_bid;
    QListWidget* m_sources;
    QComboBox* m_target;
};
