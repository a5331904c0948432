/*
 * Lays out a bid's window as a node grid beside a stack of pages, and builds each page window when
 * it is first needed. A change of the grid's current record runs showNode, which picks the page.
 * To show a node, the window's methods first get its page window and then move the grid's current
 * record, so the grid and the page follow one path. The merged editor and the resources have no
 * node in the grid, so they bring their pages to the front themselves.
 */
#include "Host/Screens/Bid/KPFBidWindow.h"

#include "Host/Features/Resources/KPFBidResourceService.h"
#include "Host/Project/KPFProject.h"
#include "Host/Screens/Bid/KPFBidResourceWindow.h"
#include "Host/Screens/Bid/KPFBidSummaryWindow.h"
#include "Host/Screens/Bid/KPFMergedBidEditorWindow.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/UI/Grid/ZKRGridFrame.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>

namespace {

class KPFUnifiedNavWorkSpaceFrame : public KPFGridFrame
{
protected:
    std::vector<WLXView> createViews() override { return {getBidService()->model().table(ptnBidNode).createView()}; }
    QString getGridSettingFileName() override { return hostSettingFile("BidNodes.WLF"); }
    /// Empty until an edition places its bid-wide actions, such as the filing export, on it.
    IZKRToolBar* createToolBar() override { return newToolBar(); }
};

// Owns the page windows and keeps them for its own lifetime, so coming back to a node finds the
// window as it was left.
class KPFBidFrame : public ZKRFrame
{
public:
    explicit KPFBidFrame(IZKRUIPluginFacade* region) : m_region(region) {}

    /// Opened on first use.
    KPFJobWindow& windowOf(IKPFJobService& job)
    {
        // The lookup inserts a null entry for a new service, and the reference lets the built
        // window fill that same slot. If the constructor throws, the slot stays null and the next
        // call tries again.
        std::unique_ptr<KPFJobWindow>& window = m_jobWindows[&job];
        if (!window) {
            window = std::make_unique<KPFJobWindow>(job, m_region);
            // Adding a page does not bring it to the front, because the hint already occupies the
            // stack; the caller decides what is shown.
            m_pages->addWidget(window->rootFrame());
        }
        return *window;
    }

    /// Opened on first use.
    KPFBidSummaryWindow& summary()
    {
        if (!m_summary) {
            m_summary = std::make_unique<KPFBidSummaryWindow>(*getBidService(), m_region);
            m_pages->addWidget(m_summary->rootFrame());
        }
        return *m_summary;
    }

    /// Opened on first use.
    KPFBuildingSummaryWindow& buildingWindowOf(const WLXRecord& building)
    {
        // Keyed by the node's id, so another record object for the same building finds the same
        // window.
        std::unique_ptr<KPFBuildingSummaryWindow>& window = m_buildingWindows[building.id()];
        if (!window) {
            window = std::make_unique<KPFBuildingSummaryWindow>(*getBidService(), building, m_region);
            m_pages->addWidget(window->rootFrame());
        }
        return *window;
    }

    /// Opened on first use.
    KPFMergedBidEditorWindow& mergedEditor()
    {
        if (!m_mergedEditor) {
            m_mergedEditor = std::make_unique<KPFMergedBidEditorWindow>(*getBidService(), m_region);
            m_pages->addWidget(m_mergedEditor->rootFrame());
        }
        // No node stands for this page, so showNode cannot bring it up.
        m_pages->setCurrentWidget(m_mergedEditor->rootFrame());
        return *m_mergedEditor;
    }

    /// Opened on first use; gathered anew each time it is shown.
    KPFBidResourceWindow& resources()
    {
        if (!m_resources) {
            m_resources = std::make_unique<KPFBidResourceWindow>(*getBidService(), m_region);
            m_pages->addWidget(m_resources->rootFrame());
        } else {
            // A window that is reused needs its rows gathered again, since unit projects may have
            // changed while another page was in front.
            getBidService()->service<IKPFBidResourceService>().refresh();
        }
        m_pages->setCurrentWidget(m_resources->rootFrame());
        return *m_resources;
    }

