/*
 * Previews a bid's reports for one node, with a list of reports on the left and the chosen one as
 * a table on the right. The definitions come from BidReports.WLX: each names a source table, a
 * filter and the columns to show. A change of row in the navigator reaches the frame as
 * reportChanged; the frame first calls the plugins of the unit project and of the bid, then lets
 * the preview read the rows. Navigator and preview exist only once the window has been opened and
 * the frame has built its layout.
 */
#include "Host/Screens/Bid/KPFBidReportWindow.h"

#include "Host/Engine/KPFShareWLXUtils.h"
#include "Host/Features/Job/KPFBidProjectService.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTableWidget>

namespace {

constexpr char ptnReport[] = "Report";
constexpr char pfnSourceTable[] = "SourceTable";
constexpr char pfnSourceFilter[] = "SourceFilter";
constexpr char pfnColumns[] = "Columns";
/// Whether the report shows only the rows of the node it is previewed for.
constexpr char pfnByNode[] = "ByNode";
/// Whether the report is one of a unit project, listed only where the node is one.
constexpr char pfnOfUnitProject[] = "OfUnitProject";

// A definition without the field counts as a report of the bid, so it is listed for every node.
bool isOfUnitProject(const WLXRecord& report)
{
    return report.hasField(pfnOfUnitProject) && report.asBoolean(pfnOfUnitProject);
}

class KPFBidReportFrame : public ZKRFrame
{
public:
    KPFBidReportFrame(IKPFBidService& bid, const WLXRecord& node) : m_bid(bid), m_node(node) {}

    KPFBidReportNavigator* navigator = nullptr;
    KPFBidReportPreview* preview = nullptr;

protected:
    void createFrameLayout(QBoxLayout* layout) override
    {
        const WLXTable reports =
            KPFShareWLXUtils::loadWLXModel(KPFInstallPathUtils::getHostWLFPath(m_bid.context()) + "BidReports.WLX")
                .table(ptnReport);
        // job() gives null for the bid's root and for buildings, so the reports of unit projects
        // are left out of the list there.
        const bool isUnitProject = m_bid.job(m_node.id());
        auto* splitter = new QSplitter(this);
        layout->addWidget(splitter);
        navigator = new KPFBidReportNavigator(
            reports.createRecordList(
                {}, [isUnitProject](const WLXRecord& report) { return isUnitProject || !isOfUnitProject(report); }),
            m_node.id(), splitter);
        preview = new KPFBidReportPreview(m_bid, m_node.id(), splitter);
        splitter->setSizes({300, 700});
        // The unit project hears of every report that its user moves onto, so that it knows an arrival on its own; the
        // bid's reports ask the bid.
        connect(navigator, &KPFBidReportNavigator::reportChanged, this, [this](const WLXRecord& report) {
            runShowingErrors([&] {
                // The job is looked up at each change of report instead of being kept, since a
                // unit project can leave the bid while the frame lives.
                if (IKPFJobService* job = m_bid.job(m_node.id()))
                    job->plugin<IKPFJobProjectServicePlugin>().call(
                        &IKPFJobAfterGetCurrRecordPlugin::doAfterGetCurrRecord, report, uiService(), preview,
                        navigator);
                if (!isOfUnitProject(report))
                    m_bid.plugin<IKPFBidProjectServicePlugin>().call(
                        &IKPFBidDoAfterGetCurrRecordPlugin::doAfterGetCurrRecord, report, uiService(), preview,
                        navigator);
                // Comes after the hooks, so whatever they change in the model is already in the
                // rows that the preview reads.
                preview->refreshReport(report);
            });
        });
    }

private:
    IKPFBidService& m_bid;
    const WLXRecord m_node;
};

} // namespace

KPFBidReportNavigator::KPFBidReportNavigator(const WLXRecordList& reports, int nodeID, QWidget* parent)
    : QWidget(parent), m_reports(reports), m_nodeID(nodeID), m_list(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    for (const WLXRecord& report : m_reports) {
        m_list->addItem(report.asString(pfnDescription));
        m_list->item(m_list->count() - 1)->setToolTip(report.asString(pfnDescription));
    }
    // The list is as wide as its longest name, so that no report is known by half its name.
    const int scrollBar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_list->setMinimumWidth(m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() + scrollBar);
    // List rows and m_reports share their order, so the row number is the index of the report. Qt
    // passes -1 when no row is current, and that is not announced.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit reportChanged(m_reports[row]);
    });
}

WLXRecord KPFBidReportNavigator::currentReport() const
{
    const int row = m_list->currentRow();
    return row >= 0 ? m_reports[row] : WLXRecord();
}

bool KPFBidReportNavigator::viewHasFocus() const
{
    return m_list->hasFocus();
}

