/*
 * Runs the main window around at most one open bid, with a start page while there is none.
 * Opening, creating and importing all end in present(), which builds the new bid's window, lets
 * closeBid() clear the old state and then takes the new bid over. The save path and the origin
 * folder are cleared on the way, so callers set them only after present(). Commands that change
 * the bid's tree go through changeStructure(), which makes each one step of undo. Changes in the
 * model come back through modelChanged(), which gathers them into one later updateStatus().
 */
#include "Workbench/App/KPFWorkbenchWindow.h"

#include "Host/Features/EBid/KPFEBiddingImport.h"
#include "Host/Features/Job/KPFBidCostAnalysis.h"
#include "Host/Features/Job/KPFBidStructureService.h"
#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/Features/Job/KPFSaveOnlyBQItems.h"
#include "Host/Features/Upgrade/KPFUpdateService.h"
#include "Host/Features/Wizard/KPFNewProjectWizard.h"
#include "Host/Project/KPFProject.h"
#include "Host/Screens/Bid/KPFAccordanceCheckForm.h"
#include "Host/Screens/Bid/KPFEBiddingExport.h"
#include "Host/Screens/Bid/KPFEBiddingMatchFrames.h"
#include "Host/Screens/Bid/KPFStandardBQForm.h"
#include "Host/Screens/Bid/KPFTaxReformForm.h"
#include "Host/Screens/Import/KPFProjectFileImportForm.h"
#include "Host/Screens/KPFFrameURLs.h"
#include "Host/Screens/Options/KPFOptionForm.h"
#include "Host/Screens/Wizard/KPFNewProjectForm.h"
#include "Host/UI/ZKRFrame.h"
#include "Workbench/Kit/KPFBuildTree.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

/// Another bid file, picked by the user; empty when none is.
QString chooseOtherBid(const QString& title, QWidget* parent)
{
    return IKPFPrompt::current().chooseFile({KPFFileRequest::Kind::Open, title, {}, "项目(*.kpf)", parent});
}

/// The building of another bid that the user picks: its node id, 0 when none is picked, -1 when the user cancels.
int chooseBuilding(const std::vector<std::pair<int, QString>>& buildings, const QString& title, const QString& question,
                   QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(question, &dialog));
    auto* list = new QListWidget(&dialog);
    for (const auto& [id, name] : buildings) {
        auto* entry = new QListWidgetItem(name, list);
        // The node id travels with the entry, so two buildings of the same name can still be told
        // apart.
        entry->setData(Qt::UserRole, id);
    }
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton("确定", QDialogButtonBox::AcceptRole);
    buttons->addButton("取消", QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A double click accepts the dialog at once, just as the confirming button does.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    if (IKPFPrompt::current().run(dialog) != QDialog::Accepted)
        return -1;
    const QListWidgetItem* chosen = list->currentItem();
    // A list can have a current item that is not selected, so both are checked. An accepted dialog
    // without a selection gives 0, which callers treat differently from the -1 of a cancel.
    return chosen && chosen->isSelected() ? chosen->data(Qt::UserRole).toInt() : 0;
}

constexpr char kBidExtension[] = ".kpf";
constexpr char kBidFilter[] = "计价工程(*.kpf)";