    KPFGridFrame& tree() const { return *m_tree; }

protected:
    void createFrameLayout(QBoxLayout* layout) override
    {
        auto* splitter = new QSplitter(this);
        layout->addWidget(splitter);

        // Created before the stack, because the splitter orders its panes as they are added: the
        // tree becomes pane 0 and the stack pane 1.
        m_tree = new KPFUnifiedNavWorkSpaceFrame;
        m_tree->init(splitter, uiService(), getFrameURL(), fnUnifiedNavWorkSpaceFrame);
        m_tree->getGrid()->verticalHeader()->hide();
        m_tree->getGrid()->setShowGrid(false);
        m_tree->getGrid()->setSelectionBehavior(QAbstractItemView::SelectRows);

        auto* hint = new QLabel("请在左侧选择一个单位工程。");
        hint->setAlignment(Qt::AlignCenter);
        m_pages = new QStackedWidget(splitter);
        // The hint must be the first page added, since showNode falls back on index 0.
        m_pages->addWidget(hint);

        // Pane 1 alone has a stretch factor, so extra width goes to the pages and the tree keeps
        // its own.
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({220, 1000});
        // Connected once the stack exists, because showNode uses it at once. Building a page
        // window can throw, and an exception must not escape into Qt's signal delivery.
        connect(m_tree, &ZKRFrame::currentRecordChanged, this,
                [this](const WLXRecord& node) { runShowingErrors([&] { showNode(node); }, this); });
    }

private:
    void showNode(const WLXRecord& node)
    {
        // Falls back to the hint first. If the node is empty, has no unit project, or its window
        // fails to build, the hint stays in front instead of the page of the node chosen before.
        m_pages->setCurrentIndex(0);
        if (node && NodeType(node.asInteger(pfnNodeType)) == NodeType::Bid)
            m_pages->setCurrentWidget(summary().rootFrame());
        else if (node && NodeType(node.asInteger(pfnNodeType)) == NodeType::Building)
            m_pages->setCurrentWidget(buildingWindowOf(node).rootFrame());
        else if (IKPFJobService* job = node ? getBidService()->job(node.id()) : nullptr)
            m_pages->setCurrentWidget(windowOf(*job).rootFrame());
    }

    IZKRUIPluginFacade* m_region;
    KPFGridFrame* m_tree = nullptr;
    QStackedWidget* m_pages = nullptr;
    // Keyed by the address of the service, so an entry holds good for as long as that service
    // lives. The windows here and below are destroyed before the base widget deletes its children,
    // so the stack still exists when they go.
    std::map<const IKPFJobService*, std::unique_ptr<KPFJobWindow>> m_jobWindows;
    std::unique_ptr<KPFBidSummaryWindow> m_summary;
    std::map<qint64, std::unique_ptr<KPFBuildingSummaryWindow>> m_buildingWindows;
    std::unique_ptr<KPFMergedBidEditorWindow> m_mergedEditor;
    std::unique_ptr<KPFBidResourceWindow> m_resources;
};

} // namespace

KPFBidWindow::KPFBidWindow(IKPFBidService& bid, IZKRUIPluginFacade* region) : IKPFBidUIService(bid)
{
    // The frame gets the region as well, because it passes it on to page windows built long after
    // this call.
    open(region, std::make_unique<KPFBidFrame>(region), fnBid);
}

KPFJobWindow& KPFBidWindow::showJob(IKPFJobService& job)
{
    auto& frame = static_cast<KPFBidFrame&>(*rootFrame());
    // Built before the tree moves, so a failure throws to the caller; from the tree's signal it
    // would be caught on the way.
    KPFJobWindow& window = frame.windowOf(job);
    frame.tree().getGrid()->setCurrentRecord(job.bidNode());
    return window;
}

IKPFJobService* KPFBidWindow::currentJob() const
{
    const WLXRecord node = currentNode();
    // The cast holds because the constructor accepts nothing but a bid service.
    return node ? static_cast<IKPFBidService*>(getService())->job(node.id()) : nullptr;
}

WLXRecord KPFBidWindow::currentNode() const
{
    return static_cast<KPFBidFrame&>(*rootFrame()).tree().currentRecord();
}

KPFBidSummaryWindow& KPFBidWindow::showSummary()
{
    auto& frame = static_cast<KPFBidFrame&>(*rootFrame());
    KPFBidSummaryWindow& window = frame.summary();
    frame.tree().getGrid()->setCurrentRecord(static_cast<IKPFBidService*>(getService())->rootNode());
    return window;
}

KPFBuildingSummaryWindow& KPFBidWindow::showBuilding(const WLXRecord& building)
{
    auto& frame = static_cast<KPFBidFrame&>(*rootFrame());
    KPFBuildingSummaryWindow& window = frame.buildingWindowOf(building);
    frame.tree().getGrid()->setCurrentRecord(building);
    // The service is told directly as well, so that pages about the building find it as the bid's
    // current node.
    static_cast<IKPFBidService*>(getService())->setCurrentNode(building);
    return window;
}

KPFMergedBidEditorWindow* KPFBidWindow::showMergedEditor()
{
    // Checked before the frame is asked, so a refused bid gets no editor built. A bid without unit
    // projects, or with one that is priced in another mode, yields null.
    if (!KPFMergedBidEditorWindow::isOfferedFor(*static_cast<IKPFBidService*>(getService())))
        return nullptr;
    return &static_cast<KPFBidFrame&>(*rootFrame()).mergedEditor();
}

KPFBidResourceWindow& KPFBidWindow::showResources()
{
    return static_cast<KPFBidFrame&>(*rootFrame()).resources();
}

QVariant KPFBidWindow::workspaceOption(const QString& key) const
{
    return static_cast<KPFBidFrame&>(*rootFrame()).tree().queryOption(key);
}