// Selects the first report with exactly this description, and announces it even if it was current
// already. False means that no such report is listed, and then focus and selection are untouched.
bool KPFBidReportNavigator::selectReport(const QString& description)
{
    for (int row = 0; row < m_reports.count(); ++row) {
        if (m_reports[row].asString(pfnDescription) == description) {
            // As a click on the list does, without passing over the first report on the way.
            QSignalBlocker quiet(m_list);
            // Window and focus are set before the row, so a hook that asks viewHasFocus() during
            // the change can find the list focused, as after a real click.
            QApplication::setActiveWindow(m_list->window());
            m_list->setFocus(Qt::MouseFocusReason);
            // Clearing the row while signals are blocked makes the next call a real change;
            // setting a row that is already current would emit nothing.
            m_list->setCurrentRow(-1);
            quiet.unblock();
            m_list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

KPFBidReportPreview::KPFBidReportPreview(IKPFBidService& bid, int nodeID, QWidget* parent)
    : QWidget(parent), m_bid(bid), m_nodeID(nodeID), m_title(new QLabel(this)), m_table(new QTableWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    m_title->setAlignment(Qt::AlignCenter);
    QFont font = m_title->font();
    // Qt reports a point size of -1 for a font sized in pixels, so such a font is scaled by its
    // pixel size. Both branches enlarge by 1.4: 10 points become 14, and 15 pixels become 21.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.4);
    else
        font.setPixelSize(font.pixelSize() * 7 / 5);
    font.setBold(true);
    m_title->setFont(font);
    layout->addWidget(m_title);
    layout->addWidget(m_table, 1);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
}

QString KPFBidReportPreview::title() const
{
    return m_title->text();
}

// Rebuilds the table from scratch. An empty record, or a source table that the model lacks, leaves
// the table blank; in the second case the title still shows.
void KPFBidReportPreview::refreshReport(const WLXRecord& report)
{
    m_report = report;
    m_table->clear();
    // clear() removes cells and headers but keeps the table's dimensions, so both counts are reset
    // too.
    m_table->setRowCount(0);
    m_table->setColumnCount(0);
    m_title->setText(m_report ? m_report.asString(pfnDescription) : QString());
    // Only a unit project report on a unit project's node reads the job's model; everything else
    // reads the bid's.
    const IKPFJobService* job = m_report && isOfUnitProject(m_report) ? m_bid.job(m_nodeID) : nullptr;
    const WLXModel model = job ? job->model() : m_bid.model();
    const WLXTable source = m_report ? model.findTable(m_report.asString(pfnSourceTable)) : WLXTable();
    if (!source)
        return;
    // Each column is "caption=field".
    const QStringList columns = m_report.asString(pfnColumns).split(';', Qt::SkipEmptyParts);
    QString filter = m_report.asString(pfnSourceFilter);
    // The report's own filter is bracketed so that an "or" inside it cannot let in rows of other
    // nodes. For node 7 and the filter A = 1 or B = 2 the result is (BidNodeID = 7) and (A = 1 or
    // B = 2).
    if (m_report.asBoolean(pfnByNode))
        filter = filter.isEmpty() ? wlxFilter("BidNodeID = %1", m_nodeID)
                                  : wlxFilter("(BidNodeID = %1) and ", m_nodeID) + "(" + filter + ")";
    const WLXRecordList rows = source.createRecordList(filter);
    m_table->setColumnCount(columns.size());
    m_table->setRowCount(rows.count());
    QStringList captions;
    for (int col = 0; col < columns.size(); ++col) {
        // Splits at the first equals sign: "Amount=Total" gives the caption Amount and the field
        // Total. A field that the source table lacks keeps its column, with empty cells.
        const QString field = columns.at(col).section('=', 1);
        captions << columns.at(col).section('=', 0, 0);
        for (int row = 0; row < rows.count(); ++row)
            m_table->setItem(row, col, new QTableWidgetItem(source.hasField(field) ? rows[row].asString(field) : ""));
    }
    m_table->setHorizontalHeaderLabels(captions);
    m_table->resizeColumnsToContents();
}

KPFBidReportWindow::KPFBidReportWindow(IKPFBidService& bid, IZKRUIPluginFacade* region, const WLXRecord& node)
    : IKPFBidReportUIService(bid)
{
    // Without a node the reports are those of the whole bid, shown for its root.
    const WLXRecord shown = node ? node : bid.rootNode();
    // Set before open(), so that code which runs while the window is being built already finds the
    // right current node.
    bid.setCurrentNode(shown);
    open(region, std::make_unique<KPFBidReportFrame>(bid, shown), "BidReport");
}

// The constructor opens the window with a KPFBidReportFrame as its root, which the cast relies on;
// the pointer behind it is filled in by createFrameLayout().
KPFBidReportNavigator& KPFBidReportWindow::navigator() const
{
    return *static_cast<KPFBidReportFrame*>(rootFrame())->navigator;
}

KPFBidReportPreview& KPFBidReportWindow::preview() const
{
    return *static_cast<KPFBidReportFrame*>(rootFrame())->preview;
}