/// An edit that is still open in a cell belongs to what the user is saving or leaving. The grid takes the focus back,
/// which ends the edit, and keeps it for when the user comes back from a dialog.
void finishEditing()
{
    QWidget* focus = QApplication::focusWidget();
    // The focus lies in the cell's editor, which is a descendant of the grid, so the walk goes up
    // the parents until it meets an item view.
    for (QWidget* holder = focus; holder; holder = holder->parentWidget()) {
        if (auto* grid = qobject_cast<QAbstractItemView*>(holder)) {
            grid->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Outside a grid, a plain input field has to lose the focus for its pending text to be taken.
    if (focus)
        focus->clearFocus();
}

bool hasUnitProjectNamed(const IKPFBidService& bid, const QString& name)
{
    const std::vector<IKPFJobService*> jobs = bid.jobs();
    return std::any_of(jobs.begin(), jobs.end(),
                       [&](const IKPFJobService* job) { return job->bidNode().asString(pfnNodeName) == name; });
}

QToolBar* addBar(QMainWindow* window, const QString& title)
{
    QToolBar* toolBar = window->addToolBar(title);
    toolBar->setMovable(false);
    toolBar->setIconSize({16, 16});
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Hiding the toggle action takes the bar out of the window's context menu, where the user
    // could otherwise switch it off.
    toolBar->toggleViewAction()->setVisible(false);
    return toolBar;
}

} // namespace

KPFWorkbenchWindow::KPFWorkbenchWindow(KPFApplication& application)
    : m_application(application),
      m_projectFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/计价工程"),
      m_wizardUI(application.newWizardFacade() ? application.newWizardFacade()->createNewWizardUIPlugin() : nullptr),
      m_total(new QLabel)
{
    QToolBar* toolBar = addBar(this, "文件");
    toolBar->addAction("新建项目", this, &KPFWorkbenchWindow::newProject)->setShortcut(QKeySequence::New);
    toolBar->addAction("新建单位工程", this, &KPFWorkbenchWindow::newUnitProjects);
    // The norm databases that the region lets the open bid take a unit project from, asked anew each time.
    auto* quickJobs = new QMenu("快速新建单位工程", this);
    quickJobs->setObjectName("quickJobs");
    connect(quickJobs, &QMenu::aboutToShow, this, [this, quickJobs] {
        // Removes the entries of the last opening. The bid may have changed since, or there may be
        // none.
        quickJobs->clear();
        const WLXRecordList templates =
            m_bid ? m_bid->service<IKPFBidStructureService>().quickJobTemplates() : WLXRecordList();
        for (const WLXRecord& normDB : templates) {
            // The record is captured by value, because the loop variable is gone by the time the
            // user picks the entry.
            quickJobs->addAction(normDB.asString("Name"), this, [this, normDB] { newQuickUnitProject(normDB); });
        }
        // A disabled entry tells the user why the menu offers nothing. It also appears when no bid
        // is open, since the list is empty then too.
        if (templates.isEmpty())
            quickJobs->addAction("（本项目不提供快速新建）")->setEnabled(false);
    });
    toolBar->addAction(quickJobs->menuAction());
    toolBar->addAction(QPixmap(":/HostIcons/Open.png"), "打开", this, &KPFWorkbenchWindow::chooseAndOpen)
        ->setShortcut(QKeySequence::Open);
    toolBar->addAction(QPixmap(":/HostIcons/Save.png"), "保存", this, &KPFWorkbenchWindow::save)
        ->setShortcut(QKeySequence::Save);
    toolBar->addAction("另存为", this, &KPFWorkbenchWindow::saveAs);
    toolBar->addAction("只存清单", this, &KPFWorkbenchWindow::saveOnlyBQItems);
    m_undo = toolBar->addAction("撤销", this, &KPFWorkbenchWindow::undo);
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo = toolBar->addAction("恢复", this, &KPFWorkbenchWindow::redo);
    m_redo->setShortcuts({QKeySequence(Qt::CTRL + Qt::Key_Y), QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z)});
    // The commands on the open bid take a row of their own, so that none is hidden at the window's width.
    addToolBarBreak();
    toolBar = addBar(this, "项目");
    toolBar->addAction("导入工程文件", this, [this] {
        finishEditing();
        // Without a bid window or a selected unit project there is nothing to import into, and the
        // command does nothing.
        if (IKPFJobService* job = m_bidWindow ? m_bidWindow->currentJob() : nullptr)
            importChosenProjectFile(*job, this);
    });
    // This action is kept in a member, as are those for undo, redo and the tender update, because
    // updateStatus() switches them on and off.
    m_exportEBid = toolBar->addAction("导出标书", this, [this] {
        finishEditing();
        if (m_bidWindow)
            runShowingErrors([this] { exportEBiddingFile(*m_bidWindow, this); }, this);
    });
    toolBar->addAction("标书信息", this, [this] {
        finishEditing();
        if (m_bidWindow)
            runShowingErrors([this] { editBidInformation(*m_bidWindow, this); }, this);
    });
    m_updateFromTender = toolBar->addAction("更新招标文件", this, [this] {
        finishEditing();
        if (m_bidWindow)
            runShowingErrors([this] { updateFromTenderFile(m_bidWindow.get(), this); }, this);
    });
    toolBar->addAction("符合性检查", this, [this] {
        finishEditing();
        if (m_bidWindow)
            runShowingErrors(
                [this] {
                    KPFAccordanceCheckForm form(m_bidWindow.get(), this);
                    KPFCustomTitleDialog::run(form, this);
                },
                this);
    });
    toolBar->addAction("报表", this, [this] {
        finishEditing();
        if (m_bidWindow)
            runShowingErrors([this] { showReports(); }, this);
    });
    toolBar->addAction("标准清单", this, [this] {
        finishEditing();
        if (m_bid)
            runShowingErrors(
                [this] {
                    KPFStandardBQForm form(*m_bid, this);
                    KPFCustomTitleDialog::run(form, this);
                },
                this);
    });
    toolBar->addAction("税改切换", this, [this] {
        finishEditing();
        if (m_bid)
            runShowingErrors(
                [this] {
                    KPFTaxReformForm form(*m_bid, this, m_bidWindow.get());
                    KPFCustomTitleDialog::run(form, this);
                },
                this);
    });
    // The bid's tree and its settings on a row of their own, so that the file row keeps every button in view.
    addToolBarBreak();
    QToolBar* structureBar = addBar(this, "项目结构");
    structureBar->addAction("新建单项工程", this, [this] {
        changeStructure("新建单项工程", [this](IKPFBidStructureService& structure) {
            // Beside the building of the selected unit project, or below the project.
            const IKPFJobService* current = m_bidWindow->currentJob();
            // One step up from a unit project is its building, the second step is what the
            // building stands in. For unit project U in building B below project P this gives P,
            // so the new building lands beside B. With no unit project selected the record is
            // empty.
            const WLXRecord parent =
                current ? current->bidNode().masterRecord(pfnPID).masterRecord(pfnPID) : WLXRecord();
            m_bidWindow->showBuilding(structure.addBuilding(parent, "新建单项工程"));
        });
    });
    structureBar->addAction("复制单项工程", this, [this] {
        changeStructure("复制单项工程", [this](IKPFBidStructureService& structure) {
            // The building of the selected unit project.
            const IKPFJobService* job = m_bidWindow->currentJob();
            if (!job)
                return;
            // The region may keep the copies of buildings at the top of the project.
            const bool toBid = m_bidWindow->workspaceOption(joIsBuildingOnlyCopyToBid) == QVariant(true);
            m_bidWindow->showBuilding(
                structure.copyBuilding(job->bidNode().masterRecord(pfnPID), toBid ? m_bid->rootNode() : WLXRecord()));
        });
    });
    structureBar->addAction("导入单项工程", this, [this] {
        changeStructure("导入单项工程", [this](IKPFBidStructureService& structure) {
            const QString path = chooseOtherBid("从其他项目导入单项工程", this);
            if (path.isEmpty())
                return;
            const int source = chooseBuilding(IKPFBidStructureService::buildingsIn(m_bid->context(), path),
                                              "选择要导入的单项工程", "请选择要导入的单项工程：", this);
            // Only a cancel, -1, stops here. A 0, when the user confirmed without selecting, is
            // passed on to importBuilding().
            if (source < 0)
                return;
            // Beside the building of the selected unit project, or below the project.
            const IKPFJobService* current = m_bidWindow->currentJob();
            const WLXRecord parent =
                current ? current->bidNode().masterRecord(pfnPID).masterRecord(pfnPID) : WLXRecord();
            // The import may give back an empty record, and then the view stays where it is.
            if (const WLXRecord building = structure.importBuilding(parent, path, source))
                m_bidWindow->showBuilding(building);
        });
    });
    structureBar->addAction("复制单位工程", this, [this] {
        changeStructure("复制单位工程", [this](IKPFBidStructureService& structure) {
            if (IKPFJobService* job = m_bidWindow->currentJob())
                m_bidWindow->showJob(structure.copyUnitProject(job->bidNode()));
        });
    });
    structureBar->addAction("导入单位工程", this, [this] {
        changeStructure("导入单位工程", [this](IKPFBidStructureService& structure) {
            const QString path = chooseOtherBid("从其他项目导入单位工程", this);
            if (path.isEmpty())
                return;
            const IKPFJobService* current = m_bidWindow->currentJob();
            // Unit projects go one level lower than buildings, so a single step up is enough: they
            // land in the selected unit project's building, or at the root when none is selected.
            const WLXRecord parent = current ? current->bidNode().masterRecord(pfnPID) : m_bid->rootNode();
            const std::vector<IKPFJobService*> added = structure.importUnitProjects(parent, path);
            if (!added.empty())
                m_bidWindow->showJob(*added.front());
        });
    });
    structureBar->addAction("删除单位工程", this, [this] {
        changeStructure("删除单位工程", [this](IKPFBidStructureService& structure) {
            if (IKPFJobService* job = m_bidWindow->currentJob())
                structure.deleteUnitProject(job->bidNode());
        });
    });
    for (const auto& [caption, direction] : {std::pair{"上移", -1}, {"下移", 1}}) {
        // A lambda cannot capture structured bindings directly in C++17, so both are copied into
        // captures of the same name. The caption becomes a QString for changeStructure().
        structureBar->addAction(caption, this, [this, caption = QString(caption), direction = direction] {
            changeStructure(caption, [this, direction](IKPFBidStructureService& structure) {
                const WLXRecord node = m_bidWindow->currentNode();
                // A node that was not moved needs no new display.
                if (!structure.moveAmongSiblings(node, direction))
                    return;
                // The moved node may be a unit project or a building. Only a unit project has a
                // job under its id, so a null answer means that the building is shown.
                if (IKPFJobService* job = m_bid->job(node.id()))
                    m_bidWindow->showJob(*job);
                else
                    m_bidWindow->showBuilding(node);
            });
        });
    }
    structureBar->addAction("移到单项工程", this, [this] {
        changeStructure("移到单项工程", [this](IKPFBidStructureService& structure) {
            IKPFJobService* job = m_bidWindow->currentJob();
            // An exception is how a change tells the user something: changeStructure() runs it
            // inside runShowingErrors().
            if (!job)
                throw KPFException("请先选择要移动的单位工程。");
            std::vector<std::pair<int, QString>> buildings;
            // Gathers the buildings other than the one the unit project is already in. With
            // buildings 3, 7 and 9 and a unit project in 7, the user chooses between 3 and 9.
            for (const WLXRecord& node : m_bid->model().table(ptnBidNode).records()) {
                if (node.as<NodeType>(pfnNodeType) == NodeType::Building &&
                    node.id() != job->bidNode().asInteger(pfnPID))
                    buildings.emplace_back(node.id(), node.asString(pfnNodeName));
            }
            if (buildings.empty())
                throw KPFException("项目中没有其他单项工程可以移入。");
            const int chosen = chooseBuilding(buildings, "移到单项工程", "请选择要移入的单项工程：", this);
            // Unlike the import, a move needs a real target, so both a cancel and an empty
            // selection end it.
            if (chosen <= 0)
                return;
            structure.moveNode(job->bidNode(), m_bid->model().table(ptnBidNode).findByID(chosen));
            m_bidWindow->showJob(*job);
        });
    });
    structureBar->addAction("项目人材机", this, [this] {
        finishEditing();
        if (m_bidWindow)
            runShowingErrors([this] { m_bidWindow->showResources(); }, this);
    });
    structureBar->addAction("项目选项", this, [this] {
        if (m_bidWindow)
            runShowingErrors([this] { KPFOptionForm::execute(m_bidWindow.get(), this); }, this);
    });

    statusBar()->addPermanentWidget(m_total);
    setCentralWidget(createStartPage());
    resize(1280, 800);
    // This has to come last, because it uses the label and the four kept actions that are created
    // above.
    updateStatus();
}

