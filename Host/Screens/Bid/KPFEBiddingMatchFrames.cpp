/*
 * Builds the nested frames that show how a tender file matches the bid, and runs the update from
 * the choice of the file to the report. The grids are not handed their table or model: they climb
 * their parent widgets to find both, so they work only inside a workspace. A controller turns
 * table and model into filtered views. The update service carries the state between the steps, so
 * prepare must come before the match form, and apply before the report.
 */
#include "Host/Screens/Bid/KPFEBiddingMatchFrames.h"

#include "Host/Features/EBid/KPFEBiddingService.h"
#include "Host/Screens/KPFFrameURLs.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>

namespace {

constexpr char fnMatchModuleFrame[] = "EBiddingMatchModuleFrame";
constexpr char fnMatchSlaveFrame[] = "EBiddingMatchSlaveFrame";
constexpr char fnUnMatchGridFrame[] = "EBiddingMatchUnMatchGridFrame";

/// The table of the page that a frame stands on.
QString tableAround(const QWidget* frame)
{
    // The search starts at the frame itself and gives an empty name when no page encloses it.
    for (const QWidget* widget = frame; widget; widget = widget->parentWidget()) {
        if (const auto* page = qobject_cast<const KPFEBiddingMatchGroupFrame*>(widget))
            return page->table();
    }
    return {};
}

// Null when the frame has no UI service or stands in a window that is not a bid's.
IKPFBidService* bidOf(const ZKRFrame& frame)
{
    return frame.uiService() ? dynamic_cast<IKPFBidService*>(frame.uiService()->getService()) : nullptr;
}

// Appends the table's count from the option table, so a count of 3 turns "项目信息" into "项目信息(3)". A
// missing option table or field counts as 0.
QString updateCountCaption(const WLXModel& matchModel, const QString& table, const QString& caption)
{
    const WLXPropTable option(matchModel.findTable(ptnOption));
    const QString field = WLXTable(matchModel.findTable(table)).name() + "UpdateCount";
    const int count = option && option.hasField(field) ? option.asInteger(field) : 0;
    return QString("%1(%2)").arg(caption).arg(count);
}

} // namespace

// Starts at the parent, so a frame is not its own owner, and passes over plain widgets such as
// splitters and tab widgets.
ZKRFrame* ownerFrameOf(const QWidget* frame)
{
    for (QWidget* widget = frame ? frame->parentWidget() : nullptr; widget; widget = widget->parentWidget()) {
        if (auto* owner = qobject_cast<ZKRFrame*>(widget))
            return owner;
    }
    return nullptr;
}

// Match frames use this for their own getMatchModel. It ends because each step asks a frame
// further out: the module asks its page, the page asks the workspace, and the workspace holds the
// model itself.
WLXModel matchModelAround(const QWidget* frame)
{
    for (ZKRFrame* owner = ownerFrameOf(frame); owner; owner = ownerFrameOf(owner)) {
        if (auto* match = dynamic_cast<IKPFEBiddingMatchFrame*>(owner))
            return match->getMatchModel();
    }
    return {};
}

void KPFEBiddingMatchJobWorkSpaceFrame::registerFrameFactory(IZKRFrameFactories* factories)
{
    // Carries the table's name to the page, which may be created later than it is registered.
    struct PageFactory : IZKRFrameFactory
    {
        PageFactory(QString table, const QString& caption) : IZKRFrameFactory({table, caption}), table(table) {}
        std::unique_ptr<ZKRFrame> createFrame() override { return std::make_unique<KPFEBiddingMatchGroupFrame>(table); }
        QString table;
    };
    // A match without a unit project is the bid level, which has the project information as its
    // one page.
    const auto pages = m_match.job ? KPFUpdateOwnerEBiddingFileService::pages()
                                   : std::vector<std::pair<QString, QString>>{{ptnProjectInfo, "项目信息"}};
    for (const auto& [table, caption] : pages) {
        // Tables that the match model lacks get no page. The count in the caption is read here and
        // does not follow later changes.
        if (m_match.matchModel.findTable(table))
            factories->insert(
                -1, std::make_unique<PageFactory>(table, updateCountCaption(m_match.matchModel, table, caption)));
    }
}

void KPFEBiddingMatchGroupFrame::registerFrameFactory(IZKRFrameFactories* factories)
{
    factories->add<KPFEBiddingMatchModuleFrame>(fnMatchModuleFrame);
}

