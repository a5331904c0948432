#pragma once

#include "Host/Features/Job/KPFJobProjectService.h"
#include "Host/UI/Grid/WLXTableView.h"
#include "Host/UI/ZKRFrame.h"

#include <QBrush>

class ZKRGridFrameExtension;

/// The backgrounds of the host's grids: a row that groups others (a title, a total), and a row that is priced (an item,
/// the main trade).
inline QBrush groupRowBrush()
{
    return QBrush(QColor(0xe9, 0xe6, 0xf5));
}
inline QBrush pricedRowBrush()
{
    return QBrush(QColor(0xee, 0xf5, 0xfb));
}

/// A frame option: the columns whose visibility the desktop may remember.
inline constexpr char c_sColsPermitDisplay[] = "ColsPermitDisplay";

/// A frame around one grid. A subclass says which views it shows and which file holds its columns.
class ZKRGridFrame : public ZKRFrame
{
    Q_OBJECT

public:
    ~ZKRGridFrame() override;

    /// Null until the frame is initialised.
    WLXGridDataSource* getDataSource() const { return m_dataSource; }
    WLXTableView* getGrid() const { return m_grid; }
    ZKRGridEventHandler* getEventHandler() const { return m_handler.get(); }
    WLXRecord currentRecord() const { return m_grid ? m_grid->currentRecord() : WLXRecord(); }
    WLXRecordList selectedRecords() const { return m_grid->selectedRecords(); }
    /// Under this name the desktop remembers the grid's columns.
    QString getWLFCfgModuleDesc() const { return getFrameURL(); }

    /// Shows a change of the grid setting. Changes of the data show by themselves.
    void refresh() { m_dataSource->reload(); }

    /// The columns that the header's menu lets the user show or hide, in the grid's order, each shown or not. The
    /// region may take some out of the menu.
    QList<KPFColMenuEntry> columnMenu();
    /// Shows or hides the column of that caption, as its entry in the header's menu does.
    void setColumnShown(const QString& caption, bool shown);

protected:
    /// Masters come before their details; an empty view is passed over.
    virtual std::vector<WLXView> createViews() = 0;
    virtual QString getGridSettingFileName() = 0;
    virtual std::unique_ptr<ZKRGridEventHandler> createGridEventHandler();
    /// A frame that answers false shows no columns, rather than failing, when its grid setting file is missing.
    virtual bool needsGridSetting() const { return true; }
    /// The frame's own changes to the columns, after the extension's.
    virtual void customizeGridSetting(WLXGridSetting* /*setting*/) {}
    /// Whether the grid's header offers the menu of its columns; the frames whose columns the user picks say so.
    virtual bool hasColumnMenu() const { return false; }
    /// The region's say on the header's menu: it may take entries out, deleting them, and name captions that the menu
    /// leaves out.
    virtual void customizeColumnMenu(KPFColMenuEntries& /*entries*/, QSet<QString>& /*leftOut*/) {}

    void createFrameLayout(QBoxLayout* layout) override;
    void createActions(IZKRActionContainer* actions) override;
    void createPopupMenu(IZKRMenuBar* menu) override;
    /// Calls createViews() again, as a slave does for each master record.
    void recreateViews();
    /// The full name of a grid setting of the host's own screens.
    QString hostSettingFile(const QString& name) const;

private:
    ZKRGridFrameExtension* gridExtension() const;
    void deleteByKey();
    WLXGridSetting loadGridSetting();
    void showColumnMenu(const QPoint& position);

    WLXGridDataSource* m_dataSource = nullptr;
    WLXTableView* m_grid = nullptr;
    std::unique_ptr<ZKRGridEventHandler> m_handler;
};

using KPFGridFrame = ZKRGridFrame;
using KPFJobGridFrame = ZKRGridFrame;