KPFWorkbenchWindow::~KPFWorkbenchWindow()
{
    // The window stops observing the model, and the views go before the bid they refer to, while
    // all members still exist.
    closeBid();
}

bool KPFWorkbenchWindow::open(const QString& path)
{
    QString opened;
    if (!openCopyOf(path, &opened))
        return false;
    // Set only after the bid is shown, since showing it clears the path. For an old file this is
    // the upgraded file, so a later save leaves the original alone.
    m_savePath = opened;
    return true;
}

bool KPFWorkbenchWindow::openFile(const QString& path)
{
    // The opening waits until control is back in the event loop. The true returned here therefore
    // says that the request was taken on, not that the file could be opened.
    QTimer::singleShot(0, this, [this, path] { open(path); });
    return true;
}

// Opens the file without making it the target of the next save, so save() will ask for a place
// unless the caller sets one. The file name stays empty when the user keeps the present bid or
// declines the upgrade, and both count as not opened.
bool KPFWorkbenchWindow::openCopyOf(const QString& path, QString* opened)
{
    QString file;
    const bool ran = mayDropBid() && runShowingErrors(
                                         [&] {
                                             file = upgradedIfOld(path);
                                             // The new bid is opened completely before present()
                                             // touches the old one, so a file that fails to open
                                             // leaves the old bid in place.
                                             if (!file.isEmpty())
                                                 present(IKPFBidService::open(m_application, file));
                                         },
                                         this);
    if (!ran || file.isEmpty())
        return false;
    if (opened)
        *opened = file;
    return true;
}

