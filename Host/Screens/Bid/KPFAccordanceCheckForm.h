#pragma once

#include "Host/UI/ZKRDialog.h"

class ZKRGridFrame;

/// The results of the bid's compliance check (符合性检查): each check item with its verdict, and below, what the items
/// found. A region may make a remark of a check item act as a link.
class KPFAccordanceCheckForm : public ZKRDialog
{
public:
    /// Runs the check first. The window is the bid's.
    KPFAccordanceCheckForm(IZKRUIService* bidWindow, QWidget* parent);

    ZKRGridFrame* resultFrame() const { return m_results; }

private:
    ZKRGridFrame* m_results;
};
