#pragma once

#include "Host/UI/ZKRDialog.h"

class IKPFBidService;
class KPFBidWindow;
class WLXRecord;
class ZKRGridFrame;
class QTabWidget;

/// The results of the bid's compliance check (符合性检查): each check item with its verdict, and below, what the items
/// found. When the check ran inside an export, what it found in the interface data has a page for each interface
/// table, laid out as the region wants that table shown. A region may make a remark of a check item act as a link.
class KPFAccordanceCheckForm : public ZKRDialog
{
public:
    enum class Results { RunCheck, OfLastRun };

    /// The window is the bid's.
    KPFAccordanceCheckForm(IZKRUIService* bidWindow, QWidget* parent, Results results = Results::RunCheck);

    ZKRGridFrame* resultFrame() const { return m_results; }
    /// The project's findings first, then one page for each interface table.
    QTabWidget* findingPages() const { return m_pages; }

private:
    void addInterfacePages(IKPFBidService& bid, IZKRUIService* bidWindow);
    /// Shows the finding's row in its unit project; false when the row is no longer there.
    static bool goToFinding(KPFBidWindow& bidScreen, const WLXRecord& finding);

    ZKRGridFrame* m_results;
    QTabWidget* m_pages;
};