// Gives back the path itself for a file of the present format, the path of the upgraded file for
// an old one, and an empty string when the user says no.
QString KPFWorkbenchWindow::upgradedIfOld(const QString& path)
{
    if (!KPFProjectUpgrade::isOldProjectFile(path))
        return path;
    // Both names go into a single arg call, so a "%2" inside a file name is not mistaken for a
    // placeholder.
    const QString question = QString("“%1”由旧版本保存，要升级后打开吗？升级后的工程保存为“%2”，原文件保持不变。")
                                 .arg(extractFileName(path), extractFileName(KPFProjectUpgrade::upgradedPath(path)));
    if (TXRBMessageBox::confirm(question, kYesNo, this) != kAnswerYes)
        return {};
    return KPFProjectUpgrade::upgrade(m_application, *m_application.serviceFacade(), path);
}

bool KPFWorkbenchWindow::save()
{
    return m_savePath.isEmpty() ? saveAs() : saveTo(m_savePath);
}

bool KPFWorkbenchWindow::newProject()
{
    if (!mayDropBid())
        return false;
    std::unique_ptr<IKPFBidService> made;
    const bool ran = runShowingErrors(
        [&] {
            makeFolder(m_projectFolder);
            made = KPFNewProjectForm::newBid(m_application, m_wizardUI.get(), m_projectFolder, this);
        },
        this);
    // The form gives no bid when the user leaves it without finishing. The bid that was open
    // before then stays as it is.
    if (!ran || !made)
        return false;
    // The path is read before the bid is moved away and stored after present(), which clears the
    // member.
    const QString path = made->filePath();
    present(std::move(made));
    m_savePath = path;
    updateStatus();
    return true;
}

