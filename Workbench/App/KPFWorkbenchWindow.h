#pragma once

#include "Host/Features/Application/KPFApplication.h"
#include "Host/Plugin/KPFRegionPlugin.h"
#include "Host/Screens/Bid/KPFBidReportWindow.h"
#include "Host/Screens/Bid/KPFBidWindow.h"
#include "Host/UI/KPFMainForm.h"

#include <QMainWindow>

class QLabel;
class IKPFBidStructureService;

/// The main window: one open bid, with open and save, and its total in the status bar.
class KPFWorkbenchWindow : public QMainWindow, public IKPFMainForm, private WLXModelObserver
{
    Q_OBJECT

public:
    explicit KPFWorkbenchWindow(KPFApplication& application);
    ~KPFWorkbenchWindow() override;

    // These ask before unsaved changes are dropped, show what goes wrong, and tell whether they succeeded. A bid that
    // cannot be opened leaves the one before it open.
    bool open(const QString& path);
    /// An old file is upgraded first, beside itself, when the user agrees; `opened` gets the file that was opened.
    bool openCopyOf(const QString& path, QString* opened = nullptr);
    /// Opens the file once the user's action that asks for it is over, since that action belongs to the open bid.
    bool openFile(const QString& path) override;
    /// The first save asks for a file of its own.
    bool save();
    /// Runs the new-project wizard (新建项目) and opens the bid that it makes.
    bool newProject();
    /// Adds unit projects to the open bid through the same pages.
    bool newUnitProjects();
    /// Adds a unit project from a template job of the open bid's quick-job menu (快速新建单位工程).
    bool newQuickUnitProject(const WLXRecord& templateJob);
    /// Takes back the user's last action (撤销), in every unit project that it changed, or does it again (恢复).
    bool undo();
    bool redo();
    /// Where the wizard saves new bids.
    void setProjectFolder(const QString& folder) { m_projectFolder = folder; }

    KPFApplication& application() const { return m_application; }
    /// Null while nothing is open.
    IKPFBidService* bid() const { return m_bid.get(); }
    KPFBidWindow* bidWindow() const { return m_bidWindow.get(); }
    /// The report preview of the node chosen in the bid's tree (报表); null until it is asked for.
    KPFBidReportWindow* reportWindow() const { return m_reports.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void chooseAndOpen();
    QString upgradedIfOld(const QString& path);
    QString openFolder() const;
    bool saveAs();
    /// A copy of the bid that holds its BQ items without their norm items; the bid stays as it is.
    void saveOnlyBQItems();
    bool saveTo(const QString& path);
    bool replay(bool (KPFHistory::*can)() const, void (KPFHistory::*work)());
    /// Copies, imports or deletes unit projects; a refusal is shown.
    /// Changes the bid's tree as one step of undo under the caption.
    void changeStructure(const QString& caption, const std::function<void(IKPFBidStructureService&)>& change);
    bool mayDropBid();
    void present(std::unique_ptr<IKPFBidService> bid);
    void showReports();
    void closeBid();
    void modelChanged() override;
    void updateStatus();
    QWidget* createStartPage();
    void startNewProject() { newProject(); }

    KPFApplication& m_application;
    std::unique_ptr<IKPFBidService> m_bid;
    std::unique_ptr<KPFBidWindow> m_bidWindow;
    std::unique_ptr<KPFBidReportWindow> m_reports;
    QString m_savePath;
    QString m_projectFolder;
    /// The folder of the file that an imported bid was made of, until the bid has a file of its own.
    QString m_originFolder;
    std::unique_ptr<IKPFNewWizardUIPlugin> m_wizardUI;
    QLabel* m_total;
    QAction* m_undo;
    QAction* m_redo;
    QAction* m_exportEBid;
    QAction* m_updateFromTender;
    bool m_isStatusDue = false;
};