void KPFEBiddingMatchModuleFrame::registerFrameFactory(IZKRFrameFactories* factories)
{
    factories->add<KPFEBiddingMatchGridFrame>(fnMaster);
    factories->add<KPFEBiddingMatchSlaveFrame>(fnSlaveGroup);
}

void KPFEBiddingMatchSlaveFrame::registerFrameFactory(IZKRFrameFactories* factories)
{
    factories->add<KPFEBiddingMatchUnMatchGridFrame>(fnUnMatchGridFrame, "未匹配项");
}

ZKRVector<WLXView> KPFEBiddingMatchTableController::getMatchWLXViews(const WLXModel& model)
{
    const WLXTable table = model ? model.findTable(m_table) : WLXTable();
    if (!table)
        return {};
    // Rows of kind Changed or Added pass this filter; Unmatched rows are left to the lower grid.
    return {table.createView(wlxFilter("%1 <> %2", WLXName{pfnModifyType}, ModifyType::Unmatched))};
}

ZKRVector<WLXView> KPFEBiddingMatchTableController::getUnMatchWLXViews(const WLXModel& model)
{
    const WLXTable table = model ? model.findTable(m_table) : WLXTable();
    return table ? ZKRVector<WLXView>{table.createView(getViewFilter())} : ZKRVector<WLXView>{};
}

void KPFEBiddingMatchTableController::compareContent(const WLXRecord& record)
{
    // Without a bid there is no service to compare with, so the call does nothing.
    if (m_bid)
        m_bid->service<KPFEBiddingService>().updateOwnerEBiddingFileService().compareContent(record);
}

std::unique_ptr<KPFEBiddingMatchController> KPFEBiddingMatchGridFrame::createMatchController()
{
    return std::make_unique<KPFEBiddingMatchTableController>(bidOf(*this), tableAround(this));
}

KPFEBiddingMatchController* KPFEBiddingMatchGridFrame::controller()
{
    // Created on first use because the constructor is too early: the frame has no parents to climb
    // yet, and a derived class's createMatchController would not be reached. The table found now
    // is kept for good.
    if (!m_controller)
        m_controller = createMatchController();
    return m_controller.get();
}

std::vector<WLXView> KPFEBiddingMatchGridFrame::createViews()
{
    return controller()->getMatchWLXViews(matchModelAround(this));
}

std::unique_ptr<KPFEBiddingMatchController> KPFEBiddingMatchUnMatchGridFrame::createMatchController()
{
    // This grid has a controller of its own, apart from that of the matched grid; both look up the
    // same page's table.
    return std::make_unique<KPFEBiddingMatchTableController>(bidOf(*this), tableAround(this));
}

KPFEBiddingMatchController* KPFEBiddingMatchUnMatchGridFrame::controller()
{
    if (!m_controller)
        m_controller = createMatchController();
    return m_controller.get();
}

std::vector<WLXView> KPFEBiddingMatchUnMatchGridFrame::createViews()
{
    return controller()->getUnMatchWLXViews(matchModel());
}

KPFEBiddingMatchForm::KPFEBiddingMatchForm(IZKRUIService* bidWindow, QWidget* parent) : ZKRDialog(parent, bidWindow)
{
    auto& bid = dynamic_cast<IKPFBidService&>(*bidWindow->getService());
    auto& update = bid.service<KPFEBiddingService>().updateOwnerEBiddingFileService();
    m_pages = new QTabWidget;
    for (const KPFUpdateMatch& match : update.matches()) {
        // The workspace keeps its own copy of the match entry, so it does not depend on the loop's
        // reference.
        auto* workspace = new KPFEBiddingMatchJobWorkSpaceFrame(match);
        const QString caption = match.job ? bid.nodePath(match.job->bidNode().id(), '/') : QString("项目信息");
        workspace->init(m_pages, bidWindow, {}, KPFUpdateOwnerEbiddingURLUtils::eBiddingMatchJobFrameURL());
        m_pages->addTab(workspace, caption);
    }
    QString note = "勾选的修改、新增和删除将在确定后更新到投标工程中。";
    // Units the bid lacks are named in one sentence: "A" and "B" appear as “A、B”.
    if (!update.unmatchedUnits().isEmpty())
        note += QString("招标文件中的单位工程“%1”在投标工程中没有，不会更新。").arg(update.unmatchedUnits().join("、"));
    auto* label = new QLabel(note);
    label->setWordWrap(true);
    // Inserted at 0 and 1, so the note and the tabs stand above what the dialog's layout already
    // holds; the stretch gives the tabs the spare height.
    mainLayout()->insertWidget(0, label);
    mainLayout()->insertWidget(1, m_pages, 1);
    okButton()->setText("更新");
    setWindowTitle("更新招标文件");
    resize(1000, 640);
}