bool KPFWorkbenchWindow::newUnitProjects()
{
    if (!m_bid)
        return false;
    std::vector<IKPFJobService*> added;
    // The new unit projects and all that the wizard fills into them are one step of undo.
    const KPFHistory::Action action("新建单位工程");
    // After a failure the list is still empty, so an error and a cancelled form both end in the
    // check below.
    runShowingErrors([&] { added = KPFNewProjectForm::addUnits(*m_bid, m_wizardUI.get(), this); }, this);
    if (added.empty())
        return false;
    // The bid window needs no check of its own, because present() sets it together with the bid
    // and closeBid() clears both.
    m_bidWindow->showJob(*added.front());
    updateStatus();
    return true;
}

bool KPFWorkbenchWindow::newQuickUnitProject(const WLXRecord& templateJob)
{
    finishEditing();
    if (!m_bid)
        return false;
    IKPFJobService* added = nullptr;
    const KPFHistory::Action action("快速新建单位工程");
    runShowingErrors(
        [&] {
            KPFNewProjectWizard wizard(m_bid->context(), m_wizardUI.get(), m_bid.get());
            // A second unit project of one database is told apart by its number.
            const QString base = templateJob.asString("Name");
            QString name = base;
            // Counts up until the name is free: with "A" taken it tries "A(2)", and with that
            // taken too, "A(3)".
            for (int n = 2; hasUnitProjectNamed(*m_bid, name); ++n)
                name = QString("%1(%2)").arg(base).arg(n);
            // Beside the selected unit project, or in the bid's first building.
            const IKPFJobService* current = m_bidWindow->currentJob();
            const WLXRecord parent = current ? current->bidNode().masterRecord(pfnPID)
                                             : m_bid->model().table(ptnBidNode).locate(pfnNodeType, NodeType::Building);
            added = wizard.addTemplateJob(parent, templateJob, name);
        },
        this);
    if (!added)
        return false;
    m_bidWindow->showJob(*added);
    updateStatus();
    return true;
}

// The common frame for commands on the bid's tree. It returns before running the change when no
// bid is open, so the changes may use the bid and its window without checking. The caption becomes
// the name of the undo step, and the status is refreshed even after an error.
void KPFWorkbenchWindow::changeStructure(const QString& caption,
                                         const std::function<void(IKPFBidStructureService&)>& change)
{
    finishEditing();
    if (!m_bid)
        return;
    // What the bid and its unit projects commit for the change is one step of undo.
    const KPFHistory::Action action(caption);
    runShowingErrors([&] { change(m_bid->service<IKPFBidStructureService>()); }, this);
    updateStatus();
}

bool KPFWorkbenchWindow::undo()
{
    return replay(&KPFHistory::canUndo, &KPFHistory::undo);
}

bool KPFWorkbenchWindow::redo()
{
    return replay(&KPFHistory::canRedo, &KPFHistory::redo);
}

// Shared by undo and redo, which differ only in the two history methods they pass. The open edit
// is finished before the history is asked, so what it commits is already counted. The result is
// false when there was nothing to replay or the step failed.
bool KPFWorkbenchWindow::replay(bool (KPFHistory::*can)() const, void (KPFHistory::*work)())
{
    finishEditing();
    const bool done = m_bid && (m_bid->history().*can)() && runShowingErrors([&] { (m_bid->history().*work)(); }, this);
    updateStatus();
    return done;
}

QWidget* KPFWorkbenchWindow::createStartPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* title = new QLabel("计价工作台");
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet("font-size: 22px; color: #30506e;");
    layout->addWidget(title);
    // Each button is tied to a method of the window that takes no arguments and returns nothing.
    const auto addButton = [&](const QString& caption, void (KPFWorkbenchWindow::*work)()) {
        auto* button = new QPushButton(caption);
        button->setMinimumSize(180, 40);
        connect(button, &QPushButton::clicked, this, work);
        layout->addWidget(button, 0, Qt::AlignCenter);
    };
    // A first-time user sees an empty window and needs to be told where to begin.
    auto* hint = new QLabel("尚未打开工程。点“新建项目”建立一个新工程，或点“打开工程”打开已有的工程文件，"
                            "打开时先列出随附的示例工程。");
    hint->setObjectName("startHint");
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    addButton("新建项目", &KPFWorkbenchWindow::startNewProject);
    addButton("打开工程", &KPFWorkbenchWindow::chooseAndOpen);
    layout->addStretch();
    return page;
}

void KPFWorkbenchWindow::closeEvent(QCloseEvent* event)
{
    // A cancelled question or a failed save rejects the event, and the window stays open.
    event->setAccepted(mayDropBid());
}

QString KPFWorkbenchWindow::openFolder() const
{
    // A user goes on where the open bid lies; the first time, among the samples.
    const QString path = m_bid ? m_bid->filePath() : QString();
    // A bid that has no file yet also leads to the sample folder.
    return path.isEmpty() ? KPFBuildTree::sampleFolder() : extractFilePath(path);
}

void KPFWorkbenchWindow::chooseAndOpen()
{
    const QString path = IKPFPrompt::current().chooseFile(
        {KPFFileRequest::Kind::Open, "打开工程", openFolder(), kBidFilter + QString(";;标书文件(*)"), this});
    // A bid file goes through open(), which asks about unsaved changes itself. The import branch
    // has to ask on its own, and an empty path from a cancelled dialog is stopped before that
    // question.
    if (sameText(extractFileExt(path), kBidExtension) || IKPFBidService::isBidFile(path))
        open(path);
    else if (!path.isEmpty() && mayDropBid())
        runShowingErrors(
            [&] {
                if (std::unique_ptr<IKPFBidService> imported = importEBiddingFile(m_application, path)) {
                    // The origin folder is set after present(), which clears it. The save path
                    // stays empty, so the first save of an imported bid asks for a place.
                    present(std::move(imported));
                    // The new bid belongs beside the file that it came of.
                    m_originFolder = extractFilePath(path);
                }
            },
            this);
}