KPFUpdateReportForm::KPFUpdateReportForm(IZKRUIService* bidWindow, QWidget* parent) : ZKRDialog(parent, bidWindow)
{
    auto& bid = dynamic_cast<IKPFBidService&>(*bidWindow->getService());
    auto& update = bid.service<KPFEBiddingService>().updateOwnerEBiddingFileService();
    auto* pages = new QTabWidget;
    // A row that the tender added or dropped has no remark of what changed: its kind says it.
    const std::map<ModifyType, QString> kinds = {
        {ModifyType::Changed, "修改"}, {ModifyType::Added, "新增"}, {ModifyType::Unmatched, "删除"}};
    for (const KPFUpdateReportPage& page : update.report()) {
        // One column more than the page lists, since column 0 holds the kind of change. With 4
        // listed columns the grid has 5, and listed column 2 lands in grid column 3.
        auto* grid = new QTableWidget(page.rows.recordCount(), int(page.columns.size()) + 1);
        QStringList headers{"类型"};
        // Fields with the tender prefix get "招标" before their caption, which tells the tender's
        // value from the bid's own.
        for (const auto& column : page.columns)
            headers << (column.first.startsWith(pfnTenderFieldPrefix) ? "招标" + column.second : column.second);
        grid->setHorizontalHeaderLabels(headers);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        int row = 0;
        for (const WLXRecord& record : page.rows.records()) {
            const auto kind = kinds.find(record.as<ModifyType>(pfnModifyType));
            // A kind that is not in the map leaves the cell empty.
            grid->setItem(row, 0, new QTableWidgetItem(kind == kinds.end() ? QString() : kind->second));
            for (int column = 0; column < int(page.columns.size()); ++column) {
                // A record may lack a listed field; its cell is then blank.
                const QString& field = page.columns[size_t(column)].first;
                grid->setItem(row, column + 1,
                              new QTableWidgetItem(record.hasField(field) ? record.asString(field) : QString()));
            }
            ++row;
        }
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->resizeColumnsToContents();
        pages->addTab(grid, QString("%1 - %2").arg(page.unit, page.caption));
    }
    // Without any difference the loop adds no tab, so one page says so.
    if (update.report().empty())
        pages->addTab(new QLabel("招标文件与投标工程没有差异。"), "更新报告");
    mainLayout()->insertWidget(0, pages, 1);
    cancelButton()->hide();
    okButton()->setText("关闭");
    setWindowTitle("招标书更新报告");
    resize(1000, 560);
}

bool updateFromTenderFile(IZKRUIService* bidWindow, QWidget* parent)
{
    auto& bid = dynamic_cast<IKPFBidService&>(*bidWindow->getService());
    auto& update = bid.service<KPFEBiddingService>().updateOwnerEBiddingFileService();
    KPFFileRequest request;
    request.title = "选择招标文件";
    request.suggestion = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The region knows the extensions of the tenders that its bids come from.
    bid.plugin<IKPFEBiddingServicePlugin>().call(&IKPFQueryEBiddingFileFilterPlugin::queryFileFilter, request.filter);
    // The filter is still empty if no region supplied one.
    if (request.filter.isEmpty())
        request.filter = "电子招标书(*.*)";
    request.parent = parent;
    const QString path = IKPFPrompt::current().chooseFile(request);
    if (path.isEmpty())
        return false;
    // The progress scope lies inside the try block, so it has ended before the message of a
    // failure appears.
    try {
        const KPFProgressScope progress("正在匹配招标文件");
        update.prepare(path);
    } catch (const KPFException& failure) {
        TXRBMessageBox::tip(failure.message());
        return false;
    }
    {
        // The form has a block of its own, so it and its grids are gone before the update is
        // applied. Cancelling leaves the prepared update unapplied.
        KPFEBiddingMatchForm form(bidWindow, parent);
        if (IKPFPrompt::current().run(form) != QDialog::Accepted)
            return false;
    }
    try {
        const KPFProgressScope progress("正在更新招标文件");
        update.apply();
    } catch (const KPFException& failure) {
        TXRBMessageBox::tip("更新招标文件失败，投标工程未改变：" + failure.message());
        return false;
    }
    // The bid has changed by now, so how the report is closed makes no difference to the result.
    KPFUpdateReportForm report(bidWindow, parent);
    IKPFPrompt::current().run(report);
    TXRBMessageBox::tip(update.finishTip());
    return true;
}