bool KPFWorkbenchWindow::saveAs()
{
    if (!m_bid)
        return false;
    // Beside the bid's own file, else beside the file it came of, else among the user's projects.
    const QString folder = !m_savePath.isEmpty()       ? extractFilePath(m_savePath)
                           : !m_originFolder.isEmpty() ? m_originFolder
                                                       : m_projectFolder;
    // The bid's root node gives the suggested name: folder "D:/jobs" and name "A" make
    // "D:/jobs/A.kpf".
    const QString suggestion = QDir(folder).filePath(m_bid->rootNode().asString(pfnNodeName) + kBidExtension);
    QString path =
        IKPFPrompt::current().chooseFile({KPFFileRequest::Kind::Save, "保存工程", suggestion, kBidFilter, this});
    // Only a name without an extension gets one. Whatever extension the user typed is kept.
    if (!path.isEmpty() && extractFileExt(path).isEmpty())
        path += kBidExtension;
    return !path.isEmpty() && saveTo(path);
}

void KPFWorkbenchWindow::saveOnlyBQItems()
{
    if (!m_bid)
        return;
    finishEditing();
    const QString folder = !m_savePath.isEmpty() ? extractFilePath(m_savePath) : m_projectFolder;
    const QString suggestion =
        QDir(folder).filePath(m_bid->rootNode().asString(pfnNodeName) + "(清单)" + kBidExtension);
    QString path =
        IKPFPrompt::current().chooseFile({KPFFileRequest::Kind::Save, "只存清单", suggestion, kBidFilter, this});
    if (path.isEmpty())
        return;
    if (extractFileExt(path).isEmpty())
        path += kBidExtension;
    // The save path is left as it is, so the open bid goes on being saved to its own file and not
    // to this reduced copy.
    if (runShowingErrors([&] { KPFSaveOnlyBQItems::save(*m_bid, path); }, this))
        TXRBMessageBox::tip(QString("已将清单另存为%1，其中不含组价的定额。").arg(QFileInfo(path).fileName()), this);
}

bool KPFWorkbenchWindow::saveTo(const QString& path)
{
    finishEditing();
    const bool saved = runShowingErrors([&] { m_bid->save(path); }, this);
    // The path changes only after success. When saving under a new name fails, the next save still
    // goes to the earlier file.
    if (saved)
        m_savePath = path;
    updateStatus();
    return saved;
}

// Asks whether the open bid may be given up. The edit in progress is finished first, because it
// may be the very change that makes the bid modified.
bool KPFWorkbenchWindow::mayDropBid()
{
    finishEditing();
    if (!m_bid || !m_bid->isModified())
        return true;
    const KPFAnswer answer = TXRBMessageBox::confirm("工程已修改，是否保存？", kYesNoCancel, this);
    // A yes counts only if the save succeeds, so cancelling the file dialog behind it also keeps
    // the bid open. Cancelling the question itself gives false.
    return answer == kAnswerNo || (answer == kAnswerYes && save());
}

void KPFWorkbenchWindow::present(std::unique_ptr<IKPFBidService> bid)
{
    // The new window is built while the old bid is still in place, so an exception here leaves the
    // user with what was open. It refers to the bid object itself, which stays at its address when
    // the pointer is moved below.
    auto window = std::make_unique<KPFBidWindow>(*bid, m_application.uiFacade());
    // A bid without unit projects is shown with nothing selected by this step.
    if (const std::vector<IKPFJobService*> jobs = bid->jobs(); !jobs.empty())
        window->showJob(*jobs.front());

    closeBid();
    m_bid = std::move(bid);
    m_bidWindow = std::move(window);
    // Observing starts once the bid is owned here, and closeBid() ends it again.
    m_bid->model().addObserver(this);
    // What the bid was when it came is where the user's undo stops.
    m_bid->keepHistory();
    setCentralWidget(m_bidWindow->rootFrame());
    updateStatus();
}

void KPFWorkbenchWindow::showReports()
{
    // A preview is of one node; choosing another node in the tree and asking again shows that one's.
    m_reports.reset();
    // The old preview is already gone at this point. The assignment alone would build the new one
    // first and destroy the old one afterwards.
    m_reports = std::make_unique<KPFBidReportWindow>(*m_bid, m_application.uiFacade(), m_bidWindow->currentNode());
    QWidget* frame = m_reports->rootFrame();
    frame->setWindowTitle("报表");
    frame->resize(980, 560);
    frame->show();
}

// May be called with no bid open. The reports and the bid window refer to the bid, so they are
// destroyed before it.
void KPFWorkbenchWindow::closeBid()
{
    if (m_bid)
        m_bid->model().removeObserver(this);
    m_reports.reset();
    m_bidWindow.reset();
    m_bid.reset();
    m_savePath.clear();
    m_originFolder.clear();
}

void KPFWorkbenchWindow::modelChanged()
{
    // The first change sets the flag and starts the timer, and later ones find the flag set. An
    // import that reports fifty changes in one go thus leads to a single update.
    if (!std::exchange(m_isStatusDue, true))
        QTimer::singleShot(0, this, &KPFWorkbenchWindow::updateStatus);
}

void KPFWorkbenchWindow::updateStatus()
{
    // Cleared before the work starts, so a change that arrives from here on asks for an update of
    // its own.
    m_isStatusDue = false;
    // Qt replaces the "[*]" with its mark for unsaved changes, and setWindowModified() relies on
    // it being in the title.
    setWindowTitle(m_bid ? m_bid->rootNode().asString(pfnNodeName) + "[*] - 计价工作台" : "计价工作台[*]");
    setWindowModified(m_bid && m_bid->isModified());
    // The tooltip names the step that would be replayed, as in "撤销：新建单位工程". When the step has no
    // name or cannot be replayed, the verb stands alone.
    const auto offer = [](QAction* action, const QString& verb, const QString& step, bool can) {
        action->setEnabled(can);
        action->setToolTip(can && !step.isEmpty() ? QString("%1：%2").arg(verb, step) : verb);
    };
    offer(m_undo, "撤销", m_bid ? m_bid->history().undoName() : QString(), m_bid && m_bid->history().canUndo());
    offer(m_redo, "恢复", m_bid ? m_bid->history().redoName() : QString(), m_bid && m_bid->history().canRedo());
    // The region may withhold the e-bid commands from bids whose files its province does not take.
    const auto isOffered = [this](const char* command) {
        // Only an option equal to false withholds a command, and without an open bid nothing is
        // withheld.
        return !m_bidWindow || m_bidWindow->workspaceOption(command) != QVariant(false);
    };
    // One button serves both roles: an owner's bid is checked against the owner's export command,
    // any other against the tenderer's. With no bid open the second one applies.
    const bool isOwner = m_bid && m_bid->productRole() == ProductRole::Owner;
    m_exportEBid->setEnabled(isOffered(isOwner ? actExportZBS : actExportTBS));
    m_updateFromTender->setEnabled(isOffered(actUpdateZBS));
    // The totals are worked out again on each update, often from a timer. A failure is therefore
    // written into the status bar, where a dialog would interrupt the user again and again.
    try {
        QStringList texts;
        // The selected unit project gives the first texts, or the bid when none is selected. The
        // amounts that follow are the whole bid's in both cases.
        if (IKPFJobService* job = m_bidWindow ? m_bidWindow->currentJob() : nullptr)
            texts = KPFStatusBarUtils::jobInfo(*job);
        else if (m_bid)
            texts = KPFStatusBarUtils::bidInfo(*m_bid);
        if (m_bid) {
            // Two decimals in the Chinese locale, so 1234.5 is shown as 1,234.50.
            const auto money = [](double amount) { return QLocale(QLocale::Chinese).toString(amount, 'f', 2); };
            const KPFBidCostAnalysis::Parts parts = KPFBidCostAnalysis(*m_bid).parts();
            texts << "措施项目：" + money(parts.measures) << "其他项目：" + money(parts.otherItems)
                  << "计日工：" + money(parts.dayWork) << "工程造价：" + money(m_bid->total()) + " 元";
        }
        // With no bid open the list is empty, and this clears the amounts of the last one.
        m_total->setText(texts.join("    "));
    } catch (const KPFException& failure) {
        m_total->setText("工程造价无法计算：" + failure.message());
    }
}
